#pragma once

#include "Value.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatus;
class IMaster;
class IUtil;
} // namespace Firebird

namespace db {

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
// "host:path" and "host/port:path" are opened on a server. Texts travel as UTF-8.
// Outside an explicit transaction every statement runs in its own read-committed transaction,
// committed as soon as the statement is done; startTransaction() opens one transaction that every
// statement of this connection joins until commit() or rollback().
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const { return m_params; }

    // A row another transaction holds is waited for until it ends; with lockTimeoutSeconds > 0 at
    // most that long, then the statement fails with UpdateConflict (the transaction stays open).
    void startTransaction(int lockTimeoutSeconds = 0);
    void commit();
    void rollback();
    bool inTransaction() const;
    // Work that waits for the explicit transaction to end: run once, after its commit (true) or its
    // rollback (false, also when the connection closes with it open), in the order given. The id
    // withdraws it before then. What the work throws is not reported.
    quint64 whenTransactionEnds(std::function<void(bool committed)> work);
    void withdraw(quint64 id);

    // Convenience: run one statement with positional or named values, and the first value of a query.
    int execute(const QString& sql, const QList<Value>& values = {});
    Value scalar(const QString& sql, const QList<Value>& values = {});

    // For db::Statement and the direct-API comparisons of the benchmarks.
    Firebird::IAttachment* attachment() const { return m_attachment; }
    Firebird::ITransaction* explicitTransaction() const { return m_transaction; }
    static Firebird::IMaster* master();

private:
    friend class Statement;
    Firebird::ITransaction* beginAutoTransaction();
    void requireOpen() const;
    void transactionEnded(bool committed);

    QList<Statement*> m_statements; // released when the connection closes

    ConnectionParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    std::vector<std::pair<quint64, std::function<void(bool)>>> m_whenEnds;
    quint64 m_lastWork = 0;
};

} // namespace db
