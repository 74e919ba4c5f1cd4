/*
 * Parses an aggregate expression once into a tree of Nodes, then folds that tree over rows. The
 * constructor reads sum(...) or count(...) with a recursive-descent Parser. Each field name is
 * resolved through Resolve at parse time, so the tree holds Field pointers that must stay valid
 * while it is used. start() resets the totals, add() evaluates one row through a Read callback,
 * and result() gives the total. Parse failures throw Error quoting the whole text.
 */
#include "AggregateExpression.h"

#include "Error.h"

namespace data {

struct AggregateExpression::Node
{
    QChar op; // '+', '-', '*', or 0 for a leaf
    std::unique_ptr<Node> left, right;
    const Field* field = nullptr;
    db::Value number;

    // A null operand makes the node null. A Double on either side makes the result Double;
    // otherwise the arithmetic stays Decimal. For example, Decimal 2 * Double 1.5 gives Double
    // 3.0.
    db::Value eval(const Read& read) const
    {
        if (op.isNull())
            return field ? read(*field) : number;
        const db::Value a = left->eval(read), b = right->eval(read);
        if (a.isNull() || b.isNull())
            return {};
        if (a.kind() == db::Value::Kind::Double || b.kind() == db::Value::Kind::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            return db::Value(op == u'+' ? x + y : op == u'-' ? x - y : x * y);
        }
        const db::Decimal x = a.toDecimal(), y = b.toDecimal();
        return db::Value(op == u'+' ? x + y : op == u'-' ? x - y : x * y);
    }
};

namespace {

class Parser
{
public:
    Parser(const QString& text, const AggregateExpression::Resolve& resolve)
        : m_text(text), m_resolve(resolve)
    {}

    QString word()
    {
        skip();
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    bool take(QChar c)
    {
        skip();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!take(c))
            fail(QStringLiteral("'%1' expected").arg(c));
    }

    bool atEnd()
    {
        skip();
        return m_pos >= m_text.size();
    }

    // Operators group from the left: "a - b - c" builds ((a - b) - c).
    std::unique_ptr<AggregateExpression::Node> expression()
    {
        auto left = term();
        for (;;) {
            skip();
            if (m_pos < m_text.size() && (m_text[m_pos] == u'+' || m_text[m_pos] == u'-')) {
                auto node = std::make_unique<AggregateExpression::Node>();
                node->op = m_text[m_pos++];
                node->left = std::move(left);
                node->right = term();
                left = std::move(node);
            } else {
                return left;
            }
        }
    }

    [[noreturn]] void fail(const QString& why) const
    {
        throw Error(QStringLiteral("Invalid aggregate expression \"%1\": %2").arg(m_text, why));
    }

private:
    void skip()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Multiplication binds tighter because expression asks term for each operand: "a + b * c"
    // becomes a + (b * c).
    std::unique_ptr<AggregateExpression::Node> term()
    {
        auto left = factor();
        while (take(u'*')) {
            auto node = std::make_unique<AggregateExpression::Node>();
            node->op = u'*';
            node->left = std::move(left);
            node->right = factor();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<AggregateExpression::Node> factor()
    {
        if (take(u'(')) {
            auto inner = expression();
            expect(u')');
            return inner;
        }
        skip();
        auto node = std::make_unique<AggregateExpression::Node>();
        // A number is a run of digits and dots, read as Decimal. A sign is not part of it, so "-1"
        // fails with "a field name expected".
        if (m_pos < m_text.size() && m_text[m_pos].isDigit()) {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            node->number = db::Value(db::Decimal::parse(m_text.mid(start, m_pos - start)));
            return node;
        }
        const QString name = word();
        if (name.isEmpty())
            fail(QStringLiteral("a field name expected"));
        node->field = m_resolve(name);
        if (!node->field)
            throw Error(QStringLiteral("Field '%1' not found").arg(name));
        return node;
    }

    // These are references to the caller's text and resolver, so a Parser must not outlive them.
    const QString& m_text;
    const AggregateExpression::Resolve& m_resolve;
    int m_pos = 0;
};

} // namespace

AggregateExpression::AggregateExpression(const QString& text, const Resolve& resolve) : m_text(text)
{
    Parser p(m_text, resolve);
    // The function name is upper-cased before matching, so "Sum(" is accepted.
    const QString function = p.word().toUpper();
    if (function != QLatin1String("SUM") && function != QLatin1String("COUNT"))
        p.fail(QStringLiteral("sum or count expected"));
    m_count = function == QLatin1String("COUNT");
    p.expect(u'(');
    // Only count accepts *. In "sum(*)", factor finds no word and fails with "a field name
    // expected".
    if (m_count && p.take(u'*'))
        m_star = true;
    else
        m_root = p.expression();
    p.expect(u')');
    if (!p.atEnd())
        p.fail(QStringLiteral("text after the end"));
}

AggregateExpression::~AggregateExpression() = default;

void AggregateExpression::start()
{
    m_sum = db::Decimal();
    m_doubleSum = 0;
    m_double = false;
    m_rows = 0;
}

void AggregateExpression::add(const Read& read)
{
    if (m_star) {
        ++m_rows;
        return;
    }
    const db::Value v = m_root->eval(read);
    if (v.isNull())
        return;
    // A row whose value is null counts for neither count(expr) nor sum.
    ++m_rows;
    if (m_count)
        return;
    // Totals stay Decimal until the first Double value, then stay Double. For example, Decimal 2
    // then Double 1.5 carries 2 into m_doubleSum and ends at 3.5.
    if (v.kind() == db::Value::Kind::Double || m_double) {
        if (!m_double) {
            m_doubleSum = m_sum.toDouble();
            m_double = true;
        }
        m_doubleSum += v.toDouble();
    } else {
        m_sum += v.toDecimal();
    }
}

db::Value AggregateExpression::result() const
{
    if (m_count)
        return db::Value(m_rows);
    // A sum over no non-null row is null, while count returns 0.
    if (m_rows == 0)
        return {};
    return m_double ? db::Value(m_doubleSum) : db::Value(m_sum);
}

} // namespace data
