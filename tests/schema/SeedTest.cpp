// The rows a new installation starts with, and the demo company.
#include "SchemaFixture.h"
#include "comum/U_Auxiliar.h"

#include <QDateTime>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>

namespace {

// Counter key, table and column it numbers.
struct Counter
{
    const char* key;
    const char* table;
    const char* column;
};

const Counter counters[] = {
    {"COD_EMP", "EMPRESA", "COD_EMP"},
    {"COD_CLIENTE", "CLIENTE", "COD_CLIENTE"},
    {"COD_FORNECEDOR", "FORNECEDOR", "COD_FORNECEDOR"},
    {"COD_COMPRADOR", "COMPRADOR", "COD_COMPRADOR"},
    {"COD_CIDADE", "CIDADE", "COD_CIDADE"},
    {"COD_BAIRRO", "BAIRRO", "COD_BAIRRO"},
    {"COD_TIP_CLIENTE", "TIP_CLIENTE", "COD_TIP_CLIENTE"},
    {"COD_TIP_DOC", "TIP_DOCUMENTO", "COD_TIP_DOC"},
    {"COD_SIT_CREDITO", "SIT_CREDITO", "COD_SIT_CREDITO"},
    {"COD_PRODUTO", "PRODUTO", "COD_PRODUTO"},
    {"COD_GRUPO_PRODUTO", "GRUPO_PRODUTO", "COD_GRUPO_PRODUTO"},
    {"COD_SIT_PRODUTO", "SIT_PRODUTO", "COD_SIT_PRODUTO"},
    {"COD_CTF", "COD_FISCAL", "COD_CTF"},
    {"COD_TIPO_VENDA", "TIP_VENDA", "COD_TIP_VENDA"},
    {"COD_VENDEDOR", "VENDEDOR", "COD_VENDEDOR"},
    {"COD_GRUPO_COMISSAO", "GRUPO_COMISSAO", "COD_GRUPO_COMISSAO"},
    {"COD_GERENTE", "GERENTE", "COD_GERENTE"},
    {"COD_SUPERVISOR", "SUPERVISOR", "COD_SUPERVISOR"},
    {"COD_REDE", "REDE_VENDAS", "COD_REDE"},
    {"COD_ROTA_ENTREGA", "ROTA_ENTREGA", "COD_ROTA_ENTREGA"},
    {"COD_ENTREGADOR", "ENTREGADOR", "COD_ENTREGADOR"},
    {"COD_EQUIPAMENTO", "EQUIPAMENTO", "COD_EQUIPAMENTO"},
    {"COD_CAIXA", "CAIXA", "COD_CAIXA"},
    {"COD_HISTORICO", "HISTORICO_FIN", "COD_HISTORICO"},
    {"COD_GRUPO", "GRUPO_CONTA", "COD_GRUPO"},
    {"COD_FUNCAO", "FUNCAO_USUARIO", "COD_FUNCAO"},
    {"COD_USUARIO", "USUARIO", "COD_USUARIO"},
    {"COD_TABELA_VENDA", "TABELA_VENDA", "COD_TABELA_VENDA"},
    {"COD_COND_PGTO", "COND_PGTO", "COD_COND_PGTO"},
    {"COD_TIP_ENTRADA", "TIP_ENTRADA", "COD_TIP_ENTRADA"},
    {"COD_PEDIDO", "PEDIDO_CAB", "COD_PEDIDO"},
    {"COD_CARGA", "CARGA", "COD_CARGA"},
    {"COD_MDFE", "MDFE_CAB", "COD_MDFE"},
};

// Whatever a seed fills, the next code a counter hands out is a new one.
void expectCountersBeyondTheRows(TestDatabase& db)
{
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.key);
        const int rows = db.count(c.table);
        const int highest =
            db.scalar(QString("select coalesce(max(%1), 0) from %2").arg(c.column, c.table)).toInt();
        const int counter =
            db.scalar("select coalesce(max(VLR_CODIGO), 0) from CONTROLE_NUM where COD_EMP = 1 and "
                      "DES_CODIGO = :K",
                      {c.key})
                .toInt();
        EXPECT_GE(counter, highest) << rows << " rows in " << c.table;
    }
}

class BaseSeedTest : public ::testing::Test
{
protected:
    TestDatabase db{TestDatabase::Seed::Base};
};

class DemoSeedTest : public SchemaTest
{
};

} // namespace

