// The report module's statements, optional parameters, term columns, tax-id verdicts and the
// stock-movement window.
#include "RelatorioTeste.h"

#include "comum/U_Acesso.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"

#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>

namespace {

// Each test gets a report module of its own, built after the base setup has opened the principal
// module and loaded the project, so the module's datasets see the test session and filter.
class DMRelatorioTest : public RelatorioTest
{
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        modulo = std::make_unique<TDMRelatorio>();
    }
    void TearDown() override
    {
        // Freed before the base teardown resets DMPrincipal, the session and the filter, so the
        // module never outlives the modules and globals it was built with.
        modulo.reset();
        RelatorioTest::TearDown();
    }

    // A second company with a supplier, a client, a product line and a sale table of its own.
    void segundaEmpresa()
    {
        db::Connection& cn = db.connection();
        cn.execute("insert into EMPRESA (COD_EMP, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF) values "
                   "(2, 'FILIAL ANAPOLIS', 1, 2, 'GO')");
        cn.execute(
            "insert into FORNECEDOR (COD_EMP, COD_FORNECEDOR, NOM_RAZAO_SOCIAL, DES_UF, "
            "COD_INSC_ESTADUAL, TIP_STA) values (2, 3, 'FORNECEDOR DA FILIAL', 'GO', '107232685', 'S')");
        cn.execute(
            "insert into CLIENTE (COD_EMP, COD_CLIENTE, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, "
            "COD_TIPO_CLIENTE, COD_TIP_DOC, DES_UF) values (2, 900, 'CLIENTE DA FILIAL', 1, 2, 1, 1, 'GO')");
        cn.execute("insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) values "
                   "(2, 1, 'TABELA DA FILIAL', 'S')");
    }

    // Closing before opening makes the statement run again, so the count comes from a fresh query
    // rather than from rows the dataset had already fetched.
    int linhasDe(data::ClientDataSet& cds)
    {
        cds.close();
        cds.open();
        return cds.recordCount();
    }

    std::unique_ptr<TDMRelatorio> modulo;
};

} // namespace

// Each expected text carries the exact spacing, the re-cased WHERE, GROUP and ORDER keywords and
// the \r\n the function writes, so any change in how the kept pieces are joined fails here. The
// lowercase "cod_emp" in the fourth case shows the parameter name is matched regardless of case.
TEST(RemoveCondicaoParametro, TakesOutTheConditionOfTheParameterAlone)
{
    const struct
    {
        const char* sql;
        const char* parametro;
        const char* resultado;
    } casos[] = {
        // The product-line statement without a supplier keeps its company, line and table.
        {"SELECT G.DES_NOM FROM G WHERE G.TIP_STA = 'S' and G.COD_EMP = :COD_EMP and G.COD_FORNECEDOR = "
         ":COD_FORNECEDOR and G.COD_GRUPO_PRODUTO = :COD_GRUPO_PRODUTO GROUP BY G.DES_NOM",
         "COD_FORNECEDOR",
         "SELECT G.DES_NOM FROM G  where  G.TIP_STA = 'S'  and  G.COD_EMP = :COD_EMP  and  "
         "G.COD_GRUPO_PRODUTO = "
         ":COD_GRUPO_PRODUTO \r\n Group   BY G.DES_NOM"},
        // An ordering is kept once.
        {"SELECT P.X FROM P WHERE P.A = 'N' and P.COD_TABELA_VENDA = :COD_TABELA_VENDA and P.V > 0 ORDER BY "
         "P.X",
         "COD_TABELA_VENDA", "SELECT P.X FROM P  where  P.A = 'N'  and  P.V > 0 \r\n Order  BY P.X"},
        // A first condition removed leaves no "and" in front of the next.
        {"select * from CLIENTE where COD_EMP = :COD_EMP and COD_CLIENTE = :COD_CLIENTE", "COD_EMP",
         "select * from CLIENTE  where COD_CLIENTE = :COD_CLIENTE\r\n"},
        // The only condition removed: no WHERE at all.
        {"select * from EMPRESA where COD_EMP = :COD_EMP", "cod_emp", "select * from EMPRESA "},
        // "AND" before a line break does not split: the piece goes whole.
        {"select * from F where TIP_STA = 'S' AND\r\nCOD_EMP = :COD_EMP AND\r\nCOD_FORNECEDOR = "
         ":COD_FORNECEDOR",
         "COD_FORNECEDOR", "select * from F "},
        // A statement without the parameter keeps its conditions.
        {"select * from T where A = 1", "COD_CLIENTE", "select * from T  where  A = 1\r\n"},
    };
    // The original statement goes with any failure so the case can be told apart.
    for (const auto& c : casos)
        EXPECT_EQ(
            TDMRelatorio::RemoveCondicaoParametro(QString::fromUtf8(c.sql), QString::fromUtf8(c.parametro)),
            QString::fromUtf8(c.resultado))
            << c.sql;
}

