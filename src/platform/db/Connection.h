#pragma once

#include "Value.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

class QTimer;

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatus;
class IMaster;
class IUtil;
} // namespace Firebird

namespace db {

class ServerCalls;
class Statement;

// Connection parameters as the Name=Value lines of the database INI file; names without case.
class ConnectionParams
{
public:
    ConnectionParams() = default;
    static ConnectionParams fromLines(const QStringList& lines);
    QString value(const QString& name, const QString& fallback = {}) const;
    void set(const QString& name, const QString& value);
    bool contains(const QString& name) const;

private:
    QMap<QString, std::pair<QString, QString>> m_values; // upper-cased name -> (name, value)
};

// One attachment to a Firebird database.
//
// A Database without a host ("/path/x.fdb") is opened embedded and never falls back to a server;
// "host:path" and "host/port:path" are opened on a server. Texts travel as UTF-8. A server that does
// not answer within ConnectTimeout seconds (15 when the parameters name none) is ServerUnavailable.
// Outside an explicit transaction every statement that writes runs in its own read-committed
// transaction, committed as soon as the statement is done; queries and statements' preparations run
// in the connection's reader, one read-only read-committed transaction kept open until the
// connection closes or is idle (releaseIdle). The engine starts such a transaction already
// committed: it marks nothing on the disk, holds back no clean-up of old rows, and each statement in
// it reads what is committed when it reads, as one of its own would; a statement that reads the
// monitoring tables, which the engine keeps as a transaction first read them, reads in one of its
// own. startTransaction() opens one transaction that every statement of this connection joins until
// commit() or rollback().
//
// On a server each call runs on the connection's own thread while the caller waits (ServerCalls): a
// call the server leaves unanswered for ResponseTimeout seconds (60 unless the parameters say) is
// cancelled, and the connection is closed a few seconds later if the server stays silent. A
// connection whose server stopped answering or went away is lost: its statements and transactions
// are let go of, and the next statement or transaction attaches again with the same parameters
// (within ConnectTimeout), the statements kept prepared being prepared anew as they run. An explicit
// transaction of the lost attachment fails until its owner rolls it back (its work is gone with it).
// The first call of a piece of work that meets a connection found dead (a server restarted since the
// last call) attaches again and runs on the new attachment at once: starting a transaction, preparing
// a statement or reading in the reader changes nothing on the server.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    static constexpr int DefaultConnectTimeoutSeconds = 15;
    static constexpr int DefaultResponseTimeoutSeconds = 60;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const; // a lost connection too: it attaches again when next used
    bool isLost() const { return m_lost; }
    // Lost by a failure met at once (not a server given up), with no explicit transaction open: work
    // that changed nothing on the server may run again at once on a new attachment.
    bool mayAttachAgain() const;

    // Whether the process's first attachment is waiting for a server's answer (nothing else of the
    // process is open yet). Safe to read in a signal handler.
    static bool firstAttachWaiting() noexcept;
    const ConnectionParams& params() const { return m_params; }

    // A row another transaction holds is waited for until it ends; with lockTimeoutSeconds > 0 at
    // most that long, then the statement fails with UpdateConflict (the transaction stays open).
    void startTransaction(int lockTimeoutSeconds = 0);
    // A transaction that holds the tables named for its writes alone until it ends (others may read
    // them): another transaction that asks for one of them waits for it to end, so work that finds
    // nothing to lock (an empty table) still runs one at a time.
    void startTransactionReserving(const QStringList& tables);
    void commit();
    void rollback();
    bool inTransaction() const;
    // Work that waits for the explicit transaction to end: run once, after its commit (true) or its
    // rollback (false, also when the connection closes with it open), in the order given. The id
    // withdraws it before then. What the work throws is not reported.
    quint64 whenTransactionEnds(std::function<void(bool committed)> work);
    void withdraw(quint64 id);

    // Convenience: run one statement with positional or named values, and the first value of a query
    // (kept prepared by their text inside a KeepPrepared scope).
    int execute(const QString& sql, const QList<Value>& values = {});
    Value scalar(const QString& sql, const QList<Value>& values = {});

    // Whether a KeepPrepared scope lives on this connection: statements their owners mark kept are
    // then run again instead of prepared anew.
    bool keepsPrepared() const { return m_keepDepth > 0; }

    // Statements run or prepared on the connection so far: unchanged between two looks, the
    // connection was idle meanwhile.
    quint64 uses() const { return m_uses; }
    // Lets go of what the connection holds for its reads, which keeps every table and view they read
    // in use (another connection's DROP or RECREATE of one waits for it): the reader ends and every
    // prepared statement is let go of on the server, to be prepared again at its next run. A
    // statement reading rows keeps its statement and the reader. Nothing is let go of inside an
    // explicit transaction or a KeepPrepared scope. See ReleaseWhenIdle.
    void releaseIdle();

