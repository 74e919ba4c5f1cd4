#pragma once

#include "Expression.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace report {

class Connection;

// The connections one report run reads, with the row each band sees. Only the columns the layout
// refers to are read from a row. A footer reads the row printed last ("printed"), not the one the
// connection has already moved on to; headers and details read the current row.
class Sources : public ExpressionContext
{
public:
    using ConnectionLookup = std::function<Connection*(const QString& name)>;

    Sources(QString reportName, ConnectionLookup lookup);

    // Points the reference at its connection and column; an empty connection means `defaultConnection`.
    void resolve(FieldRef& ref, const QString& defaultConnection);
    // Index of a named connection among the run's, added when new.
    int sourceOf(const QString& connection);

    // Opens every connection, checks the columns, and reads each one's first row.
    void openAll();
    // Moves a connection to its first or next row and reads it; false at the end of its data.
    bool first(int source);
    bool next(int source);
    // The same, reading the row only when `wanted` takes it (it looks at the connection's own
    // values); rows it passes over are skipped unread.
    bool first(int source, const std::function<bool(const Connection&)>& wanted);
    bool next(int source, const std::function<bool(const Connection&)>& wanted);
    // Opens a connection again for a master row (telling it the master's values of its link
    // columns) and reads its first row.
    bool reopen(int source, const QStringList& columns, const QList<db::Value>& masterValues);
    Connection& connection(int source) const { return *m_sources[source].connection; }

    void setReadingPrinted(bool printed) { m_readingPrinted = printed; }
    // What the bands just printed in current-row mode have shown becomes the printed row.
    void markPrinted();
    // While a footer's inner sections run, its connection keeps showing the row the footer closes
    // (its printed row), whatever the inner bands print.
    void pinPrinted(int source, bool pinned);
    QString text(const FieldRef& ref) const;

    void setPageNumber(int page) { m_page = page; }

    db::Value field(const FieldRef& ref) const override;
    int pageNumber() const override { return m_page; }
    QDateTime started() const override { return m_started; }

private:
    struct Cell
    {
        db::Value value;
        QString text;
    };
    using Row = QList<Cell>;
    struct Source
    {
        Connection* connection;
        QStringList columns;
        std::shared_ptr<const Row> current;
        std::shared_ptr<const Row> printed;
        int pinned = 0;
    };
    [[noreturn]] void fail(const QString& what) const;
    void fetch(Source& s);
    const Cell& cell(const FieldRef& ref) const;

    QString m_report;
    ConnectionLookup m_lookup;
    QList<Source> m_sources;
    bool m_readingPrinted = false;
    int m_page = 0;
    QDateTime m_started;
};

} // namespace report
