/*
 * Exercises Tdm_modulo against a test database and a local HTTP server. The tests cover table and
 * column lookups, repeated schema creation, the version read from a fixed-width file on the update
 * server, a schema step that gives up while another connection holds the table, and a refused
 * start on an older schema version with the upgrade command. Each test builds its own database or
 * server, and DialogScript captures the messages shown.
 */
#include "comum/md_modulo.h"
#include "LocalHttpServer.h"
#include "TestDatabase.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogScript.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(md_modulo, CreatesTheTableAndEachMissingColumnOnce)
{
    TestDatabase db;
    Tdm_modulo modulo;
    modulo.Conecta(db.params());
    // A table left by an earlier run is dropped, so the test starts from its absence.
    if (!modulo.TabelaNaoExiste("NOMEDATABELA"))
        db.connection().execute("drop table NOMEDATABELA");
    EXPECT_TRUE(modulo.TabelaNaoExiste("NOMEDATABELA"));
    EXPECT_FALSE(modulo.TabelaNaoExiste("CONTROLE_NUM"));

    // The table is created with NOMECAMPO only, so CriaTabelaCampos has a column to add.
    db.connection().execute("create table NOMEDATABELA(id integer, NOMECAMPO varchar(20))");
    EXPECT_FALSE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO"));
    EXPECT_TRUE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"));
    modulo.CriaTabelaCampos();
    modulo.CriaTabelaCampos(); // a second start finds everything in place
    // id, NOMECAMPO and the added NOMECAMPO2 make three. A second call that added the column again
    // would fail or change this count.
    EXPECT_EQ(db.scalar("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'NOMEDATABELA'"),
              "3");
    EXPECT_FALSE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"));
    // A quote in a name is only a name.
    EXPECT_TRUE(modulo.TabelaNaoExiste("X' or '1'='1"));
}

TEST(md_modulo, VersaoDisponivelReadsTheFourCharactersOfItsSelector)
{
    LocalHttpServer server;
    QByteArray arquivo(60, '.');
    // A 60-byte file of dots with A123 at offset 2, B456 at offset 9 and 1.04 at offset 51; the
    // selectors 1, 2 and 8 read these.
    arquivo.replace(2, 4, "A123").replace(9, 4, "B456").replace(51, 4, "1.04");
    server.answer("/atualizacao/validaversao.txt", LocalHttpServer::ok(arquivo));
    Tdm_modulo modulo;                           // no connection is needed for this
    // With ServidorAtualizacao empty no request is made.
    EXPECT_EQ(modulo.VersaoDisponivel("8"), ""); // no server: nothing asked
    EXPECT_TRUE(server.paths.isEmpty());

    // The same server given plainly, with a trailing slash and with its first seven characters
    // dropped must all reach the same path.
    for (const QString& servidor : {server.address(), server.address() + "/", server.address().mid(7)}) {
        modulo.ServidorAtualizacao = servidor;
        EXPECT_EQ(modulo.VersaoDisponivel("8"), "1.04") << servidor.toStdString();
    }
    EXPECT_EQ(modulo.VersaoDisponivel("1"), "A123");
    EXPECT_EQ(modulo.VersaoDisponivel("2"), "B456");
    // Requests are counted here, so the two lookups below can be shown to ask the server nothing.
    const int pedidos = int(server.paths.size());
    EXPECT_EQ(modulo.VersaoDisponivel("3"), "");
    EXPECT_EQ(modulo.VersaoDisponivel(""), "");
    EXPECT_EQ(server.paths.size(), pedidos); // another selector asks nothing
    // The request is sent with this fixed User-Agent.
    EXPECT_EQ(server.lastHeaders().value("user-agent"), "Mozilla/5.0 (compatible; IndyLibrary)");
}

TEST(md_modulo, VersaoDisponivelIsEmptyForAnyAnswerItCannotRead)
{
    LocalHttpServer server;
    Tdm_modulo modulo;
    modulo.ServidorAtualizacao = server.address();
    // Bounds the wait of the silent case so that the test ends quickly.
    modulo.LimiteAtualizacaoMs = 300;
    const QByteArray longo(60, '1');
    struct Caso
    {
        const char* nome;
        LocalHttpServer::Answer resposta;
    } casos[] = {
        {"short", LocalHttpServer::ok(QByteArray(54, '1'))},
        {"not found", LocalHttpServer::with("404 Not Found", longo)},
        {"cut short", LocalHttpServer::cutShort(longo)},
        {"silent", LocalHttpServer::silence()},
    };
    for (const Caso& c : casos) {
        server.answer("/atualizacao/validaversao.txt", c.resposta);
        EXPECT_EQ(modulo.VersaoDisponivel("8"), "") << c.nome;
    }
    server.answer("/atualizacao/validaversao.txt", LocalHttpServer::ok(QByteArray(55, '1')));
    EXPECT_EQ(modulo.VersaoDisponivel("8"), "1111"); // exactly long enough
}

