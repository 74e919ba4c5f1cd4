/*
 * Starts a thread that, on a connection of its own, polls the monitoring tables every 5 ms until
 * another attachment has a running statement containing the fragment, then commits the holder's
 * transaction. Join waits for that thread, and the destructor joins too.
 */
#include "CommitWhenWaitedOn.h"

#include <QThread>

CommitWhenWaitedOn::CommitWhenWaitedOn(db::Connection& holder, const db::ConnectionParams& params,
                                       const QString& sqlFragment)
{
    m_thread = std::thread([this, &holder, params, sqlFragment] {
        try {
            db::Connection monitor;
            monitor.open(params);
            while (monitor
                       .scalar("select count(*) from MON$STATEMENTS where MON$STATE = 1 and "
                               "MON$ATTACHMENT_ID <> current_connection and MON$SQL_TEXT containing :T",
                               {sqlFragment})
                       .toInt() == 0)
                QThread::msleep(5);
            // The commit comes from this thread while the test's own thread is held waiting on the
            // holder's row.
            holder.commit();
        } catch (const std::exception& e) { // reported by failure(), not left to end the test program
            m_failure = QString::fromUtf8(e.what());
        }
    });
}

CommitWhenWaitedOn::~CommitWhenWaitedOn()
{
    join();
}

void CommitWhenWaitedOn::join()
{
    if (m_thread.joinable())
        m_thread.join();
}
