// The title form as the user drives it on the demo database: the load's titles created when it has
// none, the account's bank data and "nosso número" on them, its refusals, its lists and its way out.
#include "receivables/FEmiteTituloReceber.h"
#include "CadastrosTeste.h"
#include "CargaTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"

#include <QCoreApplication>

namespace {

// Fixture on top of the load fixture that records boleto print requests instead of running the
// report.
class EmiteTituloTest : public CargaTest
{
protected:
    void SetUp() override
    {
        CargaTest::SetUp();
        // The handler reads Filtro when the action fires, so each entry shows the company and load
        // that the form had set.
        DMAcao->actRelBoletoBancario->setHandler(
            [this] { boletos << QString("%1/%2").arg(int(Filtro.CodEmp)).arg(Filtro.CodCarga); });
    }

    // The user's choices, then "&Gerar".
    void gera(TF_EmiteTituloReceber& form, int carga, const QString& banco, const QString& gerente,
              const QString& conta)
    {
        digitaSobre(form.edtCarga, QString::number(carga));
        escolhe(form.cbxBanco, banco);
        escolhe(form.cbxAgencia, gerente);
        escolhe(form.cbxContaCorrente, conta);
        click(form.btnGerar);
    }
    void geraItau(TF_EmiteTituloReceber& form, int carga)
    {
        gera(form, carga, "ITAU", "ANDRE LUIZ PRADO", "23456");
    }
    void ultimoNumero(const QString& numero, int banco = 341)
    {
        // Sets the last number on every account of the bank, 341 by default.
        cn().execute("update CONTA_CORRENTE set COD_NOSSO_NUM = :N where COD_BANCO = :B", {numero, banco});
    }

    QStringList boletos; // the boleto prints asked for, "company/load"
};

} // namespace

TEST_F(EmiteTituloTest, TheBoletoTitlesTakeTheAccountsNextNumbersAndEveryTitleItsBankData)
{
    struct Caso
    {
        const char* nome;
        QString ultimo;
        QList<PedidoTeste> pedidos;
        QStringList titulos; // TIP_PGTO|COD_NOSSO_NUMERO
        // Expected text of the account row as returned by conta().
        QString conta;       // COD_NOSSO_NUM|runs after the two of the demo|digit
    };
    // E.g. with last number 41, three boletos take 42, 43 and 44 and the account keeps 44; cheques
    // (TIP_PGTO 2) get no number and do not advance it; 4294967295 moves on to 4294967296, past 32
    // bits.
    const QList<Caso> casos = {
        {"3 boletos",
         "41",
         {{.Pedido = 901, .CondPgto = 4, .Itens = {{}}}},
         {"1|42", "1|43", "1|44"},
         "44|3|0"},
        {"2 boletos e um cheque",
         "41",
         {{.Pedido = 902, .CondPgto = 3, .Itens = {{}}}, {.Pedido = 903, .TipoDoc = 2, .Itens = {{}}}},
         {"1|42", "1|43", "2|"},
         "43|3|0"},
        {"só cheques",
         "41",
         {{.Pedido = 904, .CondPgto = 3, .TipoDoc = 2, .Itens = {{}}}},
         {"2|", "2|"},
         "41|3|0"},
        {"além de 32 bits",
         "4294967295",
         {{.Pedido = 905, .Itens = {{}}}},
         {"1|4294967296"},
         "4294967296|3|0"},
    };
    // Each case gets its own load, starting at 101.
    int carga = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The remittance count is reset to 2 before each case, so the middle column reads 3 after
        // one generation.
        cn().execute("update CONTA_CORRENTE set COD_REMESSA = 2 where COD_BANCO = 341");
        ultimoNumero(c.ultimo);
        faturaCarga(++carga, c.pedidos);
        boletos.clear();
        dialogs.clear();
        // A new form for each case, so no state from the previous one carries over.
        TF_EmiteTituloReceber form;
        form.show();
        geraItau(form, carga);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Títulos gerados com sucesso.")});
        EXPECT_EQ(titulos(carga, "TIP_PGTO, COD_NOSSO_NUMERO"), c.titulos);
        // Every title, boleto or cheque, gets the same bank, agency, agency digit and account.
        EXPECT_EQ(titulos(carga, "distinct COD_BANCO, COD_AGENCIA, DIGITO_AGENCIA, COD_CONTA"),
                  QStringList{"341|1584|0|23456"});
        EXPECT_EQ(conta(341, "1584", "23456"), c.conta);
        // One print request, for company 1 and this load.
        EXPECT_EQ(boletos, QStringList{QString("1/%1").arg(carga)});
        // A fresh row for company 1.
        EXPECT_EQ(form.CdsLocal.state(), data::State::Insert);
        EXPECT_EQ(form.CdsLocal.field("COD_EMP").asString(), "1");
        EXPECT_TRUE(form.CdsLocal.field("COD_CARGA").isNull());
    }
}

