#include "platform/db/Retry.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RetryOnConflict, RunsAgainUntilTheWorkStopsLosingAndGivesUpOnlyAfterTheLimit)
{
    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();

    int tries = 0;
    EXPECT_EQ(db::retryOnConflict(cn,
                                  [&] {
                                      if (++tries <
                                          40) // far more losses in a row than a fixed count would take
                                          throw db::UpdateConflict("update conflicts with concurrent update");
                                      return 7;
                                  }),
              7);
    EXPECT_EQ(tries, 40);

    tries = 0;
    EXPECT_THROW(db::retryOnConflict(
                     cn,
                     [&]() -> int {
                         ++tries;
                         throw db::UpdateConflict("update conflicts with concurrent update");
                     },
                     50ms),
                 db::UpdateConflict);
    EXPECT_GT(tries, 1);

    // Another failure is not a lost race: it leaves at once.
    tries = 0;
    EXPECT_THROW(db::retryOnConflict(cn,
                                     [&]() -> int {
                                         ++tries;
                                         throw db::KeyViolation(
                                             "violation of PRIMARY or UNIQUE KEY constraint");
                                     }),
                 db::KeyViolation);
    EXPECT_EQ(tries, 1);

    // Inside the caller's transaction the conflict is the caller's to handle.
    cn.startTransaction();
    tries = 0;
    EXPECT_THROW(db::retryOnConflict(cn,
                                     [&]() -> int {
                                         ++tries;
                                         throw db::UpdateConflict("update conflicts with concurrent update");
                                     }),
                 db::UpdateConflict);
    EXPECT_EQ(tries, 1);
    cn.rollback();
}

// A unit of work is all or nothing: committed in a transaction of its own, rolled back (and its undo
// run) when it fails, run again when it loses a race; inside the caller's transaction a failure takes
// back only its own part and leaves the transaction open.
TEST(UnitOfWork, CommitsAllOrNothingAndInsideTheCallersTransactionTakesBackOnlyItsPart)
{
    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
    cn.execute("create table T (COD integer)");
    auto linhas = [&] { return cn.scalar("select count(*) from T").toInt(); };

    db::unitOfWork(cn, "T_UNIDADE", [&] { cn.execute("insert into T values (1)"); });
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(linhas(), 1);

    int desfeitas = 0;
    auto falha = [&] {
        cn.execute("insert into T values (2)");
        throw db::KeyViolation("violation of PRIMARY or UNIQUE KEY constraint");
    };
    EXPECT_THROW(db::unitOfWork(cn, "T_UNIDADE", falha, [&] { ++desfeitas; }), db::KeyViolation);
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(desfeitas, 1);

    int tentativas = 0;
    db::unitOfWork(cn, "T_UNIDADE", [&] {
        cn.execute("insert into T values (3)");
        if (++tentativas < 3)
            throw db::UpdateConflict("update conflicts with concurrent update");
    });
    EXPECT_EQ(tentativas, 3);
    EXPECT_EQ(cn.scalar("select count(*) from T where COD = 3").toInt(), 1); // the lost tries left nothing

    cn.startTransaction();
    cn.execute("insert into T values (4)");
    EXPECT_THROW(db::unitOfWork(cn, "T_UNIDADE", falha, [&] { ++desfeitas; }), db::KeyViolation);
    ASSERT_TRUE(cn.inTransaction());
    db::unitOfWork(cn, "T_UNIDADE", [&] { cn.execute("insert into T values (5)"); });
    EXPECT_TRUE(cn.inTransaction());
    cn.commit();
    EXPECT_EQ(desfeitas, 2);
    EXPECT_EQ(cn.scalar("select list(COD, ',') from (select COD from T order by COD)").toString(), "1,3,4,5");
}
