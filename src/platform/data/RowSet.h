#pragma once

// Internal: the records of a dataset and their change log.

#include "Delta.h"

#include <memory>
#include <vector>

namespace data {

struct RowSet;

struct Row
{
    std::vector<db::Value> values;                    // one per field of the dataset
    std::unique_ptr<std::vector<db::Value>> original; // as read, once the row is modified
    std::vector<std::unique_ptr<RowSet>> details;     // one per nested dataset field
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 id = 0;
    bool awaitingCommit = false; // applied inside a transaction that has not ended yet

    const std::vector<db::Value>& readValues() const { return original ? *original : values; }
    bool hasChanges() const;
};

// Rows in the order they were read or added; deleted rows stay (status Deleted) until applied.
struct RowSet
{
    std::vector<std::unique_ptr<Row>> rows;

    Row* add(std::vector<db::Value>&& values, int detailCount);
    void erase(const Row* row);
    int changeCount() const;
    static quint64 nextId();
};

} // namespace data