TEST_F(EmiteTituloTest, AnAccountThatIsMissingOrWhoseLastNumberIsNoNumberRefusesBeforeAnythingIsWritten)
{
    // Refusal cases: empty, letters, a value that does not fit in 64 bits, and a marker for an
    // account that disappears.
    const QList<std::pair<QString, QString>> casos = {
        {"", QString::fromUtf8("O último nosso número da conta corrente 23456 não é um número: .")},
        {"ABC", QString::fromUtf8("O último nosso número da conta corrente 23456 não é um número: ABC.")},
        {"99999999999999999999",
         QString::fromUtf8(
             "O último nosso número da conta corrente 23456 não é um número: 99999999999999999999.")},
        {"sem conta", QString::fromUtf8("Conta corrente 23456 da agência 1584 do banco 341 não encontrada.")},
    };
    faturaCarga(110, {{.Pedido = 910, .CondPgto = 3, .Itens = {{}}}});
    TF_EmiteTituloReceber form;
    form.show();
    for (const auto& [ultimo, mensagem] : casos) {
        SCOPED_TRACE(ultimo.toStdString());
        // The marker case keeps a valid last number, so only the missing account can cause the
        // refusal.
        ultimoNumero(ultimo == "sem conta" ? "41" : ultimo);
        // Every account's number, remittance count and agency digit, used to show that nothing was
        // written.
        const QString antes = db.scalar("select list(COD_NOSSO_NUM || '/' || COD_REMESSA || '/' || "
                                        "coalesce(DIGITO_AGENCIA, '-')) from CONTA_CORRENTE");
        digitaSobre(form.edtCarga, "110");
        escolhe(form.cbxBanco, "ITAU");
        escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
        escolhe(form.cbxContaCorrente, "23456");
        // The account is renamed after it was chosen, so the form's choice no longer matches any
        // row.
        if (ultimo == "sem conta") // another workstation took it away meanwhile
            cn().execute("update CONTA_CORRENTE set COD_CONTA_CORRENTE = '23457' where COD_BANCO = 341");
        dialogs.clear();
        click(form.btnGerar);
        EXPECT_EQ(dialogs.messages(), QStringList{mensagem});
        // The two titles the form creates stay, but without bank data or number.
        EXPECT_EQ(titulos(110, "COD_BANCO, COD_AGENCIA, COD_CONTA, COD_NOSSO_NUMERO"),
                  QStringList({"|||", "|||"}));
        EXPECT_EQ(db.scalar("select list(COD_NOSSO_NUM || '/' || COD_REMESSA || '/' || "
                            "coalesce(DIGITO_AGENCIA, '-')) from CONTA_CORRENTE"),
                  antes);
        EXPECT_TRUE(boletos.isEmpty());
    }
}

TEST_F(EmiteTituloTest, ATitleTheDatabaseRefusesLeavesEveryTitleAndTheAccountAsTheyWere)
{
    cn().execute("create exception E_TESTE_TITULO 'Título recusado pelo teste'");
    // The trigger refuses only the update that sets number 43, which is the second boleto after
    // last number 41.
    cn().execute("create trigger T_TESTE_TITULO for CONTA_RECEBER before update as begin "
                 "if (new.COD_NOSSO_NUMERO = '43') then exception E_TESTE_TITULO; end");
    ultimoNumero("41");
    faturaCarga(111, {{.Pedido = 911, .CondPgto = 4, .Itens = {{}}}});
    TF_EmiteTituloReceber form;
    form.show();
    const QString conta341 = conta(341, "1584", "23456");
    geraItau(form, 111);
    // A single message, the refusal, with no success message.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains(QString::fromUtf8("Título recusado pelo teste")))
        << dialogs.lastMessage().toStdString();
    // The titles the form created stay, without bank data or number.
    EXPECT_EQ(titulos(111, "COD_BANCO, COD_NOSSO_NUMERO"), QStringList({"|", "|", "|"}));
    // The account's last number is unchanged.
    EXPECT_EQ(conta(341, "1584", "23456"), conta341);
    EXPECT_TRUE(boletos.isEmpty());
}

