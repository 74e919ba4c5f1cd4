/*
 * Gives one report run its connections and the columns its layout uses, and the rows its bands
 * read. Every field reference must go through resolve before openAll, because fetch copies only
 * the columns listed by then, in slot order. After that, first, next and reopen move a connection
 * and take a fresh copy of its row. markPrinted and pinPrinted decide which copy, current or
 * printed, cell returns for a reference.
 */
#include "Sources.h"

#include "Connection.h"
#include "Error.h"

namespace report {

Sources::Sources(QString reportName, ConnectionLookup lookup)
    : m_report(std::move(reportName)), m_lookup(std::move(lookup)), m_started(QDateTime::currentDateTime())
{}

void Sources::fail(const QString& what) const
{
    // Every message begins with the report's name. fail is [[noreturn]], so callers go on as if
    // the check passed.
    throw Error(QStringLiteral("Relatório %1: %2").arg(m_report, what));
}

int Sources::sourceOf(const QString& connection)
{
    // Names are matched ignoring case, so "Clientes" and "clientes" share one source and one row.
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].connection->name().compare(connection, Qt::CaseInsensitive) == 0)
            return int(i);
    // A missing lookup and an unknown name fail the same way. The throw means the append below is
    // never reached with a null connection.
    Connection* c = m_lookup ? m_lookup(connection) : nullptr;
    if (!c)
        fail(QStringLiteral("conexão de dados \"%1\" não encontrada").arg(connection));
    // A new source has no columns and an empty current row, and its printed row stays null until
    // markPrinted runs.
    m_sources.append({c, {}, std::make_shared<Row>(), {}});
    return int(m_sources.size() - 1);
}

void Sources::resolve(FieldRef& ref, const QString& defaultConnection)
{
    // A connection named on the reference wins; the default is used only when that name is empty.
    const QString connection = ref.connection.isEmpty() ? defaultConnection : ref.connection;
    if (connection.isEmpty())
        fail(QStringLiteral("o campo \"%1\" não diz de que conexão vem").arg(ref.column));
    ref.source = sourceOf(connection);
    QStringList& columns = m_sources[ref.source].columns;
    ref.slot = -1;
    // A column asked for twice, in any case, reuses its slot, and a slot is its index in every row
    // fetch builds.
    for (qsizetype i = 0; i < columns.size() && ref.slot < 0; ++i)
        if (columns[i].compare(ref.column, Qt::CaseInsensitive) == 0)
            ref.slot = int(i);
    // A new column is appended. With columns ["Nome"], resolving "valor" makes columns
    // ["Nome","valor"] and slot 1.
    if (ref.slot < 0) {
        columns.append(ref.column);
        ref.slot = int(columns.size() - 1);
    }
}

void Sources::openAll()
{
    // Columns are checked only after open, and the first one the connection lacks throws.
    for (Source& s : m_sources) {
        s.connection->open();
        const QStringList available = s.connection->columns();
        for (const QString& column : s.columns)
            if (!available.contains(column, Qt::CaseInsensitive))
                fail(QStringLiteral("o campo \"%1\" não existe na conexão \"%2\"")
                         .arg(column, s.connection->name()));
    }
    // Reads every first row, then makes it the printed row, so a footer has a row to read from the
    // start.
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        first(int(i));
    markPrinted();
}

bool Sources::first(int source)
{
    Source& s = m_sources[source];
    s.connection->first();
    fetch(s);
    // fetch still runs at the end of the data. It stores a row of empty Cells, so fields then read
    // as empty values.
    return !s.connection->eof();
}

bool Sources::next(int source)
{
    Source& s = m_sources[source];
    s.connection->next();
    // At the end no row is fetched, and current keeps the last row read.
    if (s.connection->eof())
        return false;
    fetch(s);
    return true;
}

bool Sources::first(int source, const std::function<bool(const Connection&)>& wanted)
{
    Source& s = m_sources[source];
    s.connection->first();
    // wanted looks at the connection's own values, so skipped rows are never copied.
    while (!s.connection->eof() && !wanted(*s.connection))
        s.connection->next();
    fetch(s);
    return !s.connection->eof();
}

bool Sources::next(int source, const std::function<bool(const Connection&)>& wanted)
{
    Source& s = m_sources[source];
    // The do-while moves at least once, so the row already shown is not tested again.
    do
        s.connection->next();
    while (!s.connection->eof() && !wanted(*s.connection));
    if (s.connection->eof())
        return false;
    fetch(s);
    return true;
}

bool Sources::reopen(int source, const QStringList& columns, const QList<db::Value>& masterValues)
{
    Connection& c = *m_sources[source].connection;
    // Master values are set before open, so the detail opens for this master row only.
    c.setMasterValues(columns, masterValues);
    c.open();
    return first(source);
}

void Sources::pinPrinted(int source, bool pinned)
{
    // A counter, so nested pins on one source need as many unpins before its printed row follows
    // again.
    m_sources[source].pinned += pinned ? 1 : -1;
}

void Sources::fetch(Source& s)
{
    // Each fetch builds a new shared row and never changes the old one, so a printed pointer to
    // the old row keeps its values.
    auto row = std::make_shared<Row>();
    row->reserve(s.columns.size());
    const bool blank = s.connection->eof();
    for (const QString& column : s.columns)
        row->append(blank ? Cell() : Cell{s.connection->value(column), s.connection->text(column)});
    s.current = std::move(row);
}

void Sources::markPrinted()
{
    // Pinned sources keep the printed row the footer closes.
    for (Source& s : m_sources)
        if (s.pinned == 0)
            s.printed = s.current;
}

const Sources::Cell& Sources::cell(const FieldRef& ref) const
{
    const Source& s = m_sources[ref.source];
    // The printed row is read in printed mode or while the source is pinned; otherwise the current
    // row is read.
    return (*(m_readingPrinted || s.pinned > 0 ? s.printed : s.current))[ref.slot];
}

db::Value Sources::field(const FieldRef& ref) const
{
    return cell(ref).value;
}

QString Sources::text(const FieldRef& ref) const
{
    return cell(ref).text;
}

} // namespace report
