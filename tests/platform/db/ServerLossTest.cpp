// A connection whose server goes away under it: killed, paused, restarted. Its calls end in bounded
// time, its transactions are told lost, and the next work attaches again.
#include "ServidorTeste.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/db/Statement.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class ServerLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.connection().execute("create table T (COD integer not null primary key, NOME varchar(20))");
        for (int i = 1; i <= 300; ++i)
            db.connection().execute("insert into T values (:C, :N)", {i, QString("NOME %1").arg(i)});
        db.connection().close(); // the server opens the file alone
        ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
        params = servidor.parametros(db);
        params.set("ResponseTimeout", "1");
        cn.open(params);
    }
    void TearDown() override { servidor.continua(); }

    QString nome(int cod) { return cn.scalar("select NOME from T where COD = :C", {cod}).toString(); }

    TestDatabase db{TestDatabase::Seed::Base};
    ServidorTeste servidor;
    db::ConnectionParams params;
    db::Connection cn;
};

} // namespace

TEST_F(ServerLossTest, AStatementPreparedBeforeTheServerRestartedRunsAgainOnTheNewAttachment)
{
    db::Statement le(cn, "select NOME from T where COD = :C");
    db::Statement grava(cn, "update T set NOME = :N where COD = :C");
    le.bind("C", 7);
    le.execute();
    ASSERT_TRUE(le.next());
    le.close();

    ASSERT_TRUE(servidor.reinicia()) << servidor.saida().toStdString();
    // Reading changes nothing: on the dead connection it reads again at once on a new attachment,
    // its values still bound.
    le.execute();
    ASSERT_TRUE(le.next());
    EXPECT_EQ(le.value(0).toString(), "NOME 7");
    EXPECT_FALSE(cn.isLost());
    grava.bindAll({"SETE", 7});
    grava.execute();
    EXPECT_EQ(grava.rowsAffected(), 1);
    EXPECT_EQ(nome(7), "SETE");
}

TEST_F(ServerLossTest, ATransactionOfALostAttachmentFailsUntilRolledBackAndLeavesNothing)
{
    cn.startTransaction();
    cn.execute("update T set NOME = 'PERDIDO' where COD = 1");
    servidor.mata();
    EXPECT_THROW(cn.execute("update T set NOME = 'PERDIDO' where COD = 2"), db::ServerUnavailable);
    EXPECT_TRUE(cn.isLost());
    // Not on another attachment: the work of the transaction is gone with the one it began on.
    EXPECT_THROW(cn.commit(), db::ServerUnavailable);
    EXPECT_TRUE(cn.inTransaction());
    bool terminou = false, confirmou = true;
    cn.whenTransactionEnds([&](bool c) {
        terminou = true;
        confirmou = c;
    });
    EXPECT_NO_THROW(cn.rollback()); // the server rolls back what a lost connection left
    EXPECT_TRUE(terminou);
    EXPECT_FALSE(confirmou);

    // Not back: the next work says so, and so does the one after.
    EXPECT_THROW(nome(1), db::ServerUnavailable);
    EXPECT_THROW(nome(1), db::ServerUnavailable);
    ASSERT_TRUE(servidor.reinicia()) << servidor.saida().toStdString();
    EXPECT_EQ(nome(1), "NOME 1");
    EXPECT_FALSE(cn.isLost());
}

TEST_F(ServerLossTest, APausedServerIsGivenUpInTimeAndTheConnectionAttachesAgainWhenItAnswers)
{
    servidor.pausa();
    QElapsedTimer relogio;
    relogio.start();
    try {
        cn.execute("update T set NOME = 'MUDO' where COD = 3");
        ADD_FAILURE() << "no failure";
    } catch (const db::ServerUnavailable& e) {
        EXPECT_EQ(db::userMessage(e), QString::fromUtf8("A conexão com o banco de dados foi perdida."));
    }
    // One second to answer, one more to answer the cancel: not the system's fifteen minutes.
    EXPECT_LT(relogio.elapsed(), 15000);
    EXPECT_TRUE(cn.isLost());
    servidor.continua();
    EXPECT_EQ(nome(3), "NOME 3");
    EXPECT_EQ(cn.execute("update T set NOME = 'TRES' where COD = 3"), 1);
    EXPECT_EQ(nome(3), "TRES");
}

TEST_F(ServerLossTest, AServerThatIsOnlySlowHasTheStatementCancelledAndKeepsTheConnection)
{
    try {
        cn.execute("execute block as declare i bigint = 0; begin while (i < 5000000000) do i = i + 1; end");
        ADD_FAILURE() << "no failure";
    } catch (const db::Cancelled& e) {
        EXPECT_EQ(
            db::userMessage(e),
            QString::fromUtf8("O banco de dados demorou demais a responder; a operação foi cancelada."));
    }
    EXPECT_FALSE(cn.isLost());
    EXPECT_EQ(nome(4), "NOME 4");
}

TEST_F(ServerLossTest, RowsStillToReadWhenTheConnectionIsLostAreAFailureNotTheirEnd)
{
    db::Statement todas(cn, "select COD from T order by COD");
    todas.execute();
    ASSERT_TRUE(todas.next());
    servidor.mata();
    // Another statement meets the dead connection first.
    EXPECT_THROW(nome(1), db::ServerUnavailable);
    int lidas = 1;
    EXPECT_THROW(
        {
            while (todas.next())
                ++lidas;
        },
        db::ServerUnavailable);
    EXPECT_LT(lidas, 300);
}