    // For db::Statement and the direct-API comparisons of the benchmarks.
    Firebird::IAttachment* attachment() const { return m_attachment; }
    Firebird::ITransaction* explicitTransaction() const { return m_transaction; }
    static Firebird::IMaster* master();

    // Runs a call to the database's engine: on a server, on the connection's thread (ServerCalls);
    // a failure that lost the connection marks it lost before it is thrown.
    template <class F> auto serve(F&& call) -> decltype(call())
    {
        using Result = decltype(call());
        if (!m_calls)
            return call();
        if constexpr (std::is_void_v<Result>) {
            onServer([&] { call(); });
        } else {
            std::optional<Result> result;
            onServer([&] { result.emplace(call()); });
            return std::move(*result);
        }
    }

private:
    void startExplicit(int lockTimeoutSeconds, const QStringList& reserved);
    // A transaction started on the server, on a new attachment when the first try finds the
    // connection dead.
    Firebird::ITransaction* startOnServer(int lockTimeoutSeconds, bool readOnly, const QStringList& reserved);
    Firebird::IAttachment* attach(bool again);
    // The connection lost: see the class comment (ConnectionLoss.cpp).
    void onServer(const std::function<void()>& call);
    void lose();
    void requireAttached(); // a lost connection attaches again, unless its explicit transaction is open
    quint64 generation() const { return m_generation; }
    static void attachmentsChanged(int change);
    friend class Statement;
    friend class KeepPrepared;
    Firebird::ITransaction* beginAutoTransaction(bool readOnly);
    Firebird::ITransaction* reader();
    void endReader();
    void endIdleReader(); // unless a statement is reading rows in it
    void releaseKept();
    // The statement of execute() and scalar(): the one kept for its text inside a KeepPrepared scope,
    // else a new one held by own.
    Statement& statementFor(const QString& sql, std::unique_ptr<Statement>& own);
    void requireOpen() const;
    void transactionEnded(bool committed);

    QList<Statement*> m_statements; // released when the connection closes
    int m_keepDepth = 0;            // KeepPrepared scopes living on this connection
    quint64 m_uses = 0;
    std::unordered_map<QString, std::unique_ptr<Statement>> m_kept; // execute() and scalar() in a scope

    ConnectionParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    Firebird::ITransaction* m_reader = nullptr;
    std::vector<std::pair<quint64, std::function<void(bool)>>> m_whenEnds;
    quint64 m_lastWork = 0;

    std::unique_ptr<ServerCalls> m_calls; // a server's database only
    bool m_lost = false;
    bool m_transactionLost = false; // the explicit transaction's attachment was lost
    quint64 m_generation = 0;       // attachments made (statements prepared on an earlier one are not)
};

// While it lives, what the connection holds for its reads is let go of (Connection::releaseIdle)
// whenever no statement ran on it for the idle time (from one to two idle times after the last), by a
// timer of the thread that made it; so a program left open keeps no table in use. Without an event
// loop in that thread it does nothing.
//
//   db::ReleaseWhenIdle livre(cn);               // a member beside the connection it watches
class ReleaseWhenIdle
{
public:
    static constexpr std::chrono::milliseconds DefaultIdle{30000};

    explicit ReleaseWhenIdle(Connection& connection, std::chrono::milliseconds idle = DefaultIdle);
    ~ReleaseWhenIdle();
    ReleaseWhenIdle(const ReleaseWhenIdle&) = delete;
    ReleaseWhenIdle& operator=(const ReleaseWhenIdle&) = delete;

    void setIdle(std::chrono::milliseconds idle);

private:
    Connection& m_connection;
    std::unique_ptr<QTimer> m_timer;
    quint64 m_lastUses = 0;
};

// While it lives, datasets and providers on the connection keep their statements prepared from one
// open or apply to the next (scopes nest). When the outermost scope ends every kept statement is let
// go of (one still reading rows when its rows are closed), so nothing runs a plan made before a
// trigger or procedure changed. Put it around work in which no definition changes, such as one run
// of a batch; it must not outlive its connection.
//
//   db::KeepPrepared keep(cn);
//   for (int pedido : pedidos) fatura(pedido); // each order's statements prepared once
class KeepPrepared
{
public:
    explicit KeepPrepared(Connection& connection);
    ~KeepPrepared();
    KeepPrepared(const KeepPrepared&) = delete;
    KeepPrepared& operator=(const KeepPrepared&) = delete;

private:
    Connection& m_connection;
};

} // namespace db
