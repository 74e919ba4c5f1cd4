// The remittance datasets of the financial module on a demo database: which titles the selection
// takes, and the account's company row.
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "comum/U_Auxiliar.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Each test gets its own database and module, so titles and companies inserted in one test never
// reach another.
class DMFinanceiroRemessaTest : public ::testing::Test
{
protected:
    TestDatabase db;
    db::Connection& cn = db.connection();
    TDMFinanceiro dm{cn};

    // The selection of the demo account of bank 341 for a period: "doc/parc" of each title, in order.
    QStringList seleciona(QDate inicio, QDate fim, int banco = 341, const QString& agencia = "1584",
                          const QString& conta = "23456")
    {
        data::ClientDataSet& cds = dm.cdsTitulosRemessa;
        // Closing first matters: the query parameters take effect on the next open. The result
        // keeps the dataset's row order, so the expected lists also check the ordering.
        cds.close();
        data::Params& p = dm.sqdsTitulosremessa.params();
        p.param("DAT_INICIO").setValue(inicio);
        p.param("DAT_FIM").setValue(fim);
        p.param("COD_BANCO").setValue(banco);
        p.param("COD_AGENCIA").setValue(agencia);
        p.param("COD_CONTA").setValue(conta);
        cds.open();
        QStringList titulos;
        for (cds.first(); !cds.eof(); cds.next())
            titulos << cds.field("COD_DOC").asString() + "/" + cds.field("COD_PARC").asString();
        return titulos;
    }

    // A title of the demo account of bank 341 issued on the day, open and numbered, with these
    // columns changed (SQL expressions).
    void titulo(int doc, QDate emissao, const QMap<QString, QString>& mudancas = {})
    {
        // Each value is SQL text, so strings carry their own quotes. A change replaces the default
        // for its key or adds a new column such as DAT_PGTO_TOTAL.
        QMap<QString, QString> colunas{{"COD_EMP", "1"},
                                       {"COD_DOC", QString::number(doc)},
                                       {"COD_PARC", "1"},
                                       {"COD_CLIENTE", "2"},
                                       {"DAT_CADASTRO", "'" + emissao.toString(Qt::ISODate) + "'"},
                                       {"DAT_VENCIMENTO", "'2026-06-30'"},
                                       {"VLR_TITULO", "100.00"},
                                       {"COD_NOSSO_NUMERO", "'" + QString::number(doc) + "'"},
                                       {"TIP_PGTO", "'1'"},
                                       {"COD_BANCO", "341"},
                                       {"COD_AGENCIA", "'1584'"},
                                       {"COD_CONTA", "'23456'"}};
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            colunas[it.key()] = it.value();
        // QMap keeps its keys sorted, and keys() and values() walk the same order, so each column
        // lines up with its value.
        executa(QStringLiteral("insert into CONTA_RECEBER (%1) values (%2)")
                    .arg(colunas.keys().join(", "), colunas.values().join(", ")));
    }

    // Runs one statement on the fixture's connection; its rows are seen by datasets opened
    // afterwards.
    void executa(const QString& sql)
    {
        db::Statement st(cn, sql);
        st.execute();
    }

    // Company 2 with the demo account of bank 341 registered under the same number.
    void segundaEmpresaComAMesmaConta()
    {
        // Company 2 and an account row with the same bank, agency and account numbers as company
        // 1's.
        executa("insert into EMPRESA (COD_EMP, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF, COD_CNPJ) "
                "values (2, 'FILIAL NORTE LTDA', 1, 1, 'GO', '52.184.739/0002-93')");
        executa(
            "insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
            "COD_TIP_DOC, DIGITO_CONTA_CORRENTE, CARTEIRA) values (2, 341, '1584', '23456', '0', 1, '7', "
            "'109')");
    }
};

} // namespace

