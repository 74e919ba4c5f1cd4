/*
 * Reads a UTF-8 SQL file, splits it into statements and runs them in order on the connection,
 * stopping at the first failure.
 */
#include "SqlScript.h"

#include "platform/db/Error.h"
#include "platform/db/Script.h"

#include <QFile>

void runSqlScript(db::Connection& connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error("Cannot read the SQL script " + path);
    for (const QString& statement : db::scriptStatements(QString::fromUtf8(file.readAll()))) {
        try {
            connection.execute(statement);
        } catch (const db::Error& e) {
            // The engine's message gets the failing statement appended.
            throw db::Error(QString::fromUtf8(e.what()) + "\nin: " + statement);
        }
    }
}
