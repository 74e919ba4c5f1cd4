#include "platform/sys/FileReplace.h"
#include "platform/sys/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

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

// Files of the process cannot grow beyond `bytes` while it lives (a write past it fails with EFBIG
// instead of raising SIGXFSZ).
class LimiteDeTamanho
{
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_anterior);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_anterior;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeTamanho()
    {
        setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_anterior{};
    void (*m_sinal)(int) = SIG_DFL;
};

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
    try {
        sys::replaceFile(raiz.filePath("Itau/C.txt"), QByteArray("x"));
        FAIL() << "no error";
    } catch (const sys::IoError& e) {
        EXPECT_TRUE(e.message().startsWith("Erro de entrada/saída ao criar a pasta ")) << e.what();
    }
    EXPECT_EQ(conteudo(raiz.filePath("Itau")), "sou um arquivo");

    // A folder where the file should be: the rename is refused, the temporary file goes.
    ASSERT_TRUE(QDir(raiz.path()).mkpath("Bradesco/CB120326.REM"));
    EXPECT_THROW(sys::replaceFile(raiz.filePath("Bradesco/CB120326.REM"), QByteArray("x")), sys::IoError);
    EXPECT_EQ(entradas(raiz.filePath("Bradesco")), QStringList{"CB120326.REM"});

    // A write that fails half-way (the file-size limit of the process): the earlier file stays whole.
    const QString pasta = raiz.filePath("Caixa");
    ASSERT_TRUE(QDir().mkpath(pasta));
    grava(pasta + "/CB.REM", "ant");
    {
        LimiteDeTamanho limite(8);
        try {
            sys::replaceFile(pasta + "/CB.REM", QByteArray(400, 'x'));
            FAIL() << "no error";
        } catch (const sys::IoError& e) {
            EXPECT_TRUE(
                e.message().startsWith("Erro de entrada/saída ao gravar o arquivo " + pasta + "/CB.REM: "))
                << e.what();
        }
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