TEST_F(DMFinanceiroRemessaTest, EveryFieldIsTheColumnOfTheTableItNames)
{
    // Fields read from the account, client, district and city tables; any field not named here
    // must come from CONTA_RECEBER.
    const QMap<QString, QString> daConta{{"DIGITO_CONTA_CORRENTE", "CONTA_CORRENTE"},
                                         {"CARTEIRA", "CONTA_CORRENTE"},
                                         {"DIGITO_AGENCIA", "CONTA_CORRENTE"},
                                         {"CONVENIO", "CONTA_CORRENTE"},
                                         {"COD_REMESSA", "CONTA_CORRENTE"},
                                         {"COD_CEDENTE", "CONTA_CORRENTE"},
                                         {"DIGITO_CEDENTE", "CONTA_CORRENTE"},
                                         {"COD_CNPJ_CIC", "CLIENTE"},
                                         {"NOM_RAZAO_SOCIAL", "CLIENTE"},
                                         {"DES_ENDERECO", "CLIENTE"},
                                         {"DES_CEP", "CLIENTE"},
                                         {"DES_E_MAIL", "CLIENTE"},
                                         {"DES_BAIRRO", "BAIRRO"},
                                         {"DES_NOME", "CIDADE"},
                                         {"COD_UF", "CIDADE"}};
    // The first open checks each declared field against the statement (type, size, scale).
    ASSERT_EQ(seleciona(QDate(2026, 3, 1), QDate(2026, 3, 31)), (QStringList{"1501/1", "1502/1", "1502/2"}));
    // The provider's metadata gives each column's source table. Its count equals the dataset's
    // field count, so every column of the statement is declared.
    const QList<data::FieldDef> colunas = dm.dspTitulosRemessa.metadata({});
    ASSERT_EQ(colunas.size(), dm.cdsTitulosRemessa.fieldCount());
    for (const data::FieldDef& c : colunas)
        EXPECT_EQ(c.table.toUpper(), daConta.value(c.name, "CONTA_RECEBER")) << qPrintable(c.name);
    // Read only: the write-through hook does not walk them.
    EXPECT_FALSE(dm.ClientDataSets().contains(&dm.cdsTitulosRemessa));
    EXPECT_FALSE(dm.ClientDataSets().contains(&dm.sdsEmpresaConta));
    for (const char* campo : {"COD_DOC", "COD_PARC", "COD_UF"})
        EXPECT_TRUE(dm.cdsTitulosRemessa.field(campo).isRequired()) << campo;
    // With the regional settings installed, the first title shows its value as "850,00" and its
    // date day first.
    ConfiguraRegional();
    dm.cdsTitulosRemessa.first();
    EXPECT_EQ(dm.cdsTitulosRemessa.field("VLR_TITULO").displayText(), "850,00");
    EXPECT_EQ(dm.cdsTitulosRemessa.field("DAT_CADASTRO").displayText(), "02/03/2026");

    // LeEmpresaConta returns how many company rows match the account, and it leaves
    // sdsEmpresaConta on the row whose fields are read below.
    ASSERT_EQ(dm.LeEmpresaConta(341, "1584", "23456"), 1);
    EXPECT_EQ(dm.sdsEmpresaConta.field("NOM_RAZAO_SOCIAL").asString(), "DISTRIBUIDORA SERRA DOURADA LTDA");
    EXPECT_EQ(dm.sdsEmpresaConta.field("COD_CNPJ").asString(), "23.817.465/0001-35");
    EXPECT_EQ(dm.sdsEmpresaConta.field("COD_REMESSA").asString(), "2");
}

