// A transaction that waits a limited time for a row another transaction holds.
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(LockTimeout, ARowHeldLongerThanTheLimitFailsAsAConflictAndTheTransactionGoesOn)
{
    TestDatabase db{TestDatabase::Seed::Base};
    db.connection().execute("create table T_TRAVA (ID integer not null primary key, V integer)");
    db.connection().execute("insert into T_TRAVA values (1, 0)");
    db.connection().execute("insert into T_TRAVA values (2, 0)");

    db::Connection outra;
    outra.open(db.params());
    outra.startTransaction();
    outra.execute("update T_TRAVA set V = 1 where ID = 1");

    db::Connection cn;
    cn.open(db.params());
    cn.startTransaction(1);
    QElapsedTimer relogio;
    relogio.start();
    try {
        cn.execute("update T_TRAVA set V = 2 where ID = 1");
        ADD_FAILURE() << "no conflict";
    } catch (const db::UpdateConflict& e) {
        // Firebird 3 tells a row waited for past the limit as the update conflict it would have been.
        EXPECT_EQ(db::userMessage(e),
                  QString::fromUtf8("O registro foi alterado por outra estação; grave novamente."));
    }
    EXPECT_LT(relogio.elapsed(), 10000); // not for ever: the holder never lets go
    EXPECT_EQ(cn.execute("update T_TRAVA set V = 2 where ID = 2"), 1); // the transaction goes on
    cn.commit();
    outra.rollback();
    EXPECT_EQ(db.scalar("select list(V) from (select V from T_TRAVA order by ID)"), "0,2");
}
