/*
 * Tests of the principal module's numbering counter, its release of an idle connection and its
 * audit row, each run on a fresh base-seeded test database. The fixture opens the module's main
 * connection in SetUp. The workstation test builds two more modules with their own connections.
 * The idle test opens a separate administrator connection to read the server's monitoring tables.
 */
#include "comum/U_DMPrincipal.h"
#include "DuasEstacoes.h"
#include "TestDatabase.h"

#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DMPrincipalTest : public ::testing::Test
{
protected:
    // Declared before dm, so the database exists when SetUp opens the connection and outlives the
    // module at destruction.
    TestDatabase db{TestDatabase::Seed::Base};
    TDMPrincipal dm;
    void SetUp() override { dm.SQLCnctnPrincipal.open(db.params()); }
};

} // namespace

TEST_F(DMPrincipalTest, CountersStartAtOneAndAreKeptPerCompanyWhateverTheCase)
{
    EXPECT_EQ(dm.GeraCodigo(1, "cod_teste"), 1);
    // Case does not matter: company 1 goes on from 1 to 2, while company 2 starts its own count at
    // 1.
    EXPECT_EQ(dm.GeraCodigo(1, "COD_TESTE"), 2);
    EXPECT_EQ(dm.GeraCodigo(2, "COD_TESTE"), 1);
    EXPECT_EQ(dm.GeraCodigo(1, "Cod_Teste"), 3);
    EXPECT_EQ(db.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_TESTE'"),
              "3");
    // One row per company, with every case variant sharing company 1's row.
    EXPECT_EQ(db.count("CONTROLE_NUM", "DES_CODIGO = 'COD_TESTE'"), 2);
}

TEST_F(DMPrincipalTest, ANumberDrawnInsideARolledBackTransactionIsGivenAgain)
{
    dm.GeraCodigo(1, "COD_TESTE");
    dm.SQLCnctnPrincipal.startTransaction();
    EXPECT_EQ(dm.GeraCodigo(1, "COD_TESTE"), 2);
    dm.SQLCnctnPrincipal.rollback();
    // The rollback undoes the increment, so the draw takes part in the caller's transaction.
    EXPECT_EQ(dm.GeraCodigo(1, "COD_TESTE"), 2);
}

TEST_F(DMPrincipalTest, TwoWorkstationsNeverDrawTheSameNumber)
{
    constexpr int PerStation = 500;
    QList<int> drawn[2];
    const auto failure = DuasEstacoes([&](int i) {
        TDMPrincipal other;
        other.SQLCnctnPrincipal.open(db.params());
        for (int n = 0; n < PerStation; ++n)
            drawn[i].append(other.GeraCodigo(1, "COD_CORRIDA"));
    });
    EXPECT_EQ(failure[0], "");
    EXPECT_EQ(failure[1], "");
    QSet<int> all;
    for (const auto& list : drawn)
        for (int v : list)
            all.insert(v);
    EXPECT_EQ(all.size(), 2 * PerStation);
    // 1000 distinct numbers whose largest is 1000, counting from 1, means exactly 1 to 1000: no
    // repeats and no gaps.
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 2 * PerStation);
}

// A program left open keeps no transaction and no prepared statement on the database once idle,
// whatever its modules keep prepared, so an administrator's DROP or RECREATE does not wait for it.
TEST_F(DMPrincipalTest, AnIdleWorkstationHoldsNothingOnTheDatabase)
{
    dm.LiberaOcioso.setIdle(std::chrono::milliseconds(100));
    data::SqlDataSet empresa(&dm.SQLCnctnPrincipal, "select * from EMPRESA");
    empresa.setKeepPrepared(true);
    empresa.open();
    empresa.close();
    dm.GeraCodigo(1, "COD_TESTE");
    // The attachment id limits the monitoring tables to this workstation, read from a separate
    // connection.
    const int estacao = dm.SQLCnctnPrincipal.scalar("select current_connection from RDB$DATABASE").toInt();
    db::Connection admin;
    admin.open(db.params());
    const auto segurados = [&] {
        return admin
            .scalar("select (select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = :A) + "
                    "(select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = :A) from RDB$DATABASE",
                    {estacao})
            .toInt();
    };
    EXPECT_GT(segurados(), 0);
    // Polls for up to 10 seconds while processing events, so the 100 ms idle release can fire.
    EXPECT_TRUE(QTest::qWaitFor([&] { return segurados() == 0; }, 10000));
    // The kept select works on.
    empresa.open();
    EXPECT_EQ(empresa.field("COD_EMP").asInteger(), 1);
}

TEST_F(DMPrincipalTest, AuditRowKeepsQuotesAndTheServerClock)
{
    dm.GravaLogDados(3, 1, "Alterado", "Dsp'Cliente");
    EXPECT_EQ(db.scalar("select TABELA from LOG_DADOS"), "Dsp'Cliente");
    // Gives Alterado13: the first argument lands in COD_USUARIO and the second in COD_EMP.
    EXPECT_EQ(db.scalar("select ACAO || COD_EMP || COD_USUARIO from LOG_DADOS"), "Alterado13");
    EXPECT_EQ(db.scalar("select count(*) from LOG_DADOS where DATA = current_date and HORA is not null"),
              "1");
}
