#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The statements of an SQL script as isql reads it: each ended by the terminator (";" until a
// "set term X ;" changes it) outside quoted text and comments, with the comments before it and the
// terminator left out; the "set term" commands themselves and empty statements are not statements.
// A script that ends inside quoted text or a comment, or with a statement not ended, is refused
// (db::Error naming where).
//
//   for (const QString& statement : db::scriptStatements(text))
//       connection.execute(statement);
QStringList scriptStatements(const QString& script);

} // namespace db
