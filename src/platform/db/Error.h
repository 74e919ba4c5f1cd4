#pragma once

#include <QString>
#include <QVector>
#include <exception>

namespace db {

// A database failure with Firebird's own message text and its status codes.
class Error : public std::exception
{
public:
    explicit Error(QString message, QVector<qint64> codes = {}, int sqlCode = 0);
    const QString& message() const { return m_message; }
    const QVector<qint64>& codes() const { return m_codes; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    int sqlCode() const { return m_sqlCode; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    QVector<qint64> m_codes;
    int m_sqlCode;
};

// The database cannot be reached: no server answers (ServerUnavailable), or the server answers but
// cannot open the database (DatabaseUnavailable). Either way nothing can be done on it.
class Unavailable : public Error
{
    using Error::Error;
};

// No database server answers: it is not running, the network does not reach it, or the connection
// to it was lost.
class ServerUnavailable : public Unavailable
{
    using Unavailable::Unavailable;
};

// The server answers but cannot open the database: no such file, a file that is not a database, or a
// database shut down.
class DatabaseUnavailable : public Unavailable
{
    using Unavailable::Unavailable;
};

// A unique or primary key was violated.
class KeyViolation : public Error
{
    using Error::Error;
};

// A value longer or larger than its column: refused by the server, or before it is sent.
class ValueTooLarge : public Error
{
    using Error::Error;
};

// A row that breaks a CHECK constraint of its table; the message names the constraint.
class CheckViolation : public Error
{
    using Error::Error;
};

// A value a column does not take (no value for a NOT NULL column, a value its domain refuses); the
// message names the table and the column.
class ColumnValidation : public Error
{
    using Error::Error;
};

// Another transaction holds or changed the row (lock conflict, update conflict, deadlock).
class UpdateConflict : public Error
{
    using Error::Error;
};

// The operation was cancelled on the server: it had not answered within the connection's response
// timeout (ServerCalls). The connection stays usable.
class Cancelled : public Error
{
    using Error::Error;
};

} // namespace db