// The schema step waits a limited time for what other connections hold, then ends the start-up
// naming them; it changes nothing meanwhile. Here another workstation starting at the same moment is
// adding the same column and has not committed yet.
TEST(md_modulo, TheSchemaStepGivesUpWithinItsWaitNamingWhoHoldsTheTable)
{
    TestDatabase db;
    ui::DialogScript dialogos;
    // The column is removed, so CriaTabelaCampos has to add it again.
    db.connection().execute("alter table NOMEDATABELA drop NOMECAMPO2");
    db::Connection estacao;
    estacao.open(db.params());
    // The uncommitted alter of this second connection holds the table. The lowercase column name
    // is stored in uppercase because it is unquoted.
    estacao.startTransaction();
    estacao.execute("alter table NOMEDATABELA add nomecampo2 varchar(10)");

    Tdm_modulo modulo;
    modulo.Conecta(db.params());
    // One second of waiting, which the message reports as "1 s".
    modulo.EsperaSegundos = 1;
    EXPECT_THROW(modulo.CriaTabelaCampos(), ui::Abort);
    const QString mensagem = dialogos.lastMessage();
    EXPECT_TRUE(
        mensagem.startsWith("O banco de dados não pôde ser preparado para o programa: outras conexões "
                            "usam o que é preciso mudar e não o liberaram em 1 s.\nConexões abertas "
                            "neste banco:\n  - SYSDBA neste computador, conectado desde "))
        << mensagem.toStdString();
    // The failed step changed nothing that modulo sees.
    EXPECT_TRUE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"));

    // The rollback releases the table, so the retry adds the column.
    estacao.rollback();
    modulo.CriaTabelaCampos();
    EXPECT_FALSE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"));
}

// A database older than the program ends the start-up with the command that upgrades it; one at
// the program's version (or newer) goes on.
TEST(md_modulo, AnOlderDatabaseIsToldWithTheCommandThatUpgradesIt)
{
    TestDatabase db;
    ui::DialogScript dialogos;
    Tdm_modulo modulo;
    modulo.Conecta(db.params());
    // A freshly created database passes, and so does one whose recorded version is newer than the
    // program's.
    modulo.VerificaVersaoEsquema();
    db.connection().execute("insert into VERSAO_ESQUEMA (NUM_VERSAO, DES_PASSO) values (999, 'futuro')");
    modulo.VerificaVersaoEsquema();
    EXPECT_TRUE(dialogos.shown().isEmpty());

    // Keeps only versions up to 2, so the database reads as version 2.
    db.connection().execute("delete from VERSAO_ESQUEMA where NUM_VERSAO > 2");
    EXPECT_THROW(modulo.VerificaVersaoEsquema(), ui::Abort);
    EXPECT_EQ(dialogos.lastMessage(),
              QString("O banco de dados está na versão 2 do esquema e esta versão do programa precisa da "
                      "versão %1.\nPeça ao administrador do sistema que atualize o banco com o comando:\n\n"
                      "scripts/initdb --upgrade %2")
                  .arg(VersaoEsquemaPrograma())
                  .arg(db.path()));

    // A path a shell would split is quoted.
    QTemporaryDir pasta;
    // The space would split the path in a shell, so the command has to quote it.
    const QString comEspaco = pasta.filePath("Banco da Loja.FDB");
    modulo.conexao().close();
    ASSERT_TRUE(QFile::copy(db.path(), comEspaco));
    db::ConnectionParams params = db.params();
    params.set("Database", comEspaco);
    Tdm_modulo outro;
    outro.Conecta(params);
    EXPECT_THROW(outro.VerificaVersaoEsquema(), ui::Abort);
    // The path is wrapped in single quotes at the end of the command.
    EXPECT_TRUE(dialogos.lastMessage().endsWith("scripts/initdb --upgrade '" + comEspaco + "'"))
        << dialogos.lastMessage().toStdString();
}
