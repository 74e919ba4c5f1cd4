// The company's bank accounts: the agency list follows the account's bank.
#include "masterdata/FContaCorrente.h"
#include "CadastrosTeste.h"
#include "comum/U_DMAcao.h"
#include "masterdata/U_DMFinanceiro.h"

#include <QApplication>

using data::State;

namespace {

// Collects the combo's titles and sorts them, so the comparison does not depend on the order the
// agencies are loaded.
QStringList itens(const QComboBox* combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << combo->itemText(i);
    r.sort();
    return r;
}

// Everything but the bank and the agency.
void preencheConta(TF_ContaCorrente& form, const QString& conta, const QString& nossoNumero = "0")
{
    type(form.edtConta, conta);
    type(form.edtTipoDocumento, "1");
    type(form.edtLimite, "50000");
    type(form.edtCaucao, "0");
    // nossoNumero defaults to "0". The refusal test passes "12A" through this parameter.
    type(form.edtNossoNumero, nossoNumero);
    type(form.edtCaucionado, "0");
    type(form.edtCedente, "4587");
    type(form.edtDigitoCedente, "3");
}

// The fixture gives banks 237 and 341 the same agency code '0001' and the same account number
// '777', so only the bank tells these rows apart.
class ContaCorrenteTest : public CadastrosTest
{
protected:
    void SetUp() override
    {
        CadastrosTest::SetUp();
        db.connection().execute("insert into AGENCIA (COD_BANCO, COD_AGENCIA, NOM_GERENTE, STA_ATIVO) values "
                                "(237, '0001', 'GERENTE BRADESCO 0001', 'S')");
        db.connection().execute("insert into AGENCIA (COD_BANCO, COD_AGENCIA, NOM_GERENTE, STA_ATIVO) values "
                                "(341, '0001', 'GERENTE ITAU 0001', 'S')");
        for (int banco : {237, 341})
            db.connection().execute("insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, "
                                    "COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
                                    "STA_ATIVO, COD_TIP_DOC) values (1, ?, '0001', '777', '0', 'S', 1)",
                                    {banco});
        // The rows were written straight to the database, so the module's agency list is read
        // again to hold them before any form uses it.
        DMFinanceiro->CdsAgencia.refresh();
    }
};

} // namespace

