// The stored procedures, run as the program runs them, on the demo company.
#include "DuasEstacoes.h"
#include "SchemaFixture.h"
#include "platform/db/Retry.h"

#include <atomic>

namespace {

// Fixture on SchemaTest's connection cn and its helpers (value, row, db.count, pedido); adds a
// product reader and a receivable-title writer used across the procedure tests.
class ProceduresTest : public SchemaTest
{
protected:
    // The column name is spliced into the SQL text, and only the product code is bound; the value
    // comes back as text, e.g. "6.000".
    QString produto(const char* column, int codigo)
    {
        return value(QString("select %1 from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P").arg(column),
                     {codigo});
    }

    // Company 1, parcel 1, value 100, TIP_PGTO '1'. vencimento is an ISO date string, a null
    // nossoNumero means the title is not numbered yet, and the bank defaults to 341.
    void titulo(int doc, int cliente, const QString& vencimento, const db::Value& nossoNumero = {},
                int banco = 341)
    {
        cn.execute(
            "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_VENCIMENTO, "
            "VLR_TITULO, COD_NOSSO_NUMERO, COD_BANCO, TIP_PGTO) values (1, :D, 1, :C, :V, 100, :N, :B, '1')",
            {doc, cliente, QDate::fromString(vencimento, Qt::ISODate), nossoNumero, banco});
    }
};

} // namespace

