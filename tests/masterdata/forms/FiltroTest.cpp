/*
 * Tests the filter dialog that ExibeFiltro shows and the codes it leaves in the global Filtro. The
 * fixture makes supplier 3 and sale table 1 inactive, creates both data modules on the test
 * database, logs in company 1 and leaves codes 2, 4 and 6 from an earlier report. Each test passes
 * exibe a lambda that plays the user; dialogs.answerForm runs it while the modal form is up, and
 * afterwards the test compares the codes. The destructor drops the modules and puts the three
 * report codes back to -1 for the next test.
 */
#include "FormTest.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/FFiltro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"

#include <functional>

namespace {

struct FiltroTest : FormTest
{
    // The inactive flags are written before the data modules are created.
    FiltroTest()
    {
        // Supplier 3 and sale table 1 are no longer in use.
        db.connection().execute("update FORNECEDOR set TIP_STA = 'N' where COD_FORNECEDOR = 3");
        db.connection().execute("update TABELA_VENDA set TIP_STA = 'N' where COD_TABELA_VENDA = 1");
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
        // Company 1 is what the dialog shows first in the company field.
        ControleAcesso.CodEmp = 1; // logged in
        // Codes left by an earlier report.
        Filtro.CodTabelaVenda = 2;
        Filtro.CodFornecedor = 4;
        Filtro.CodGrupoProduto = 6;
    }
    ~FiltroTest() override
    {
        // DMCadastro was built on DMPrincipal's connection, so it is destroyed first.
        DMCadastro.reset();
        DMPrincipal.reset();
        ControleAcesso.CodEmp = 0;
        // -1 is the value the dialog gives a code that is left unchosen.
        Filtro.CodTabelaVenda = Filtro.CodFornecedor = Filtro.CodGrupoProduto = -1;
    }

    // Returns ExibeFiltro's result (true after OK, false after Cancel in these tests) and checks
    // that F_Filtro pointed at the shown form and is null once it closes.
    bool exibe(std::function<void(TF_Filtro&)> usuario)
    {
        // Capturing usuario by reference is enough because ExibeFiltro runs the form before exibe
        // returns.
        dialogs.answerForm([&](ui::Form& f) {
            EXPECT_EQ(&f, F_Filtro);
            usuario(static_cast<TF_Filtro&>(f));
        });
        const bool ok = ExibeFiltro();
        EXPECT_EQ(F_Filtro, nullptr);
        return ok;
    }

    // The order is company, sale table, supplier, product group, as every expected list below uses
    // it.
    QList<int> codigos() const
    {
        return {Filtro.CodEmp, Filtro.CodTabelaVenda, Filtro.CodFornecedor, Filtro.CodGrupoProduto};
    }
};

} // namespace

TEST_F(FiltroTest, OnlyTheCompanyFilledGivesMinusOneForTheOtherThree)
{
    EXPECT_TRUE(exibe([this](TF_Filtro& f) {
        EXPECT_EQ(f.edtEmpresa->text(), "1");
        EXPECT_EQ(f.cbbEmpresa->currentText(),
                  db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
        EXPECT_EQ(f.cbbFornecedor->currentText(), "");
        click(f.btnOK);
    }));
    // Only the company is chosen, so the earlier 2, 4 and 6 all become -1.
    EXPECT_EQ(codigos(), (QList<int>{1, -1, -1, -1}));
}

TEST_F(FiltroTest, OkCopiesTheChoicesAndAnErasedOrUnofferedChoiceIsMinusOne)
{
    EXPECT_TRUE(exibe([](TF_Filtro& f) {
        // Trace: table 2 is kept; supplier 2 is shown, then erased; group "5" plus "0" makes 50,
        // which no list row has. The result is {1, 2, -1, -1}.
        type(f.edtTabelaVenda, "2");
        type(f.edtGrupoProduto, "5");
        type(f.edtFornecedor, "2");
        press(f.edtFornecedor, Qt::Key_Tab);
        EXPECT_FALSE(f.cbbFornecedor->currentText().isEmpty());
        press(f.cbbFornecedor, Qt::Key_Delete); // the user erases the supplier again
        type(f.edtGrupoProduto, "0");           // group 50 does not exist: its list shows nothing
        click(f.btnOK);
    }));
    EXPECT_EQ(codigos(), (QList<int>{1, 2, -1, -1}));

    EXPECT_TRUE(exibe([](TF_Filtro& f) {
        // Supplier 3 is inactive, so its list finds no row and the code becomes -1.
        type(f.edtFornecedor, "3"); // inactive: not in the list
        click(f.btnOK);
    }));
    EXPECT_EQ(Filtro.CodFornecedor, -1);
}

TEST_F(FiltroTest, CancelLeavesEveryCodeAsItWas)
{
    EXPECT_FALSE(exibe([](TF_Filtro& f) {
        type(f.edtFornecedor, "2");
        click(f.btnCancelar);
    }));
    // Nothing typed is copied, so company 1 and the earlier 2, 4 and 6 stay.
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 4, 6}));
}

TEST_F(FiltroTest, TheListsOfferOnlyActiveRowsInNameOrder)
{
    EXPECT_TRUE(exibe([this](TF_Filtro& f) {
        const auto itens = [](ui::DBLookupComboBox* c) {
            QStringList r;
            for (int i = 0; i < c->count(); ++i)
                r << c->itemText(i);
            return r;
        };
        const QStringList fornecedores = itens(f.cbbFornecedor);
        // Inactive supplier 3 is left out, so the list holds exactly the active suppliers.
        EXPECT_EQ(fornecedores.size(), db.count("FORNECEDOR", "TIP_STA = 'S'"));
        EXPECT_FALSE(fornecedores.contains(
            db.scalar("select NOM_RAZAO_SOCIAL from FORNECEDOR where COD_FORNECEDOR = 3")));
        QStringList ordenados = fornecedores;
        // A sorted copy must equal the list, which shows it comes in name order.
        ordenados.sort();
        EXPECT_EQ(fornecedores, ordenados);
        // Sale table 1 is inactive, leaving one table.
        EXPECT_EQ(itens(f.cbbTabelaVenda), QStringList{"TABELA ATACADO"});
        click(f.btnOK);
    }));
    EXPECT_EQ(DMCadastro->CdsFornecedor.filter(), "TIP_STA = 'S'") << "the filter stays after the dialog";
}
