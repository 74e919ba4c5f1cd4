#pragma once

// Another workstation's open transaction that commits as soon as this test's work waits for a row it
// holds, so a conflict is met every time, not by chance:
//
//   other.startTransaction();
//   other.execute("update DT_PRODUTO set ... where COD_PRODUTO = 1");
//   CommitWhenWaitedOn commit(other, db.params(), "DT_PRODUTO");
//   cds.applyUpdates(-1);                      // waits for row 1, then meets the committed change
//   commit.join();
//   EXPECT_EQ(commit.failure(), "");
//
// "Waits" is seen in the monitoring tables: a running statement of another attachment whose text
// contains the given fragment.

#include "platform/db/Connection.h"

#include <QString>
#include <thread>

class CommitWhenWaitedOn
{
public:
    CommitWhenWaitedOn(db::Connection& holder, const db::ConnectionParams& params,
                       const QString& sqlFragment);
    ~CommitWhenWaitedOn();
    void join();
    const QString& failure() const { return m_failure; }

private:
    std::thread m_thread;
    QString m_failure;
};
