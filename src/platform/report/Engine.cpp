/*
 * Lays a report layout out on pages by running its sections over their connections. Each call
 * builds a Run that binds every band once against one shared Sources. Binding resolves the fields
 * and collects each scope's Sum and Count expressions. The Run then walks the sections row by row:
 * it closes and reopens groups on key changes, adds each detail row to its totals, renders it, and
 * runs the inner sections for it. The current position y, the stack of running sections and the
 * page totals are state shared by all steps. newPage repeats the page header and the column
 * headers of every running section, and footers render with printed set so they read the last row
 * shown.
 */
#include "Engine.h"

#include "BoundBand.h"
#include "Connection.h"
#include "Sources.h"

#include <vector>

namespace report {

namespace {

// This is slack for floating-point comparisons in millimetres, so a band that exactly fills the
// body does not break the page.
constexpr double Tolerance = 1e-6; // millimetres

struct BoundSection;

// A band of a run with the sections that run below it each time it prints.
struct BoundPart
{
    BoundBand band;
    std::vector<std::unique_ptr<BoundSection>> inner;
};

// lastKey holds the key of the group's current run. A row whose key differs breaks this group and
// every group inside it.
struct BoundGroup
{
    FieldRef key;
    BoundPart header;
    BoundPart footer;
    bool newPage = false;
    QList<Expression*> totals;
    db::Value lastKey;
};

// A nested section reaches its master's rows in one of two ways. With reopen, the source is
// reopened with the master's values. Otherwise the section's rows are filtered by comparing its
// link columns with the values read through masterRefs.
struct BoundLink
{
    bool reopen = false;
    QStringList columns;        // of the section's connection
    QList<FieldRef> masterRefs; // the master's, read from the row its band shows
};

struct BoundSection
{
    int source = -1;
    bool countsForPage = false; // a top-level section over the report's main connection
    BoundLink link;
    BoundBand columnHeader;
    std::vector<BoundGroup> groups;
    BoundPart detail;
    BoundBand summary;
    QList<Expression*> totals;
    int fixedRows = 0; // rows of a fixed detail band on the current page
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
        // The first section's connection is the report's main one, and the report-level bands bind
        // to it. With no sections it is empty and mainSource stays -1.
        const QString main = layout.sections.isEmpty() ? QString() : layout.sections.first().connection;
        pageHeader = BoundBand(layout.pageHeader, main, sources);
        title = BoundBand(layout.title, main, sources);
        summary = BoundBand(layout.summary, main, sources);
        pageFooter = BoundBand(layout.pageFooter, main, sources);
        // Page-header and page-footer totals start over on each page, while title and summary
        // totals span the whole report. Only rows of top-level sections over the main source feed
        // them (see addRowToTotals).
        pageTotals = pageHeader.aggregates() + pageFooter.aggregates();
        reportTotals = title.aggregates() + summary.aggregates();

        mainSource = main.isEmpty() ? -1 : sources.sourceOf(main);
        for (const Section& s : layout.sections) {
            sections.push_back(std::make_unique<BoundSection>());
            bind(*sections.back(), s, QString());
            // Inner sections keep the default false, so rows of nested sections never add to page
            // or report totals.
            sections.back()->countsForPage = sections.back()->source == mainSource;
        }

        // The paper comes from a page layout without margins. For example, A4 portrait is 210 x
        // 297 mm. With a 10 mm bottom margin and a 15 mm flowing page footer, bodyBottom = 297 -
        // 10 - 15 = 272.
        const QSizeF paper = QPageLayout(layout.pageSize, layout.orientation, QMarginsF())
                                 .fullRect(QPageLayout::Millimeter)
                                 .size();
        contentLeft = layout.margins.left();
        contentTop = layout.margins.top();
        bodyBottom = paper.height() - layout.margins.bottom();
        // A footer with a fixed top is drawn at that position and takes no room from the body.
        if (!layout.pageFooter.top)
            bodyBottom -= layout.pageFooter.height;
    }

