#pragma once

// What a provider sends a client dataset: the columns (with nested detail columns) and rows.
// ClientDataSet::data() / setData() copy it between datasets.

#include "Field.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace data {

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    int scale = 0;
    int precision = 15;
    bool required = false;
    ProviderFlags flags;
    QString table;          // the table the column was read from ("" for expressions)
    QString column;         // its name in that table
    QList<FieldDef> nested; // columns of a nested dataset field
};

struct Packet;

struct PacketRow
{
    std::vector<db::Value> values;                // one per non-nested field def, in order
    std::vector<std::shared_ptr<Packet>> details; // one per nested field def, in order
};

struct Packet
{
    QList<FieldDef> fields;
    std::vector<PacketRow> rows;
    bool complete = true; // false while the provider has more rows to send
};

} // namespace data
