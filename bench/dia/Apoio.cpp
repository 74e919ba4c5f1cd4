/*
 * Helpers shared by the day's steps and floors: picking a list item by its text, reading every row
 * of a statement, reading a file whole, and writing bytes as a bare loop does, either straight
 * over the file or through a flushed side file renamed into place.
 */
#include "Apoio.h"

#include "platform/ui/DBLookupComboBox.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

void Escolhe(ui::DBLookupComboBox* Lista, const QString& Texto)
{
    const int linha = Lista->findText(Texto);
    if (linha < 0)
        throw std::runtime_error(("no " + Texto + " to choose").toStdString());
    Lista->choose(linha);
}

void LeTudo(db::Statement& St, const QList<db::Value>& Valores)
{
    St.bindAll(Valores);
    St.execute();
    // Rows are fetched and dropped so that the whole result is read.
    while (St.next()) {
    }
}

QByteArray LeArquivo(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + Arquivo).toStdString());
    return f.readAll();
}

void GravaBare(const QString& Arquivo, const QByteArray& Bytes, bool Seguro, qsizetype Registro)
{
    const QByteArray final = QFile::encodeName(Arquivo);
    const QByteArray destino = Seguro ? final + ".bare" : final;
    // With Seguro, O_EXCL makes the open fail, and so throw, when a .bare file already exists
    // there.
    const int fd =
        ::open(destino.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (Seguro ? O_EXCL : O_TRUNC), 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + destino.toStdString());
    // Registro 0 writes everything in one call; 1,000 bytes with Registro 402 go out as 402, 402
    // and 196.
    const qsizetype passo = Registro > 0 ? Registro : std::max<qsizetype>(Bytes.size(), 1);
    for (qsizetype i = 0; i < Bytes.size(); i += passo) {
        const qsizetype n = std::min(passo, Bytes.size() - i);
        if (::write(fd, Bytes.constData() + i, size_t(n)) != n)
            throw std::runtime_error("cannot write " + destino.toStdString());
    }
    if (Seguro)
        ::fsync(fd);
    ::close(fd);
    if (!Seguro)
        return;
    if (std::rename(destino.constData(), final.constData()) != 0)
        throw std::runtime_error("cannot rename " + destino.toStdString());
    const int pasta =
        ::open(QFile::encodeName(QFileInfo(Arquivo).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is not flushed and raises no error.
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
}
