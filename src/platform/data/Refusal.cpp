/*
 * Turns a database error raised while writing a row into a Refusal, and a Refusal into a
 * Portuguese sentence. refusalOf picks the kind from the class of the db::Error. It then finds the
 * fields concerned from the error text (Firebird's key pairs, the column refused as NULL), from
 * the field being bound or the first over-long text, or from the CHECK constraint's source read
 * through the connection. Column names are mapped back to field names through the FieldDefs of the
 * written table. refusalMessage words the result using the screen's captions.
 */
#include "Refusal.h"

#include "Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

namespace data {

namespace {

// A field belongs to the table when it has a column and either names no table or names this one,
// compared case-insensitively; fields with no column never match.
bool ownColumn(const FieldDef& f, const QString& table)
{
    return !f.column.isEmpty() && (f.table.isEmpty() || f.table.compare(table, Qt::CaseInsensitive) == 0);
}

// The field of a column of the table; the column's own name when no field has it.
QString fieldOfColumn(const QList<FieldDef>& fields, const QString& table, const QString& column)
{
    for (const FieldDef& f : fields)
        if (ownColumn(f, table) && f.column.compare(column, Qt::CaseInsensitive) == 0)
            return f.name;
    return column;
}

// Firebird shows the key as `Problematic key value is ("COD_EMP" = 1, "COD_UF" = 'GO')`.
void readKey(const QString& message, const QString& table, const QList<FieldDef>& fields, Refusal& r)
{
    // Capture 1 is a double-quoted column name with "" escapes; capture 2 is either a
    // single-quoted text with '' escapes or a bare value up to the next comma or parenthesis. For
    // example, ("COD_EMP" = 1, "COD_UF" = 'GO') gives COD_EMP/1 and COD_UF/'GO'.
    static const QRegularExpression pair(QStringLiteral(R"re("((?:[^"]|"")+)" = ('(?:[^']|'')*'|[^,)]*))re"));
    const qsizetype at = message.indexOf(QLatin1String("Problematic key value is"));
    if (at < 0)
        return;
    // Matching starts at the marker, so quoted names earlier in the message are not read as key
    // pairs.
    for (auto it = pair.globalMatch(message, at); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(2).trimmed();
        // Strips the outer quotes and undoes doubled ones, so 'O''X' becomes O'X; bare numbers
        // stay as they are.
        if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
            value = value.mid(1, value.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        r.fields << fieldOfColumn(fields, table,
                                  m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")));
        r.values << value;
    }
}

// The server tells neither the column nor the value of a text too long: the first text longer than
// its field is it.
void longText(const QString& table, const QList<FieldDef>& fields, const std::vector<db::Value>& values,
              Refusal& r)
{
    // Walks fields and values in step and stops at the shorter list; only the first over-long text
    // is named, even when others are too long.
    for (int i = 0; i < fields.size() && size_t(i) < values.size(); ++i) {
        const FieldDef& f = fields[i];
        const bool text = f.type == FieldType::String || f.type == FieldType::FixedChar;
        if (text && ownColumn(f, table) && f.size > 0 && !values[size_t(i)].isNull() &&
            values[size_t(i)].toString().size() > f.size) {
            r.fields << f.name;
            return;
        }
    }
}

// The fields of the table that the rule's condition names.
void ruleFields(const QString& table, const QList<FieldDef>& fields, db::Connection& cn, Refusal& r)
{
    QString condition;
    try {
        // Only the first trigger source found for the constraint is read.
        db::Statement st(cn,
                         QStringLiteral("select first 1 t.RDB$TRIGGER_SOURCE from RDB$CHECK_CONSTRAINTS c "
                                        "join RDB$TRIGGERS t on t.RDB$TRIGGER_NAME = c.RDB$TRIGGER_NAME "
                                        "where c.RDB$CONSTRAINT_NAME = ?"));
        st.bind(0, r.rule);
        st.execute();
        if (st.next())
            condition = st.value(0).toString();
    } catch (const db::Error&) {
        // With no condition read, no fields are added and the message names only the rule.
        return; // the rule is still named
    }
    for (const FieldDef& f : fields) {
        // Whole-word match: \bCOD\b does not match inside COD_UF, because the underscore is a word
        // character. Fields are listed in field order, not in the order the condition names them.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(f.column)),
                                      QRegularExpression::CaseInsensitiveOption);
        if (ownColumn(f, table) && condition.contains(word))
            r.fields << f.name;
    }
}

// Portuguese list: ["A"] gives "A", ["A","B","C"] gives "A, B e C", and an empty list gives "".
QString joined(const QStringList& parts)
{
    if (parts.size() < 2)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QLatin1String(", ")) + QLatin1String(" e ") + parts.last();
}

} // namespace

Refusal refusalOf(const std::exception& error, const QString& table, const QList<FieldDef>& fields,
                  const std::vector<db::Value>& values, int boundField, db::Connection* connection)
{
    Refusal r;
    // Exceptions that are not db::Error leave Kind::None, so the caller falls back to the error's
    // own text.
    const auto* e = dynamic_cast<const db::Error*>(&error);
    if (!e)
        return r;
    const QString& message = e->message();
    if (dynamic_cast<const db::KeyViolation*>(e)) {
        r.kind = Refusal::Kind::DuplicateKey;
        readKey(message, table, fields, r);
    } else if (dynamic_cast<const db::ValueTooLarge*>(e)) {
        r.kind = Refusal::Kind::TooLarge;
        // A known failing bind names its field directly; otherwise the first text longer than its
        // field is taken.
        if (boundField >= 0 && boundField < fields.size())
            r.fields << fields[boundField].name;
        else
            longText(table, fields, values, r);
    } else if (dynamic_cast<const db::CheckViolation*>(e)) {
        // Takes the constraint name after "CHECK constraint", with or without an opening quote, up
        // to a quote or a space.
        static const QRegularExpression name(QStringLiteral(R"re(CHECK constraint "?([^"\s]+))re"));
        r.kind = Refusal::Kind::Rule;
        r.rule = name.match(message).captured(1);
        if (!r.rule.isEmpty() && connection)
            ruleFields(table, fields, *connection, r);
    } else if (dynamic_cast<const db::ColumnValidation*>(e) &&
               message.contains(QLatin1String("*** null ***"))) {
        static const QRegularExpression column(QStringLiteral(R"re(column "[^"]*"\."([^"]+)")re"));
        const QString name = column.match(message).captured(1);
        // When no column can be read, kind stays None so the database's own message is shown.
        if (!name.isEmpty()) {
            r.kind = Refusal::Kind::Missing;
            r.fields << fieldOfColumn(fields, table, name);
        }
    }
    return r;
}

QString refusalMessage(const Refusal& refusal, const std::function<QString(const QString&)>& caption)
{
    QStringList names;
    for (const QString& f : refusal.fields)
        names << caption(f);
    switch (refusal.kind) {
    case Refusal::Kind::None:
        return {};
    case Refusal::Kind::DuplicateKey: {
        if (names.isEmpty())
            return QStringLiteral("Já existe um registro com esta chave.");
        QStringList key;
        // readKey appends a field and a value together, so the two lists line up: UF with GO gives
        // "UF GO".
        for (int i = 0; i < names.size(); ++i)
            key << names[i] + u' ' + refusal.values.value(i);
        return QStringLiteral("Já existe um registro com esta chave: ") + key.join(QLatin1String(", ")) +
               u'.';
    }
    case Refusal::Kind::TooLarge:
        return names.isEmpty()
                   ? QStringLiteral("Um valor excede o limite de sua coluna.")
                   : QStringLiteral("O valor de %1 excede o limite da coluna.").arg(names.first());
    case Refusal::Kind::Rule:
        if (names.isEmpty())
            return QStringLiteral("O registro não atende à regra %1.").arg(refusal.rule);
        return (names.size() == 1 ? QStringLiteral("O valor de %1 não atende à regra %2.")
                                  : QStringLiteral("Os valores de %1 não atendem à regra %2."))
            .arg(joined(names), refusal.rule);
    case Refusal::Kind::Missing:
        // refusalOf sets Missing only together with one field; value(0) yields an empty name
        // otherwise.
        return QStringLiteral("O campo '%1' deve ser preenchido").arg(names.value(0));
    }
    return {};
}

QString refusalMessage(const std::exception& error)
{
    // With no table or fields, column names are kept as the database gives them. With no
    // connection, a rule's fields are not looked up.
    const QString message =
        refusalMessage(refusalOf(error, {}, {}, {}, -1, nullptr), [](const QString& name) { return name; });
    return message.isEmpty() ? db::shownMessage(error) : message;
}

} // namespace data