TEST_F(BaseSeedTest, TheFirstUserLogsInToCompanyOneWithAHashedPassword)
{
    // The login reads the user with a function and parameters of the user's company.
    db::Statement st(db.connection(),
                     "select usuario.*, funcao_usuario.*, param_emp.* from usuario, funcao_usuario, "
                     "param_emp where funcao_usuario.cod_emp = usuario.cod_emp and "
                     "param_emp.cod_emp = usuario.cod_emp and funcao_usuario.cod_funcao = "
                     "usuario.cod_funcao and nom_usuario = :usuario");
    st.bind("usuario", "ADMIN");
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("COD_EMP").toInt(), 1);
    EXPECT_EQ(st.value("LIBERDADE").toString(), "S");
    EXPECT_EQ(st.value("STA_ATIVO").toString(), "S");
    EXPECT_GE(st.value("QTD_ITEM_NOTA").toInt(), 1);
    const QString senha = st.value("DES_SENHA").toString();
    EXPECT_TRUE(senha.startsWith("$argon2id$v=19$")) << qPrintable(senha);
    EXPECT_FALSE(senha.contains("MUNGOS"));
    EXPECT_FALSE(st.next());
}

TEST_F(BaseSeedTest, ANewInstallationHasItsCompanyStatesAndCountryOnly)
{
    EXPECT_EQ(db.count("UF"), 27);
    EXPECT_EQ(db.scalar("select DES_NOM from UF where COD_UF = 'GO'"), "GOIÁS");
    EXPECT_EQ(db.count("PAIS", "COD_PAIS = 1058"), 1);
    EXPECT_EQ(db.count("EMPRESA"), 1);
    EXPECT_EQ(db.scalar("select DES_UF || ' ' || COD_IBGE from EMPRESA join CIDADE on CIDADE.COD_CIDADE = "
                        "EMPRESA.COD_CIDADE"),
              "GO 5208707");
    EXPECT_EQ(db.scalar("select COD_SERIE from PARAM_EMP where COD_EMP = 1"), "01");
    for (const char* table : {"CLIENTE", "PRODUTO", "FORNECEDOR", "TIP_VENDA", "BANCO", "PEDIDO_CAB"})
        EXPECT_EQ(db.count(table), 0) << table;
    expectCountersBeyondTheRows(db);
}

TEST_F(DemoSeedTest, CountersHandOutCodesBeyondTheDemoRows)
{
    expectCountersBeyondTheRows(db);
    EXPECT_EQ(value("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_CLIENTE'"),
              "34");
}

TEST_F(DemoSeedTest, DocumentsCarryValidCheckDigits)
{
    db::Statement st(
        cn, "select 'CLIENTE ' || COD_CLIENTE, TIP_PESSOA, trim(COD_CNPJ_CIC) from CLIENTE "
            "union all select 'FORNECEDOR ' || COD_FORNECEDOR, TIP_PESSOA, COD_CNPJ_CIC from FORNECEDOR "
            "union all select 'EMPRESA', 'J', trim(COD_CNPJ) from EMPRESA "
            "union all select 'ENTREGADOR ' || COD_ENTREGADOR, 'F', COD_CPF from ENTREGADOR");
    st.execute();
    int checked = 0;
    while (st.next()) {
        const QString documento = st.value(2).toString();
        if (documento == "111.111.111-11")
            continue; // the unidentified consumer of the electronic coupons
        const bool valido = st.value(1).toString() == "F" ? ValidaCPF(documento) : ValidaCNPJ(documento);
        EXPECT_TRUE(valido) << qPrintable(st.value(0).toString()) << " " << qPrintable(documento);
        ++checked;
    }
    EXPECT_EQ(checked, 33 + 9 + 1 + 3);
}