TEST_F(DMRelatorioTest, EachOptionalParameterLeftOutTakesOnlyItsConditionAway)
{
    // The second company adds one row per dataset under company 2. This is what tells a kept
    // company condition from a dropped one: supplier 3 of every company counts 2, company 1's
    // supplier 3 plus this one.
    segundaEmpresa();
    // The joins the expected price counts are taken over: a price row, its product, and that
    // product's situation.
    const QString produtosVendaveis =
        "TABELA_PRECO t join PRODUTO p on p.COD_EMP = t.COD_EMP and p.COD_PRODUTO = t.COD_PRODUTO "
        "join SIT_PRODUTO s on s.COD_SIT_PRODUTO = p.COD_SIT_PRODUTO";
    // Counts straight from the database with the given joins and conditions, so expected numbers
    // follow the seed data instead of being written in.
    const auto conta = [this](const QString& from, const QString& where) {
        return db.scalar("select count(*) from " + from + " where " + where).toInt();
    };
    // The conditions every expected price count repeats, so the count agrees with the dataset only
    // when its statement keeps these same filters.
    const QString vendavel = "s.SIT_VENDA = 'N' and t.VLR_PRECO_AVISTA > 0 and p.COD_SIT_PRODUTO in (3, 4)";
    // A -1 in a column leaves that parameter out, as the filter does in the program. The member
    // pointer names which dataset of the module is counted.
    const struct
    {
        const char* caso;
        int emp, tabela, fornecedor, cliente, grupo;
        data::ClientDataSet TDMRelatorio::*dataset;
        int esperado;
    } casos[] = {
        {"every active supplier of the company", 1, -1, -1, -1, -1, &TDMRelatorio::cdsFornecedor,
         conta("FORNECEDOR", "TIP_STA = 'S' and COD_EMP = 1")},
        {"one supplier of the company", 1, -1, 3, -1, -1, &TDMRelatorio::cdsFornecedor, 1},
        {"suppliers of every company", -1, -1, -1, -1, -1, &TDMRelatorio::cdsFornecedor,
         conta("FORNECEDOR", "TIP_STA = 'S'")},
        {"supplier 3 of every company", -1, -1, 3, -1, -1, &TDMRelatorio::cdsFornecedor, 2},
        {"every client of the company", 1, -1, -1, -1, -1, &TDMRelatorio::cdsCliente,
         conta("CLIENTE", "COD_EMP = 1")},
        {"one client", 1, -1, -1, 7, -1, &TDMRelatorio::cdsCliente, 1},
        {"clients of every company", -1, -1, -1, -1, -1, &TDMRelatorio::cdsCliente,
         conta("CLIENTE", "1 = 1")},
        {"active sale tables of the company", 1, -1, -1, -1, -1, &TDMRelatorio::cdsTabelaVenda, 2},
        {"one sale table", 1, 2, -1, -1, -1, &TDMRelatorio::cdsTabelaVenda, 1},
        {"sale table 1 of every company", -1, 1, -1, -1, -1, &TDMRelatorio::cdsTabelaVenda, 2},
        {"every price of the company", 1, -1, -1, -1, -1, &TDMRelatorio::cdsTabelaPreco,
         conta(produtosVendaveis, vendavel + " and t.COD_EMP = 1")},
        {"the prices of one table", 1, 2, -1, -1, -1, &TDMRelatorio::cdsTabelaPreco,
         conta(produtosVendaveis, vendavel + " and t.COD_EMP = 1 and t.COD_TABELA_VENDA = 2")},
        {"every line of every table", 1, -1, -1, -1, -1, &TDMRelatorio::cdsGrupoProduto, 16},
        {"the lines of one table", 1, 2, -1, -1, -1, &TDMRelatorio::cdsGrupoProduto, 8},
        {"the line of one supplier", 1, 1, 5, -1, -1, &TDMRelatorio::cdsGrupoProduto, 1},
        {"one line in both tables", 1, -1, -1, -1, 2, &TDMRelatorio::cdsGrupoProduto, 2},
        {"one line of one supplier that is not its own", 1, -1, 1, -1, 2, &TDMRelatorio::cdsGrupoProduto, 0},
        {"the company", 1, -1, -1, -1, -1, &TDMRelatorio::cdsEmpresa, 1},
        {"every company", -1, -1, -1, -1, -1, &TDMRelatorio::cdsEmpresa, 2},
    };
    // A new module per case is needed because the statements and their parameters are taken from
    // the session and filter as they stand when the module is built.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The company is the logged one: only a session without a company leaves it at -1.
        ControleAcesso.CodEmp = c.emp;
        Filtro.CodTabelaVenda = c.tabela;
        Filtro.CodFornecedor = c.fornecedor;
        Filtro.CodCliente = c.cliente;
        Filtro.CodGrupoProduto = c.grupo;
        TDMRelatorio novo; // each statement as written, every parameter null
        // Reopened through linhasDe, so the count is of this case's statement alone.
        EXPECT_EQ(linhasDe(novo.*c.dataset), c.esperado);
    }
}

