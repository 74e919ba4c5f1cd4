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
