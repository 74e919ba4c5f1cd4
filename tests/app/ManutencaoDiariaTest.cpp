// The daily maintenance: the order history rebuilt once a server day, all or nothing, once for
// several workstations.
#include "app/ManutencaoDiaria.h"
#include "DuasEstacoes.h"
#include "TestDatabase.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <latch>

namespace {

// Fixture on the base seed: three clients and a set of orders chosen so that the rebuilt
// PEDIDO_HIST has a known content, `esperado`.
class ManutencaoDiariaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db::Connection& cn = db.connection();
        // Clients 1 to 3 are registered; client 9, the owner of order 40, is not.
        for (int cliente : {1, 2, 3})
            cn.execute(
                "insert into CLIENTE (COD_EMP, COD_CLIENTE, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF, "
                "COD_TIPO_CLIENTE, COD_TIP_DOC) "
                "values (1, :C, 'CLIENTE', 1, 1, 'GO', 1, 1)",
                {cliente});
        // Client 1: five qualifying orders, 12 and 13 on one date, and one of each kind that never counts;
        // its latest three are 13, 12 (the same date: by number) and 14.
        pedido(10, 1, "2026-03-01");
        pedido(11, 1, "2026-03-02");
        // Order 12 has sale type 5 and still appears in `esperado`, so type 5 qualifies like the
        // default 4, while order 20 with type 3 does not.
        pedido(12, 1, "2026-03-05", 5);
        pedido(13, 1, "2026-03-05");
        pedido(14, 1, "2026-03-03");
        pedido(20, 1, "2026-04-01", 3);      // another sale type
        pedido(21, 1, "2026-04-01", 4, "N"); // not invoiced
        pedido(22, 1, "2026-04-01", 4, "S", "S");
        // Client 2: one order; client 3: none; client 9 is not registered.
        pedido(30, 2, "2026-02-10");
        pedido(40, 9, "2026-02-10");
        // Order 30 again, of company 2 and client 3: one history row per number, the first client's.
        pedido(30, 3, "2026-02-20", 4, "S", "N", 2);
    }

    // Inserts one PEDIDO_CAB row. The defaults make a qualifying order: sale type 4, invoiced, not
    // cancelled, company 1. The date is given in ISO form and parsed with QDate.
    void pedido(int numero, int cliente, const char* data, int tipo = 4, const char* faturado = "S",
                const char* cancelado = "N", int empresa = 1)
    {
        db.connection().execute(
            "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, DAT_CADASTRO, "
            "COD_TIP_VENDA, SIT_FATURADO, STA_CANCELADO) values (:E, :P, :C, :D, :T, :F, :X)",
            {empresa, numero, cliente, QDate::fromString(data, Qt::ISODate), tipo, faturado, cancelado});
    }

    // "order/date" rows of PEDIDO_HIST by order.
    QStringList historico()
    {
        QStringList linhas;
        db::Statement st(db.connection(),
                         "select COD_PEDIDO, DATA_PEDIDO from PEDIDO_HIST order by COD_PEDIDO");
        st.execute();
        while (st.next())
            linhas << st.value(0).toString() + "/" + st.value(1).toDate().toString(Qt::ISODate);
        return linhas;
    }
    // Compares with the server's current_date, so the check follows the database's day rather than
    // the test machine's.
    int datasDeHoje() { return db.count("ATUALIZACAO_DIARIA", "DATA_ULTIMA = current_date"); }

    // Client 1's latest three (12, 13, 14) and client 2's single order 30, by order number. Order
    // 40, whose client is not registered, and the old order 99 that some tests seed must not
    // appear.
    const QStringList esperado{"12/2026-03-05", "13/2026-03-05", "14/2026-03-03", "30/2026-02-10"};
    TestDatabase db{TestDatabase::Seed::Base};
};

} // namespace

TEST_F(ManutencaoDiariaTest, AFirstStartRebuildsTheLatestThreeInvoicedOrdersOfEachClient)
{
    // Order 99 stands for an old history row that the rebuild must remove.
    db.connection().execute("insert into PEDIDO_HIST (COD_PEDIDO, DATA_PEDIDO) values (99, '2020-01-01')");
    TManutencaoDiaria manutencao(db.connection());
    EXPECT_TRUE(manutencao.Pendente()); // an empty table counts as 30/12/1899
    EXPECT_TRUE(manutencao.Executa());
    EXPECT_EQ(historico(), esperado);
    // The first run leaves a single date row.
    EXPECT_EQ(db.count("ATUALIZACAO_DIARIA"), 1);
    EXPECT_EQ(datasDeHoje(), 1);
    EXPECT_FALSE(manutencao.Pendente());
}

