#include "FileReplace.h"

#include "Error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The name a message gives: the one the user knows the file by, when the caller gave it.
struct ShownNames
{
    QString file;
    QString folder;
};

[[noreturn]] void falha(const ShownNames& nomes, int erro)
{
    throw IoError(
        QStringLiteral("Erro de entrada/saída ao gravar o arquivo %1: %2").arg(nomes.file, errorText(erro)));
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

// Makes the folder and its missing parents; 0, or the errno of the step that failed.
int criaPastas(const QString& pasta)
{
    QString caminho;
    for (const QString& parte : QDir::cleanPath(pasta).split(u'/', Qt::SkipEmptyParts)) {
        caminho += u'/' + parte;
        const QByteArray nativo = QFile::encodeName(caminho);
        if (::mkdir(nativo.constData(), 0777) == 0)
            continue;
        const int erro = errno;
        struct stat info = {};
        if (erro == EEXIST && ::stat(nativo.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        return erro == EEXIST ? ENOTDIR : erro;
    }
    return 0;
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

// Every byte to the file; 0, or the errno of the write that failed.
int writeAll(int fd, QByteArrayView bytes)
{
    for (qsizetype feito = 0; feito < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + feito, size_t(bytes.size() - feito));
        if (n < 0 && errno != EINTR)
            return errno;
        feito += std::max<ssize_t>(n, 0);
    }
    return 0;
}

} // namespace

int writeAllAndSync(int fd, QByteArrayView bytes)
{
    if (const int erro = writeAll(fd, bytes))
        return erro;
    return ::fsync(fd) == 0 ? 0 : errno;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void replaceFile(const QString& path, QByteArrayView bytes, const QString& shownAs)
{
    const QFileInfo destino(path);
    const QString pasta = destino.absolutePath();
    ShownNames nomes{path, pasta};
    if (!shownAs.isEmpty()) {
        nomes.file = shownAs;
        nomes.folder = shownAs.left(std::max(shownAs.lastIndexOf(u'\\'), shownAs.lastIndexOf(u'/')));
    }
    if (const int erro = criaPastas(pasta))
        throw IoError(QStringLiteral("Erro de entrada/saída ao criar a pasta %1: %2")
                          .arg(nomes.folder, errorText(erro)));
    removeLeftovers(QDir(pasta), destino.fileName());

    QByteArray temporario = QFile::encodeName(pasta + QStringLiteral("/.") + destino.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporario.data(), O_CLOEXEC); // private until it is whole
    if (fd < 0)
        falha(nomes, errno);
    bool aberto = true;
    auto descarta = qScopeGuard([&] { // whatever fails below, it goes
        if (aberto)
            ::close(fd);
        ::unlink(temporario.constData());
    });
    if (const int erro = writeAll(fd, bytes))
        falha(nomes, erro);
    if (::fchmod(fd, permissoesDeArquivoNovo()) != 0 || ::fsync(fd) != 0)
        falha(nomes, errno);
    aberto = false;
    if (::close(fd) != 0)
        falha(nomes, errno);
    if (std::rename(temporario.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        falha(nomes, errno);
    descarta.dismiss(); // it is the file now
    syncFolder(pasta);
}

} // namespace sys
