/*
 * Holds the helpers shared by the report tests. They wrap layout JSON into a project, build
 * in-memory connections from lists of rows, pull the text elements off a page, and run a layout
 * through the engine. The engine looks up connections by name among those the test has pushed into
 * the fixture.
 */
#include "Fixture.h"

#include "platform/report/Engine.h"
#include "platform/report/ProjectReader.h"
#include "platform/text/Format.h"

QByteArray projectOf(const QByteArray& reportsJson)
{
    // Places the given JSON inside the reports array of a version 1 project, so one or more
    // comma-separated report objects may be passed.
    return R"({ "reportProject": 1, "reports": [)" + reportsJson + "] }";
}

report::ReportLayout layoutOf(const QByteArray& reportJson)
{
    // The project is read with "." as its base directory, and only its first report is kept.
    return report::readProject(projectOf(reportJson), ".").first();
}

std::unique_ptr<report::CustomConnection> table(const QString& name, const QStringList& columns,
                                                QList<QList<db::Value>> rows,
                                                const QStringList& currencyColumns)
{
    auto c = std::make_unique<report::CustomConnection>(name);
    for (const QString& column : columns)
        c->addColumn(column, currencyColumns.contains(column) ? report::CustomConnection::Currency
                                                              : report::CustomConnection::Text);
    // The row count is captured when the table is built, and endOfData turns true from that index.
    // getRow owns the rows moved into it.
    c->endOfData = [n = rows.size()](int row) { return row >= n; };
    c->getRow = [rows = std::move(rows)](int row) { return rows[row]; };
    return c;
}

QStringList texts(const report::Page& page)
{
    // Keeps only text elements, in the page's element order; other element kinds are skipped.
    QStringList list;
    for (const report::Element& e : page.elements)
        if (const auto* t = std::get_if<report::TextElement>(&e))
            list.append(t->text);
    return list;
}

// Returns the first text element with exactly this text, or nullptr if there is none.
const report::TextElement* find(const report::Page& page, const QString& text)
{
    for (const report::Element& e : page.elements)
        if (const auto* t = std::get_if<report::TextElement>(&e); t && t->text == text)
            return t;
    return nullptr;
}

void ReportFixture::SetUp()
{
    text::setFormatSettings(text::FormatSettings::brazilian());
}

report::Document ReportFixture::run(const QByteArray& reportJson)
{
    // The parsed layout is stored in the fixture's layout member before the engine is built on it.
    layout = layoutOf(reportJson);
    // Connections are matched by exact name among those the test pushed. Any other name gets
    // nullptr, which the engine reports as a connection not found.
    report::Engine engine(layout, [this](const QString& name) -> report::Connection* {
        for (auto& c : connections)
            if (c->name() == name)
                return c.get();
        return nullptr;
    });
    return engine.run();
}
