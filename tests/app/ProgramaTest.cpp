// The program itself (bin/zvk), started on a test installation and driven on a display of its own as
// a user would: the login typed in, the end asked by a signal.
#include "TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A virtual X display (Xvfb) and the keys typed into its windows (xdotool).
class Tela
{
public:
    // Xvfb picks a free display and names it once it takes connections; one that another server took
    // meanwhile is given up for a new one. It never resets (a reset after its last client left would
    // refuse the next program for a moment).
    Tela()
    {
        for (int tries = 0; tries < 5 && display.isEmpty(); ++tries) {
            para();
            m_xvfb.start("Xvfb",
                         {"-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            if (!m_xvfb.waitForReadyRead(30000))
                continue;
            display = ":" + QString::fromLatin1(m_xvfb.readLine()).trimmed();
            if (!xdotool({"getdisplaygeometry"}).contains("1280 1024"))
                display.clear();
        }
    }
    ~Tela() { para(); }
    QString display;

    // The visible windows whose title is exactly `title`.
    QStringList janelas(const QString& title) const
    {
        return xdotool({"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"})
            .split('\n', Qt::SkipEmptyParts);
    }
    bool espera(const std::function<bool()>& condicao, int ms = 30000) const
    {
        const QDeadlineTimer deadline(ms);
        while (!condicao()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }
    void digita(const QString& janela, const QStringList& teclas) const
    {
        xdotool({"windowfocus", "--sync", janela});
        for (const QString& t : teclas)
            xdotool(t.startsWith("key:") ? QStringList{"key", t.mid(4)}
                                         : QStringList{"type", "--delay", "20", t});
    }

private:
    QString xdotool(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void para()
    {
        if (m_xvfb.state() == QProcess::NotRunning)
            return;
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(10000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(10000);
        }
    }
    QProcess m_xvfb;
};

class ProgramaTest : public ::testing::Test
{
protected:
    TestDatabase db{TestDatabase::Seed::Demo};
    QTemporaryDir exeDir, drive;
    Tela tela;
    QProcess zvk;

    void SetUp() override
    {
        ASSERT_FALSE(tela.display.isEmpty()) << "Xvfb did not start";
        writeFile(exeDir.filePath("Zvk.ini"), "[validade]\r\ncPasta=\\ZVK\\\r\n");
        writeFile(drive.filePath("ZVK/Executavel/Zvk.ini"), "[validade]\r\ncCom=\r\n");
        writeFile(drive.filePath("ZVK/Banco/ZvkDB.ini"), (db.iniLines().join("\r\n") + "\r\n").toUtf8());
        writeFile(drive.filePath("ZVK/Executavel/Relatorios/ZVK.rav"),
                  R"({ "reportProject": 1, "reports": [] })");
        // Out of order and with a repeated line: the program's own save sorts it and drops the repeat.
        writeFile(log(), "08/02/2026 09:00:00 - db::Error  -  b\r\n07/02/2026 08:00:00 - db::Error  -  a\r\n"
                         "08/02/2026 09:00:00 - db::Error  -  b\r\n");
    }
    void TearDown() override
    {
        if (zvk.state() != QProcess::NotRunning) {
            zvk.kill();
            zvk.waitForFinished(5000);
        }
    }

    QString log() const { return exeDir.filePath("LogErr.afb"); }
    QString logSalvo() const
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the program on the display and the installation.
    void arranca()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", tela.display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ZVK_EXE_DIR", exeDir.path());
        env.insert("ZVK_DRIVE_C", drive.path());
        zvk.setProcessEnvironment(env);
        zvk.setProcessChannelMode(QProcess::ForwardedChannels);
        zvk.start(QStringLiteral(ZVK_BINARY_DIR) + "/bin/zvk", {});
        ASSERT_TRUE(zvk.waitForStarted(10000));
    }
    // Starts the program and waits for its login window.
    void inicia()
    {
        ASSERT_NO_FATAL_FAILURE(arranca());
        ASSERT_TRUE(tela.espera([&] {
            zvk.waitForFinished(1); // takes up the program's end, if it ended
            return !tela.janelas("Login").isEmpty() || zvk.state() == QProcess::NotRunning;
        }));
        ASSERT_EQ(zvk.state(), QProcess::Running) << "ended before its login, status " << zvk.exitCode();
    }
    void entra()
    {
        tela.digita(tela.janelas("Login").first(), {"admin", "key:Tab", "#mungos", "key:Return"});
        ASSERT_TRUE(tela.espera([&] { return tela.janelas("Login").isEmpty(); })) << "login not accepted";
        ASSERT_EQ(tela.janelas("Z.V.K. - Orvane.").size(), 1);
    }
    // Sends the signal; the program must end by itself within a few seconds.
    void encerraCom(int signal)
    {
        ::kill(pid_t(zvk.processId()), signal);
        ASSERT_TRUE(zvk.waitForFinished(10000)) << "still running after the signal";
        EXPECT_EQ(zvk.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zvk.exitCode(), 0);
        EXPECT_EQ(logSalvo(),
                  "07/02/2026 08:00:00 - db::Error  -  a\r\n08/02/2026 09:00:00 - db::Error  -  b\r\n");
    }
};

} // namespace

TEST_F(ProgramaTest, ATerminationSignalWhileTheLoginIsUpEndsItCleanly)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        ASSERT_NO_FATAL_FAILURE(inicia());
        ASSERT_NO_FATAL_FAILURE(encerraCom(signal));
    }
}

TEST_F(ProgramaTest, ATerminationSignalWhileTheMainWindowIsUpEndsItCleanly)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        ASSERT_NO_FATAL_FAILURE(inicia());
        ASSERT_NO_FATAL_FAILURE(entra());
        ASSERT_NO_FATAL_FAILURE(encerraCom(signal));
    }
}

// The database named on a server that takes the connection and never answers: the program waits for
// it (up to its connect timeout, a minute here) with only its main window up. A termination signal
// during that wait ends it at once, nothing lost: the log as it was, no line of its own.
TEST_F(ProgramaTest, ATerminationSignalWhileTheServerDoesNotAnswerEndsTheWait)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        QTcpServer mudo;
        ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
        writeFile(
            drive.filePath("ZVK/Banco/ZvkDB.ini"),
            QString("Database=127.0.0.1/%1:/nenhum/banco.fdb\r\nUser_Name=SYSDBA\r\nConnectTimeout=60\r\n")
                .arg(mudo.serverPort())
                .toUtf8());
        const QString antes = logSalvo();
        ASSERT_NO_FATAL_FAILURE(arranca());
        ASSERT_TRUE(mudo.waitForNewConnection(30000)) << "the program never reached the server";
        QThread::msleep(300); // it sent its request and waits for the answer
        ASSERT_EQ(zvk.state(), QProcess::Running);
        ::kill(pid_t(zvk.processId()), signal);
        ASSERT_TRUE(zvk.waitForFinished(10000)) << "still waiting after the signal";
        EXPECT_EQ(zvk.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zvk.exitCode(), 0);
        EXPECT_EQ(logSalvo(), antes);
    }
}
