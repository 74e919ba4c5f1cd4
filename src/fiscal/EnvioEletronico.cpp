#include "EnvioEletronico.h"

#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString Sufixo()
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 8; ++i)
        s += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return s;
}

// Every byte to the file and to the disk; 0, or the errno of the step that failed.
int GravaTudo(int Arquivo, const QByteArray& Conteudo)
{
    for (qsizetype feito = 0; feito < Conteudo.size();) {
        const ssize_t n = ::write(Arquivo, Conteudo.constData() + feito, size_t(Conteudo.size() - feito));
        if (n < 0 && errno != EINTR)
            return errno;
        feito += std::max<ssize_t>(n, 0);
    }
    return ::fsync(Arquivo) == 0 ? 0 : errno;
}

// The INI service's message for the request, with the cause the system gave.
text::IniFileError Falha(const QString& Base, int Erro)
{
    QString mensagem = QStringLiteral("Unable to write to ") + Base + QStringLiteral(".ini");
    if (Erro != 0)
        mensagem += QStringLiteral(": ") + sys::errorText(Erro);
    return text::IniFileError(mensagem);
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

} // namespace

void EntregaRequisicao(const QString& Base, const QByteArray& Conteudo)
{
    const QString final = sys::Paths::map(Base + QStringLiteral(".ini"));
    const QFileInfo info(final);
    const QDir pasta = info.dir();
    const QString nome = info.completeBaseName(); // "N123"

    // A failed rewrite never leaves the earlier request behind.
    errno = 0;
    if (info.exists() && !QFile::remove(final))
        throw Falha(Base, errno);
    // What an interrupted write of this number left: every "N123.*" but the request itself.
    for (const QString& resto :
         pasta.entryList({nome + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive))
        if (resto != info.fileName())
            QFile::remove(pasta.filePath(resto));

    QByteArray temporario;
    int arquivo = -1;
    for (int tentativa = 0; tentativa < 10 && arquivo < 0; ++tentativa) {
        temporario = QFile::encodeName(pasta.filePath(nome + u'.' + Sufixo()));
        arquivo = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (arquivo < 0 && errno != EEXIST)
            break;
    }
    if (arquivo < 0)
        throw Falha(Base, errno);
    bool aberto = true;
    auto descarta = qScopeGuard([&] {
        if (aberto)
            ::close(arquivo);
        ::unlink(temporario.constData());
    });
    if (const int erro = GravaTudo(arquivo, Conteudo))
        throw Falha(Base, erro);
    aberto = false;
    if (::close(arquivo) != 0)
        throw Falha(Base, errno);
    if (std::rename(temporario.constData(), QFile::encodeName(final).constData()) != 0)
        throw Falha(Base, errno);
    descarta.dismiss();
    SincronizaPasta(pasta.absolutePath());
}
