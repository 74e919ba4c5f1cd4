#pragma once

// Work that other workstations may race for, run until it stops losing. Outside a transaction of
// the caller each try is a short transaction of its own, so a try that loses (an update conflict)
// runs again on what the winner committed; it backs off a little longer each time, with jitter so
// that two losers do not collide again in step, and gives up only when the time limit has passed,
// raising the database's own message. Inside a transaction of the caller it runs once: the conflict
// reaches the caller, whose transaction must end first.
//
//   int n = db::retryOnConflict(cn, [&] { return advanceCounter(cn); });

#include "Connection.h"
#include "Error.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <chrono>

namespace db {

template <class Work>
auto retryOnConflict(Connection& connection, Work&& work,
                     std::chrono::milliseconds limit = std::chrono::seconds(60)) -> decltype(work())
{
    if (connection.inTransaction())
        return work();
    const QDeadlineTimer deadline(limit);
    int pause = 1; // milliseconds, doubled up to a ceiling
    for (;;) {
        try {
            return work();
        } catch (const UpdateConflict&) {
            if (deadline.hasExpired())
                throw;
        }
        const int wait = pause + int(QRandomGenerator::global()->bounded(pause + 1));
        QThread::msleep(std::min<qint64>(wait, std::max<qint64>(deadline.remainingTime(), 0)));
        pause = std::min(pause * 2, 64);
    }
}

} // namespace db
