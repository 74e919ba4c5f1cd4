#include "EnvioEletronico.h"

#include "platform/sys/Error.h"
#include "platform/sys/FileReplace.h"
#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The request that could not be written, with the cause the system gave, as the other files the
// system writes say it.
text::IniFileError Falha(const QString& Base, int Erro)
{
    QString mensagem =
        QStringLiteral("Erro de entrada/saída ao gravar o arquivo ") + Base + QStringLiteral(".ini");
    if (Erro != 0)
        mensagem += QStringLiteral(": ") + sys::errorText(Erro);
    return text::IniFileError(mensagem);
}

// Closes a descriptor keeping the errno of the step that failed before.
int FechaComErro(int fd)
{
    const int erro = errno;
    ::close(fd);
    errno = erro;
    return -1;
}

// The request's own unfinished file, Base without extension, opened for this write alone: created when
// missing, taken over when an interrupted write left it, refused while another write of the same
// request holds it. The lock lasts until the file is closed, after its rename. -1 with errno set when
// it cannot be had.
int AbreInacabado(const QString& Caminho)
{
    const QByteArray nome = QFile::encodeName(Caminho);
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        struct stat aberto, nomeado;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return FechaComErro(fd);
        // Still the file of that name: its writer may have renamed it between the open and the lock.
        if (::fstat(fd, &aberto) == 0 && ::stat(nome.constData(), &nomeado) == 0 &&
            aberto.st_dev == nomeado.st_dev && aberto.st_ino == nomeado.st_ino) {
            if (::ftruncate(fd, 0) == 0)
                return fd;
            return FechaComErro(fd);
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

void EntregaRequisicao(const QString& Base, const QByteArray& Conteudo)
{
    const QString final = sys::Paths::map(Base + QStringLiteral(".ini"));
    const QString inacabado = sys::Paths::map(Base);
    const QFileInfo info(final);

    // An earlier request of the number stays whole until the new one is: the rename puts the new one
    // in its place in one step, and a failed rewrite (a full disk) leaves it as it was.
    const int arquivo = AbreInacabado(inacabado);
    if (arquivo < 0)
        throw Falha(Base, errno);
    bool aberto = true;
    auto descarta = qScopeGuard([&] {
        ::unlink(QFile::encodeName(inacabado).constData()); // still locked: no other write has it
        if (aberto)
            ::close(arquivo);
    });
    if (const int erro = sys::writeAllAndSync(arquivo, Conteudo))
        throw Falha(Base, erro);
    if (std::rename(QFile::encodeName(inacabado).constData(), QFile::encodeName(final).constData()) != 0)
        throw Falha(Base, errno);
    descarta.dismiss();
    ::close(arquivo);
    aberto = false;
    sys::syncFolder(info.absolutePath()); // the rename reaches the disk with its folder
}
