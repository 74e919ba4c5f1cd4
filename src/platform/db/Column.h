#pragma once

#include <QString>

namespace db {

// The SQL type of a column or parameter, as the system cares about it.
enum class Type
{
    Unknown,
    SmallInt,
    Integer,
    BigInt,
    Numeric,
    Float,
    Double,
    Char,
    VarChar,
    Date,
    Time,
    Timestamp,
    Blob,
    TextBlob,
    Boolean
};

// What the database tells of one result column.
struct Column
{
    QString name;     // the column's own name (empty for an expression)
    QString alias;    // the name the statement gives it
    QString relation; // the table it comes from
    Type type = Type::Unknown;
    int size = 0;  // characters for texts, bytes otherwise
    int scale = 0; // decimals of a NUMERIC / DECIMAL
    bool nullable = true;

    bool isText() const { return type == Type::Char || type == Type::VarChar || type == Type::TextBlob; }
    bool isExact() const
    {
        return type == Type::Numeric || type == Type::SmallInt || type == Type::Integer ||
               type == Type::BigInt;
    }
};

} // namespace db
