/*
 * Runs a private Firebird server per test through the firebird-server script, in a temporary
 * folder on a port the system picks. It also builds the parameters, INI lines and addresses that
 * reach databases through that server. mata, pausa and continua signal the pid the script leaves
 * in server.pid. The destructor resumes a paused server before asking the script to stop it.
 */
#include "ServidorTeste.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <csignal>

namespace {

const QString SenhaDoServidor = QStringLiteral(ZVK_TEST_SERVER_PASSWORD);

int ExecutaScriptServidor(const QStringList& Argumentos, QString& Saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZVK_SOURCE_DIR) + "/scripts/firebird-server", Argumentos);
    p.waitForFinished(60000);
    Saida = QString::fromUtf8(p.readAll());
    // A crash is reported as -1, apart from the script's own exit codes.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

ServidorTeste::ServidorTeste()
{
    QTcpServer sonda;
    // Port 0 asks the system for a free port. The probe is closed so the server can bind the same
    // number.
    sonda.listen(QHostAddress::LocalHost, 0);
    m_porta = QString::number(sonda.serverPort());
    sonda.close();
    // The security database made by the build with the same password: the script makes one only
    // when the folder has none, which takes seconds.
    QFile::copy(QStringLiteral(ZVK_TEMPLATE_DIR) + "/security3.fdb", m_pasta.filePath("security3.fdb"));
    // Only a zero exit counts as started; m_saida keeps the script's output for the test's failure
    // message.
    m_iniciado = ExecutaScriptServidor({"start", m_pasta.path(), m_porta, SenhaDoServidor}, m_saida) == 0;
}

ServidorTeste::~ServidorTeste()
{
    // A stopped process cannot act on the stop request, so it is let go on first.
    if (m_pausado)
        continua();
    if (m_iniciado) {
        QString saida;
        ExecutaScriptServidor({"stop", m_pasta.path()}, saida);
    }
}

void ServidorTeste::sinaliza(int Sinal) const
{
    QFile arquivo(m_pasta.filePath("server.pid"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    // A missing or non-numeric file gives 0, and kill with pid 0 would signal the whole process
    // group; the check below sends nothing then.
    const pid_t pid = pid_t(arquivo.readAll().trimmed().toInt());
    if (pid > 0)
        ::kill(pid, Sinal);
}

void ServidorTeste::mata()
{
    sinaliza(SIGKILL);
    // A killed process needs no SIGCONT, so the destructor will not send one.
    m_pausado = false;
    // The port is free once the process is gone; the script's pid file goes with it.
    for (int i = 0; i < 100 && QFile::exists(m_pasta.filePath("server.pid")); ++i) {
        QString saida;
        ExecutaScriptServidor({"stop", m_pasta.path()}, saida);
        QThread::msleep(20);
    }
    m_iniciado = false;
}

void ServidorTeste::pausa()
{
    sinaliza(SIGSTOP);
    m_pausado = true;
}

void ServidorTeste::continua()
{
    sinaliza(SIGCONT);
    m_pausado = false;
}

bool ServidorTeste::reinicia()
{
    // Killing first frees the port, so the new server listens on the same m_porta and existing
    // addresses stay valid.
    if (m_iniciado)
        mata();
    m_iniciado = ExecutaScriptServidor({"start", m_pasta.path(), m_porta, SenhaDoServidor}, m_saida) == 0;
    return m_iniciado;
}

db::ConnectionParams ServidorTeste::parametros(const TestDatabase& Banco) const
{
    db::ConnectionParams p = Banco.params();
    p.set("Database", "127.0.0.1/" + m_porta + ":" + Banco.path());
    p.set("Password", SenhaDoServidor);
    return p;
}

QString ServidorTeste::linhas(const TestDatabase& Banco) const
{
    QStringList l = Banco.iniLines();
    // Anchored patterns rewrite only the lines starting with the key, so the other INI lines stay
    // as iniLines gives them.
    l.replaceInStrings(QRegularExpression("^Database=.*"),
                       "Database=127.0.0.1/" + m_porta + ":" + Banco.path());
    l.replaceInStrings(QRegularExpression("^Password=.*"), "Password=" + SenhaDoServidor);
    return l.join(u'\n');
}

QString ServidorTeste::endereco(const QString& Arquivo) const
{
    return "127.0.0.1/" + m_porta + ":" + Arquivo;
}

QString ServidorTeste::senha() const
{
    return SenhaDoServidor;
}

db::ConnectionParams ParametrosDoFilho()
{
    // Reverses linhas(): the text is split at line feeds back into Name=Value lines.
    return db::ConnectionParams::fromLines(qEnvironmentVariable("ZVK_BANCO_FILHO").split(u'\n'));
}