TEST_F(EmiteTituloTest, ALoadAlreadyNumberedIsRefusedAndBank104NumbersAreCompletedAtOnce)
{
    ultimoNumero("41", 104);
    faturaCarga(112, {{.Pedido = 912, .Itens = {{}}}});
    TF_EmiteTituloReceber form;
    form.show();
    gera(form, 112, "CAIXA ECON FEDERAL", "EDUARDO MACHADO", "00000721");
    // Bank 104 numbers are completed straight away: 42 becomes "14" plus 42 padded to 15 digits,
    // 14000000000000042.
    EXPECT_EQ(titulos(112, "COD_NOSSO_NUMERO"), QStringList{"14000000000000042"});
    EXPECT_EQ(conta(104, "2535", "00000721"), "42|3|0"); // one run after the two of the demo

    dialogs.clear();
    // A second run on a load whose titles are already numbered is refused, whatever account is
    // chosen.
    gera(form, 112, "ITAU", "ANDRE LUIZ PRADO", "23456");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Já foi gerado os boletos desta carga.")});
    EXPECT_EQ(titulos(112, "COD_BANCO, COD_NOSSO_NUMERO"), QStringList{"104|14000000000000042"});
    // The Itaú account keeps its demo values, so nothing was drawn from it.
    EXPECT_EQ(conta(341, "1584", "23456"), "3|2|0");
}

TEST_F(EmiteTituloTest, TheAgencysDigitGoesOnTheTitlesAndOnEveryAccountOfTheAgency)
{
    // A stored digit of X on every account of bank 237, so any recomputed digit shows up as a
    // change.
    cn().execute("update CONTA_CORRENTE set DIGITO_AGENCIA = 'X' where COD_BANCO = 237");
    // A second account at the same agency, which is never chosen.
    cn().execute(
        "insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
        "COD_TIP_DOC, DIGITO_AGENCIA) values (1, 237, '3110', '0099999', '0', 1, 'X')");
    faturaCarga(113, {{.Pedido = 913, .CondPgto = 3, .Itens = {{}}}});
    TF_EmiteTituloReceber form;
    form.show();
    gera(form, 113, "BRADESCO", "SILVIA REGINA TAVARES", "0045871");
    // The titles carry digit 7 instead of the stored X.
    EXPECT_EQ(titulos(113, "COD_BANCO, COD_AGENCIA, DIGITO_AGENCIA, COD_CONTA, COD_NOSSO_NUMERO"),
              QStringList({"237|3110|7|0045871|9", "237|3110|7|0045871|10"}));
    // Both accounts of agency 3110 now hold 7, including the one that was not used.
    EXPECT_EQ(
        db.scalar("select list(COD_CONTA_CORRENTE || DIGITO_AGENCIA) from (select * from CONTA_CORRENTE "
                  "where COD_BANCO = 237 order by COD_CONTA_CORRENTE)"),
        "00458717,00999997");
}

TEST_F(EmiteTituloTest, CompanyLoadBankAgencyAndAccountAreRequiredInThatOrderAndTheLoadMustHaveDocuments)
{
    TF_EmiteTituloReceber form;
    form.show();
    data::ClientDataSet& local = form.CdsLocal;
    const QList<std::pair<const char*, const char*>> obrigatorios = {
        {"COD_EMP", "Por favor!!! Selecione uma empresa."},
        {"COD_CARGA", "Por favor!!! Digite o nº de uma carga."},
        {"COD_BANCO", "Por favor!!! Selecione um banco."},
        {"COD_AGENCIA", "Por favor!!! Selecione uma agência."},
        {"CONTA_CORRENTE", "Por favor!!! Selecione uma conta corrente."},
    };
    // With the company cleared, each click reports only the first missing field; filling it in
    // then exposes the next one, which checks the order.
    local.field("COD_EMP").clear();
    for (const auto& [campo, mensagem] : obrigatorios) {
        SCOPED_TRACE(campo);
        dialogs.clear();
        click(form.btnGerar);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(mensagem)});
        if (QString(campo) == "COD_EMP")
            local.field("COD_EMP").setValue(1);
        else if (QString(campo) == "COD_CARGA")
            digitaSobre(form.edtCarga, "120");
        else if (QString(campo) == "COD_BANCO")
            escolhe(form.cbxBanco, "ITAU");
        else if (QString(campo) == "COD_AGENCIA")
            escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
        else
            escolhe(form.cbxContaCorrente, "23456");
    }
    dialogs.clear();
    click(form.btnGerar);
    // Load 120 has no documents, so it is refused as not found.
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Nao foi encontrada esta carga!!!\rPor favor digite novamente a carga."});
    // Focus goes back to the load field so it can be typed again.
    EXPECT_TRUE(form.edtCarga->hasFocus());
    // The account is untouched by any of the refusals.
    EXPECT_EQ(conta(341, "1584", "23456"), "3|2|0");
}