// The module is built for company 1. A supplier added for company 2 by segundaEmpresa must not
// appear, while company 1's suppliers still come ordered by name.
TEST_F(DMRelatorioTest, ASupplierOfAnotherCompanyIsNeverInTheCompanysCritique)
{
    segundaEmpresa();
    modulo->cdsFornecedor.open();
    EXPECT_FALSE(modulo->cdsFornecedor.locate("NOM_RAZAO_SOCIAL", {"FORNECEDOR DA FILIAL"}));
    // By name, each with its verdict.
    modulo->cdsFornecedor.first();
    // The alphabetically first supplier of company 1 in the seed data heads the list.
    EXPECT_EQ(modulo->cdsFornecedor.field("NOM_RAZAO_SOCIAL").asString(), "ACUCAR E ALIMENTOS RIO VERDE S/A");
}

// Table 3 gets three terms with interest 2.5, -1.5 and 0 and a single price of 138.60. The
// expectations show terms numbered by ascending interest: ANTECIP first, A VISTA second, 30 DD
// third.
TEST_F(DMRelatorioTest, TermColumnsFollowTheTablesTermsInInterestOrder)
{
    db::Connection& cn = db.connection();
    cn.execute(
        "insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) values (1, 3, 'PROMO', 'S')");
    cn.execute(
        "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (3, 1, '30 DD', 2.5)");
    cn.execute("insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (3, 1, "
               "'ANTECIP', -1.5)");
    cn.execute(
        "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (3, 1, 'A VISTA', 0)");
    cn.execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
        "VLR_PRECO_AVISTA, PER_DESC, TIP_STA) values (1, 3, 1, 0, 10, 138.60, 0, 'S')");

    // Each case asks company 1 for a table and a term number. The factor of 30 DD is 1 + 2.5 / 100
    // = 1.025. A term past the table's last one, such as the fourth of table 3 or the eighth of
    // table 2, gives an empty description and a factor of -1.
    const struct
    {
        int tabela, n;
        const char* descricao;
        db::Decimal fator;
    } casos[] = {
        {1, 1, "A VISTA", db::Decimal(1, 0)},     {1, 2, "28 DD", db::Decimal(102, 2)},
        {1, 3, "28/56 DD", db::Decimal(1035, 3)}, {1, 4, "28/42/56", db::Decimal(104, 2)},
        {1, 5, "", db::Decimal(-1, 0)},           {3, 1, "ANTECIP", db::Decimal(0, 0)},
        {3, 2, "A VISTA", db::Decimal(1, 0)},     {3, 3, "30 DD", db::Decimal(1025, 3)},
        {3, 4, "", db::Decimal(-1, 0)},           {2, 8, "", db::Decimal(-1, 0)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("tabela %1, prazo %2").arg(c.tabela).arg(c.n).toStdString());
        EXPECT_EQ(modulo->RetornaDescricaoPrazo(1, c.tabela, c.n), QString::fromUtf8(c.descricao));
        EXPECT_EQ(modulo->RetornaFatorPrazo(1, c.tabela, c.n), c.fator);
    }

    // Only table 3 is selected, with supplier and line left out, so the line and price datasets
    // read that table's terms and its one price.
    Filtro.CodTabelaVenda = 3;
    Filtro.CodFornecedor = -1;
    Filtro.CodGrupoProduto = -1;
    TDMRelatorio novo;
    novo.cdsGrupoProduto.open();
    // Table 3's single price belongs to one product line, so one row of terms.
    ASSERT_EQ(novo.cdsGrupoProduto.recordCount(), 1);
    EXPECT_EQ(novo.cdsGrupoProduto.field("PRAZO_01").asString(), "ANTECIP");
    EXPECT_EQ(novo.cdsGrupoProduto.field("PRAZO_03").asString(), "30 DD");
    EXPECT_TRUE(novo.cdsGrupoProduto.field("PRAZO_04").isNull());
    novo.cdsTabelaPreco.open();
    ASSERT_EQ(novo.cdsTabelaPreco.recordCount(), 1);
    EXPECT_EQ(novo.cdsTabelaPreco.field("PRAZO_01").asCurrency(), db::Decimal(0, 4)); // negative interest
    // A price column is the cash price times its term's factor, to four decimals: 138.60 × 1 =
    // 138.6000 for A VISTA, and 138.60 × 1.025 = 142.0650 for 30 DD.
    EXPECT_EQ(novo.cdsTabelaPreco.field("PRAZO_02").asCurrency(), db::Decimal(1386000, 4));
    EXPECT_EQ(novo.cdsTabelaPreco.field("PRAZO_03").asCurrency(), db::Decimal(1420650, 4));
    // Table 3 has three terms, so every column from the fourth to the seventh stays null.
    for (const char* vazio : {"PRAZO_04", "PRAZO_05", "PRAZO_06", "PRAZO_07"})
        EXPECT_TRUE(novo.cdsTabelaPreco.field(vazio).isNull()) << vazio;
}

