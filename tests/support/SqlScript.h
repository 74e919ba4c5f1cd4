#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Runs a file of SQL statements, each ended by ';' at the end of a line; lines starting with "--"
// are comments. A statement that fails raises db::Error naming it.
//
//   runSqlScript(db.connection(), QStringLiteral(ZVK_SOURCE_DIR) + "/tests/fiscal/dados/notas.sql");
void runSqlScript(db::Connection& connection, const QString& path);