TEST_F(EmiteTituloTest, ABankNarrowsTheAgenciesAndClearsAgencyAndAccountAnAgencyListsItsAccounts)
{
    // A second Itaú agency with two accounts, so narrowing by bank and by agency can be seen.
    cn().execute("insert into AGENCIA (COD_BANCO, COD_AGENCIA, NOM_GERENTE, DIGITO_AGENCIA) values "
                 "(341, '0123', 'MARIA DO CARMO', '4')");
    cn().execute(
        "insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
        "COD_TIP_DOC) values (1, 341, '0123', '77001', '0', 1)");
    cn().execute(
        "insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
        "COD_TIP_DOC) values (1, 341, '0123', '77002', '0', 1)");
    TF_EmiteTituloReceber form;
    form.show();
    auto itens = [](QComboBox* combo) {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    };
    EXPECT_EQ(DMFinanceiro->CdsContaCorrente.recordCount(), 0); // no account until an agency is chosen
    escolhe(form.cbxBanco, "BRADESCO");
    escolhe(form.cbxAgencia, "SILVIA REGINA TAVARES");
    escolhe(form.cbxContaCorrente, "0045871");
    // Switching bank drops the agency and account chosen under the previous bank.
    escolhe(form.cbxBanco, "ITAU");
    EXPECT_TRUE(form.CdsLocal.field("COD_AGENCIA").isNull());
    EXPECT_TRUE(form.CdsLocal.field("CONTA_CORRENTE").isNull());
    // Only Itaú's agencies are offered.
    EXPECT_EQ(itens(form.cbxAgencia), QStringList({"ANDRE LUIZ PRADO", "MARIA DO CARMO"}));
    // The account list stays empty until an agency is chosen.
    EXPECT_EQ(DMFinanceiro->CdsContaCorrente.recordCount(), 0);
    escolhe(form.cbxAgencia, "MARIA DO CARMO");
    // The agency field shows the chosen agency's code.
    EXPECT_EQ(form.edtAgencia->text(), "0123");
    EXPECT_EQ(itens(form.cbxContaCorrente), QStringList({"77001", "77002"}));
    escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
    // Choosing another agency replaces the account list with that agency's accounts.
    EXPECT_EQ(itens(form.cbxContaCorrente), QStringList{"23456"});
}

TEST_F(EmiteTituloTest, SairCompletesTheBank104NumbersOfCompany1AndOtherWaysOutDoNot)
{
    // A bank 104 title of company 1 whose number is still short.
    cn().execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_BANCO, COD_NOSSO_NUMERO, TIP_PGTO) "
        "values (1, 930, 1, 104, '42', '1')");
    auto numero = [&] { return db.scalar("select COD_NOSSO_NUMERO from CONTA_RECEBER where COD_DOC = 930"); };
    {
        TF_EmiteTituloReceber form;
        form.show();
        digitaSobre(form.edtCarga, "5"); // a row being typed asks nothing on the way out
        // Escape and close leave a half-typed row without any question.
        press(form, Qt::Key_Escape);
        form.close();
        EXPECT_FALSE(form.isVisible());
    }
    // These ways out do not complete the number.
    EXPECT_EQ(numero(), "42");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    TF_EmiteTituloReceber form;
    form.show();
    digitaSobre(form.edtCarga, "5");
    // This button closes the form and completes the number, to the same 17-digit form seen for
    // bank 104 above.
    click(form.BitBtn4);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(numero(), "14000000000000042");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EmiteTituloTest, WithoutABankTheFormSaysSoAndClosesCreatingTheFinancialModuleWhenMissing)
{
    // With no bank at all the form cannot be used.
    cn().execute("delete from BANCO");
    // The financial module is removed so the form has to create it.
    DMFinanceiro.reset();
    TF_EmiteTituloReceber form;
    form.show();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Necessário ter um banco cadastrado...")});
    // The form only closes once pending events run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(DMFinanceiro, nullptr);
}

TEST_F(EmiteTituloTest, TheActionOpensTheFormWithItsCaptionAndOnlyTab)
{
    QString titulo, aba;
    // The opened form is checked inside the callback and closed there, so the action's execute can
    // return.
    dialogs.answerForm([&](ui::Form& f) {
        auto& form = static_cast<TF_EmiteTituloReceber&>(f);
        titulo = form.windowTitle();
        aba = form.PageControl1->tabText(form.PageControl1->currentIndex());
        EXPECT_EQ(form.CdsLocal.field("COD_EMP").asString(), "1");
        savePicture(form, "emite_titulo_receber.png");
        form.close();
    });
    // execute reports true once the form was shown and closed.
    EXPECT_TRUE(DMAcao->actEmiteTituloReceberporCarga->execute());
    EXPECT_EQ(titulo, QString::fromUtf8("Z.V.K.- [Gera título a receber]"));
    EXPECT_EQ(aba, "Emitir titulo a Receber");
}
