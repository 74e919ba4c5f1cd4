#include "EnvioEletronico.h"

#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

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

} // namespace

void EntregaRequisicao(const QString& Base, const QByteArray& Conteudo)
{
    const QString final = sys::Paths::map(Base + QStringLiteral(".ini"));
    const QFileInfo info(final);
    const QDir pasta = info.dir();
    const QString nome = info.completeBaseName(); // "N123"
    const text::IniFileError falha(QStringLiteral("Unable to write to ") + Base + QStringLiteral(".ini"));

    // A failed rewrite never leaves the earlier request behind.
    if (info.exists() && !QFile::remove(final))
        throw falha;
    // What an interrupted write of this number left: every "N123.*" but the request itself.
    for (const QString& resto :
         pasta.entryList({nome + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive))
        if (resto != info.fileName())
            QFile::remove(pasta.filePath(resto));

    QFile temporario;
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        temporario.setFileName(pasta.filePath(nome + u'.' + Sufixo()));
        if (temporario.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !temporario.exists())
            break;
    }
    if (!temporario.isOpen())
        throw falha;
    auto descarta = qScopeGuard([&temporario] {
        temporario.close();
        temporario.remove();
    });
    if (!GravaTudo(temporario, Conteudo))
        throw falha;
    temporario.close();
    if (std::rename(QFile::encodeName(temporario.fileName()).constData(),
                    QFile::encodeName(final).constData()) != 0)
        throw falha;
    descarta.dismiss();
    SincronizaPasta(pasta.absolutePath());
}
