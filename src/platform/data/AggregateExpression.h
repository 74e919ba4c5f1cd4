#pragma once

// Internal: aggregate expressions of client datasets.
//   "sum( VLR_TOTAL + Vlr_tot_ipi)"   "count(COD_PROD_EMB)"   "SUM(VLR_TOTAL_BRUTO)"
// sum(expr) adds the rows where expr is not null (null when there is none); count(expr) counts
// them, count(*) counts the rows. expr: field names, numbers, + - * and parentheses.

#include "Field.h"

#include <functional>
#include <memory>

namespace data {

class AggregateExpression
{
public:
    using Resolve = std::function<const Field*(const QString& name)>;
    using Read = std::function<db::Value(const Field& field)>;

    AggregateExpression(const QString& text, const Resolve& resolve);
    ~AggregateExpression();

    // Call start(), then add() once per row, then result().
    void start();
    void add(const Read& read);
    db::Value result() const;
    bool isCount() const { return m_count; }

    struct Node;

private:
    QString m_text;
    bool m_count = false;
    bool m_star = false;
    std::unique_ptr<Node> m_root;
    db::Decimal m_sum;
    double m_doubleSum = 0;
    bool m_double = false;
    qint64 m_rows = 0;
};

} // namespace data