// A valid or invalid number names the state taken from the trimmed UF, so " SP " reads as SP. An
// empty number, a blank state or an unknown one gives " Dados incorretos." with its leading space,
// whatever the number.
TEST_F(DMRelatorioTest, TaxIdVerdictsNameTheStateOrTheMissingLibrary)
{
    const struct
    {
        const char* ie;
        const char* uf;
        const char* veredito;
    } casos[] = {
        {"10.723.268-5", "GO", "Inscrição válida para GO."},
        {" ISENTO ", " SP ", "Inscrição válida para SP."},
        {"107232688", "GO", "Inscrição inválida para GO."},
        {"", "GO", " Dados incorretos."},
        {"107232685", "  ", " Dados incorretos."},
        {"107232685", "XX", " Dados incorretos."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TDMRelatorio::CriticaInscricao(c.ie, c.uf), QString::fromUtf8(c.veredito)) << c.ie;

    // Pointing ZVK_EXE_DIR at an empty directory makes the check look for its library there and
    // miss it.
    QTemporaryDir vazia;
    qputenv("ZVK_EXE_DIR", QFile::encodeName(vazia.path()));
    const QString semBiblioteca = TDMRelatorio::CriticaInscricao("107232685", "GO");
    // Unset before the assertion, so a failing expectation cannot leave later tests with the empty
    // directory.
    qunsetenv("ZVK_EXE_DIR");
    EXPECT_EQ(semBiblioteca, "Não encontrada a dll \\system.");
}

TEST_F(DMRelatorioTest, MovementsFromTheStartOnCrossMidnight)
{
    // At 00:10 the last 30 minutes start at 23:40 the day before.
    const QDate hoje = QDate::currentDate();
    db::Connection& cn = db.connection();
    // Three movements straddle midnight: 23:30 and 23:50 the day before and 00:05 today, with
    // quantities 1, 2 and 3 to tell them apart.
    for (const auto& [dia, hora, qtd] : {std::tuple{hoje.addDays(-1), QTime(23, 30), 1},
                                         {hoje.addDays(-1), QTime(23, 50), 2},
                                         {hoje, QTime(0, 5), 3}})
        cn.execute("insert into MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_EMB, COD_USUARIO, TIP_ENTRADA, "
                   "QTD_MOVIMENTO, DAT_MOVIMENTO, HORA_MOVI) values (1, 1, 0, 1, 'N', ?, ?, ?)",
                   {qtd, dia, hora});
    // From 23:40 the day before, the window must take 23:50 and 00:05 but not 23:30. Comparing the
    // time alone would drop 00:05, so date and time have to be compared together.
    modulo->AbreMovimentoEstoque(QDateTime(hoje.addDays(-1), QTime(23, 40)));
    QStringList lidos;
    for (modulo->CdsSQL.first(); !modulo->CdsSQL.eof(); modulo->CdsSQL.next())
        lidos << modulo->CdsSQL.field("QTD_MOVIMENTO").asString() + ' ' +
                     modulo->CdsSQL.field("TPMOV").asString().trimmed();
    // The rows come in time order. TIP_ENTRADA 'N' reads as "Saida" in TPMOV, which is trimmed of
    // its padding before the comparison.
    EXPECT_EQ(lidos, QStringList({"2 Saida", "3 Saida"}));
}
