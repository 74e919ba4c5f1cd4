#include "ServidorTeste.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

const QString SenhaDoServidor = QStringLiteral(ZVK_TEST_SERVER_PASSWORD);

int ExecutaScriptServidor(const QStringList& Argumentos, QString& Saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZVK_SOURCE_DIR) + "/scripts/firebird-server", Argumentos);
    p.waitForFinished(60000);
    Saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

ServidorTeste::ServidorTeste()
{
    QTcpServer sonda;
    sonda.listen(QHostAddress::LocalHost, 0);
    m_porta = QString::number(sonda.serverPort());
    sonda.close();
    // The security database made by the build with the same password: the script makes one only
    // when the folder has none, which takes seconds.
    QFile::copy(QStringLiteral(ZVK_TEMPLATE_DIR) + "/security3.fdb", m_pasta.filePath("security3.fdb"));
    m_iniciado = ExecutaScriptServidor({"start", m_pasta.path(), m_porta, SenhaDoServidor}, m_saida) == 0;
}

ServidorTeste::~ServidorTeste()
{
    if (m_iniciado) {
        QString saida;
        ExecutaScriptServidor({"stop", m_pasta.path()}, saida);
    }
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
    return db::ConnectionParams::fromLines(qEnvironmentVariable("ZVK_BANCO_FILHO").split(u'\n'));
}
