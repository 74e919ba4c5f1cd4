#pragma once

// A report's layout as the project file describes it. Every length is in millimetres; item
// positions are relative to their band, band positions to the page's content area (inside the
// margins).

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace report {

struct FontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

enum class ItemKind
{
    Label,    // fixed text
    Field,    // a column of a data connection: "FIELD" or "Connection.FIELD"
    Computed, // an expression: page number, totals, counts, sums of fields (see Expression)
    Line,     // from the top-left to the bottom-right corner of its rectangle
    Box,
    Picture // an image file, relative to the project file's folder
};

struct Item
{
    ItemKind kind = ItemKind::Label;
    QRectF rect;
    QString text;   // label text, field name or expression
    QString format; // display format of a field or computed value ("#,##0.00", "dd/mm/yyyy")
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    FontSpec font;
    double pen = 0.2; // width of a line or a box frame
};

struct Section;

struct Band
{
    double height = 0;
    // A fixed band prints at this distance from the content area's top whatever came before it; a
    // fixed detail band prints its first row of each page there and the next rows below it.
    std::optional<double> top;
    QList<Item> items;
    // Sections run right below the band each time it prints (a detail band or a group's header or
    // footer): the row or group the band shows is their master.
    std::vector<Section> sections;

    bool isEmpty() const;
};

// Rows that share the field's value: the header prints before the first, the footer after the last.
struct Group
{
    QString field;
    Band header;
    Band footer;
    bool newPage = false; // each group starts on a new page (unless the page is still empty)
};

// How a section inside a band follows its master's row. With `reopen` the engine opens the
// connection again for each master row, telling it the master's values (Connection::masterValue)
// so the program binds them; otherwise it runs over the rows whose `fields` equal the master's
// `masterFields` (the same names when those are not given).
struct Link
{
    QStringList fields;
    QStringList masterFields;
    bool reopen = false;

    bool isEmpty() const { return fields.isEmpty() && !reopen; }
};

// One pass over the rows of a data connection.
struct Section
{
    QString connection;
    Link link;           // a section inside a band only
    Band columnHeader;   // repeated at the top of each page while the section runs
    QList<Group> groups; // outermost first
    Band detail;         // once a row
    Band summary;
};

inline bool Band::isEmpty() const
{
    return height <= 0 && items.isEmpty() && sections.empty();
}

struct ReportLayout
{
    QString name;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    Band pageHeader; // every page, at the top
    Band title;      // the first page, below the page header
    QList<Section> sections;
    Band summary;    // after the last section
    Band pageFooter; // every page, at the bottom of the content area
};

} // namespace report
