#include "platform/sys/FileReplace.h"
#include "LimiteDeTamanho.h"
#include "platform/sys/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every entry of a folder, hidden ones included.
QStringList entradas(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

} // namespace

TEST(FileReplaceTest, CreatesTheFoldersAndWritesTheBytesThenReplacesThemWhole)
{
    QTemporaryDir raiz;
    const QString arquivo = raiz.filePath("Itau/sub/C120326C.txt");
    sys::replaceFile(arquivo, QByteArray("primeiro\r\n"));
    EXPECT_EQ(conteudo(arquivo), "primeiro\r\n");

    const QByteArray segundo("\xC7\r\n\0fim", 7); // any byte, a NUL included
    sys::replaceFile(arquivo, segundo);
    EXPECT_EQ(conteudo(arquivo), segundo);
    EXPECT_EQ(entradas(raiz.filePath("Itau/sub")), QStringList{"C120326C.txt"}); // no temporary left
    // Readable as any new file of the program is, not private like a temporary file.
    grava(raiz.filePath("comum.txt"), "x");
    EXPECT_EQ(QFileInfo(arquivo).permissions(), QFileInfo(raiz.filePath("comum.txt")).permissions());
}

TEST(FileReplaceTest, AFailureLeavesNoTemporaryFileAndThePreviousFileAsItWas)
{
    QTemporaryDir raiz;
    // A regular file where the folder should be.
    grava(raiz.filePath("Itau"), "sou um arquivo");
    // Each message names the cause, and the folder or file as the caller shows it to the user.
    auto mensagem = [](const QString& arquivo, const QByteArray& bytes, const QString& comoMostrado) {
        try {
            sys::replaceFile(arquivo, bytes, comoMostrado);
        } catch (const sys::IoError& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(mensagem(raiz.filePath("Itau/C.txt"), "x", "C:\\Itau\\C.txt"),
              "Erro de entrada/saída ao criar a pasta C:\\Itau: Parte do caminho não é uma pasta");
    EXPECT_EQ(conteudo(raiz.filePath("Itau")), "sou um arquivo");

    // A folder where the file should be: the rename is refused, the temporary file goes.
    ASSERT_TRUE(QDir(raiz.path()).mkpath("Bradesco/CB120326.REM"));
    EXPECT_EQ(mensagem(raiz.filePath("Bradesco/CB120326.REM"), "x", {}),
              "Erro de entrada/saída ao gravar o arquivo " + raiz.filePath("Bradesco/CB120326.REM") +
                  ": Existe uma pasta com esse nome");
    EXPECT_EQ(entradas(raiz.filePath("Bradesco")), QStringList{"CB120326.REM"});

    // A write that fails half-way (the file-size limit of the process): the earlier file stays whole.
    const QString pasta = raiz.filePath("Caixa");
    ASSERT_TRUE(QDir().mkpath(pasta));
    grava(pasta + "/CB.REM", "ant");
    {
        LimiteDeTamanho limite(8);
        EXPECT_EQ(
            mensagem(pasta + "/CB.REM", QByteArray(400, 'x'), "C:\\Caixa\\CB.REM"),
            "Erro de entrada/saída ao gravar o arquivo C:\\Caixa\\CB.REM: Arquivo maior que o permitido");
    }
    EXPECT_EQ(conteudo(pasta + "/CB.REM"), "ant");
    EXPECT_EQ(entradas(pasta), QStringList{"CB.REM"});
}

// A write killed before its rename leaves its hidden temporary file; the next write of that name
// removes it once it is old, and leaves a young one (another program may be writing it) and the
// temporaries of other names alone.
TEST(FileReplaceTest, TheNextWriteRemovesWhatAKilledWriteOfThatNameLeftLongAgo)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.path();
    auto resto = [&](const QString& nome, int minutos) {
        grava(pasta + "/" + nome, "meio");
        QFile f(pasta + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos),
                                  QFileDevice::FileModificationTime));
    };
    resto(".CB.REM.a1B2c3", 60);
    resto(".CB.REM.zzzzzz", 1);
    resto(".OUTRO.REM.a1B2c3", 60);
    sys::replaceFile(pasta + "/CB.REM", QByteArray("inteiro"));
    EXPECT_EQ(conteudo(pasta + "/CB.REM"), "inteiro");
    EXPECT_EQ(entradas(pasta), (QStringList{".CB.REM.zzzzzz", ".OUTRO.REM.a1B2c3", "CB.REM"}));
}

TEST(FileReplaceTest, TheSystemsCausesAreToldInPortuguese)
{
    EXPECT_EQ(sys::errorText(ENOSPC), "Espaço em disco insuficiente");
    EXPECT_EQ(sys::errorText(EACCES), "Permissão negada");
    // One without words of its own is named by its number and the system's text.
    EXPECT_TRUE(sys::errorText(EPROTO).startsWith(QStringLiteral("Erro %1 do sistema (").arg(EPROTO)))
        << sys::errorText(EPROTO).toStdString();
}
