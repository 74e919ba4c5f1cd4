/*
 * Fixture for the request-file tests. It loads notas.sql into the test database, makes the NF-e
 * and NFC-e folders and points DMCadastro at the connection. TearDown drops it and fails when a
 * scripted dialog answer went unused. The helpers read written and expected files and look up a
 * key in a parsed request.
 */
#include "NfeTeste.h"

#include "SqlScript.h"
#include "fiscal/ArquivoNfe.h"
#include "masterdata/U_DMCadastro.h"

#include <QDir>
#include <QFile>

NfeTest::NfeTest()
{
    // Any dialog the script does not expect is recorded as a test failure.
    dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
}

void NfeTest::SetUp()
{
    runSqlScript(db.connection(), QStringLiteral(ZVK_SOURCE_DIR) + "/tests/fiscal/dados/notas.sql");
    ASSERT_TRUE(QDir().mkpath(pastaNfe()));
    ASSERT_TRUE(QDir().mkpath(pastaNfce()));
    DMCadastro = std::make_unique<TDMCadastro>(db.connection());
}

void NfeTest::TearDown()
{
    DMCadastro.reset();
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "scripted answers no dialog took";
}

QByteArray NfeTest::conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList NfeTest::arquivos(const QString& pasta)
{
    // Hidden entries and folders are listed too, sorted by name, so stray output also shows up in
    // comparisons.
    return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray NfeTest::esperado(const QString& nome)
{
    const QByteArray bytes = conteudo(QStringLiteral(ZVK_SOURCE_DIR) + "/tests/fiscal/dados/" + nome);
    // An empty expected file is flagged, because a missing file also reads as empty.
    EXPECT_FALSE(bytes.isEmpty()) << nome.toStdString();
    return bytes;
}

DadosNfe NfeTest::dados(TipoRequisicao tipo, int numero, const QString& serie)
{
    return LeDadosNfe(*DMCadastro, tipo, numero, serie);
}

std::optional<QString> NfeTest::chave(const Requisicao& arquivo, const QString& secao, const QString& chave)
{
    // Returns the first key with that name in the first section that has it, scanning sections in
    // file order; nullopt when there is none.
    for (const SecaoNfe& s : arquivo)
        if (s.Nome == secao)
            for (const ChaveNfe& c : s.Chaves)
                if (c.Chave == chave)
                    return c.Valor;
    return std::nullopt;
}
