/*
 * Implements a dataset column: the setters for its metadata, conversion of any value to its type,
 * range checks, typed accessors and the texts that controls show and type. The field holds no
 * value of its own: value, setValue and oldValue pass the work to the owning DataSet, which as a
 * friend also reaches the private checkRange. The accessors read value() and coerce it, and
 * editText and setText build an EditMask from the mask string on every call. Failed conversions
 * throw data::ConvertError, which carries the text layer's message, so isConversionError
 * recognizes them.
 */
#include "Field.h"

#include "DataSet.h"
#include "DisplayFormat.h"
#include "EditMask.h"
#include "Error.h"
#include "FilterExpression.h"
#include "platform/text/Error.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace data {

namespace {

// Wraps the text layer's "not a value" message in a data::ConvertError, so code that catches data
// errors also catches conversion failures.
[[noreturn]] void invalid(const QString& text, text::ValueKind kind)
{
    throw ConvertError(text::ConvertError::notAValue(text, kind));
}

// Plain text of a value, used by string conversion, asString and the range message. Decimals,
// doubles, dates, timestamps (with an empty format) and times go through the format helpers, and
// every other kind goes through toString.
QString textOf(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Decimal:
        return format::general(v.toDecimal());
    case db::Value::Kind::Double:
        return format::general(v.toDouble());
    case db::Value::Kind::Date:
        return format::date(v.toDate());
    case db::Value::Kind::Timestamp:
        return format::dateTime(v.toDateTime(), {});
    case db::Value::Kind::Time:
        return format::time(v.toTime());
    default:
        return v.toString();
    }
}

} // namespace

Field::Field(DataSet* dataSet, const QString& name, FieldType type, int size, int scale, FieldKind kind)
    : m_dataSet(dataSet), m_name(name), m_type(type), m_kind(kind), m_size(size), m_scale(scale)
{
    // Currency always gets 4 decimals, whatever scale was passed in.
    if (type == FieldType::Currency)
        m_scale = 4;
    // Calculated, lookup and aggregate fields start outside the key, the where clause and the
    // update, so generated statements leave them out unless flags are set later.
    if (kind != FieldKind::Data)
        m_providerFlags = {false, false, false};
}

bool Field::isText() const
{
    return m_type == FieldType::String || m_type == FieldType::FixedChar || m_type == FieldType::Memo;
}

bool Field::isNumeric() const
{
    return m_type == FieldType::Integer || m_type == FieldType::Decimal || m_type == FieldType::Float ||
           m_type == FieldType::Currency;
}

Field& Field::setDisplayLabel(const QString& label)
{
    m_displayLabel = label;
    return *this;
}

Field& Field::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    return *this;
}

Field& Field::setEditFormat(const QString& format)
{
    m_editFormat = format;
    return *this;
}

Field& Field::setEditMask(const QString& mask)
{
    // An unchanged mask returns here, so bound controls are not notified for nothing.
    if (m_editMask == mask)
        return *this;
    m_editMask = mask;
    // The controls showing the field take the new mask at once (a document switched from CNPJ to CPF).
    if (m_dataSet && m_dataSet->isActive())
        m_dataSet->notifyFieldChanged(this);
    return *this;
}

Field& Field::setRequired(bool required)
{
    m_required = required;
    return *this;
}

Field& Field::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    return *this;
}

Field& Field::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

