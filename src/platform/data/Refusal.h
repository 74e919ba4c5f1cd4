#pragma once

// What the database refused in a row it was given to write, as far as its error tells: a duplicate
// key with its values, a value too long or too large, a rule (CHECK constraint) broken, a required
// value missing, and the fields each concerns. The user reads it in Portuguese, each field by the
// caption the screen gives it:
//
//   "Já existe um registro com esta chave: UF GO."
//   "O valor de População excede o limite da coluna."

#include "Packet.h"

#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace data {

struct Refusal
{
    enum class Kind
    {
        None, // not one of these: the database's own message tells it
        DuplicateKey,
        TooLarge,
        Rule,
        Missing
    };
    Kind kind = Kind::None;
    QStringList fields; // field names (FieldDef::name), in the order the row has them
    QStringList values; // a duplicate key: each field's value as the database shows it
    QString rule;       // a rule: the constraint's name
};

// The refusal of a write of `values` (one per field def) into `table`; boundField is the field whose
// value was being handed to the statement when it failed (-1 when none). The connection, when given,
// reads the condition of a broken rule, to find the fields it names.
Refusal refusalOf(const std::exception& error, const QString& table, const QList<FieldDef>& fields,
                  const std::vector<db::Value>& values, int boundField, db::Connection* connection);

// The user's message, each field named by caption(name); empty for Kind::None.
QString refusalMessage(const Refusal& refusal, const std::function<QString(const QString&)>& caption);

// The message of a database error met outside a dataset's write (a procedure, a statement): the
// refusal in Portuguese, columns named as the database names them, the user's words for a failure
// of the day's work (db::shownMessage), or the error's own words.
QString refusalMessage(const std::exception& error);

} // namespace data
