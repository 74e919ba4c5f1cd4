/*
 * Chooses the conversion by the value's kind. Numeric and date or time kinds use the text
 * library's general conversion when format is empty and its mask formatter otherwise.
 */
#include "ValueText.h"

#include "platform/text/Format.h"

namespace report {

QString valueText(const db::Value& value, const QString& format)
{
    using Kind = db::Value::Kind;
    switch (value.kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        // An integer goes to formatFloat as a fixed value with no decimals, so a mask such as
        // "#,##0.00" still gives "1.234,00" style digits.
        return format.isEmpty() ? QString::number(value.toInt64())
                                : text::formatFloat(format, text::Fixed{value.toInt64(), 0});
    case Kind::Decimal:
        return format.isEmpty() ? text::floatToStr(value.toDecimal())
                                : text::formatFloat(format, value.toDecimal());
    case Kind::Double:
        return format.isEmpty() ? text::floatToStr(value.toDouble())
                                : text::formatFloat(format, value.toDouble());
    case Kind::Date:
        return format.isEmpty() ? text::dateToStr(value.toDate())
                                : text::formatDateTime(format, value.toDate());
    case Kind::Time:
        return format.isEmpty() ? text::timeToStr(value.toTime())
                                : text::formatDateTime(format, value.toTime());
    case Kind::Timestamp:
        return format.isEmpty() ? text::dateTimeToStr(value.toDateTime())
                                : text::formatDateTime(format, value.toDateTime());
    case Kind::Boolean:
        // Booleans ignore the format.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Byte data prints nothing.
    case Kind::Bytes:
        return {};
    case Kind::Text:
        // Text leaves the switch and ignores the format.
        break;
    }
    return value.toString();
}

} // namespace report
