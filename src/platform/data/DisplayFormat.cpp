/*
 * Passes number, currency, date and time values to the text module's formatting and parsing
 * routines. Invalid dates, date-times and times format as empty text.
 */
#include "DisplayFormat.h"

#include "platform/text/Format.h"

namespace data::format {

QString number(const db::Decimal& value, const QString& mask)
{
    return text::formatFloat(mask, value);
}

QString number(double value, const QString& mask)
{
    return text::formatFloat(mask, value);
}

QString general(const db::Decimal& value)
{
    return text::numberToStr(value);
}

QString general(double value)
{
    return text::numberToStr(value);
}

QString currency(const db::Decimal& value)
{
    // The absolute value is formatted and the sign is put before the currency symbol, giving "-R$
    // 1.234,56" rather than "R$ -1.234,56".
    const QString n = text::formatFloat(QStringLiteral(",0.00"), value.isNegative() ? -value : value);
    // The sign is tested on the value rounded to two places, the same precision the text shows.
    return (value.rounded(2).isNegative() ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + n;
}

QString date(const QDate& value, const QString& pattern)
{
    if (!value.isValid())
        return {};
    return pattern.isEmpty() ? text::dateToStr(value) : text::formatDateTime(pattern, value);
}

QString dateTime(const QDateTime& value, const QString& pattern)
{
    return value.isValid() ? text::formatDateTime(pattern, value) : QString();
}

QString time(const QTime& value)
{
    return value.isValid() ? text::timeToStr(value) : QString();
}

std::optional<db::Decimal> parseNumber(const QString& text)
{
    return db::Decimal::tryParse(text);
}

QDate parseDate(const QString& value)
{
    // The short date format is tried first; failing that, only the first ten characters are read
    // as ISO, so a date followed by a time still parses.
    if (auto d = text::tryStrToDate(value.trimmed()))
        return *d;
    return QDate::fromString(value.trimmed().left(10), Qt::ISODate);
}

QTime parseTime(const QString& value)
{
    return text::tryStrToTime(value.trimmed()).value_or(QTime());
}

} // namespace data::format