    void bind(BoundSection& b, const Section& s, const QString& master)
    {
        b.source = sources.sourceOf(s.connection);
        b.link.reopen = s.link.reopen;
        b.link.columns = s.link.fields;
        for (qsizetype i = 0; i < s.link.fields.size(); ++i) {
            // Each link field pairs with the master field at the same index, or with the same name
            // when masterFields is shorter. For example, fields [A, B] with masterFields [X] read
            // the master's X and B.
            FieldRef masterRef{{}, s.link.masterFields.value(i, s.link.fields[i])};
            sources.resolve(masterRef, master);
            b.link.masterRefs.append(masterRef);
            // The resolved ref is not kept. Only filtered links resolve their columns against the
            // section's own connection, because with reopen the columns are handed to the source
            // instead of being read from rows.
            if (!s.link.reopen) {
                // A column the section's rows must have.
                FieldRef ref{{}, s.link.fields[i]};
                sources.resolve(ref, s.connection);
            }
        }
        b.columnHeader = BoundBand(s.columnHeader, s.connection, sources);
        bind(b.detail, s.detail, s.connection);
        b.summary = BoundBand(s.summary, s.connection, sources);
        // A section's totals reset at each run of the section, so a nested section's summary
        // totals only the rows of the current master row.
        b.totals = b.columnHeader.aggregates() + b.detail.band.aggregates() + b.summary.aggregates();
        b.groups.resize(size_t(s.groups.size()));
        for (qsizetype g = 0; g < s.groups.size(); ++g) {
            BoundGroup& group = b.groups[size_t(g)];
            group.key.column = s.groups[g].field;
            sources.resolve(group.key, s.connection);
            bind(group.header, s.groups[g].header, s.connection);
            bind(group.footer, s.groups[g].footer, s.connection);
            group.newPage = s.groups[g].newPage;
            group.totals = group.header.band.aggregates() + group.footer.band.aggregates();
        }
    }

    void bind(BoundPart& part, const Band& band, const QString& connection)
    {
        part.band = BoundBand(band, connection, sources);
        for (const Section& s : band.sections) {
            part.inner.push_back(std::make_unique<BoundSection>());
            bind(*part.inner.back(), s, connection);
        }
    }

    // Sources open before the first page so that the page header can read fields. The title goes
    // below that first header. The summary renders with printed set, and the last page's footer
    // comes last.
    Document run(const std::function<void(int)>& onPage)
    {
        this->onPage = onPage;
        document.title = layout.name;
        document.pageSize = layout.pageSize;
        document.orientation = layout.orientation;
        sources.openAll();
        newPage(false);
        place(title, false);
        for (auto& s : sections)
            runSection(*s, {});
        place(summary, true);
        finishPage();
        return std::move(document);
    }

    // The rows of a section: all of them, or those of the master's row.
    void runSection(BoundSection& s, const QList<db::Value>& master)
    {
        // fixedRows restarts at each run, so a nested fixed detail band starts again at its own
        // top for each master row.
        s.fixedRows = 0;
        resetAll(s.totals);
        bool more = start(s, master);
        // The column header is kept together with the first detail row, when there is one.
        keepRoom(s.columnHeader.height() + (more ? s.detail.band.height() : 0), false);
        place(s.columnHeader, false);
        // The section is pushed only after its column header is placed. If keepRoom has just
        // broken the page, newPage therefore has not drawn the header, and it is not drawn twice.
        // While the section is active, each new page repeats the header.
        active.push_back(&s);
        bool firstRow = true;
        while (more) {
            // On the first row every group opens. Later, groups are closed and reopened from the
            // first one whose key changed inward. For example, with groups [state, city], a new
            // city in the same state reopens only the city group.
            const size_t broken = firstRow ? 0 : firstBrokenGroup(s);
            if (!firstRow)
                closeGroups(s, broken);
            for (size_t g = broken; g < s.groups.size(); ++g) {
                BoundGroup& group = s.groups[g];
                group.lastKey = sources.field(group.key);
                resetAll(group.totals);
                // A group that asks for a new page breaks only when something already stands below
                // the page's headers, so it never leaves an empty page.
                if (group.newPage && y > bodyTop + Tolerance)
                    newPage(false);
                keepRoom(group.header.band.height() + s.detail.band.height(), false);
                place(group.header, s, false);
            }
            // The row is added to its totals after the reserve step and before rendering. A break
            // during reserve has already reset the page totals, so the row counts on its new page,
            // and a total shown in the detail band includes its own row.
            const double at = reserve(s.detail.band, false, &s);
            addRowToTotals(s);
            render(s.detail.band, at, false);
            // Inner sections read the master row while it is still current, so they are not in
            // printed mode.
            runInner(s.detail, s, false);
            more = advance(s, master);
            firstRow = false;
        }
        // A section with rows closes all its groups at the end, innermost first.
        if (!firstRow)
            closeGroups(s, 0);
        active.pop_back();
        // The summary is placed after the pop, so a break while placing it does not repeat this
        // section's column header.
        place(s.summary, true);
    }

