#include "Engine.h"

#include "BoundBand.h"
#include "Connection.h"
#include "Sources.h"

#include <vector>

namespace report {

namespace {

constexpr double Tolerance = 1e-6; // millimetres

struct BoundGroup
{
    FieldRef key;
    BoundBand header;
    BoundBand footer;
    QList<Expression*> totals;
    db::Value lastKey;
};

struct BoundSection
{
    int source = -1;
    BoundBand columnHeader;
    std::vector<BoundGroup> groups;
    BoundBand detail;
    BoundBand summary;
    QList<Expression*> totals;
};

void resetAll(const QList<Expression*>& totals)
{
    for (Expression* e : totals)
        e->reset();
}

} // namespace

struct Engine::Run
{
    Run(const ReportLayout& layout, ConnectionLookup lookup)
        : layout(layout), sources(layout.name, std::move(lookup))
    {
        const QString main = layout.sections.isEmpty() ? QString() : layout.sections.first().connection;
        pageHeader = BoundBand(layout.pageHeader, main, sources);
        title = BoundBand(layout.title, main, sources);
        summary = BoundBand(layout.summary, main, sources);
        pageFooter = BoundBand(layout.pageFooter, main, sources);
        pageTotals = pageHeader.aggregates() + pageFooter.aggregates();
        reportTotals = title.aggregates() + summary.aggregates();

        sections.resize(size_t(layout.sections.size()));
        for (qsizetype i = 0; i < layout.sections.size(); ++i) {
            const Section& s = layout.sections[i];
            BoundSection& b = sections[size_t(i)];
            b.source = sources.sourceOf(s.connection);
            b.columnHeader = BoundBand(s.columnHeader, s.connection, sources);
            b.detail = BoundBand(s.detail, s.connection, sources);
            b.summary = BoundBand(s.summary, s.connection, sources);
            b.totals = b.columnHeader.aggregates() + b.detail.aggregates() + b.summary.aggregates();
            b.groups.resize(size_t(s.groups.size()));
            for (qsizetype g = 0; g < s.groups.size(); ++g) {
                BoundGroup& group = b.groups[size_t(g)];
                group.key.column = s.groups[g].field;
                sources.resolve(group.key, s.connection);
                group.header = BoundBand(s.groups[g].header, s.connection, sources);
                group.footer = BoundBand(s.groups[g].footer, s.connection, sources);
                group.totals = group.header.aggregates() + group.footer.aggregates();
            }
        }
        mainSource = sections.empty() ? -1 : sections.front().source;

        const QSizeF paper = QPageLayout(layout.pageSize, layout.orientation, QMarginsF())
                                 .fullRect(QPageLayout::Millimeter)
                                 .size();
        contentLeft = layout.margins.left();
        contentTop = layout.margins.top();
        bodyBottom = paper.height() - layout.margins.bottom();
        if (!layout.pageFooter.top)
            bodyBottom -= layout.pageFooter.height;
    }

    Document run(const std::function<void(int)>& onPage)
    {
        this->onPage = onPage;
        document.title = layout.name;
        document.pageSize = layout.pageSize;
        document.orientation = layout.orientation;
        sources.openAll();
        newPage(false);
        place(title, false);
        for (BoundSection& s : sections)
            runSection(s);
        place(summary, true);
        finishPage();
        return std::move(document);
    }

    void runSection(BoundSection& s)
    {
        fixedRows = 0;
        resetAll(s.totals);
        bool more = sources.first(s.source);
        keepRoom(s.columnHeader.height() + (more ? s.detail.height() : 0), false);
        place(s.columnHeader, false);
        active = &s;
        bool firstRow = true;
        while (more) {
            const size_t broken = firstRow ? 0 : firstBrokenGroup(s);
            if (!firstRow)
                closeGroups(s, broken);
            for (size_t g = broken; g < s.groups.size(); ++g) {
                BoundGroup& group = s.groups[g];
                group.lastKey = sources.field(group.key);
                resetAll(group.totals);
                keepRoom(group.header.height() + s.detail.height(), false);
                place(group.header, false);
            }
            const double y = reserve(s.detail, false, true);
            addRowToTotals(s);
            render(s.detail, y, false);
            more = sources.next(s.source);
            firstRow = false;
        }
        if (!firstRow)
            closeGroups(s, 0);
        active = nullptr;
        place(s.summary, true);
    }

