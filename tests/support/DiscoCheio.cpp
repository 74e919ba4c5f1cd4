/*
 * These are helpers for both sides of a full-disk test. The child mounts a 64 KiB tmpfs on the
 * folder of ZVK_DISCO, fills it and prints percent-encoded "@key=value" lines. The parent first
 * checks that unshare -rm works, then runs the child under it and parses those lines into a map.
 */
#include "DiscoCheio.h"

#include "ProcessoFilho.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

QString MontaDiscoPequeno()
{
    // An unset ZVK_DISCO throws before any mount is tried.
    const QString pasta = qEnvironmentVariable("ZVK_DISCO");
    if (pasta.isEmpty() ||
        ::mount("tmpfs", QFile::encodeName(pasta).constData(), "tmpfs", 0, "size=64k") != 0)
        throw std::runtime_error(std::string("cannot mount a small disk: ") + std::strerror(errno));
    return pasta;
}

void EnchePasta(const QString& Pasta)
{
    const int fd = ::open(QFile::encodeName(Pasta + "/enchimento").constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot fill the disk");
    const QByteArray bloco(4096, 'x');
    // Whole 4 KiB blocks go first until a write returns 0 or -1. Single bytes then take the
    // remainder smaller than a block, so no free byte is left.
    while (::write(fd, bloco.constData(), size_t(bloco.size())) > 0) {
    }
    while (::write(fd, "x", 1) > 0) { // what is left of the last page
    }
    ::close(fd);
}

void Relata(const QString& Chave, const QString& Valor)
{
    // Percent-encoding keeps a newline in the value from splitting the line the parent reads back.
    std::printf("@%s=%s\n", qPrintable(Chave), Valor.toUtf8().toPercentEncoding().constData());
    std::fflush(stdout);
}

QString Conteudo(const QString& Pasta)
{
    return QDir(Pasta)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(u'|');
}

RelatoDisco ExecutaEmDiscoProprio(const QString& Rotina, const QString& Pasta,
                                  const QMap<QString, QString>& Ambiente)
{
    RelatoDisco relato;
    QProcess prova;
    prova.setProcessChannelMode(QProcess::MergedChannels);
    // A trial run of true under unshare -rm must end normally with code 0 within 30 s; otherwise
    // the child never starts and Executou stays false.
    prova.start(QStringLiteral("unshare"), {"-rm", "true"});
    if (!prova.waitForFinished(30000) || prova.exitStatus() != QProcess::NormalExit ||
        prova.exitCode() != 0) {
        relato.Saida = QStringLiteral("no namespace of its own for a process here (unshare -rm): ") +
                       QString::fromLocal8Bit(prova.readAll()) + prova.errorString();
        return relato;
    }
    QMap<QString, QString> ambiente = Ambiente;
    ambiente.insert(QStringLiteral("ZVK_DISCO"), Pasta);
    QProcess filho;
    // ZVK_DISCO is inserted after copying Ambiente, so it overrides a variable of the same name
    // there.
    IniciaFilho(filho, Rotina, ambiente,
                {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("--")});
    filho.waitForFinished(120000);
    relato.Executou = true;
    // A child that did not exit normally reports -1.
    relato.Codigo = filho.exitStatus() == QProcess::NormalExit ? filho.exitCode() : -1;
    relato.Saida = QString::fromUtf8(filho.readAll());
    for (const QString& linha : relato.Saida.split(u'\n')) {
        const qsizetype igual = linha.indexOf(u'=');
        // The key runs from after '@' to the first '='. For "@mensagem=a%3Db" the key is
        // "mensagem" and the value decodes to "a=b".
        if (linha.startsWith(u'@') && igual > 0)
            relato.Valores.insert(linha.mid(1, igual - 1), QString::fromUtf8(QByteArray::fromPercentEncoding(
                                                               linha.mid(igual + 1).toUtf8())));
    }
    return relato;
}
