/*
 * Rows come from callbacks indexed by row number: endOfData says when the rows end, and getRow
 * supplies the values. load() normalises each row as it arrives. Missing trailing values become
 * null, currency columns become decimals with four places, and text columns become display text
 * cut to the column's width. Column names are matched case-insensitively, and each match is
 * cached.
 */
#include "CustomConnection.h"

#include "Error.h"
#include "ValueText.h"

namespace report {

namespace {

// Money keeps four decimals, as the currency fields of the datasets do.
constexpr int CurrencyScale = 4;

// A currency column takes numbers and number texts; anything else would show as a made-up zero.
db::Decimal currencyOf(const db::Value& v, const QString& connection, const QString& column)
{
    using Kind = db::Value::Kind;
    std::optional<db::Decimal> d;
    // Taking the double straight to scale 4 avoids toDecimal, which would round to 8 places first
    // and then round again.
    if (v.kind() == Kind::Double) // rounded from the double's exact value
        return db::Decimal::fromDouble(v.toDouble(), CurrencyScale);
    if (v.kind() == Kind::Integer || v.kind() == Kind::Decimal)
        d = v.toDecimal();
    else if (v.kind() == Kind::Text)
        d = db::Decimal::tryParse(v.toString());
    // Booleans, dates, bytes and text that does not parse all end up here.
    if (!d)
        throw Error(QStringLiteral("Conexão %1: \"%2\" não é um valor monetário para a coluna %3")
                        .arg(connection, valueText(v), column));
    return d->rounded(CurrencyScale);
}

} // namespace

void CustomConnection::addColumn(const QString& name, ColumnType type, int width)
{
    m_columns.append({name, type, width});
    // The cache is reset so that later lookups are resolved against the new column list.
    m_indexOf.clear();
}

QStringList CustomConnection::columns() const
{
    QStringList names;
    for (const Column& c : m_columns)
        names.append(c.name);
    return names;
}

void CustomConnection::first()
{
    m_row = 0;
    load();
}

void CustomConnection::next()
{
    // Once at the end, further calls leave the row where it is.
    if (m_eof)
        return;
    ++m_row;
    load();
}

void CustomConnection::load()
{
    // Without an endOfData callback, the connection is at its end from the first row on. The
    // values are cleared, so value() gives null at the end.
    m_eof = !endOfData || endOfData(m_row);
    m_values.clear();
    if (m_eof)
        return;
    // Without getRow, every row is all null until endOfData reports the end.
    const QList<db::Value> given = getRow ? getRow(m_row) : QList<db::Value>();
    // Fewer values than columns are allowed; more values throw.
    if (given.size() > m_columns.size())
        throw Error(QStringLiteral("Conexão %1: a linha %2 tem %3 valores para %4 colunas")
                        .arg(name())
                        .arg(m_row)
                        .arg(given.size())
                        .arg(m_columns.size()));
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        db::Value v = i < given.size() ? given[i] : db::Value();
        // A null stays null whatever the column type.
        if (!v.isNull() && c.type == Currency)
            v = currencyOf(v, name(), c.name);
        else if (!v.isNull() && c.type == Text) {
            QString s = valueText(v);
            // A width of 0 or less means no limit; with width 3, "ABCDE" becomes "ABC".
            if (c.width > 0 && s.size() > c.width)
                s.truncate(c.width);
            v = s;
        }
        m_values.append(v);
    }
}

int CustomConnection::indexOf(const QString& column) const
{
    // The cache key is the spelling the caller used, so "cod" and "COD" are each cached on their
    // first use.
    if (const auto known = m_indexOf.constFind(column); known != m_indexOf.cend())
        return *known;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            m_indexOf.insert(column, int(i));
            return int(i);
        }
    // An unknown column throws instead of giving null.
    throw Error(QStringLiteral("Conexão %1: coluna %2 não existe").arg(name(), column));
}

db::Value CustomConnection::value(const QString& column) const
{
    const int i = indexOf(column);
    // At the end, m_values is empty, so any column gives null.
    return i < m_values.size() ? m_values[i] : db::Value();
}

QString CustomConnection::text(const QString& column) const
{
    return valueText(value(column));
}

} // namespace report
