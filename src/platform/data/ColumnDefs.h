#pragma once

// Internal: field definitions from a statement's result columns.

#include "Packet.h"
#include "platform/db/Column.h"

namespace data {

// Names are the columns' aliases, made unique ("COD", "COD_1"). Columns of `table` are written by
// providers; `keyColumns` (the table's primary key) become key fields.
QList<FieldDef> columnDefs(const QList<db::Column>& columns, const QString& table,
                           const QStringList& keyColumns = {});
FieldType fieldTypeOf(db::Type type);

} // namespace data
