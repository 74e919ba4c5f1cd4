// The expense-account lookup as the purchase entry opens it.
#include "masterdata/FCons_contagerencial.h"
#include "CadastrosTeste.h"
#include "comum/U_Filtro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <algorithm>

namespace {

class ConsContaTest : public CadastrosTest
{
protected:
    void SetUp() override
    {
        CadastrosTest::SetUp();
        Filtro = TFiltro();
        // The added account 401 is in group 2 like account 201 but has TIPO 'R'; the search cases
        // expect the lookup to leave it out, so rows are limited by the account's type and not by
        // its group.
        db.connection().execute("insert into CONTA (COD_CONTA, DES_CONTA, COD_GRUPO, TIPO, INVESTIMENTO) "
                                "values (401, 'VENDA DE SUCATA', 2, 'R', 'N')");
    }
    void TearDown() override
    {
        // Resetting again here means a value handed over by one test's form never reaches the next
        // test.
        Filtro = TFiltro();
        CadastrosTest::TearDown();
    }

    // Reads COD_CONTA from each row of the dataset's current view and sorts the list, so the
    // checks do not depend on the order of the query or grid. An empty view gives an empty list.
    static QList<qint64> contas(data::DataSet& ds)
    {
        QList<qint64> r;
        for (int i = 0; i < ds.viewCount(); ++i)
            r << ds.viewValue(i, ds.field("COD_CONTA")).toInt64();
        std::sort(r.begin(), r.end());
        return r;
    }
    // The column chosen in the combo from the keyboard, then the text searched.
    static void busca(TF_ConsContasGerenciais& form, const QString& coluna, const QString& texto)
    {
        // findText returns -1 when no item has that title, and the assertion then stops the test
        // with the missing title in the message.
        const int item = form.cbbFiltro->findText(coluna);
        ASSERT_GE(item, 0) << coluna.toStdString();
        // Home goes to item 0, and then one Down per index reaches the item. For "Cód. Grupo", at
        // index 2, that is two Downs. The column is chosen from the keyboard, as a user does, and
        // not set by index.
        press(form.cbbFiltro, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            press(form.cbbFiltro, Qt::Key_Down);
        type(form.EdtPesquisa, texto);
        click(form.btnBusca);
    }
};

} // namespace

TEST_F(ConsContaTest, ListsTheExpenseAccountsOfEveryGroupWithTheirGroupsName)
{
    TF_ConsContasGerenciais form;
    form.show();
    data::ClientDataSet& cds = form.cdsConsulta;
    // The form opens with an empty result set. Rows appear only after the search button is
    // pressed.
    EXPECT_EQ(contas(cds), QList<qint64>()) << "nothing listed before the first search";
    // A search with empty text lists every account the lookup admits: 101, 102 and 201, but not
    // 401.
    click(form.btnBusca);
    EXPECT_EQ(contas(cds), QList<qint64>({101, 102, 201}));
    QStringList titulos;
    for (int i = 0; i < form.cbbFiltro->count(); ++i)
        titulos << form.cbbFiltro->itemText(i);
    // The filter combo offers one title for each searchable column, in this order, and busca
    // depends on these exact titles.
    EXPECT_EQ(titulos, QStringList({"Cód. Conta", "Descrição da Conta", "Cód. Grupo", "Tipo da Conta",
                                    "Investimento", "Descrição do Grupo"}));
    ASSERT_TRUE(cds.locate("COD_CONTA", {201}));
    EXPECT_EQ(cds.field("DES_GRUPO").asString(), "DESPESAS OPERACIONAIS");
    // COD_GRUPO_1 holds the group code 2 again next to the group's name, but the grid keeps it
    // hidden.
    EXPECT_EQ(cds.field("COD_GRUPO_1").asInteger(), 2);
    EXPECT_FALSE(cds.field("COD_GRUPO_1").isVisible());
}

TEST_F(ConsContaTest, SearchesByGroupAndByNameAndNeverListsARevenueAccount)
{
    const struct
    {
        const char* coluna;
        const char* texto;
        QList<qint64> contas;
    } casos[] = {
        {"Cód. Grupo", "2", {201}},
        {"Cód. Grupo", "1", {101, 102}},
        {"Descrição da Conta", "fretes", {102}},
        {"Descrição da Conta", "sucata", {}},
        {"Descrição do Grupo", "operacionais", {201}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Each case gets a new form, so the combo and the result set start fresh and no earlier
        // search narrows the next.
        TF_ConsContasGerenciais form;
        form.show();
        busca(form, QString::fromUtf8(c.coluna), c.texto);
        EXPECT_EQ(contas(form.cdsConsulta), c.contas);
    }
    // None of the searches, including the one with no rows, shows a dialog.
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(ConsContaTest, EnterAndTheCloseBoxHandOverTheCurrentAccount)
{
    {
        TF_ConsContasGerenciais form;
        form.show();
        click(form.btnBusca);
        ASSERT_TRUE(form.cdsConsulta.locate("COD_CONTA", {102}));
        // Return in the grid copies the current row's code and description into Filtro and closes
        // the form.
        press(form.dbgrdConsulta, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(Filtro.CodConta, 102);
        EXPECT_EQ(Filtro.DesConta, "FRETES SOBRE COMPRAS");
    }
    {
        TF_ConsContasGerenciais form;
        form.show();
        click(form.btnBusca);
        ASSERT_TRUE(form.cdsConsulta.locate("COD_CONTA", {201}));
        // Closing the form without pressing Enter also hands over whatever row is current.
        form.close();
        EXPECT_EQ(Filtro.CodConta, 201);
        EXPECT_EQ(Filtro.DesConta, "MATERIAL DE EXPEDIENTE");
    }
}

TEST_F(ConsContaTest, ClosingBeforeAnySearchOrOnAnEmptyListKeepsTheAccountChosenBefore)
{
    // Both paths leave the result set empty: closed before any search, or after a search that
    // matches nothing.
    for (const bool pesquisa : {false, true}) {
        SCOPED_TRACE(pesquisa ? "a search without rows" : "closed at once");
        // A choice from before is planted in Filtro, so the test can show that an empty close does
        // not overwrite it.
        Filtro.CodConta = 101;
        Filtro.DesConta = "COMPRA DE MERCADORIAS P/ REVENDA";
        TF_ConsContasGerenciais form;
        form.show();
        if (pesquisa)
            busca(form, "Descrição da Conta", "nenhuma");
        ASSERT_TRUE(form.cdsConsulta.isEmpty());
        form.close();
        EXPECT_EQ(Filtro.CodConta, 101);
        EXPECT_EQ(Filtro.DesConta, "COMPRA DE MERCADORIAS P/ REVENDA");
    }
}