TEST_F(DemoSeedTest, TheCompanyCanSellInvoiceAndCollect)
{
    EXPECT_EQ(db.count("CLIENTE"), 34);
    EXPECT_EQ(db.count("PRODUTO"), 50);
    // A day's load crosses states, and an order meets each credit situation's refusal.
    EXPECT_EQ(value("select list(distinct DES_UF) from CLIENTE"), "DF,GO,MG,SP");
    EXPECT_EQ(value("select count(distinct COD_SIT_CREDITO) from CLIENTE"), "4");
    // Each sale table runs a promotion beyond its table discount.
    EXPECT_EQ(
        value("select list(distinct COD_TABELA_VENDA) from TABELA_PRECO where TIP_STA_PROMOCAO = 'S' and "
              "DAT_PROMOCAO > current_date and PER_DESC_PROMOCAO > PER_DESC"),
        "1,2");
    EXPECT_EQ(db.count("CIDADE", "COD_UF = 'GO' and COD_IBGE between 5200000 and 5299999"), 8);
    // The quote type moves no stock and makes no titles; the plain sale does both.
    EXPECT_EQ(value("select MOVIMENTA_ESTOQUE || SIT_GERAR_TITULO from TIP_VENDA join PARAM_EMP on "
                    "PARAM_EMP.COD_ORCAMENTO = TIP_VENDA.COD_TIP_VENDA"),
              "NN");
    EXPECT_EQ(value("select trim(DES_TIP) || ' ' || MOVIMENTA_ESTOQUE || SIT_GERAR_TITULO from TIP_VENDA "
                    "where COD_TIP_VENDA = 4"),
              "VENDA SS");
    // Titles take the document type's code as their payment type, and the remittance and the
    // numbering of titles take only payment type "1": the bank-slip type must be code 1.
    EXPECT_EQ(
        value("select COD_TIP_DOC || ' ' || DES_TIP_DOC from TIP_DOCUMENTO where STA_EMITE_BOLETO = 'S'"),
        "1 BOLETO");
    // Every product is sold by package, priced in both tables and taxed for the home state's sales.
    EXPECT_EQ(
        db.count("PRODUTO p", "not exists (select 1 from EMBALAGEM e where e.COD_PRODUTO = p.COD_PRODUTO)"),
        0);
    EXPECT_EQ(db.count("EMBALAGEM e",
                       "(select count(*) from TABELA_PRECO t where t.COD_PRODUTO = e.COD_PRODUTO and "
                       "t.COD_EMBALAGEM = e.COD_EMBALAGEM and t.VLR_PRECO_AVISTA > 0) <> 2"),
              0);
    EXPECT_EQ(db.count("PRODUTO p",
                       "(select count(*) from PRODUTO_FISCAL f where f.COD_PRODUTO = p.COD_PRODUTO and "
                       "f.COD_UF = 'GO' and f.COD_TIP_OPERACAO in (2, 4, 5)) < 3"),
              0);
    // Lot-kept products hold in their lots what they hold in stock.
    EXPECT_EQ(db.count("PRODUTO p", "ESTOQUEPORLOTE = 'S' and QTD_EST = (select sum(QTD_EST) from "
                                    "ESTOQUE_LOTE_VENDA l where l.COD_PRODUTO = p.COD_PRODUTO)"),
              3);
    // Sellers with supervisor and manager, and a sale table whose terms the conditions name.
    EXPECT_EQ(db.count("VENDEDOR v",
                       "exists (select 1 from SUPERVISOR s where s.COD_SUPERVISOR = v.COD_SUPERVISOR "
                       "and s.COD_GERENTE = v.COD_GERENTE)"),
              4);
    EXPECT_EQ(db.count("COND_PGTO c",
                       "not exists (select 1 from PRZ_TABELA p where p.COD_TABELA_VENDA = "
                       "c.COD_TABELA_VENDA and p.DES_PRZ = c.DES_PRZ_TABELA) or not exists (select 1 "
                       "from COND_PGTO_PRZ z where z.COD_COND_PGTO = c.COD_COND_PGTO)"),
              0);
}

TEST_F(DemoSeedTest, EachOfTheSixBanksHasAnAgencyAndAnAccountReadyForRemittance)
{
    db::Statement st(
        cn, "select b.COD_BANCO, count(distinct a.COD_AGENCIA), count(c.COD_CONTA_CORRENTE), "
            "min(c.CONVENIO), min(c.DIGITO_CONTA_CORRENTE), min(c.COD_REMESSA), min(c.COD_NOSSO_NUM) "
            "from BANCO b join AGENCIA a on a.COD_BANCO = b.COD_BANCO "
            "join CONTA_CORRENTE c on c.COD_BANCO = a.COD_BANCO and c.COD_AGENCIA = a.COD_AGENCIA "
            "and c.COD_EMP = 1 group by b.COD_BANCO order by b.COD_BANCO");
    st.execute();
    QStringList bancos;
    while (st.next()) {
        const QString banco = st.value(0).toString();
        bancos << banco;
        EXPECT_EQ(st.value(1).toInt(), 1) << qPrintable(banco);
        EXPECT_EQ(st.value(2).toInt(), 1) << qPrintable(banco);
        EXPECT_FALSE(st.value(3).toString().isEmpty()) << qPrintable(banco);
        EXPECT_FALSE(st.value(4).toString().isEmpty()) << qPrintable(banco);
        EXPECT_GE(st.value(5).toInt(), 0) << qPrintable(banco);
    }
    EXPECT_EQ(bancos, (QStringList{"1", "33", "104", "237", "341", "756"}));
    // Each account's last "nosso número" is the highest its titles carry (0 without titles); bank 104's
    // numbers carry "14" before their 15 digits.
    EXPECT_EQ(
        db.count("CONTA_CORRENTE c",
                 "cast(c.COD_NOSSO_NUM as bigint) <> coalesce((select max(mod(cast(r.COD_NOSSO_NUMERO as "
                 "bigint), 1000000000000000)) from CONTA_RECEBER r where r.COD_EMP = c.COD_EMP and "
                 "r.COD_BANCO = c.COD_BANCO and r.COD_AGENCIA = c.COD_AGENCIA and r.COD_CONTA = "
                 "c.COD_CONTA_CORRENTE), 0)"),
        0);
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_BANCO = 104 and char_length(COD_NOSSO_NUMERO) <> 17"), 0);
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_NOSSO_NUMERO is not null"), 18);
    // Every account has titles to write.
    EXPECT_EQ(db.count("CONTA_CORRENTE c", "c.COD_EMP = 1 and c.COD_NOSSO_NUM = '0'"), 0);
}