    size_t firstBrokenGroup(const BoundSection& s) const
    {
        for (size_t g = 0; g < s.groups.size(); ++g)
            if (!(sources.field(s.groups[g].key) == s.groups[g].lastKey))
                return g;
        return s.groups.size();
    }

    // Footers of the groups from the innermost out to `outermost`, showing the rows they close.
    void closeGroups(BoundSection& s, size_t outermost)
    {
        for (size_t g = s.groups.size(); g > outermost; --g)
            place(s.groups[g - 1].footer, true);
    }

    void addRowToTotals(BoundSection& s)
    {
        QList<Expression*> totals = s.totals;
        for (const BoundGroup& g : s.groups)
            totals += g.totals;
        if (s.source == mainSource)
            totals += pageTotals + reportTotals;
        for (Expression* e : totals)
            e->accumulate(sources);
    }

    // A page break now when the coming bands would not fit together (a group header stays with its
    // first row).
    void keepRoom(double height, bool printed)
    {
        if (!startingPage && y + height > bodyBottom + Tolerance && y > bodyTop + Tolerance)
            newPage(printed);
    }

    // The paper position where a band goes, breaking the page first when it does not fit.
    double reserve(const BoundBand& band, bool printed, bool detail)
    {
        const double h = band.height();
        if (const auto top = band.top()) {
            double at = contentTop + *top;
            if (detail) {
                at += fixedRows * h;
                if (fixedRows > 0 && at + h > bodyBottom + Tolerance) {
                    newPage(printed);
                    at = contentTop + *top;
                }
                ++fixedRows;
            }
            y = std::max(y, at + h);
            return at;
        }
        keepRoom(h, printed);
        const double at = y;
        y += h;
        return at;
    }

    void place(const BoundBand& band, bool printed)
    {
        if (band.isEmpty())
            return;
        render(band, reserve(band, printed, false), printed);
    }

    void render(const BoundBand& band, double top, bool printed)
    {
        sources.setReadingPrinted(printed);
        band.render(document.pages.last(), QPointF(contentLeft, top), sources);
        sources.setReadingPrinted(false);
        if (!printed)
            sources.markPrinted();
    }

    void newPage(bool printed)
    {
        if (!document.pages.isEmpty())
            finishPage();
        document.pages.append(Page());
        sources.setPageNumber(int(document.pages.size()));
        if (onPage)
            onPage(int(document.pages.size()));
        resetAll(pageTotals);
        y = contentTop;
        bodyTop = contentTop;
        fixedRows = 0;
        startingPage = true;
        place(pageHeader, printed);
        if (active)
            place(active->columnHeader, printed);
        startingPage = false;
        bodyTop = y;
    }

    void finishPage()
    {
        if (pageFooter.isEmpty())
            return;
        const double top = pageFooter.top() ? contentTop + *pageFooter.top() : bodyBottom;
        render(pageFooter, top, true);
    }

    const ReportLayout& layout;
    Sources sources;
    BoundBand pageHeader, title, summary, pageFooter;
    QList<Expression*> pageTotals, reportTotals;
    std::vector<BoundSection> sections;
    int mainSource = -1;
    double contentLeft = 0, contentTop = 0, bodyBottom = 0;

    Document document;
    std::function<void(int)> onPage;
    BoundSection* active = nullptr;
    double y = 0;
    double bodyTop = 0;
    int fixedRows = 0;
    bool startingPage = false;
};

Engine::Engine(const ReportLayout& layout, ConnectionLookup lookup)
    : m_layout(layout), m_lookup(std::move(lookup))
{}

Engine::~Engine() = default;

Document Engine::run()
{
    Run run(m_layout, m_lookup);
    return run.run(onPage);
}

} // namespace report
