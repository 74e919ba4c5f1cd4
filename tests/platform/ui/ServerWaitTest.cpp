// A program waiting for a database server that stopped answering still ends on SIGTERM (a session
// logging out, the machine shutting down), long before the statement's response timeout.
#include "ProcessoFilho.h"
#include "ServidorTeste.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The program's main window on its connection; once the test says go (the file ZVK_LARGADA), a
// statement from the event loop, as a click would run it.
ZVK_PROCESSO_FILHO(EsperaServidorMudo)
{
    QWidget janela;
    ui::Application::setMainWindow(&janela);
    janela.show();
    ui::Application::endOnTerminationSignals();
    db::Connection cn;
    cn.open(ParametrosDoFilho());
    cn.scalar("select 1 from RDB$DATABASE");
    std::printf("pronta\n");
    std::fflush(stdout);
    const QString largada = qEnvironmentVariable("ZVK_LARGADA");
    const QDeadlineTimer limite(30000);
    while (!QFile::exists(largada) && !limite.hasExpired())
        QThread::msleep(10);
    QTimer::singleShot(
        0, [&] { ui::Application::guard([&] { cn.scalar("select count(*) from RDB$RELATIONS"); }); });
    return qApp->exec();
}

} // namespace

TEST(ServerWait, SigtermEndsTheProgramWhileAStatementWaitsForASilentServer)
{
    TestDatabase db{TestDatabase::Seed::Base};
    db.connection().close();
    ServidorTeste servidor;
    ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
    QString linhas = servidor.linhas(db);
    linhas += "\nResponseTimeout=120";
    QTemporaryDir pasta;
    const QString largada = pasta.filePath("largada");
    QProcess filho;
    IniciaFilho(filho, "EsperaServidorMudo", {{"ZVK_BANCO_FILHO", linhas}, {"ZVK_LARGADA", largada}});
    QByteArray dito;
    const QDeadlineTimer limite(60000);
    while (!dito.contains("pronta\n") && filho.state() != QProcess::NotRunning && !limite.hasExpired())
        if (filho.waitForReadyRead(100))
            dito += filho.readAll();
    ASSERT_TRUE(dito.contains("pronta\n")) << dito.toStdString();

    servidor.pausa();
    QFile(largada).open(QIODevice::WriteOnly);
    QThread::msleep(1500); // the statement waits by now
    filho.terminate();     // SIGTERM
    // Far sooner than the two minutes the statement would wait for its answer.
    const bool terminou = filho.waitForFinished(30000);
    servidor.continua();
    if (!terminou) {
        filho.kill();
        filho.waitForFinished();
    }
    EXPECT_TRUE(terminou) << (dito + filho.readAll()).toStdString();
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 0) << (dito + filho.readAll()).toStdString();
}
