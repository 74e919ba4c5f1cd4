// The program's entry. Until the main window exists, it opens the configured database and shows a
// plain window naming it, so that an installation can be checked end to end.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Z.V.K - Faturamento"));
    const QString ini = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ZvkDB.ini");
    QFile file(ini);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd())
            lines << in.readLine();
    }
    db::Connection connection;
    QString text;
    try {
        connection.open(db::ConnectionParams::fromLines(lines));
        text =
            QStringLiteral("Banco de dados: %1").arg(connection.params().value(QStringLiteral("Database")));
    } catch (const db::Error& e) {
        QMessageBox::critical(nullptr, app.applicationName(), e.message());
        return 1;
    }
    QLabel window(text);
    window.setWindowTitle(app.applicationName());
    window.setMinimumSize(640, 400);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    return app.exec();
}
