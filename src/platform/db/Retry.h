#pragma once

// Work that other workstations may race for, run until it stops losing. Outside a transaction of
// the caller each try is a short transaction of its own, so a try that loses (an update conflict)
// runs again on what the winner committed; it backs off a little longer each time, with jitter so
// that two losers do not collide again in step, and gives up only when the time limit has passed,
// raising the database's own message. Inside a transaction of the caller it runs once: the conflict
// reaches the caller, whose transaction must end first.
//
//   int n = db::retryOnConflict(cn, [&] { return advanceCounter(cn); });
//
// unitOfWork makes the work all or nothing: in a transaction of its own, committed when the work
// returns and rolled back when it throws, run again while it loses; or, inside a transaction of the
// caller, between a savepoint and its release, a failure taking back only the work's part of it.
// Undo runs whenever a try fails, before the rollback (work kept in memory is discarded there); the
// tries end as retryOnConflict's do, at the time limit.
//
//   db::unitOfWork(cn, "ZVK_TITULOS", [&] { storeTitles(); }, [&] { titles.cancelUpdates(); });

#include "Connection.h"
#include "Error.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <chrono>
#include <functional>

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

// Firebird 3 may pass over a row that another transaction changes at that very moment: an update
// then changes nothing although the row is there and its condition holds, and reports no conflict.
// Work that finds its row passed over so calls rowPassedOver() to be run again as after a conflict.
[[noreturn]] inline void rowPassedOver()
{
    throw UpdateConflict(QStringLiteral("O registro foi alterado por outra estação ao mesmo tempo"));
}

template <class Work>
void unitOfWork(Connection& connection, const QString& savepoint, Work&& work,
                const std::function<void()>& undo = {},
                std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    auto failed = [&](bool own) {
        if (undo)
            undo();
        try {
            if (!connection.inTransaction())
                return;
            if (own)
                connection.rollback();
            else
                connection.execute(QStringLiteral("rollback to savepoint ") + savepoint);
        } catch (const Error&) { // the transaction is lost anyway: its owner ends it
        }
    };
    if (connection.inTransaction()) {
        connection.execute(QStringLiteral("savepoint ") + savepoint);
        try {
            work();
            connection.execute(QStringLiteral("release savepoint ") + savepoint + QStringLiteral(" only"));
        } catch (...) {
            failed(false);
            throw;
        }
        return;
    }
    retryOnConflict(
        connection,
        [&] {
            connection.startTransaction();
            try {
                work();
                connection.commit();
            } catch (...) {
                failed(true);
                throw;
            }
        },
        limit);
}

} // namespace db