int Field::displayWidth() const
{
    // With no explicit width, text columns use their size, decimals their precision plus 2,
    // date-times 18, booleans 5 and the rest 10. For example, a Decimal with the default precision
    // of 15 gets 17.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String:
    case FieldType::FixedChar:
        return m_size;
    case FieldType::Decimal:
        return m_precision + 2;
    case FieldType::DateTime:
        return 18;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

db::Value Field::sampleValue() const
{
    constexpr qint64 whole = 9'999'999;
    switch (m_type) {
    case FieldType::Integer:
        return whole;
    case FieldType::Decimal:
    case FieldType::Currency: {
        // Example: scale 2 gives unit 100 and mantissa 9,999,999×100+99 = 999,999,999, that is
        // 9999999.99. The clamp to 9 keeps whole×unit near 10^16, well inside qint64.
        const int scale = std::clamp(m_type == FieldType::Currency ? 4 : m_scale, 0, 9);
        qint64 unit = 1;
        for (int i = 0; i < scale; ++i)
            unit *= 10;
        return db::Decimal(whole * unit + unit - 1, scale);
    }
    case FieldType::Float:
        return 9'999'999.99;
    case FieldType::Date:
        return QDate(2000, 12, 28);
    case FieldType::Time:
        return QTime(23, 59, 59);
    case FieldType::DateTime:
        return QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59));
    case FieldType::Boolean:
        return false;
    default:
        return {};
    }
}

Field& Field::setDisplayWidth(int width)
{
    m_displayWidth = width;
    return *this;
}

Field& Field::setDefaultExpression(const QString& expression)
{
    m_defaultExpression = expression;
    return *this;
}

Field& Field::setRange(const db::Value& minValue, const db::Value& maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
    return *this;
}

Field& Field::setProviderFlags(ProviderFlags flags)
{
    m_providerFlags = flags;
    m_flagsSet = true;
    return *this;
}

Field& Field::setInKey(bool inKey)
{
    // Changes only inKey, leaves the other flags as they were, and still marks the flags as set by
    // code.
    m_providerFlags.inKey = inKey;
    m_flagsSet = true;
    return *this;
}

db::Value Field::value() const
{
    // The field keeps no value, so a field with no dataset must not reach value, setValue or
    // oldValue.
    return m_dataSet->fieldValue(*this);
}

void Field::setValue(const db::Value& value)
{
    m_dataSet->setFieldValue(*this, value);
}

db::Value Field::oldValue() const
{
    return m_dataSet->oldFieldValue(*this);
}

db::Value Field::convert(const db::Value& v) const
{
    using K = db::Value::Kind;
    // Null passes through unchanged for every type.
    if (v.isNull())
        return v;
    const bool text = v.kind() == K::Text;
    // For any type but text and blob, a blank text becomes null instead of a parse error, so "  "
    // on an Integer clears it.
    if (text && !isText() && m_type != FieldType::Blob && v.toString().trimmed().isEmpty())
        return db::Value();
    switch (m_type) {
    case FieldType::Integer: {
        if (text) {
            bool ok = false;
            // The trimmed text must be a whole number: "12" gives 12, while "12.5" or "abc" throws
            // ConvertError.
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            if (!ok)
                invalid(v.toString(), text::ValueKind::Integer);
            return db::Value(n);
        }
        if (v.kind() == K::Boolean)
            return db::Value(qint64(v.toBool()));
        return db::Value(v.toInt64()); // halves to even
    }
    case FieldType::Decimal:
    case FieldType::Currency: {
        db::Decimal d;
        if (text) {
            // Texts are parsed by format::parseNumber, doubles are converted at the field's scale
            // and other kinds go through toDecimal. Every branch then rounds to m_scale, so a
            // Currency always holds 4 decimals.
            auto parsed = format::parseNumber(v.toString());
            if (!parsed)
                invalid(v.toString(), text::ValueKind::Number);
            d = *parsed;
        } else if (v.kind() == K::Double) {
            d = db::Decimal::fromDouble(v.toDouble(), m_scale);
        } else {
            d = v.toDecimal();
        }
        return db::Value(d.rounded(m_scale));
    }
    case FieldType::Float: {
        if (text) {
            auto parsed = format::parseNumber(v.toString());
            if (!parsed)
                invalid(v.toString(), text::ValueKind::Number);
            return db::Value(parsed->toDouble());
        }
        return db::Value(v.toDouble());
    }
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        // Non-text values become text first. An empty text is null except in a Memo, and a String
        // or FixedChar of size 5 cuts "abcdefg" to "abcde". A Memo is never cut.
        QString s = text ? v.toString() : textOf(v);
        if (s.isEmpty() && m_type != FieldType::Memo)
            return db::Value(); // an empty text is no value
        if (m_size > 0 && m_type != FieldType::Memo && s.size() > m_size)
            s.truncate(m_size);
        return db::Value(s);
    }
    case FieldType::Date: {
        if (text) {
            const QDate d = format::parseDate(v.toString());
            if (!d.isValid())
                invalid(v.toString(), text::ValueKind::Date);
            return db::Value(d);
        }
        return db::Value(v.toDate());
    }
    case FieldType::Time: {
        if (text) {
            const QTime t = format::parseTime(v.toString());
            if (!t.isValid())
                invalid(v.toString(), text::ValueKind::Time);
            return db::Value(t);
        }
        return db::Value(v.toTime());
    }
    case FieldType::DateTime: {
        if (text) {
            const QString t = v.toString().trimmed();
            // The text layer's parser is tried first and Qt's ISO format second. The text is
            // refused only when both fail.
            QDateTime dt = text::tryStrToDateTime(t).value_or(QDateTime());
            if (!dt.isValid())
                dt = QDateTime::fromString(t, Qt::ISODate);
            if (!dt.isValid())
                invalid(v.toString(), text::ValueKind::DateTime);
            return db::Value(dt);
        }
        return db::Value(v.toDateTime());
    }
    case FieldType::Boolean: {
        if (text) {
            // A boolean text never fails: TRUE, S, 1 and T (trimmed, any case) are true, and every
            // other text is false.
            const QString s = v.toString().trimmed().toUpper();
            return db::Value(s == QLatin1String("TRUE") || s == QLatin1String("S") ||
                             s == QLatin1String("1") || s == QLatin1String("T"));
        }
        return db::Value(v.toBool());
    }
    case FieldType::Blob:
        return db::Value(v.toBytes());
    default:
        return v;
    }
}