TEST_F(DMFinanceiroRemessaTest, TheSelectionTakesTheOpenNumberedBoletosOfTheAccountIssuedInThePeriod)
{
    // The period runs from the 10th to the 12th, both days included. The 9th and the 13th fall
    // outside, and each other title differs from the default in one column.
    const QDate dia(2026, 4, 10);
    titulo(9001, dia.addDays(-1));                           // the day before: out
    titulo(9002, dia);                                       // the first day
    titulo(9003, dia.addDays(2), {{"COD_PARC", "2"}});       // the last day
    titulo(9003, dia.addDays(2), {{"COD_PARC", "1"}});       // ordered by installment
    titulo(9004, dia.addDays(3));                            // the day after: out
    titulo(9005, dia, {{"DAT_PGTO_TOTAL", "'2026-04-11'"}}); // paid
    titulo(9006, dia, {{"STA_CANCELADO", "'S'"}});           // cancelled
    titulo(9007, dia, {{"COD_NOSSO_NUMERO", "null"}});       // not numbered
    titulo(9008, dia, {{"TIP_PGTO", "'2'"}});                // a cheque
    titulo(9009, dia, {{"COD_AGENCIA", "'3110'"}});          // another agency
    titulo(9010, dia, {{"COD_CONTA", "'23457'"}});           // another account
    titulo(9011, dia,
           {{"COD_CLIENTE", "31"}, {"DAT_CADASTRO", "'2026-04-11'"}}); // its own day, in date order
    titulo(9012, dia, {{"COD_EMP", "2"}});                             // a company without this account

    // 9011 was issued on the 11th, so it sorts between 9002 and 9003. 9003's installments come out
    // 1 then 2 although they were inserted the other way round. 9012 is left out because company 2
    // has no such account here.
    EXPECT_EQ(seleciona(dia, dia.addDays(2)), (QStringList{"9002/1", "9011/1", "9003/1", "9003/2"}));
    // A start after the end gives no rows; the dates are not swapped.
    EXPECT_EQ(seleciona(dia.addDays(2), dia), QStringList{}); // start after end
    EXPECT_EQ(seleciona(dia, dia, 237), QStringList{});
}

TEST_F(DMFinanceiroRemessaTest, AnAccountNumberOfTwoCompaniesBringsEachTitleOnce)
{
    // Company 2 now holds the same bank, agency and account numbers.
    segundaEmpresaComAMesmaConta();
    titulo(9012, QDate(2026, 3, 20), {{"COD_EMP", "2"}});
    EXPECT_EQ(seleciona(QDate(2026, 3, 1), QDate(2026, 3, 31)),
              (QStringList{"1501/1", "1502/1", "1502/2", "9012/1"}));
    // ... but its file could name only one company: the company row has two.
    EXPECT_EQ(dm.LeEmpresaConta(341, "1584", "23456"), 2);
    // The account number matches two company rows. Each title still appears once in the selection,
    // and an unknown account matches no company.
    EXPECT_EQ(dm.LeEmpresaConta(341, "1584", "99999"), 0);
}

TEST_F(DMFinanceiroRemessaTest, TitlesWhoseClientLacksADistrictOrCityAreLeftOutAndListed)
{
    const QDate dia(2026, 4, 10);
    // Clients 3 and 4 are pointed at district and city code 999.
    executa("update CLIENTE set COD_SETOR = 999 where COD_CLIENTE = 3");
    executa("update CLIENTE set COD_CIDADE = 999 where COD_CLIENTE = 4");
    titulo(9101, dia, {{"COD_CLIENTE", "3"}});
    titulo(9102, dia, {{"COD_CLIENTE", "4"}});
    titulo(9103, dia, {{"COD_CLIENTE", "5"}});
    titulo(9104, dia, {{"COD_CLIENTE", "999"}});                                   // no such client
    titulo(9105, dia, {{"COD_CLIENTE", "3"}, {"DAT_PGTO_TOTAL", "'2026-04-10'"}}); // paid: not in either list

    // Only 9103, whose client is unchanged, remains. The titles of clients 3 and 4 and of the
    // missing client 999 are dropped.
    EXPECT_EQ(seleciona(dia, dia), QStringList{"9103/1"});
    // The list names exactly the titles the selection dropped for this reason, as "Título doc/parc
    // - cliente code". Paid 9105 is in neither list, because it already fails the open-title rule.
    EXPECT_EQ(dm.TitulosSemBairroOuCidade(dia, dia, 341, "1584", "23456"),
              (QStringList{"Título 9101/1 - cliente 3", "Título 9102/1 - cliente 4",
                           "Título 9104/1 - cliente 999"}));
    EXPECT_EQ(dm.TitulosSemBairroOuCidade(dia, dia, 237, "3110", "0045871"), QStringList{});
}
