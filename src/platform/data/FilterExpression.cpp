/*
 * Parses a filter text once into a tree of nodes and then tests rows against that tree. The Parser
 * reads one token ahead into m_tok. It descends from OR chains to AND chains to single
 * comparisons, and a parenthesis goes back into the OR level. Field names are turned into Field
 * pointers during parsing through the Resolve callback, so evaluation only calls Read for values.
 * FilterExpression keeps the text and the root node, and matches walks the tree for one row.
 * compareValues is the three-way comparison the comparison nodes use, and it is also exported for
 * other callers.
 */
#include "FilterExpression.h"

#include "Error.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

namespace data {

namespace {

// Integer, Decimal and Double are the kinds compareValues compares numerically with one another.
bool isNumberKind(db::Value::Kind k)
{
    return k == db::Value::Kind::Integer || k == db::Value::Kind::Decimal || k == db::Value::Kind::Double;
}

// Drops only trailing U+0020 spaces, so "AB  " and "AB" compare equal, and an all-blank string
// gives an empty view. The view points into s, which is why compareValues keeps sa and sb as
// locals that outlive the comparison.
QStringView trimmedRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return QStringView(s).left(n);
}

// Builds -1/0/1 from operator< alone, so types that only define < (dates, times, bool, byte
// arrays) can be ordered. Two values are equal when neither is less than the other.
template <typename T> int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// The first rule that fits picks how the two values compare. A null sorts before any value, and
// two nulls are equal. Number kinds compare as doubles if either one is Double, otherwise exactly
// as decimals, so Integer 2 equals Decimal 2.00. Text against any other kind compares string
// forms.
int compareValues(const db::Value& a, const db::Value& b, bool caseInsensitive)
{
    using K = db::Value::Kind;
    if (a.isNull() || b.isNull())
        return a.isNull() ? (b.isNull() ? 0 : -1) : 1;
    const K ka = a.kind(), kb = b.kind();
    if (isNumberKind(ka) && isNumberKind(kb)) {
        if (ka == K::Double || kb == K::Double)
            return order(a.toDouble(), b.toDouble());
        // The decimal three-way result is folded to -1/0/1, as every caller expects.
        const auto c = a.toDecimal() <=> b.toDecimal();
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // This runs after the number test, so Text against Integer compares as strings: "10" against 9
    // gives -1, because '1' sorts before '9'.
    if (ka == K::Text || kb == K::Text) {
        const QString sa = a.toString(), sb = b.toString();
        const int c = trimmedRight(sa).compare(trimmedRight(sb),
                                               caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ka == K::Date && kb == K::Date)
        return order(a.toDate(), b.toDate());
    if (ka == K::Time && kb == K::Time)
        return order(a.toTime(), b.toTime());
    // Reached only when the two kinds differ or both are Timestamp. A Date and a Timestamp in
    // either order go through toDateTime, while two Dates were already handled by toDate.
    if ((ka == K::Date || ka == K::Timestamp) && (kb == K::Date || kb == K::Timestamp))
        return order(a.toDateTime(), b.toDateTime());
    if (ka == K::Boolean && kb == K::Boolean)
        return order(a.toBool(), b.toBool());
    if (ka == K::Bytes && kb == K::Bytes)
        return order(a.toBytes(), b.toBytes());
    // Any other mix, such as Boolean against Date, orders the string forms with QString's
    // operator<, case-sensitive and untrimmed.
    return order(a.toString(), b.toString());
}

// A node of the parsed tree, owned through unique_ptr by its parent or by
// FilterExpression::m_root. A Compare node uses field, otherField, literal and the flags below;
// And and Or nodes use only operands.
struct FilterExpression::Node
{
    enum Kind
    {
        And,
        Or,
        Compare
    } kind = Compare;
    // And / Or: every operand of one chain ("A = 1 and B = 2 and ..."), so a long chain is a loop.
    std::vector<std::unique_ptr<Node>> operands;
    // Compare: a field against a literal (or another field); NULL literals test for null.
    const Field* field = nullptr;
    // Set when both sides of the comparison are field names, in which case literal is not used.
    const Field* otherField = nullptr;
    db::Value literal;
    // Set for `= NULL` and `<> NULL`. eval then only checks whether the field's value is null.
    bool literalIsNull = false;
    // Set for `<>`; it inverts both the null test and the comparison result.
    bool notEqual = false;

    // An And node stops at its first false operand and an Or node at its first true one.
    // parseChain only builds a chain with at least two operands.
    bool eval(const Read& read) const
    {
        switch (kind) {
        case And:
            return std::all_of(operands.begin(), operands.end(),
                               [&](const auto& n) { return n->eval(read); });
        case Or:
            return std::any_of(operands.begin(), operands.end(),
                               [&](const auto& n) { return n->eval(read); });
        case Compare:
            break;
        }
        // The field's value is read even for a null test, so Read is called once per Compare node
        // that is reached.
        const db::Value v = read(*field);
        if (literalIsNull)
            return notEqual ? !v.isNull() : v.isNull();
        const db::Value other = otherField ? read(*otherField) : literal;
        // As in SQL, a null on either side matches neither `=` nor `<>`: `A <> 'X'` is false for a
        // row where A is null.
        if (v.isNull() || other.isNull())
            return false;
        int c;
        try {
            // Texts compare as written (a literal is not cut to the column); others in the field's type.
            c = compareValues(v, field->isText() ? db::Value(other.toString()) : field->convert(other));
        } catch (const std::exception&) {
            return notEqual; // a literal the field cannot hold equals no value of it
        }
        // For example, `A <> 5` on a row with A = 5 gives c = 0 and so false.
        return notEqual ? c != 0 : c == 0;
    }
};

namespace {

// One lexical token. For String, text holds the contents without the quotes and with each doubled
// quote made single. pos is the 0-based offset where the token starts, and fail shows it plus one.
struct Token
{
    enum Type
    {
        End,
        Name,
        String,
        Number,
        LParen,
        RParen,
        Eq,
        Ne,
        And,
        Or,
        Null
    } type = End;
    QString text;
    int pos = 0;
};

// The digits of a number literal: ASCII only (QChar::isDigit takes every script's).
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Keeps references to the text and to the resolver, so it must not outlive them;
// FilterExpression's constructor uses it as a temporary. m_tok always holds the next unconsumed
// token.
class Parser
{
public:
    // Reading the first token here means parse starts with a token in hand, and a bad first
    // character already throws.
    Parser(const QString& text, const FilterExpression::Resolve& resolve) : m_text(text), m_resolve(resolve)
    {
        advance();
    }

    // Text left over after the top-level chain is an error: "A = 1)" fails at the ')'.
    std::unique_ptr<FilterExpression::Node> parse()
    {
        auto root = parseOr();
        if (m_tok.type != Token::End)
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        return root;
    }

private:
    using Node = FilterExpression::Node;

    // The position reported is that of the current token, counted from 1 in the untrimmed text.
    [[noreturn]] void fail(const QString& why) const
    {
        // One arg() call: a '%' typed into the text must not take the position's place.
        throw Error(QStringLiteral("Invalid filter expression \"%1\": %2 at position %3")
                        .arg(m_text.trimmed(), why, QString::number(m_tok.pos + 1)));
    }

    // Skips whitespace, records the token's start, then picks the token's type from its first
    // character. At the end of the text, m_tok is an End token with empty text.
    void advance()
    {
        const int n = int(m_text.size());
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.pos = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        if (c == u'(' || c == u')') {
            m_tok.type = c == u'(' ? Token::LParen : Token::RParen;
            m_tok.text = c;
            ++m_pos;
        } else if (c == u'=') {
            m_tok.type = Token::Eq;
            m_tok.text = c;
            ++m_pos;
        } else if (c == u'<' && m_pos + 1 < n && m_text[m_pos + 1] == u'>') {
            m_tok.type = Token::Ne;
            m_tok.text = QStringLiteral("<>");
            m_pos += 2;
        } else if (c == u'\'') {
            QString s;
            int i = m_pos + 1;
            for (;;) {
                if (i >= n)
                    fail(QStringLiteral("unterminated string"));
                if (m_text[i] == u'\'') {
                    if (i + 1 < n && m_text[i + 1] == u'\'') {
                        s.append(u'\'');
                        i += 2;
                        continue;
                    }
                    break;
                }
                s.append(m_text[i++]);
            }
            m_tok.type = Token::String;
            m_tok.text = s;
            m_pos = i + 1;
        } else if (isDigit(c) || ((c == u'-' || c == u'.') && m_pos + 1 < n && isDigit(m_text[m_pos + 1]))) {
            // A number ends at the first character that cannot continue it: "1AND" is 1 then AND.
            int i = m_pos + 1;
            // point records whether a '.' has been taken, so a second dot ends the number. "1.2.3"
            // gives the number 1.2 and then the number .3. A leading '-' is allowed only before a
            // digit.
            bool point = c == u'.';
            while (i < n && (isDigit(m_text[i]) || (m_text[i] == u'.' && !point))) {
                point = point || m_text[i] == u'.';
                ++i;
            }
            m_tok.type = Token::Number;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            m_pos = i;
        } else if (c.isLetter() || c == u'_') {
            int i = m_pos + 1;
            while (i < n && (m_text[i].isLetterOrNumber() || m_text[i] == u'_' || m_text[i] == u'$'))
                ++i;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            const QString upper = m_tok.text.toUpper();
            m_tok.type = upper == QLatin1String("AND")    ? Token::And
                         : upper == QLatin1String("OR")   ? Token::Or
                         : upper == QLatin1String("NULL") ? Token::Null
                                                          : Token::Name;
            m_pos = i;
        } else {
            m_tok.text = c;
            fail(QStringLiteral("unexpected '%1'").arg(c));
        }
    }

    // AND binds tighter than OR because the operands of an OR chain are AND chains: "A = 1 or B =
    // 2 and C = 3" means A = 1 or (B = 2 and C = 3).
    std::unique_ptr<Node> parseOr() { return parseChain(Token::Or, Node::Or, &Parser::parseAnd); }
    std::unique_ptr<Node> parseAnd() { return parseChain(Token::And, Node::And, &Parser::parsePrimary); }

    // Operands joined by one keyword, as one node.
    std::unique_ptr<Node> parseChain(Token::Type keyword, Node::Kind kind,
                                     std::unique_ptr<Node> (Parser::*operand)())
    {
        // A single operand is returned as it is, with no wrapper. Otherwise every operand joined
        // by the keyword sits in one flat node, so "A=1 and B=2 and C=3" becomes one And node with
        // three operands.
        auto first = (this->*operand)();
        if (m_tok.type != keyword)
            return first;
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->operands.push_back(std::move(first));
        while (m_tok.type == keyword) {
            advance();
            node->operands.push_back((this->*operand)());
        }
        return node;
    }

    // Returns either a parenthesized expression or one comparison. The field may be on either
    // side: "1 = A" and "NULL = A" both work. With two names, the left one becomes field and the
    // right one otherField.
    std::unique_ptr<Node> parsePrimary()
    {
        if (m_tok.type == Token::LParen) {
            // Each level is a call: a text of thousands of '(' must not run out of stack.
            if (m_depth == MaxDepth)
                fail(QStringLiteral("parentheses nested more than %1 deep").arg(MaxDepth));
            // m_depth counts the parentheses opened and not yet closed. It goes back down before
            // the ')' is checked, so sibling groups do not add up.
            ++m_depth;
            advance();
            auto inner = parseOr();
            --m_depth;
            if (m_tok.type != Token::RParen)
                fail(QStringLiteral("')' expected"));
            advance();
            return inner;
        }
        const Token a = operand();
        if (m_tok.type != Token::Eq && m_tok.type != Token::Ne)
            fail(m_tok.type == Token::End
                     ? QStringLiteral("'=' or '<>' expected at the end")
                     : QStringLiteral("'=' or '<>' expected before '%1'").arg(m_tok.text));
        const bool ne = m_tok.type == Token::Ne;
        advance();
        const Token b = operand();
        auto node = std::make_unique<Node>();
        node->notEqual = ne;
        // If neither side is a name, as in "'X' = 'Y'", fieldTok is not a Name and the comparison
        // fails.
        const Token& fieldTok = a.type == Token::Name ? a : b;
        const Token& otherTok = a.type == Token::Name ? b : a;
        if (fieldTok.type != Token::Name)
            fail(QStringLiteral("a comparison needs a field name"));
        node->field = field(fieldTok);
        if (otherTok.type == Token::Name)
            node->otherField = field(otherTok);
        else if (otherTok.type == Token::Null)
            node->literalIsNull = true;
        else if (otherTok.type == Token::Number) {
            // Number literals are kept as exact decimals. tryParse gives nothing for a value it
            // cannot hold, and that is reported as out of range.
            const std::optional<db::Decimal> numero = db::Decimal::tryParse(otherTok.text);
            if (!numero)
                fail(QStringLiteral("number %1 out of range").arg(otherTok.text));
            node->literal = db::Value(*numero);
        } else
            node->literal = db::Value(otherTok.text);
        return node;
    }

    // Consumes the current token if it can be one side of a comparison, and returns a copy of it.
    Token operand()
    {
        if (m_tok.type != Token::Name && m_tok.type != Token::String && m_tok.type != Token::Number &&
            m_tok.type != Token::Null)
            fail(m_tok.type == Token::End ? QStringLiteral("a value expected at the end")
                                          : QStringLiteral("a value expected before '%1'").arg(m_tok.text));
        Token t = m_tok;
        advance();
        return t;
    }

    // An unknown name throws directly rather than through fail, so its message carries no
    // position.
    const Field* field(const Token& t) const
    {
        const Field* f = m_resolve(t.text);
        if (!f)
            throw Error(QStringLiteral("Field '%1' not found").arg(t.text));
        return f;
    }

    const QString& m_text;
    const FilterExpression::Resolve& m_resolve;
    static constexpr int MaxDepth = 100;
    int m_pos = 0;
    int m_depth = 0;
    Token m_tok;
};

} // namespace

// m_text is initialized before the body runs, and Parser refers to this member, so the text it
// parses stays valid during parse.
FilterExpression::FilterExpression(const QString& text, const Resolve& resolve) : m_text(text)
{
    m_root = Parser(m_text, resolve).parse();
    if (!m_root)
        throw Error(QStringLiteral("Invalid filter expression \"%1\"").arg(text));
}

// These are defined here, where Node is a complete type, because destroying or moving a
// unique_ptr<Node> needs the full definition.
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

// Evaluates the whole tree against one row. Read may be called more than once for the same field.
bool FilterExpression::matches(const Read& read) const
{
    return m_root->eval(read);
}

} // namespace data
