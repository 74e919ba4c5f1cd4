// What a workstation's connection holds for its reads (its reader and its prepared statements keep
// every table and view they read in use) is let go of when it is idle, so that an administrator's
// DROP or RECREATE on another connection goes through instead of waiting on a program left open.
#include "TestDatabase.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QTest>
#include <gtest/gtest.h>

using db::Statement;

namespace {

class ReleaseWhenIdleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db::Connection& cn = db.connection();
        cn.execute("create table PRODUTO_T (COD integer, NOME varchar(20))");
        cn.execute("insert into PRODUTO_T values (1, 'ARROZ')");
        cn.execute("insert into PRODUTO_T values (2, 'FEIJAO')");
        cn.execute("create view PRODUTO_V as select COD, NOME from PRODUTO_T");
        cn.execute("create table CLIENTE_T (COD integer)");
        cn.execute("insert into CLIENTE_T select COD from PRODUTO_T");
        estacao.open(db.params());
        estacaoId = estacao.scalar("select current_connection from RDB$DATABASE").toInt();
        admin.open(db.params());
    }

    // A definition changed as an administrator would, waiting at most a second for what holds it.
    bool administra(const QString& sql)
    {
        admin.startTransaction(1);
        try {
            admin.execute(sql);
            admin.commit();
            return true;
        } catch (const db::UpdateConflict& e) {
            EXPECT_TRUE(e.message().contains("in use")) << e.message().toStdString();
            admin.rollback();
            return false;
        }
    }

    // The workstation's transactions and prepared statements, as the monitoring tables show them.
    int seguradosPelaEstacao()
    {
        return admin
            .scalar("select (select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = :A) + "
                    "(select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = :A) from RDB$DATABASE",
                    {estacaoId})
            .toInt();
    }

    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection estacao;
    int estacaoId = 0;
    db::Connection admin;
};

} // namespace

TEST_F(ReleaseWhenIdleTest, AfterTheIdleTimeAnAdministratorsDropAndRecreateGoThrough)
{
    db::ReleaseWhenIdle livre(estacao, std::chrono::milliseconds(100));
    // The workstation read both, and keeps a select of each prepared (as a module does for its life).
    Statement daView(estacao, "select NOME from PRODUTO_V where COD = :COD");
    Statement daTabela(estacao, "select count(*) from CLIENTE_T");
    daView.bind("COD", 2);
    daView.execute();
    ASSERT_TRUE(daView.next());
    daView.close();
    daTabela.execute();
    daTabela.close();
    EXPECT_FALSE(administra("recreate view PRODUTO_V as select COD, NOME from PRODUTO_T"));

    // Idle: the reader ended and the statements let go of on the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seguradosPelaEstacao() == 0; }, 10000));
    EXPECT_TRUE(administra("recreate view PRODUTO_V as select COD, NOME from PRODUTO_T"));
    EXPECT_TRUE(administra("drop table CLIENTE_T"));

    // The kept select of the view runs again on the new view, its value still bound; the one of the
    // dropped table says so.
    daView.execute();
    ASSERT_TRUE(daView.next());
    EXPECT_EQ(daView.value(0).toString(), "FEIJAO");
    daView.close();
    EXPECT_THROW(daTabela.execute(), db::Error);
    // A later run tries again: once the table is back, it reads it.
    admin.execute("create table CLIENTE_T (COD integer)");
    daTabela.execute();
    ASSERT_TRUE(daTabela.next());
    EXPECT_EQ(daTabela.value(0).toInt(), 0);
}

TEST_F(ReleaseWhenIdleTest, RowsBeingReadAndAnOpenTransactionAreKept)
{
    // A list read a row at a time keeps its statement and the reader: the table stays in use.
    Statement lista(estacao, "select COD from CLIENTE_T order by COD");
    lista.execute();
    ASSERT_TRUE(lista.next());
    estacao.releaseIdle();
    EXPECT_FALSE(administra("drop table CLIENTE_T"));
    ASSERT_TRUE(lista.next());
    EXPECT_EQ(lista.value(0).toInt(), 2);
    lista.close();

    // Inside an explicit transaction nothing is let go of: it holds what it read until it ends.
    estacao.startTransaction();
    Statement leitura(estacao, "select count(*) from PRODUTO_V");
    leitura.execute();
    leitura.close();
    estacao.releaseIdle();
    EXPECT_FALSE(administra("recreate view PRODUTO_V as select COD from PRODUTO_T"));
    estacao.commit();

    // Idle at last: both go through.
    estacao.releaseIdle();
    EXPECT_TRUE(administra("drop table CLIENTE_T"));
    EXPECT_TRUE(administra("recreate view PRODUTO_V as select COD from PRODUTO_T"));
}