TEST_F(ContaCorrenteTest, ANewAccountIsCompanyOnesAndActiveAndOffersOnlyTheChosenBanksAgencies)
{
    TF_ContaCorrente form;
    form.resize(640, 720);
    form.show();
    // F5 starts a new account, which the form fills with company 1 and the active status, and it
    // locks the company fields.
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    EXPECT_EQ(form.cbxEmpresa->currentText(),
              db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    EXPECT_TRUE(form.cbxEmpresa->isReadOnly());
    EXPECT_TRUE(form.edtEmpresa->isReadOnly());
    EXPECT_EQ(form.rdgStatus->itemText(), "Ativo");

    escolhe(form.cbxBanco, "ITAU");
    // The agency is chosen by its manager's name, and the agency code box then shows that agency's
    // code, 1584.
    escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
    EXPECT_EQ(form.edtAgencia->text(), "1584");
    // Changing the bank clears the agency already chosen. The list then holds only bank 237's
    // agencies: the one inserted by the fixture and one other.
    escolhe(form.cbxBanco, "BRADESCO");
    EXPECT_EQ(form.edtBanco->text(), "237");
    EXPECT_TRUE(DMFinanceiro->CdsContaCorrente.field("COD_AGENCIA").isNull()); // emptied by the new bank
    EXPECT_EQ(form.cbxAgencia->currentText(), "");
    EXPECT_EQ(itens(form.cbxAgencia), QStringList({"GERENTE BRADESCO 0001", "SILVIA REGINA TAVARES"}));
    escolhe(form.cbxAgencia, "SILVIA REGINA TAVARES");
    preencheConta(form, "98765");

    EXPECT_TRUE(savePicture(form, "conta_corrente.png"));

    // F7 saves the row. The query below joins the saved columns with '/', so a single string
    // checks company 1, agency 3110, status S, the limit with two decimals and COD_REMESSA 0.
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(
        db.scalar("select COD_EMP || '/' || COD_AGENCIA || '/' || STA_ATIVO || '/' || VLR_LIMITE || '/' || "
                  "COD_REMESSA from CONTA_CORRENTE where COD_BANCO = 237 and COD_CONTA_CORRENTE = '98765'"),
        "1/3110/S/50000.00/0");
    // Exactly one audit row of kind "Inserido" is recorded for this save.
    EXPECT_EQ(auditados("Inserido", "DspContaCorrente"), 1);
}

TEST_F(ContaCorrenteTest, BrowsingShowsEachAccountsOwnAgencyAndClosingFreesTheList)
{
    {
        TF_ContaCorrente form;
        form.show();
        data::ClientDataSet& contas = DMFinanceiro->CdsContaCorrente;
        const struct
        {
            int banco;
            const char* conta;
            const char* gerente;
        } casos[] = {{341, "23456", "ANDRE LUIZ PRADO"},
                     {237, "0045871", "SILVIA REGINA TAVARES"},
                     {341, "777", "GERENTE ITAU 0001"},
                     {237, "777", "GERENTE BRADESCO 0001"}};
        // For each row the test stands on, the agency combo shows that row's own manager, and the
        // agency list holds only that row's bank's agencies. For bank 341 this is the count of
        // AGENCIA rows with COD_BANCO = 341.
        for (const auto& c : casos) {
            SCOPED_TRACE(c.gerente);
            // The key needs both columns, because account '777' exists under both banks with the
            // same agency code.
            ASSERT_TRUE(contas.locate("COD_BANCO;COD_CONTA_CORRENTE", {c.banco, c.conta}));
            EXPECT_EQ(form.cbxAgencia->currentText(), c.gerente);
            EXPECT_EQ(DMFinanceiro->CdsAgencia.recordCount(),
                      db.count("AGENCIA", QString("COD_BANCO = %1").arg(c.banco)));
        }
        // Closing the form removes the bank filter, so the agency list again holds every agency in
        // the table.
        form.close();
        EXPECT_FALSE(DMFinanceiro->CdsAgencia.isFiltered());
        EXPECT_EQ(DMFinanceiro->CdsAgencia.recordCount(), db.count("AGENCIA"));
    }
    // The list stays complete after the form is destroyed as well as after it is closed.
    EXPECT_EQ(DMFinanceiro->CdsAgencia.recordCount(), db.count("AGENCIA"));
}

TEST_F(ContaCorrenteTest, TheListFollowsTheAccountAgainAfterAnAuxiliaryRegisterCloses)
{
    TF_ContaCorrente form;
    form.show();
    ASSERT_TRUE(DMFinanceiro->CdsContaCorrente.locate("COD_BANCO;COD_CONTA_CORRENTE", {237, "777"}));
    bool todas = false;
    // The callback runs while the agency register is open. It records whether the filter was
    // lifted for it and then closes that form.
    dialogs.answerForm([&](ui::Form& agencias) {
        todas = !DMFinanceiro->CdsAgencia.isFiltered(); // the agency form shows every agency
        agencias.close();
    });
    // The menu item opens the agency register. When it closes, the account form filters again by
    // the current row's bank, 237.
    form.mnuAgencia->trigger();
    EXPECT_EQ(dialogs.last()->caption, "TF_Agencia");
    EXPECT_TRUE(todas);
    EXPECT_TRUE(DMFinanceiro->CdsAgencia.isFiltered());
    EXPECT_EQ(form.cbxAgencia->currentText(), "GERENTE BRADESCO 0001");
    EXPECT_EQ(itens(form.cbxAgencia), QStringList({"GERENTE BRADESCO 0001", "SILVIA REGINA TAVARES"}));
}

TEST_F(ContaCorrenteTest, ANossoNumeroThatIsNotAWholeNumberIsRefused)
{
    TF_ContaCorrente form;
    form.show();
    press(form, Qt::Key_F5);
    escolhe(form.cbxBanco, "ITAU");
    escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
    // "12A" has a letter, so the save must stop at the nossoNumero check.
    preencheConta(form, "55555", "12A");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Por favor!!!\rDigite somente números no campo - Nosso número"));
    // The row stays in Insert with focus on the offending box, so the user can correct it. Nothing
    // reaches the database.
    EXPECT_EQ(DMFinanceiro->CdsContaCorrente.state(), State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form.edtNossoNumero);
    EXPECT_EQ(db.count("CONTA_CORRENTE", "COD_CONTA_CORRENTE = '55555'"), 0);

    // Once the field holds only digits, the same F7 saves the row.
    digitaSobre(form.edtNossoNumero, "120");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select COD_NOSSO_NUM from CONTA_CORRENTE where COD_CONTA_CORRENTE = '55555'"),
              "120");
}

TEST_F(ContaCorrenteTest, AnAccountAlreadyRegisteredIsRefusedByTheDatabase)
{
    TF_ContaCorrente form;
    form.show();
    const int linhas = DMFinanceiro->CdsContaCorrente.recordCount();
    press(form, Qt::Key_F5);
    escolhe(form.cbxBanco, "ITAU");
    escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
    // Bank 341, agency 1584, account 23456 is already in the table, so the insert breaks the
    // database key. The message lists each key column with its value.
    preencheConta(form, "23456");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Já existe um registro com esta chave: Empresa 1, "
                                                       "Banco 341, Agência 1584, Conta corrente 23456."));
    EXPECT_EQ(DMFinanceiro->CdsContaCorrente.state(), State::Insert) << "still typed, to be mended";
    // F8 drops the pending row, and the list returns to its former count.
    press(form, Qt::Key_F8);
    EXPECT_EQ(DMFinanceiro->CdsContaCorrente.recordCount(), linhas);
    // The cedente 4587 typed for the refused row never reached bank 341's stored row.
    EXPECT_EQ(db.scalar("select COD_CEDENTE from CONTA_CORRENTE where COD_BANCO = 341"), "");
}
