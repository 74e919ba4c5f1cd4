#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Runs a file of SQL statements, read as isql reads them (db::scriptStatements). A statement that
// fails raises db::Error naming it.
//
//   runSqlScript(db.connection(), QStringLiteral(ZVK_SOURCE_DIR) + "/tests/fiscal/dados/notas.sql");
void runSqlScript(db::Connection& connection, const QString& path);