void Field::checkRange(const db::Value& v) const
{
    // Only a non-null value with at least one bound is checked. A bound that is present but null
    // is ignored on its side.
    if (v.isNull() || (!m_minValue && !m_maxValue))
        return;
    const bool below = m_minValue && !m_minValue->isNull() && compareValues(v, *m_minValue) < 0;
    const bool above = m_maxValue && !m_maxValue->isNull() && compareValues(v, *m_maxValue) > 0;
    if (below || above)
        throw Error(
            QStringLiteral("%1 não é um valor válido para o campo '%2'. O intervalo permitido é de %3 a %4")
                .arg(textOf(v), displayLabel(), m_minValue ? textOf(*m_minValue) : QString(),
                     m_maxValue ? textOf(*m_maxValue) : QString()));
}

QString Field::asString() const
{
    return textOf(value());
}

qint64 Field::asInteger() const
{
    const db::Value v = value();
    switch (v.kind()) {
    case db::Value::Kind::Decimal:
        // A decimal is truncated to zero decimals and its mantissa taken as the integer.
        return v.toDecimal().truncated(0).mantissa();
    case db::Value::Kind::Text: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        // A blank text yields 0, because toLongLong returns 0 on failure. Any other text that does
        // not parse throws.
        if (!ok && !v.toString().trimmed().isEmpty())
            invalid(v.toString(), text::ValueKind::Integer);
        return n;
    }
    default:
        return v.toInt64();
    }
}

double Field::asFloat() const
{
    const db::Value v = value();
    if (v.kind() == db::Value::Kind::Text) {
        auto parsed = format::parseNumber(v.toString());
        if (!parsed && !v.toString().trimmed().isEmpty())
            invalid(v.toString(), text::ValueKind::Number);
        // A blank text gives 0.0 instead of an error.
        return parsed ? parsed->toDouble() : 0.0;
    }
    return v.toDouble();
}