TEST_F(ProceduresTest, InvoicingLowersReservationAndStockByTheUnitsGiven)
{
    struct Case
    {
        const char* procedure;
        const char* column;
        // Traced from 10: taking 4 leaves 6.000, then taking 10 leaves -4.000.
        const char* afterTen; // 10 units taken from 6 left
        // From null, taking 3 gives -3.000, so null counts as 0.
        const char* fromNull;
    };
    // Both go below 0 like the order form's own changes of the reservation: a clamp at 0 would raise
    // a reservation that give-backs had already taken below 0.
    const Case cases[] = {{"PRC_TIRA_AFATURAR", "QTD_A_FATURAR", "-4.000", "-3.000"},
                          {"PRC_TIRA_ESTOQUE", "QTD_EST", "-4.000", "-3.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        // Read before any change, so a procedure that touched another product would show in the
        // last check.
        const QString otherProduct = produto(c.column, 3);
        cn.execute(QString("update PRODUTO set %1 = 10 where COD_PRODUTO = 2").arg(c.column));
        cn.execute(QString("execute procedure %1 (1,2,4)").arg(c.procedure)); // as invoicing sends it
        EXPECT_EQ(produto(c.column, 2), "6.000");
        cn.execute(QString("execute procedure %1 (1,2,10)").arg(c.procedure));
        EXPECT_EQ(produto(c.column, 2), c.afterTen);
        // Null start: checks the procedure does not leave the column null when subtracting.
        cn.execute(QString("update PRODUTO set %1 = null where COD_PRODUTO = 2").arg(c.column));
        cn.execute(QString("execute procedure %1 (1,2,3)").arg(c.procedure));
        EXPECT_EQ(produto(c.column, 2), c.fromNull);
        EXPECT_EQ(produto(c.column, 3), otherProduct);
    }
}

TEST_F(ProceduresTest, TwoWorkstationsTakingStockAtOnceLoseNoUnit)
{
    // Two workstations each take 1 unit 60 times, so 120 units leave product 2's 890 and the stock
    // must end at 770.000.
    const int calls = 60;
    EXPECT_EQ(produto("QTD_EST", 2), "890.000");
    std::atomic<int> done{0}, conflicts{0};
    const auto failure = DuasEstacoes([&](int) {
        // Each workstation opens its own connection, so the two run as separate transactions and
        // can conflict on the row.
        db::Connection own;
        own.open(db.params());
        for (int i = 0; i < calls; ++i) {
            // The other one changed the row first: back off and run it again, as callers do.
            db::retryOnConflict(own, [&] {
                try {
                    own.execute("execute procedure PRC_TIRA_ESTOQUE (1,2,1)");
                } catch (const db::UpdateConflict&) {
                    ++conflicts;
                    throw;
                }
            });
            // Counted only after retryOnConflict returns, so each unit actually taken adds exactly
            // one.
            ++done;
        }
    });
    // Recorded rather than asserted: how often the two collided varies from run to run.
    RecordProperty("update_conflicts", conflicts.load()); // how often the retry was needed
    EXPECT_EQ(failure[0], "");
    EXPECT_EQ(failure[1], "");
    EXPECT_EQ(done, 2 * calls);
    EXPECT_EQ(produto("QTD_EST", 2), QString::number(890 - 2 * calls) + ".000");
}

TEST_F(ProceduresTest, TheOrderFormsLookupsAnswerFromTheTables)
{
    // Tax row of a product for the client's state and the sale type.
    EXPECT_EQ(row("execute procedure PRC_RET_PRODUTO_FISCAL (:E, :UF, :P, :OP)", {1, "GO", 2, 4}),
              QStringList{"2"});
    // With its TO row gone, the lookup answers 0 instead of failing.
    cn.execute("delete from PRODUTO_FISCAL where COD_PRODUTO = 2 and COD_UF = 'TO'");
    EXPECT_EQ(row("execute procedure PRC_RET_PRODUTO_FISCAL (:E, :UF, :P, :OP)", {1, "TO", 2, 4}),
              QStringList{"0"});

    EXPECT_EQ(row("execute procedure PRC_RET_VLR_CUE (1, 2)"), QStringList{"4.900"});
    cn.execute("update PRODUTO set VLR_CUE = null where COD_PRODUTO = 3");
    // A null cost and a missing product (999) both answer 0.000.
    EXPECT_EQ(row("execute procedure PRC_RET_VLR_CUE (1, 3)"), QStringList{"0.000"});
    EXPECT_EQ(row("execute procedure PRC_RET_VLR_CUE (1, 999)"), QStringList{"0.000"});

    EXPECT_EQ(row("execute procedure PRC_RET_SITPROD (1, 2)"), QStringList{"N"});
    cn.execute("update PRODUTO set COD_SIT_PRODUTO = 1 where COD_PRODUTO = 2"); // BLOQUEADO
    EXPECT_EQ(row("execute procedure PRC_RET_SITPROD (1, 2)"), QStringList{"S"});

    // Price and allowed discount of a package: the table's, or a running promotion's when larger.
    EXPECT_EQ(row("execute procedure PRC_RET_PRCVND_DESC (1, 1, 20)"), (QStringList{"66.15", "5.000"}));
    EXPECT_EQ(row("execute procedure PRC_RET_PRCVND_DESC (1, 2, 20)"), (QStringList{"62.72", "3.000"}));
    // An 8% promotion dated today beats the table's 5%; dated yesterday it no longer counts, and
    // an unknown package gives zeros for both.
    cn.execute("update TABELA_PRECO set PER_DESC_PROMOCAO = 8, DAT_PROMOCAO = current_date "
               "where COD_TABELA_VENDA = 1 and COD_PROD_EMB = 20");
    EXPECT_EQ(row("execute procedure PRC_RET_PRCVND_DESC (1, 1, 20)"), (QStringList{"66.15", "8.000"}));
    cn.execute("update TABELA_PRECO set DAT_PROMOCAO = current_date - 1 where COD_PROD_EMB = 20");
    EXPECT_EQ(row("execute procedure PRC_RET_PRCVND_DESC (1, 1, 20)"), (QStringList{"66.15", "5.000"}));
    EXPECT_EQ(row("execute procedure PRC_RET_PRCVND_DESC (1, 1, 9999)"), (QStringList{"0.00", "0.000"}));

    // Free units of a lot.
    cn.execute(
        "update ESTOQUE_LOTE_VENDA set QTD_RESERVADA = 40, QTD_UTILIZADA = null where COD_LOTE = 'L250312A'");
    EXPECT_EQ(row("execute procedure PRC_RET_QTDLOTEDISP (:E, :P, :L)", {1, 25, "L250312A"}),
              QStringList{"200.000000"});
    EXPECT_EQ(row("execute procedure PRC_RET_QTDLOTEDISP (:E, :P, :L)", {1, 25, "NENHUM"}),
              QStringList{"0.000000"});
}

TEST_F(ProceduresTest, ClientChecksFindOverdueTitlesAndTakenDocuments)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // Only client 3's title is due before today and unpaid. Client 4's is due today, and client
    // 6's (5003) was paid on 2020-01-09, so both answer 0.
    titulo(5001, 3, QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    titulo(5002, 4, hoje); // due today: not overdue
    titulo(5003, 6, "2020-01-10");
    cn.execute("update CONTA_RECEBER set DAT_PGTO_TOTAL = '2020-01-09' where COD_DOC = 5003");
    EXPECT_EQ(row("execute procedure PRC_RET_TIT_CLIE (3)"), QStringList{"3"});
    EXPECT_EQ(row("execute procedure PRC_RET_TIT_CLIE (4)"), QStringList{"0"});
    EXPECT_EQ(row("execute procedure PRC_RET_TIT_CLIE (6)"), QStringList{"0"});

    // The stored document is trimmed of padding before being passed; an unknown document answers 0
    // and an empty name.
    const QString documento = value("select COD_CNPJ_CIC from CLIENTE where COD_CLIENTE = 2").trimmed();
    EXPECT_EQ(row("execute procedure PRC_RET_CLIE_CAD (:D)", {documento}),
              (QStringList{"2", "SUPERMERCADO BOM PRECO LTDA"}));
    EXPECT_EQ(row("execute procedure PRC_RET_CLIE_CAD (:D)", {"00.000.000/0001-91"}), (QStringList{"0", ""}));
}

TEST_F(ProceduresTest, HourlyNoticesCountMobileClientsAndUnsentRemittances)
{
    EXPECT_EQ(row("execute procedure PRC_RET_NOVO_CLIE_MB (null)"), QStringList{"0"});
    // A null argument counts over all clients; deleting every receivable brings the count to 0.
    EXPECT_EQ(row("execute procedure PRC_ALERTA_REMESSA (null)"), QStringList{"18"}); // the demo's titles
    cn.execute("delete from CONTA_RECEBER");
    EXPECT_EQ(row("execute procedure PRC_ALERTA_REMESSA (null)"), QStringList{"0"});

    // Setting clients 7 and 11 to status 1 makes the mobile-client count 2 where the demo had 0.
    cn.execute("update CLIENTE set COD_STA = 1 where COD_CLIENTE in (7, 11)");
    EXPECT_EQ(row("execute procedure PRC_RET_NOVO_CLIE_MB (null)"), QStringList{"2"});

    titulo(5001, 3, "2030-01-10", "42");
    titulo(5002, 3, "2030-01-10");       // not numbered yet
    titulo(5003, 4, "2030-01-10", "43"); // sent below
    titulo(5004, 4, "2030-01-10", "44"); // cancelled below
    cn.execute("update CONTA_RECEBER set DATA_ENVIO_REMESSA = current_date where COD_DOC = 5003");
    cn.execute("update CONTA_RECEBER set STA_CANCELADO = 'S' where COD_DOC = 5004");
    // Of the four new titles only 5001 counts: 5002 has no nosso número, 5003 was sent today and
    // 5004 is cancelled.
    EXPECT_EQ(row("execute procedure PRC_ALERTA_REMESSA (null)"), QStringList{"1"});
    const QString documento = value("select COD_CNPJ_CIC from CLIENTE where COD_CLIENTE = 4").trimmed();
    // Given client 4's document, the count is limited to that client, whose titles are sent or
    // cancelled, so 0.
    EXPECT_EQ(row("execute procedure PRC_ALERTA_REMESSA (:D)", {documento}), QStringList{"0"});
}

TEST_F(ProceduresTest, CopyingAProductNumbersItFromTheCounterWithoutItsStock)
{
    // The copy takes the next number from CONTROLE_NUM (51). It keeps the description, lot flag,
    // both packages and every tax row, but gets zero stock and no prices.
    cn.execute("execute procedure PRC_COPIA_PRODUTO (:E, :P)", {1, 25});
    const QString novo =
        value("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_PRODUTO'");
    EXPECT_EQ(novo, "51");
    EXPECT_EQ(produto("DES_PRODUTO", 51), "LEITE UHT INTEGRAL 1L");
    EXPECT_EQ(produto("QTD_EST", 51), "0.000");
    EXPECT_EQ(produto("ESTOQUEPORLOTE", 51), "S");
    EXPECT_EQ(db.count("EMBALAGEM", "COD_PRODUTO = 51"), 2);
    EXPECT_EQ(db.count("PRODUTO_FISCAL", "COD_PRODUTO = 51"), db.count("PRODUTO_FISCAL", "COD_PRODUTO = 25"));
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_PRODUTO = 51"), 0);

    // The _2 variant takes the new code as given (900), so a second copy to 900 violates the key.
    cn.execute("execute procedure PRC_COPIA_PRODUTO_2 (1, 25, 900)");
    EXPECT_EQ(produto("DES_PRODUTO", 900), "LEITE UHT INTEGRAL 1L");
    EXPECT_THROW(cn.execute("execute procedure PRC_COPIA_PRODUTO_2 (1, 25, 900)"), db::KeyViolation);
    // Copying an unknown product throws, and the counter stays at 51.
    EXPECT_THROW(cn.execute("execute procedure PRC_COPIA_PRODUTO (1, 999)"), db::Error);
    // The failed copy drew no number.
    EXPECT_EQ(value("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_PRODUTO'"),
              "51");
}

TEST_F(ProceduresTest, ReplicationWritesTheTaxCodesInEveryOtherState)
{
    cn.execute("delete from PRODUTO_FISCAL where COD_PRODUTO = 2");
    const char* replica = "execute procedure PRC_REPLICA_PRODUTO_FISCAL (:E, :P, :ENT, :SAI, :UF, :OP)";
    // With a null entry code nothing is written.
    cn.execute(replica, {1, 2, db::Value(), 1, "GO", 4}); // the form runs it before its own checks
    EXPECT_EQ(db.count("PRODUTO_FISCAL", "COD_PRODUTO = 2"), 0);
    // Writes the given codes for the other 26 states and skips GO, the state passed in.
    cn.execute(replica, {1, 2, 3, 1, "GO", 4});
    EXPECT_EQ(db.count("PRODUTO_FISCAL", "COD_PRODUTO = 2 and COD_TIP_OPERACAO = 4 and COD_CTF_SAIDA = 1 "
                                         "and COD_CTF_ENTRADA = 3"),
              26);
    EXPECT_EQ(db.count("PRODUTO_FISCAL", "COD_PRODUTO = 2 and COD_UF = 'GO'"),
              0); // the form stores its own row
    // Replicating from SP rewrites GO with 2 and leaves SP at the 1 written by the previous run.
    cn.execute(replica, {1, 2, 4, 2, "SP", 4});
    EXPECT_EQ(value("select COD_CTF_SAIDA from PRODUTO_FISCAL where COD_PRODUTO = 2 and COD_UF = 'GO'"), "2");
    EXPECT_EQ(value("select COD_CTF_SAIDA from PRODUTO_FISCAL where COD_PRODUTO = 2 and COD_UF = 'SP'"), "1");
}

TEST_F(ProceduresTest, SellersWithoutAMobileOrderNumberGetARangeOfTheirOwn)
{
    cn.execute("update VENDEDOR set NUM_PED_MOB = 300042 where COD_VENDEDOR = 3");
    // Seller 3 keeps the number it has; the others get 100000, 200000 and 400000 in code order.
    cn.execute("execute procedure PRC_GERA_NUMPEDMOB (null)"); // as the seller form runs it
    EXPECT_EQ(
        value("select list(NUM_PED_MOB, ' ') from (select NUM_PED_MOB from VENDEDOR order by COD_VENDEDOR)"),
        "100000 200000 300042 400000");
}

TEST_F(ProceduresTest, UnitSalePricesComeFromTheGeneralTable)
{
    cn.execute("update PRODUTO set VLR_PRC_VND_UNIT = null");
    cn.execute(
        "update TABELA_PRECO set VLR_PRECO_AVISTA = 60.00 where COD_TABELA_VENDA = 1 and COD_PROD_EMB = 20");
    cn.execute("update TABELA_PRECO set VLR_PRECO_AVISTA = 0 where COD_TABELA_VENDA = 1 and COD_PRODUTO = 3");
    // Recomputes every unit price of company 1 after they were all nulled.
    cn.execute("execute procedure PRC_CALCULA_PRC_VND (1)");
    EXPECT_EQ(produto("VLR_PRC_VND_UNIT", 2),
              "6.000"); // the bale at 6.00 a unit, cheaper than the unit price
    EXPECT_EQ(produto("VLR_PRC_VND_UNIT", 1), "30.375"); // 182.25 / 6 < 30.38
    EXPECT_EQ(produto("VLR_PRC_VND_UNIT", 3), "");       // no price in the general table
}

TEST_F(ProceduresTest, SaleTablesAreGeneratedFromTheGeneralTableOrFromCost)
{
    // Table 2 gets its own discount 1 on package 20 and loses its row for 21, so the run shows a
    // kept row beside a new one.
    cn.execute("update TABELA_PRECO set PER_DESC = 1 where COD_TABELA_VENDA = 2 and COD_PROD_EMB = 20");
    cn.execute("delete from TABELA_PRECO where COD_TABELA_VENDA = 2 and COD_PROD_EMB = 21");
    const auto preco = [&](int tabela, int prodEmb) {
        return value("select VLR_PRECO_AVISTA || ' ' || PER_DESC from TABELA_PRECO where COD_EMP = 1 and "
                     "COD_TABELA_VENDA = :T and COD_PROD_EMB = :PE",
                     {tabela, prodEmb});
    };
    cn.execute("execute procedure CRIA_TABELA_VENDA (1,2,10,'N')"); // as the generation form sends it
    EXPECT_EQ(preco(2, 20), "72.77 1.000");                         // 66.15 + 10 %, own discount kept
    EXPECT_EQ(preco(2, 21), "7.28 5.000");                          // new row: 6.62 + 10 %, general discount
    // With 'S', -2.5% gives 66.15 × 0.975 = 64.496, stored as 64.50, and the general discount 5
    // replaces the row's own.
    cn.execute("execute procedure CRIA_TABELA_VENDA (1,2,-2.5,'S')");
    EXPECT_EQ(preco(2, 20), "64.50 5.000");

    cn.execute("execute procedure CRIA_TABELA_VENDA_CUSTO (1,2,20,'N')");
    EXPECT_EQ(preco(2, 20), "58.80 5.000");  // 10 x 4.90 + 20 %
    EXPECT_EQ(preco(2, 10), "162.00 5.000"); // 6 x 22.50 + 20 %, the discount the 'S' run gave

    // Generating into table 1 throws and leaves its row at 66.15 5.000.
    EXPECT_THROW(cn.execute("execute procedure CRIA_TABELA_VENDA (1,1,10,'N')"), db::Error);
    EXPECT_EQ(preco(1, 20), "66.15 5.000");
}

TEST_F(ProceduresTest, TheDailySnapshotRecordsTheFirstStockOfTheDay)
{
    cn.execute("execute procedure PRC_GRAVA_ESTOQUE_DIARIO (1)");
    // The first run writes one row per demo product (50).
    EXPECT_EQ(db.count("ESTOQUE_DIARIO", "DAT_ESTOQUE = current_date"), 50);
    cn.execute("execute procedure PRC_TIRA_ESTOQUE (1,2,90)");
    cn.execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, QTD_EST) values (1, 51, 'NOVO', 5)");
    // The second run only adds product 51: product 2 keeps 890.000, taken before the 90 units
    // left, so the first stock of the day stands.
    cn.execute("execute procedure PRC_GRAVA_ESTOQUE_DIARIO (1)");
    EXPECT_EQ(db.count("ESTOQUE_DIARIO", "DAT_ESTOQUE = current_date"), 51);
    EXPECT_EQ(value("select QTD_EST from ESTOQUE_DIARIO where COD_PRODUTO = 2"), "890.000");
    EXPECT_EQ(value("select QTD_EST from ESTOQUE_DIARIO where COD_PRODUTO = 51"), "5.000");
}

