#pragma once

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace db {

// One column or parameter value. Integers, exact decimals, doubles, texts, dates and times, blobs.
class Value
{
public:
    enum class Kind
    {
        Null,
        Integer,
        Decimal,
        Double,
        Text,
        Date,
        Time,
        Timestamp,
        Bytes,
        Boolean
    };

    Value() = default;
    Value(int v) : m_data(qint64(v)) {}
    Value(qint64 v) : m_data(v) {}
    Value(const Decimal& v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const QString& v) : m_data(v) {}
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}
    Value(const QDate& v);
    Value(const QTime& v);
    Value(const QDateTime& v);
    Value(const QByteArray& v) : m_data(v) {}
    Value(bool v) : m_data(v) {}

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions; a NULL converts to 0, "", an invalid date or an empty array.
    qint64 toInt64() const;
    int toInt() const { return int(toInt64()); }
    Decimal toDecimal() const;
    double toDouble() const;
    QString toString() const; // numbers in the SQL form (point), dates ISO
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;
    bool toBool() const;

    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, qint64, Decimal, double, QString, QDate, QTime, QDateTime, QByteArray, bool>
        m_data;
};

} // namespace db
