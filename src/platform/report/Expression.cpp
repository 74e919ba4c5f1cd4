/*
 * Parses an expression's text once into a tree of Nodes and evaluates that tree against an
 * ExpressionContext whenever it is needed. The Parser is a recursive descent through sum, product,
 * unary and primary, so * binds tighter than + and -, and each of them groups from the left. While
 * parsing it records pointers to every Sum and Count node and to every FieldRef in the tree. The
 * engine fills those refs in, and accumulate and reset walk the aggregate list. Sum and Count keep
 * their running totals in the node's value, so evaluating them only returns that total.
 */
#include "Expression.h"

#include "Error.h"
#include "ValueText.h"

namespace report {

struct Expression::Node
{
    enum class Kind
    {
        Literal,
        Field,
        Page,
        Date,
        Time,
        Add,
        Sub,
        Mul,
        Neg,
        Sum,
        Count
    };
    Kind kind;
    db::Value value; // a literal, or the running total of a Sum / Count
    FieldRef ref;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
};

namespace {

using Node = Expression::Node;
using Kind = db::Value::Kind;

// Dates, times and booleans count as text. The + operator joins them as strings, and any other
// arithmetic on them fails.
bool isText(const db::Value& v)
{
    const Kind k = v.kind();
    return k == Kind::Text || k == Kind::Date || k == Kind::Time || k == Kind::Timestamp ||
           k == Kind::Boolean;
}

enum class Op
{
    Add,
    Sub,
    Mul
};

db::Value arithmetic(Op op, const db::Value& a, const db::Value& b, const QString& expression)
{
    // Either side being text makes + join the two values as text, so a label plus a page number
    // gives one string.
    if (op == Op::Add && (isText(a) || isText(b)))
        return valueText(a) + valueText(b);
    if (isText(a) || isText(b) || a.kind() == Kind::Bytes || b.kind() == Kind::Bytes)
        throw Error(
            QStringLiteral("Expressão \"%1\": operação com um valor que não é número").arg(expression));
    // A null counts as zero, as a missing amount does in a total.
    if (a.kind() == Kind::Double || b.kind() == Kind::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    }
    // Without a double, two values that are not decimals (integers or nulls) stay qint64. For
    // example, 2 * 3 is the integer 6, while 2 * 1.5 takes the decimal path.
    if (a.kind() != Kind::Decimal && b.kind() != Kind::Decimal) {
        const qint64 x = a.toInt64(), y = b.toInt64();
        return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    }
    const db::Decimal x = a.toDecimal(), y = b.toDecimal();
    return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
}

class Parser
{
public:
    Parser(const QString& text, QList<Node*>& aggregates, QList<FieldRef*>& fields)
        : m_text(text), m_aggregates(aggregates), m_fields(fields)
    {}

    std::unique_ptr<Node> parse()
    {
        auto root = sum();
        skipBlanks();
        // Text left after a complete expression is an error. For example, "A B" fails at "B".
        if (m_pos < m_text.size())
            fail(QStringLiteral("\"%1\" inesperado").arg(m_text.mid(m_pos)));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw Error(QStringLiteral("Expressão \"%1\": %2").arg(m_text, what));
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Blanks are skipped even when the character does not match, so the position may move past
    // them.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    static std::unique_ptr<Node> node(Node::Kind kind, std::unique_ptr<Node> left = {},
                                      std::unique_ptr<Node> right = {})
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(left);
        n->right = std::move(right);
        return n;
    }

    // The loop builds to the left. For example, 10 - 3 - 2 becomes Sub(Sub(10, 3), 2), which is 5.
    std::unique_ptr<Node> sum()
    {
        auto left = product();
        for (;;) {
            if (take('+'))
                left = node(Node::Kind::Add, std::move(left), product());
            else if (take('-'))
                left = node(Node::Kind::Sub, std::move(left), product());
            else
                return left;
        }
    }

    std::unique_ptr<Node> product()
    {
        auto left = unary();
        while (take('*'))
            left = node(Node::Kind::Mul, std::move(left), unary());
        return left;
    }

    // Minus binds tighter than * and can repeat. For example, --5 is Neg(Neg(5)).
    std::unique_ptr<Node> unary()
    {
        if (take('-'))
            return node(Node::Kind::Neg, unary());
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("falta um valor no fim"));
        const QChar c = m_text[m_pos];
        // Parentheses start again at the lowest precedence.
        if (take('(')) {
            auto inner = sum();
            if (!take(')'))
                fail(QStringLiteral("falta \")\""));
            return inner;
        }
        if (c == '\'' || c == '"')
            return string(c);
        if (c.isDigit())
            return number();
        if (c.isLetter() || c == '_')
            return name();
        fail(QStringLiteral("\"%1\" inesperado").arg(c));
    }

