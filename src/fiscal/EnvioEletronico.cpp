#include "EnvioEletronico.h"

#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool GravaTudo(QFile& Arquivo, const QByteArray& Conteudo)
{
    return Arquivo.write(Conteudo) == Conteudo.size() && Arquivo.flush() && ::fsync(Arquivo.handle()) == 0;
}

// The rename itself reaches the disk only with its folder.
void SincronizaPasta(const QString& Pasta)
{
    const int fd = ::open(QFile::encodeName(Pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The request's own unfinished file, Base without extension, opened for this write alone: created when
// missing, taken over when an interrupted write left it, refused while another write of the same
// request holds it. The lock lasts until the file is closed, after its rename.
int AbreInacabado(const QString& Caminho)
{
    const QByteArray nome = QFile::encodeName(Caminho);
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        struct stat aberto, nomeado;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        // Still the file of that name: its writer may have renamed it between the open and the lock.
        if (::fstat(fd, &aberto) == 0 && ::stat(nome.constData(), &nomeado) == 0 &&
            aberto.st_dev == nomeado.st_dev && aberto.st_ino == nomeado.st_ino) {
            if (::ftruncate(fd, 0) == 0)
                return fd;
            ::close(fd);
            return -1;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

void EntregaRequisicao(const QString& Base, const QByteArray& Conteudo)
{
    const QString final = sys::Paths::map(Base + QStringLiteral(".ini"));
    const QString inacabado = sys::Paths::map(Base);
    const QFileInfo info(final);
    const text::IniFileError falha(QStringLiteral("Unable to write to ") + Base + QStringLiteral(".ini"));

    // A failed rewrite never leaves the earlier request behind.
    if (info.exists() && !QFile::remove(final))
        throw falha;

    const int fd = AbreInacabado(inacabado);
    if (fd < 0)
        throw falha;
    QFile arquivo;
    if (!arquivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw falha;
    }
    auto descarta = qScopeGuard([&arquivo, &inacabado] {
        QFile::remove(inacabado); // still locked: no other write has it
        arquivo.close();
    });
    if (!GravaTudo(arquivo, Conteudo))
        throw falha;
    if (std::rename(QFile::encodeName(inacabado).constData(), QFile::encodeName(final).constData()) != 0)
        throw falha;
    descarta.dismiss();
    arquivo.close();
    SincronizaPasta(info.absolutePath());
}