namespace {

// Every row of every table of the database, each as its values joined by '|', sorted within its
// table; of the schema's version, its steps without the moment each went in (the database's making,
// not a demo row).
QMap<QString, QStringList> linhasDoBanco(db::Connection& cn)
{
    QMap<QString, QStringList> tabelas;
    db::Statement nomes(cn, "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 "
                            "and RDB$VIEW_BLR is null");
    nomes.execute();
    while (nomes.next())
        tabelas.insert(nomes.value(0).toString(), {});
    for (auto t = tabelas.begin(); t != tabelas.end(); ++t) {
        db::Statement st(cn, t.key() == "VERSAO_ESQUEMA" ? "select NUM_VERSAO, DES_PASSO from VERSAO_ESQUEMA"
                                                         : "select * from " + t.key());
        st.execute();
        while (st.next()) {
            QStringList valores;
            for (const db::Value& v : st.row())
                valores << v.toString();
            t.value() << valores.join('|');
        }
        t.value().sort();
    }
    return tabelas;
}

} // namespace

TEST_F(DemoSeedTest, ADemoMadeOnAnotherDayIsMovedToTheDayOfItsCopyWhole)
{
    // A demo database made forty days before today, as a template left in a build folder would be:
    // made under faketime at that time of this test's clock, itself maybe faked (scripts/test-dates),
    // so the faked clock this process may have is not handed down too.
    QTemporaryDir pasta;
    const QString antigo = pasta.filePath("antigo.fdb");
    QProcess initdb;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    QStringList precarregadas = ambiente.value("LD_PRELOAD").split(u':', Qt::SkipEmptyParts);
    precarregadas.removeIf([](const QString& b) { return b.contains("libfaketime"); });
    ambiente.insert("LD_PRELOAD", precarregadas.join(u':'));
    ambiente.remove("FAKETIME");
    initdb.setProcessEnvironment(ambiente);
    initdb.setProcessChannelMode(QProcess::MergedChannels);
    initdb.start("faketime", {QDateTime::currentDateTime().addDays(-40).toString("yyyy-MM-dd hh:mm:ss"),
                              QStringLiteral(ZVK_SOURCE_DIR) + "/scripts/initdb", "--demo", antigo});
    ASSERT_TRUE(initdb.waitForFinished(120000)) << "faketime (scripts/bootstrap installs it) and initdb";
    ASSERT_EQ(initdb.exitCode(), 0) << initdb.readAll().toStdString();
    db::Connection velho;
    velho.open(db::ConnectionParams::fromLines({"Database=" + antigo, "User_Name=SYSDBA",
                                                "Password=masterkey", "SQLDialect=3", "ServerCharSet=UTF8"}));
    ASSERT_EQ(velho.scalar("select current_date - cast(MON$CREATION_DATE as date) from MON$DATABASE").toInt(),
              40);
    redateDemo(velho);
    // Row for row what the demo of today holds (the test's copy, itself moved when its template is
    // of another day).
    const QMap<QString, QStringList> esperado = linhasDoBanco(cn);
    const QMap<QString, QStringList> movido = linhasDoBanco(velho);
    ASSERT_EQ(movido.keys(), esperado.keys());
    for (const QString& tabela : esperado.keys()) {
        // Only the rows that differ are told.
        const QStringList deVelho = movido.value(tabela), deHoje = esperado.value(tabela);
        QStringList soMovido, soEsperado;
        std::set_difference(deVelho.cbegin(), deVelho.cend(), deHoje.cbegin(), deHoje.cend(),
                            std::back_inserter(soMovido));
        std::set_difference(deHoje.cbegin(), deHoje.cend(), deVelho.cbegin(), deVelho.cend(),
                            std::back_inserter(soEsperado));
        EXPECT_EQ(soMovido, soEsperado) << tabela.toStdString() << ": the moved rows, then today's";
    }
}