db::Decimal Field::asDecimal() const
{
    const db::Value v = value();
    if (v.kind() == db::Value::Kind::Text) {
        auto parsed = format::parseNumber(v.toString());
        if (!parsed && !v.toString().trimmed().isEmpty())
            invalid(v.toString(), text::ValueKind::Number);
        return parsed ? *parsed : db::Decimal();
    }
    // A double becomes a decimal with 4 places, the same as currency.
    if (v.kind() == db::Value::Kind::Double)
        return db::Decimal::fromDouble(v.toDouble(), 4);
    return v.toDecimal();
}

db::Decimal Field::asCurrency() const
{
    return asDecimal().rounded(4);
}

QDate Field::asDate() const
{
    const db::Value v = value();
    // A text is read by format::parseDate, and no error is raised here when it does not parse.
    return v.kind() == db::Value::Kind::Text ? format::parseDate(v.toString()) : v.toDate();
}

QTime Field::asTime() const
{
    return value().toTime();
}

QDateTime Field::asDateTime() const
{
    const db::Value v = value();
    // A date alone gets midnight, and a time alone is placed on the fixed day given in this code.
    if (v.kind() == db::Value::Kind::Date)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.kind() == db::Value::Kind::Time)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

bool Field::asBoolean() const
{
    const db::Value v = value();
    if (v.kind() == db::Value::Kind::Text)
        return convert(v).toBool();
    return v.toBool();
}

QByteArray Field::asBytes() const
{
    return value().toBytes();
}

void Field::setAsCurrency(const db::Decimal& v)
{
    setValue(v.rounded(4));
}

QString Field::formatValue(const db::Value& v) const
{
    // Null shows as empty. Numbers use the display format when one is set; without one, Currency
    // uses the currency format and the rest use general text. Integers go through toDecimal as
    // well.
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Decimal:
    case FieldType::Currency:
        if (!m_displayFormat.isEmpty())
            return format::number(v.toDecimal(), m_displayFormat);
        return m_type == FieldType::Currency ? format::currency(v.toDecimal())
                                             : format::general(v.toDecimal());
    case FieldType::Float:
        if (!m_displayFormat.isEmpty())
            return format::number(v.toDouble(), m_displayFormat);
        return format::general(v.toDouble());
    case FieldType::Date:
        return format::date(v.toDate(), m_displayFormat);
    case FieldType::DateTime:
        return format::dateTime(v.toDateTime(), m_displayFormat);
    case FieldType::Time:
        return format::time(v.toTime());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QString Field::displayText() const
{
    return formatValue(value());
}

QString Field::editText() const
{
    const db::Value v = value();
    if (v.isNull())
        return m_editMask.isEmpty() ? QString() : EditMask(m_editMask).shown(QString());
    QString text;
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Decimal:
    case FieldType::Currency:
        // The edit format applies only to numbers. Every other type shows its plain text before
        // the mask is applied.
        text = m_editFormat.isEmpty() ? format::general(v.toDecimal())
                                      : format::number(v.toDecimal(), m_editFormat);
        break;
    case FieldType::Float:
        text = m_editFormat.isEmpty() ? format::general(v.toDouble())
                                      : format::number(v.toDouble(), m_editFormat);
        break;
    default:
        text = textOf(v);
        break;
    }
    return m_editMask.isEmpty() ? text : EditMask(m_editMask).shown(text);
}

void Field::setText(const QString& text)
{
    QString t = m_editMask.isEmpty() ? text : EditMask(m_editMask).stored(text);
    // The blank test runs on the mask's stored form. A non-text field then clears, while a text
    // field passes the text on, where convert turns an empty String or FixedChar into null.
    if (t.trimmed().isEmpty() && !isText()) {
        clear();
        return;
    }
    // The text goes on as a Text value, so any parsing happens in the value path, not here.
    setValue(db::Value(t));
}

void Field::focusControl()
{
    // Which control takes the focus is decided by the dataset.
    m_dataSet->requestFocus(this);
}

} // namespace data
