#pragma once

#include "Document.h"
#include "Layout.h"

#include <functional>
#include <memory>

namespace report {

class Connection;

// Lays a report out on pages: runs its sections over their connections' rows, breaks groups and
// pages, repeats page and column headers, and keeps the totals of each band's scope (a group
// footer's over its group, a page footer's over its page, a summary's over its section or the
// report). Throws report::Error when the layout names a connection, field or picture that is not there.
class Engine
{
public:
    using ConnectionLookup = std::function<Connection*(const QString& name)>;

    Engine(const ReportLayout& layout, ConnectionLookup lookup);
    ~Engine();

    // Told the number of each page as it starts.
    std::function<void(int page)> onPage;

    Document run();

private:
    struct Run;
    const ReportLayout& m_layout;
    ConnectionLookup m_lookup;
};

} // namespace report
