#pragma once

// The client-side filter language: comparisons of a field with a literal joined by and / or.
//
//   " COD_EMP = 1and COD_TABELA_VENDA <> NULL"   "TIP_STA = 'S'"   "(A = 1 or A = 2) AND B <> 'X'"
//
// Field names in any case; `=` and `<>`; single-quoted strings (a doubled quote inside); whole and
// decimal numbers, also written against a keyword ("1AND"); `= NULL` / `<> NULL` test for null.
// A malformed text raises data::Error naming the problem.

#include "Field.h"

#include <QString>
#include <functional>
#include <memory>

namespace data {

class FilterExpression
{
public:
    // Field names are resolved when parsing (an unknown name is an error).
    using Resolve = std::function<const Field*(const QString& name)>;
    // The value of a field in the row being tested.
    using Read = std::function<db::Value(const Field& field)>;

    FilterExpression(const QString& text, const Resolve& resolve);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    bool matches(const Read& read) const;
    const QString& text() const { return m_text; }

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
};

// Compares two values of a field's type for filters, locate and indexes: <0, 0, >0.
// NULL sorts first; texts compare with trailing blanks ignored.
int compareValues(const db::Value& a, const db::Value& b, bool caseInsensitive = false);

} // namespace data