TEST_F(ManutencaoDiariaTest, YesterdaysDateRebuildsAndTodaysLeavesTheHistoryAlone)
{
    db::Connection& cn = db.connection();
    // A date row from the day before makes the work due.
    cn.execute("insert into ATUALIZACAO_DIARIA (DATA_ULTIMA) values (current_date - 1)");
    EXPECT_TRUE(TManutencaoDiaria(cn).Executa());
    EXPECT_EQ(historico(), esperado);

    // Deleting a row after the rebuild shows whether the second run rebuilds or leaves the table
    // untouched.
    cn.execute("delete from PEDIDO_HIST where COD_PEDIDO = 30");
    EXPECT_FALSE(TManutencaoDiaria(cn).Executa()); // the second start of the day
    EXPECT_EQ(historico(), esperado.mid(0, 3));
    // Yesterday's row plus today's, so the run added a row rather than updating the old one.
    EXPECT_EQ(db.count("ATUALIZACAO_DIARIA"), 2);
}

TEST_F(ManutencaoDiariaTest, AFailureHalfwayLeavesTheOldHistoryAndDates)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into ATUALIZACAO_DIARIA (DATA_ULTIMA) values ('2026-01-10')");
    cn.execute("insert into PEDIDO_HIST (COD_PEDIDO, DATA_PEDIDO) values (99, '2020-01-01')");
    // A trigger that raises on every insert into ATUALIZACAO_DIARIA makes the run fail when it
    // records its date.
    cn.execute("create exception E_TESTE_DIARIA 'data recusada'");
    cn.execute("create trigger T_TESTE_DIARIA for ATUALIZACAO_DIARIA before insert as begin "
               "exception E_TESTE_DIARIA; end");
    TManutencaoDiaria manutencao(cn);
    try {
        manutencao.Executa();
        ADD_FAILURE() << "no failure";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("data recusada")) << e.message().toStdString();
    }
    // No transaction is left open on the caller's connection, and the old history row and the old
    // date are both back, so all the work was undone together.
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(historico(), QStringList{"99/2020-01-01"});
    EXPECT_EQ(db.scalar("select list(DATA_ULTIMA) from ATUALIZACAO_DIARIA"), "2026-01-10");
    EXPECT_TRUE(manutencao.Pendente()); // the next start tries again
}

TEST_F(ManutencaoDiariaTest, TwoWorkstationsStartingTogetherRebuildOnce)
{
    for (const bool comData : {true, false}) { // with a date row, and on an empty table
        SCOPED_TRACE(comData ? "with a date row" : "on an empty table");
        db::Connection& cn = db.connection();
        // Each pass starts from a known state: either no date row or only yesterday's, plus the
        // old history row.
        cn.execute("delete from ATUALIZACAO_DIARIA");
        cn.execute("delete from PEDIDO_HIST");
        cn.execute("insert into PEDIDO_HIST (COD_PEDIDO, DATA_PEDIDO) values (99, '2020-01-01')");
        if (comData)
            cn.execute("insert into ATUALIZACAO_DIARIA (DATA_ULTIMA) values (current_date - 1)");
        // The latch releases both workstations together, each with its own connection, so that
        // their runs overlap.
        std::latch juntas(2);
        bool refez[2] = {false, false};
        const auto falha = DuasEstacoes([&](int i) {
            db::Connection propria;
            propria.open(db.params());
            TManutencaoDiaria manutencao(propria);
            juntas.arrive_and_wait();
            // Each thread writes only its own slot, and the slots are read after DuasEstacoes
            // returns.
            refez[i] = manutencao.Executa();
        });
        EXPECT_EQ(falha[0], "");
        EXPECT_EQ(falha[1], "");
        EXPECT_NE(refez[0], refez[1]) << "exactly one rebuilt";
        // Exactly one run rebuilt and recorded today's date, and neither run reported a failure.
        EXPECT_EQ(datasDeHoje(), 1);
        EXPECT_EQ(historico(), esperado);
    }
}
