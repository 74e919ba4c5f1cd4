#include "Value.h"

namespace db {

// An invalid date, time or timestamp leaves the value Null rather than storing it.
Value::Value(const QDate& v)
{
    if (v.isValid())
        m_data = v;
}

Value::Value(const QTime& v)
{
    if (v.isValid())
        m_data = v;
}

Value::Value(const QDateTime& v)
{
    if (v.isValid())
        m_data = v;
}

qint64 Value::toInt64() const
{
    switch (kind()) {
    case Kind::Integer:
        return std::get<qint64>(m_data);
    case Kind::Decimal:
        return std::get<Decimal>(m_data).toInt64();
    case Kind::Double:
        // qRound64 rounds to the nearest integer, halves away from zero, so 2.5 gives 3 and -2.5
        // gives -3.
        return qRound64(std::get<double>(m_data));
    case Kind::Text:
        // Text that does not parse as a decimal gives 0, the same as Null.
        if (auto d = Decimal::tryParse(std::get<QString>(m_data)))
            return d->toInt64();
        return 0;
    case Kind::Boolean:
        return std::get<bool>(m_data) ? 1 : 0;
    default:
        return 0;
    }
}

Decimal Value::toDecimal() const
{
    switch (kind()) {
    case Kind::Integer:
        return Decimal::fromInt(std::get<qint64>(m_data));
    case Kind::Decimal:
        return std::get<Decimal>(m_data);
    case Kind::Double:
        // The second argument is the scale: a double becomes a decimal with 8 decimal places.
        return Decimal::fromDouble(std::get<double>(m_data), 8);
    case Kind::Text:
        return Decimal::tryParse(std::get<QString>(m_data)).value_or(Decimal());
    case Kind::Boolean:
        return Decimal::fromInt(std::get<bool>(m_data) ? 1 : 0);
    default:
        return Decimal();
    }
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Double:
        return std::get<double>(m_data);
    case Kind::Integer:
        return double(std::get<qint64>(m_data));
    default:
        // Every kind except Double and Integer goes through toDecimal, so the text "1.5" gives 1.5
        // and true gives 1.
        return toDecimal().toDouble();
    }
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QString::number(std::get<qint64>(m_data));
    case Kind::Decimal:
        return std::get<Decimal>(m_data).toString();
    case Kind::Double:
        // Fifteen significant digits print 0.1 as "0.1" rather than with the double's binary tail.
        return QString::number(std::get<double>(m_data), 'g', 15);
    case Kind::Text:
        return std::get<QString>(m_data);
    case Kind::Date:
        return std::get<QDate>(m_data).toString(Qt::ISODate);
    case Kind::Time:
        return std::get<QTime>(m_data).toString(Qt::ISODateWithMs);
    case Kind::Timestamp:
        return std::get<QDateTime>(m_data).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case Kind::Bytes:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    case Kind::Boolean:
        return std::get<bool>(m_data) ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

QDate Value::toDate() const
{
    switch (kind()) {
    case Kind::Date:
        return std::get<QDate>(m_data);
    case Kind::Timestamp:
        return std::get<QDateTime>(m_data).date();
    case Kind::Text:
        // Text that is not an ISO date gives an invalid QDate.
        return QDate::fromString(std::get<QString>(m_data), Qt::ISODate);
    default:
        return {};
    }
}

QTime Value::toTime() const
{
    switch (kind()) {
    case Kind::Time:
        return std::get<QTime>(m_data);
    case Kind::Timestamp:
        return std::get<QDateTime>(m_data).time();
    case Kind::Text:
        return QTime::fromString(std::get<QString>(m_data), Qt::ISODate);
    default:
        return {};
    }
}

QDateTime Value::toDateTime() const
{
    switch (kind()) {
    case Kind::Timestamp:
        return std::get<QDateTime>(m_data);
    case Kind::Date:
        // A date becomes a timestamp at midnight.
        return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    case Kind::Text:
        return QDateTime::fromString(std::get<QString>(m_data), Qt::ISODate);
    default:
        return {};
    }
}

QByteArray Value::toBytes() const
{
    switch (kind()) {
    case Kind::Bytes:
        return std::get<QByteArray>(m_data);
    case Kind::Null:
        return {};
    default:
        return toString().toUtf8();
    }
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_data);
    case Kind::Text: {
        const QString s = std::get<QString>(m_data).trimmed().toUpper();
        // Trimmed and upper-cased first, so " s " and "true" are true; any other text, "N"
        // included, is false.
        return s == u"S" || s == u"TRUE" || s == u"1";
    }
    default:
        // Numbers go through toInt64, so a Double of 0.4 rounds to 0 and gives false.
        return toInt64() != 0;
    }
}

bool Value::operator==(const Value& o) const
{
    const auto numeric = [](Kind k) { return k == Kind::Integer || k == Kind::Decimal; };
    // Only Integer against Decimal is compared by number, so Integer 7 equals Decimal 7.00. Other
    // mismatched kinds fall to variant equality, which is false when the alternatives differ, so
    // Integer 1 is not equal to Double 1.0 or to the text "1".
    if (kind() != o.kind() && numeric(kind()) && numeric(o.kind()))
        return toDecimal() == o.toDecimal();
    return m_data == o.m_data;
}

} // namespace db
