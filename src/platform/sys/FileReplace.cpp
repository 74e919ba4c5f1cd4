#include "FileReplace.h"

#include "Error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

[[noreturn]] void falha(const QString& arquivo, const QString& motivo)
{
    throw IoError(QStringLiteral("Erro de entrada/saída ao gravar o arquivo %1: %2").arg(arquivo, motivo));
}

QString motivoDoSistema(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

// The permissions of a new file of this process (0666 less its umask): a temporary file is made
// private, and the bank's program must be able to read the file it becomes.
mode_t permissoesDeArquivoNovo()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& linha : status.readAll().split('\n'))
            if (linha.startsWith("Umask:")) {
                bool ok = false;
                const uint mascara = linha.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mascara);
            }
    return 0644;
}

// The folder's own entry is flushed too, so the new name survives a power cut.
void sincronizaPasta(const QString& pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// What a write of this name that was killed before its rename left: ".name.XXXXXX" files older than
// a few minutes (a younger one may be another program's write in progress).
void removeLeftovers(const QDir& pasta, const QString& nome)
{
    const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    const QFileInfoList restos = pasta.entryInfoList({QStringLiteral(".") + nome + QStringLiteral(".??????")},
                                                     QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QFileInfo& resto : restos)
        if (resto.lastModified().toUTC() < antes)
            QFile::remove(resto.absoluteFilePath());
}

} // namespace

void replaceFile(const QString& path, QByteArrayView bytes)
{
    const QFileInfo destino(path);
    const QString pasta = destino.absolutePath();
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir())
        throw IoError(QStringLiteral("Erro de entrada/saída ao criar a pasta %1").arg(pasta));
    removeLeftovers(QDir(pasta), destino.fileName());

    QTemporaryFile temporario(pasta + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    temporario.setAutoRemove(true); // whatever fails below, it goes
    if (!temporario.open())
        falha(path, temporario.errorString());
    if (temporario.write(bytes.data(), bytes.size()) != bytes.size() || !temporario.flush())
        falha(path, temporario.errorString());
    if (::fchmod(temporario.handle(), permissoesDeArquivoNovo()) != 0 || ::fsync(temporario.handle()) != 0)
        falha(path, motivoDoSistema(errno));
    const QByteArray de = QFile::encodeName(temporario.fileName());
    const QByteArray para = QFile::encodeName(destino.absoluteFilePath());
    if (std::rename(de.constData(), para.constData()) != 0)
        falha(path, motivoDoSistema(errno));
    temporario.setAutoRemove(false); // it is the file now
    sincronizaPasta(pasta);
}

} // namespace sys
