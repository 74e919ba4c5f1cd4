#include "ColumnDefs.h"

#include <algorithm>
#include <array>

namespace data {

FieldType fieldTypeOf(db::Type type)
{
    switch (type) {
    case db::Type::SmallInt:
    case db::Type::Integer:
    case db::Type::BigInt:
        return FieldType::Integer;
    case db::Type::Numeric:
        return FieldType::Decimal;
    case db::Type::Float:
    case db::Type::Double:
        return FieldType::Float;
    case db::Type::Char:
        return FieldType::FixedChar;
    case db::Type::VarChar:
        return FieldType::String;
    case db::Type::Date:
        return FieldType::Date;
    case db::Type::Time:
        return FieldType::Time;
    case db::Type::Timestamp:
        return FieldType::DateTime;
    case db::Type::Blob:
        return FieldType::Blob;
    case db::Type::TextBlob:
        return FieldType::Memo;
    case db::Type::Boolean:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

namespace {

// Every member of db::Column alike, column by column.
bool sameColumns(const QList<db::Column>& a, const QList<db::Column>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const db::Column& x, const db::Column& y) {
        return x.type == y.type && x.size == y.size && x.scale == y.scale && x.nullable == y.nullable &&
               x.name == y.name && x.alias == y.alias && x.relation == y.relation;
    });
}

QList<FieldDef> describe(const QList<db::Column>& columns, const QString& table,
                         const QStringList& keyColumns)
{
    QList<FieldDef> defs;
    QStringList used;
    for (const db::Column& c : columns) {
        FieldDef def;
        QString name = c.alias.isEmpty() ? c.name : c.alias;
        const QString base = name;
        for (int n = 1; used.contains(name, Qt::CaseInsensitive); ++n)
            name = base + u'_' + QString::number(n);
        used.append(name);
        def.name = name;
        def.type = fieldTypeOf(c.type);
        def.size = c.isText() ? c.size : 0;
        def.scale = c.type == db::Type::Numeric ? c.scale : 0;
        def.precision = c.size == 2 ? 4 : (c.size == 4 ? 9 : 18);
        def.required = !c.nullable;
        def.table = c.relation;
        def.column = c.name;
        const bool own =
            !table.isEmpty() && !c.name.isEmpty() && c.relation.compare(table, Qt::CaseInsensitive) == 0;
        const bool blob = def.type == FieldType::Blob || def.type == FieldType::Memo;
        def.flags.inUpdate = own;
        def.flags.inWhere = own && !blob;
        def.flags.inKey = own && keyColumns.contains(c.name, Qt::CaseInsensitive);
        defs.append(def);
    }
    return defs;
}

} // namespace

QList<FieldDef> columnDefs(const QList<db::Column>& columns, const QString& table,
                           const QStringList& keyColumns)
{
    // A dataset reopened describes the same columns again; the last few descriptions of this thread
    // are kept, each found again only by the very columns, table and key it was made from. Sixteen:
    // a request reopening five selects, each described for its provider and its dataset, went round
    // eight and found none. A statement kept prepared hands over the very list it was kept with.
    struct Description
    {
        QList<db::Column> columns;
        QString table;
        QStringList key;
        QList<FieldDef> defs;
    };
    thread_local std::array<Description, 16> kept;
    thread_local size_t next = 0;
    for (const Description& k : kept)
        if (k.table == table && k.key == keyColumns &&
            ((k.columns.isSharedWith(columns) && !columns.isEmpty()) || sameColumns(k.columns, columns)))
            return k.defs;
    Description& d = kept[next];
    next = (next + 1) % kept.size();
    d = {columns, table, keyColumns, describe(columns, table, keyColumns)};
    return d.defs;
}

} // namespace data