TEST_F(ProceduresTest, TheCleanUpAfterInvoicingRemovesOnlyLoadRowsWithoutAnOrder)
{
    pedido(100);
    cn.execute("update CARGA set COD_CARGA = 12, COD_PLACA = 'XXX-0000' where COD_PEDIDO = 100");
    const int linhas = db.count("CARGA"); // the demo's orders have theirs too
    // Order 555 has no order row, so its load row is the only one the clean-up may remove; order
    // 100's row and the demo's stay.
    cn.execute("insert into CARGA (COD_EMP, COD_PEDIDO, COD_CARGA) values (1, 555, 12)");
    cn.execute("execute procedure PRC_APAGA_CARGA_2");
    EXPECT_EQ(db.count("CARGA"), linhas);
    EXPECT_EQ(db.count("CARGA", "COD_PEDIDO = 555"), 0);
    EXPECT_EQ(db.count("CARGA", "COD_PEDIDO = 100 and COD_CARGA = 12"), 1);
}

TEST_F(ProceduresTest, Bank104NossoNumeroIsCompletedToItsSeventeenDigits)
{
    // Bank 104's "42" is completed to 17 digits and one already complete stays as is. Bank 341's
    // "44" is untouched, and a null stays null (shown as "-" through coalesce).
    titulo(5001, 3, "2030-01-10", "42", 104);
    titulo(5002, 3, "2030-01-10", "14000000000000043", 104); // completed before
    titulo(5003, 3, "2030-01-10", "44", 341);
    titulo(5004, 3, "2030-01-10", db::Value(), 104); // not numbered
    cn.execute("execute procedure PRC_COMPLETA_NOSSO_NUMERO (1)");
    EXPECT_EQ(value("select list(coalesce(COD_NOSSO_NUMERO, '-'), ' ') from (select COD_NOSSO_NUMERO from "
                    "CONTA_RECEBER where COD_DOC > 5000 order by COD_DOC)"),
              "14000000000000042 14000000000000043 44 -");
}
