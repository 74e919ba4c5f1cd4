#include "SqlScript.h"

#include "platform/db/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

void runSqlScript(db::Connection& connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error("Cannot read the SQL script " + path);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines.append(line);
    static const QRegularExpression end(QStringLiteral(";[ \\t\\r]*(\\n|$)"));
    for (const QString& statement : lines.join(u'\n').split(end)) {
        if (statement.trimmed().isEmpty())
            continue;
        try {
            connection.execute(statement);
        } catch (const db::Error& e) {
            throw db::Error(QString::fromUtf8(e.what()) + "\nin: " + statement.trimmed());
        }
    }
}