    std::unique_ptr<Node> string(QChar quote)
    {
        ++m_pos;
        QString s;
        for (;;) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("texto sem fim"));
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                // A quote doubled inside the text stands for one quote. For example, 'it''s' reads
                // as it's.
                if (m_pos < m_text.size() && m_text[m_pos] == quote) { // a doubled quote stands for one
                    s += quote;
                    ++m_pos;
                    continue;
                }
                break;
            }
            s += c;
        }
        auto n = node(Node::Kind::Literal);
        n->value = s;
        return n;
    }

    std::unique_ptr<Node> number()
    {
        const qsizetype start = m_pos;
        // Digits and dots are taken greedily, and Decimal::tryParse decides whether the run is a
        // number.
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
            ++m_pos;
        const auto d = db::Decimal::tryParse(QStringView(m_text).mid(start, m_pos - start));
        if (!d)
            fail(QStringLiteral("número inválido \"%1\"").arg(m_text.mid(start, m_pos - start)));
        auto n = node(Node::Kind::Literal);
        // A number without a fractional part becomes an integer value. For example, 12 is qint64
        // 12, while 12.50 stays a decimal.
        n->value = d->scale() == 0 ? db::Value(d->mantissa()) : db::Value(*d);
        return n;
    }

    QString identifier()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == '_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    std::unique_ptr<Node> name()
    {
        const QString first = identifier();
        const QString upper = first.toUpper();
        // A name followed by ( is a function. Only Count() and Sum(...) are known, matched without
        // regard to case.
        if (take('(')) {
            if (upper == "COUNT") {
                if (!take(')'))
                    fail(QStringLiteral("Count() não tem argumentos"));
                return aggregate(node(Node::Kind::Count));
            }
            if (upper != "SUM")
                fail(QStringLiteral("função desconhecida \"%1\"").arg(first));
            // A Sum cannot contain another Sum. The flag covers only the argument, and it is
            // cleared before the closing parenthesis is checked.
            if (m_inAggregate)
                fail(QStringLiteral("total dentro de total"));
            m_inAggregate = true;
            auto argument = sum();
            m_inAggregate = false;
            if (!take(')'))
                fail(QStringLiteral("falta \")\""));
            return aggregate(node(Node::Kind::Sum, std::move(argument)));
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            const QString column = identifier();
            if (column.isEmpty())
                fail(QStringLiteral("falta o campo depois de \"%1.\"").arg(first));
            return field(first, column);
        }
        // Page, Date and Time are recognised only as bare names, so a field with one of these
        // names must be written with its connection.
        if (upper == "PAGE")
            return node(Node::Kind::Page);
        if (upper == "DATE")
            return node(Node::Kind::Date);
        if (upper == "TIME")
            return node(Node::Kind::Time);
        return field(QString(), first);
    }

    std::unique_ptr<Node> field(const QString& connection, const QString& column)
    {
        auto n = node(Node::Kind::Field);
        n->ref.connection = connection;
        n->ref.column = column;
        // The pointer points into a heap node, so it stays valid when the node moves into the tree
        // and when the Expression itself is moved.
        m_fields.append(&n->ref);
        return n;
    }

    std::unique_ptr<Node> aggregate(std::unique_ptr<Node> n)
    {
        // Totals start at integer zero, so a Sum of integers stays an integer.
        n->value = qint64(0);
        m_aggregates.append(n.get());
        return n;
    }

    const QString& m_text;
    QList<Node*>& m_aggregates;
    QList<FieldRef*>& m_fields;
    qsizetype m_pos = 0;
    bool m_inAggregate = false;
};

db::Value eval(const Node& n, const ExpressionContext& context, const QString& text)
{
    switch (n.kind) {
    case Node::Kind::Literal:
    case Node::Kind::Sum:
    case Node::Kind::Count:
        // Evaluating a Sum or Count only reads its running total; only accumulate adds to it.
        return n.value;
    case Node::Kind::Field:
        return context.field(n.ref);
    case Node::Kind::Page:
        return qint64(context.pageNumber());
    case Node::Kind::Date:
        return context.started().date();
    case Node::Kind::Time:
        return context.started().time();
    case Node::Kind::Add:
        return arithmetic(Op::Add, eval(*n.left, context, text), eval(*n.right, context, text), text);
    case Node::Kind::Sub:
        return arithmetic(Op::Sub, eval(*n.left, context, text), eval(*n.right, context, text), text);
    case Node::Kind::Mul:
        return arithmetic(Op::Mul, eval(*n.left, context, text), eval(*n.right, context, text), text);
    case Node::Kind::Neg:
        // Negation is computed as 0 - x, so a null gives 0 and negating text fails like any other
        // subtraction.
        return arithmetic(Op::Sub, qint64(0), eval(*n.left, context, text), text);
    }
    return {};
}

} // namespace

Expression::Expression(const QString& text) : m_text(text)
{
    m_root = Parser(m_text, m_aggregates, m_fields).parse();
}

Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

db::Value Expression::evaluate(const ExpressionContext& context) const
{
    return eval(*m_root, context, m_text);
}

void Expression::accumulate(const ExpressionContext& context)
{
    // Count adds 1 per row. Sum evaluates its argument against the context's current row.
    for (Node* n : m_aggregates) {
        if (n->kind == Node::Kind::Count)
            n->value = n->value.toInt64() + 1;
        else {
            const db::Value v = eval(*n->left, context, m_text);
            // Text must be rejected here, because arithmetic would otherwise join it as a string
            // into the total.
            if (isText(v))
                throw Error(QStringLiteral("Expressão \"%1\": Sum de um valor que não é número").arg(m_text));
            n->value = arithmetic(Op::Add, n->value, v, m_text);
        }
    }
}

// Every Sum and Count of the expression starts over together, at integer zero.
void Expression::reset()
{
    for (Node* n : m_aggregates)
        n->value = qint64(0);
}

} // namespace report