    bool start(BoundSection& s, const QList<db::Value>& master)
    {
        if (s.link.reopen)
            return sources.reopen(s.source, s.link.columns, master);
        if (s.link.columns.isEmpty())
            return sources.first(s.source);
        return sources.first(s.source, ofMaster(s, master));
    }

    bool advance(BoundSection& s, const QList<db::Value>& master)
    {
        if (s.link.reopen || s.link.columns.isEmpty())
            return sources.next(s.source);
        return sources.next(s.source, ofMaster(s, master));
    }

    // A filtered link takes the rows whose link columns hold the master's values; the others are
    // passed over without reading them.
    static std::function<bool(const Connection&)> ofMaster(const BoundSection& s,
                                                           const QList<db::Value>& master)
    {
        // The lambda captures s and master by reference. It must only be used while the runSection
        // call that owns master is still running. A master list shorter than the link columns
        // compares the missing entries as default values.
        return [&s, &master](const Connection& c) {
            for (qsizetype i = 0; i < s.link.columns.size(); ++i)
                if (!(c.value(s.link.columns[i]) == master.value(i)))
                    return false;
            return true;
        };
    }

    // The sections inside a band, for the row (or, in a footer, the closed group) it showed.
    void runInner(BoundPart& part, BoundSection& owner, bool printed)
    {
        // In a footer the master values are read in printed mode, so they come from the row the
        // footer closes. The owner's source stays pinned for the whole inner run and is unpinned
        // on every exit, including a throw.
        for (auto& inner : part.inner) {
            QList<db::Value> master;
            sources.setReadingPrinted(printed);
            for (const FieldRef& ref : inner->link.masterRefs)
                master.append(sources.field(ref));
            sources.setReadingPrinted(false);
            if (printed)
                sources.pinPrinted(owner.source, true);
            try {
                runSection(*inner, master);
            } catch (...) {
                if (printed)
                    sources.pinPrinted(owner.source, false);
                throw;
            }
            if (printed)
                sources.pinPrinted(owner.source, false);
        }
    }

    // The result is groups.size() when no key changed, and then no group closes or reopens.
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
        // Footers are placed innermost first. For example, with outermost 0 and two groups, the
        // city footer comes before the state footer.
        for (size_t g = s.groups.size(); g > outermost; --g)
            place(s.groups[g - 1].footer, s, true);
    }

    // A row counts into its section's totals and its groups' totals. For a top-level section over
    // the main connection, it also counts into the page and report totals.
    void addRowToTotals(BoundSection& s)
    {
        QList<Expression*> totals = s.totals;
        for (const BoundGroup& g : s.groups)
            totals += g.totals;
        if (s.countsForPage)
            totals += pageTotals + reportTotals;
        for (Expression* e : totals)
            e->accumulate(sources);
    }

