// Start-up to the login window on the demo database: the program's own entry (splash, action module,
// main window, then the start-up of its first show: INI files, schema check, principal connection,
// report project, master-data and financial modules, login dialog) from the process's start to the
// login window shown, beside the floor of any program of this kind: a process that starts the same
// libraries, opens the same database and shows an empty window. Each run is a new process on the
// same installation; best of 7 each, alternated (goal: at most 1 s).
#include "TestDatabase.h"
#include "app/Entrada.h"
#include "app/FPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Rodadas = 7;

// Says "login" and ends the process the moment a window of the class is shown.
class AoMostrar : public QObject
{
public:
    explicit AoMostrar(const char* classe) : m_classe(classe) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && o->inherits(m_classe)) {
            std::fputs("login\n", stdout);
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }

private:
    const char* m_classe;
};

// The program as main() runs it, up to its login window.
int programa(int argc, char** argv)
{
    ui::Application app(argc, argv);
    AoMostrar aoMostrar("TF_Senha");
    app.installEventFilter(&aoMostrar);
    const std::unique_ptr<TF_Principal> principal = PreparaEntrada();
    MostraPrincipal(*principal);
    return app.exec();
}

// The floor: the libraries started, the database opened, a window shown.
int piso(int argc, char** argv)
{
    ui::Application app(argc, argv);
    QFile ini(QString::fromLocal8Bit(qgetenv("ZVK_DRIVE_C")) + "/ZVK/Banco/ZvkDB.ini");
    if (!ini.open(QIODevice::ReadOnly))
        return 1;
    db::Connection cn;
    cn.open(
        db::ConnectionParams::fromLines(QString::fromUtf8(ini.readAll()).split("\r\n", Qt::SkipEmptyParts)));
    AoMostrar aoMostrar("QDialog");
    app.installEventFilter(&aoMostrar);
    QDialog janela;
    janela.show();
    return app.exec();
}

// Milliseconds from starting the process to its "login".
double mede(const char* modo)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(modo)});
    while (!p.canReadLine() && p.waitForReadyRead(30000)) {
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const QByteArray linha = p.readLine();
    p.waitForFinished(30000);
    if (linha != "login\n") {
        std::fprintf(stderr, "%s did not reach its window: %s\n", modo, p.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--programa") == 0)
        return programa(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--piso") == 0)
        return piso(argc, argv);

    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QByteArray(ZVK_BINARY_DIR) + "/fblock");
    // The demo installation as scripts/run lays it out, on drive C of its own.
    TestDatabase db(TestDatabase::Seed::Demo);
    TemporaryDrive drive;
    QTemporaryDir pastaPrograma;
    qputenv("ZVK_EXE_DIR", pastaPrograma.path().toUtf8());
    const QString recursos = QStringLiteral(ZVK_SOURCE_DIR "/resources/");
    writeFile(pastaPrograma.filePath("Zvk.ini"), le(recursos + "Zvk.ini"));
    writeFile(pastaPrograma.filePath("FundoLogin.png"), le(recursos + "FundoLogin.png"));
    writeFile(drive.file("ZVK/Executavel/Zvk.ini"), le(recursos + "Executavel/Zvk.ini"));
    writeFile(drive.file("ZVK/Executavel/Relatorios/ZVK.rav"),
              le(recursos + "Executavel/Relatorios/ZVK.rav"));
    writeFile(drive.file("ZVK/Banco/ZvkDB.ini"), (db.iniLines().join("\r\n") + "\r\n").toUtf8());

    mede("--programa"); // a first run warms the caches
    std::vector<double> programaMs, pisoMs;
    for (int i = 0; i < Rodadas; ++i) {
        programaMs.push_back(mede("--programa"));
        pisoMs.push_back(mede("--piso"));
    }
    const double melhor = *std::min_element(programaMs.begin(), programaMs.end());
    const double melhorPiso = *std::min_element(pisoMs.begin(), pisoMs.end());
    std::printf("start-up to the login window: %.0f ms (goal 1000 ms); floor (libraries, database, a window) "
                "%.0f ms; ratio %.2f\n",
                melhor, melhorPiso, melhor / melhorPiso);
    return 0;
}
