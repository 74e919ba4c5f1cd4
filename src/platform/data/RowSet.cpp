/*
 * Builds the rows of a dataset, each owning its values and one detail RowSet per nested field. A
 * row counts as changed by its own status or by any changed detail row. Ids come from one counter
 * shared by all row sets.
 */
#include "RowSet.h"

#include <algorithm>
#include <atomic>

namespace data {

bool Row::hasChanges() const
{
    if (status != UpdateStatus::Unmodified)
        return true;
    // Recurses through changeCount, so a change at any nesting depth marks every enclosing row.
    return std::any_of(details.begin(), details.end(),
                       [](const auto& set) { return set->changeCount() > 0; });
}

Row* RowSet::add(std::vector<db::Value>&& values, int detailCount)
{
    auto row = std::make_unique<Row>();
    row->values = std::move(values);
    row->id = nextId();
    for (int i = 0; i < detailCount; ++i)
        row->details.push_back(std::make_unique<RowSet>());
    rows.push_back(std::move(row));
    return rows.back().get();
}

void RowSet::erase(const Row* row)
{
    // Matches by pointer; an unknown pointer changes nothing. The row and its details are
    // destroyed, so the pointer must not be used afterwards.
    std::erase_if(rows, [row](const std::unique_ptr<Row>& r) { return r.get() == row; });
}

int RowSet::changeCount() const
{
    int n = 0;
    for (const auto& row : rows)
        if (row->hasChanges())
            ++n;
    return n;
}

quint64 RowSet::nextId()
{
    // Atomic and static, so ids are unique across all row sets and threads; the first id is 1, so
    // 0 means a row never added here.
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace data