    // A page break now when the coming bands would not fit together (a group header stays with its
    // first row).
    void keepRoom(double height, bool printed)
    {
        // The page never breaks while it is starting, nor when nothing lies below its headers. A
        // band taller than the body therefore goes on the page instead of breaking again and
        // again.
        if (!startingPage && y + height > bodyBottom + Tolerance && y > bodyTop + Tolerance)
            newPage(printed);
    }

    // The paper position where a band goes, breaking the page first when it does not fit. A fixed
    // detail band of `section` places its rows one below the other from its position.
    double reserve(const BoundBand& band, bool printed, BoundSection* section = nullptr)
    {
        const double h = band.height();
        // A band with a fixed top goes at that offset from contentTop and never causes a flowing
        // break. y only grows to the band's bottom.
        if (const auto top = band.top()) {
            double at = contentTop + *top;
            if (section) {
                at += section->fixedRows * h;
                // For example, with top 100 and height 8, the third row goes at contentTop + 100 +
                // 2*8. The first row never breaks the page. A later row that would pass bodyBottom
                // starts a new page and returns to the first slot; newPage has set fixedRows to 0,
                // so it counts again from 1.
                if (section->fixedRows > 0 && at + h > bodyBottom + Tolerance) {
                    newPage(printed);
                    at = contentTop + *top;
                }
                ++section->fixedRows;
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
        // An empty band takes no room and renders nothing.
        if (band.isEmpty())
            return;
        render(band, reserve(band, printed), printed);
    }

    void place(BoundPart& part, BoundSection& owner, bool printed)
    {
        place(part.band, printed);
        runInner(part, owner, printed);
    }

    void render(const BoundBand& band, double top, bool printed)
    {
        // Printed reading is on only during the band's own render. An ordinary render then marks
        // the current row as printed, for the footers that close it later.
        sources.setReadingPrinted(printed);
        band.render(document.pages.last(), QPointF(contentLeft, top), sources);
        sources.setReadingPrinted(false);
        if (!printed)
            sources.markPrinted();
    }

    void newPage(bool printed)
    {
        // The first call has no previous page to finish.
        if (!document.pages.isEmpty())
            finishPage();
        document.pages.append(Page());
        sources.setPageNumber(int(document.pages.size()));
        if (onPage)
            onPage(int(document.pages.size()));
        // Page totals reset before the page header is placed, so the header sees only this page's
        // rows.
        resetAll(pageTotals);
        y = contentTop;
        bodyTop = contentTop;
        startingPage = true;
        place(pageHeader, printed);
        for (BoundSection* s : active) {
            s->fixedRows = 0;
            place(s->columnHeader, printed);
        }
        // Breaks after this point compare against bodyTop, which is the bottom of the repeated
        // headers.
        startingPage = false;
        bodyTop = y;
    }

    void finishPage()
    {
        if (pageFooter.isEmpty())
            return;
        // A flowing footer sits at bodyBottom, which the constructor already raised by the
        // footer's height.
        const double top = pageFooter.top() ? contentTop + *pageFooter.top() : bodyBottom;
        render(pageFooter, top, true);
    }

    const ReportLayout& layout;
    Sources sources;
    BoundBand pageHeader, title, summary, pageFooter;
    QList<Expression*> pageTotals, reportTotals;
    std::vector<std::unique_ptr<BoundSection>> sections;
    int mainSource = -1;
    double contentLeft = 0, contentTop = 0, bodyBottom = 0;

    Document document;
    std::function<void(int)> onPage;
    std::vector<BoundSection*> active; // the sections running, outermost first
    double y = 0;
    double bodyTop = 0;
    bool startingPage = false;
};

// The layout is held by reference, so it must outlive the engine.
Engine::Engine(const ReportLayout& layout, ConnectionLookup lookup)
    : m_layout(layout), m_lookup(std::move(lookup))
{}

Engine::~Engine() = default;

Document Engine::run()
{
    // Each run binds a fresh Run, so bound bands, totals and positions never carry over from one
    // run to the next.
    Run run(m_layout, m_lookup);
    return run.run(onPage);
}

} // namespace report
