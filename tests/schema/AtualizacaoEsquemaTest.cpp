// An installed database follows the program: a database of the version before this one (its schema
// before the schema had a version) is upgraded in place by the steps of db/upgrade and then has the
// definitions of a new database, its rows kept; the steps are safe to run twice; an upgrade that
// other connections keep waiting stops within its wait and names them.
#include "EsquemaAnterior.h"
#include "ServidorTeste.h"
#include "TestDatabase.h"
#include "comum/EsquemaBanco.h"
#include "platform/db/Error.h"
#include "platform/db/Script.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QStringList NomesDosPassos()
{
    QStringList nomes;
    for (const PassoEsquema& passo : PassosEsquema())
        nomes << passo.Nome;
    return nomes;
}

} // namespace

TEST(AtualizacaoEsquema, TheProgramCarriesEveryStepAndANewDatabaseHasThemAll)
{
    QStringList arquivos =
        QDir(QStringLiteral(ZVK_SOURCE_DIR) + "/db/upgrade").entryList({"*.sql"}, QDir::Files);
    for (QString& arquivo : arquivos)
        arquivo.chop(4);
    EXPECT_EQ(NomesDosPassos(), arquivos);
    for (int i = 0; i < PassosEsquema().size(); ++i)
        EXPECT_EQ(PassosEsquema()[i].Numero, i + 1) << "steps are numbered 1, 2, 3... without a gap";

    TestDatabase novo{TestDatabase::Seed::Base};
    EXPECT_EQ(VersaoEsquemaBanco(novo.connection()), VersaoEsquemaPrograma());
    EXPECT_EQ(PassosAplicados(novo.connection()).size(), PassosEsquema().size());
    EXPECT_EQ(novo.scalar("select list(DES_PASSO, ',') from (select DES_PASSO from VERSAO_ESQUEMA order by "
                          "NUM_VERSAO)"),
              arquivos.join(u','));
}

TEST(AtualizacaoEsquema, AnUpgradedDatabaseHasANewDatabasesDefinitionsAndKeepsItsRows)
{
    BancoVersao0 antigo;
    db::Connection cn;
    cn.open(antigo.params());
    EXPECT_EQ(VersaoEsquemaBanco(cn), 0);
    const QMap<QString, QByteArray> linhas = LinhasDasTabelas(cn);
    ASSERT_GT(linhas.value("PRODUTO"), QByteArray("1 ")); // the demo's rows are there to keep

    TestDatabase novo{TestDatabase::Seed::Demo};
    const QMap<QString, QStringList> esperado = Metadados(novo.connection());
    ASSERT_NE(Diferencas(esperado, Metadados(cn)), "") << "version 0 must differ from a new database";

    QStringList relatados;
    const ResultadoAtualizacao primeira =
        AtualizaEsquema(cn, 5, [&](const QString& passo) { relatados << passo; });
    EXPECT_EQ(primeira.VersaoAntes, 0);
    EXPECT_EQ(primeira.VersaoDepois, VersaoEsquemaPrograma());
    EXPECT_EQ(primeira.Aplicados, NomesDosPassos());
    EXPECT_EQ(relatados, NomesDosPassos());
    const QMap<QString, QStringList> atualizado = Metadados(cn);
    EXPECT_EQ(Diferencas(esperado, atualizado), "");

    // Run again: nothing to do, nothing changed.
    const ResultadoAtualizacao segunda = AtualizaEsquema(cn, 5);
    EXPECT_TRUE(segunda.Aplicados.isEmpty());
    EXPECT_EQ(segunda.VersaoAntes, VersaoEsquemaPrograma());
    EXPECT_EQ(Diferencas(atualizado, Metadados(cn)), "");

    // Every row it held is there as it was, and the new table has a row a step.
    QMap<QString, QByteArray> depois = LinhasDasTabelas(cn);
    EXPECT_EQ(depois.take("VERSAO_ESQUEMA").left(2), QByteArray::number(PassosEsquema().size()) + ' ');
    EXPECT_EQ(depois, linhas);
}

// Each step's statements run again on a database that has them change none of its definitions: a
// step interrupted after its changes and before its row, or run on a database that has what it makes,
// does no harm.
TEST(AtualizacaoEsquema, EveryStepIsSafeToRunTwice)
{
    TestDatabase novo{TestDatabase::Seed::Demo};
    db::Connection& cn = novo.connection();
    const QMap<QString, QStringList> antes = Metadados(cn);
    for (const PassoEsquema& passo : PassosEsquema()) {
        SCOPED_TRACE(passo.Nome.toStdString());
        cn.startTransaction(5);
        for (const QString& comando : db::scriptStatements(passo.Script))
            EXPECT_NO_THROW(cn.execute(comando)) << comando.toStdString();
        cn.commit();
    }
    EXPECT_EQ(Diferencas(antes, Metadados(cn)), "");
}

// A step that fails is undone whole and ends the upgrade: the steps before it stay, its row is not
// written, and the message names it.
TEST(AtualizacaoEsquema, AFailingStepIsUndoneWholeAndTheOnesBeforeItStay)
{
    BancoVersao0 antigo;
    db::Connection cn;
    cn.open(antigo.params());
    QList<PassoEsquema> passos{PassosEsquema().first(),
                               PassoDoArquivo("002_meio_passo.sql", "create table T_MEIO (A integer);\n"
                                                                    "insert into NAO_EXISTE values (1);\n")};
    try {
        AtualizaEsquema(cn, passos, 5);
        ADD_FAILURE() << "the step went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith("O passo 002_meio_passo falhou e foi desfeito: "))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("NAO_EXISTE")) << e.message().toStdString();
    }
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(PassosAplicados(cn), QSet<int>{1});
    EXPECT_EQ(cn.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'T_MEIO'").toInt(), 0);

    // A step that would end its own transaction is refused before it runs.
    passos[1] = PassoDoArquivo("002_com_commit.sql", "create table T_MEIO (A integer);\ncommit;\n");
    EXPECT_THROW(AtualizaEsquema(cn, passos, 5), db::Error);
    EXPECT_EQ(cn.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'T_MEIO'").toInt(), 0);
}

// A workstation in the middle of writing an order holds the order table: the step that indexes it
// gives up within its wait, naming the workstation, and keeps the steps before it. Once the
// workstation's transaction ends, the upgrade runs to the end.
TEST(AtualizacaoEsquema, AnUpgradeKeptWaitingStopsWithinItsWaitAndNamesWhoHoldsIt)
{
    BancoVersao0 antigo;
    db::Connection estacao;
    estacao.open(antigo.params());
    estacao.startTransaction();
    estacao.execute("update PEDIDO_CAB set OBSERVACAO = OBSERVACAO where COD_EMP = 1");

    db::Connection admin;
    admin.open(antigo.params());
    QElapsedTimer relogio;
    relogio.start();
    try {
        AtualizaEsquema(admin, 1);
        ADD_FAILURE() << "the upgrade went through a held table";
    } catch (const db::UpdateConflict& e) {
        const QString m = e.message();
        EXPECT_TRUE(
            m.startsWith("O passo 003_indices_carga não foi aplicado: outras conexões usam o que é "
                         "preciso mudar e não o liberaram em 1 s.\nConexões abertas neste banco:\n  - "
                         "SYSDBA neste computador, conectado desde "))
            << m.toStdString();
        EXPECT_TRUE(m.contains(", transação aberta desde ")) << m.toStdString();
        EXPECT_TRUE(
            m.endsWith("Feche o programa nessas estações (um programa parado libera o banco em até um "
                       "minuto) e tente de novo."))
            << m.toStdString();
    }
    EXPECT_LT(relogio.elapsed(), 15000); // within the wait (and the steps before), never for ever
    EXPECT_FALSE(admin.inTransaction());
    EXPECT_EQ(VersaoEsquemaBanco(admin), 2);

    estacao.commit();
    const ResultadoAtualizacao resto = AtualizaEsquema(admin, 1);
    EXPECT_EQ(resto.Aplicados, NomesDosPassos().mid(2));
    EXPECT_EQ(VersaoEsquemaBanco(admin), VersaoEsquemaPrograma());
}

namespace {

// scripts/initdb with the arguments (and the password of a server), what it printed, its status.
int Initdb(const QStringList& Argumentos, QString* Saida, const QString& Senha = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("BUILD_DIR", ZVK_BINARY_DIR);
    if (!Senha.isEmpty())
        ambiente.insert("ISC_PASSWORD", Senha);
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(ZVK_SOURCE_DIR) + "/scripts/initdb", Argumentos);
    p.waitForFinished(600000);
    *Saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// What an administrator runs: scripts/initdb --upgrade names each step as it goes in, and a second
// run has nothing to do.
TEST(AtualizacaoEsquema, TheUpgradeCommandTellsWhatItDid)
{
    BancoVersao0 antigo;
    const auto executa = [](const QStringList& argumentos, QString* saida) {
        return Initdb(argumentos, saida);
    };
    QString saida;
    {
        // A file a program has open (without a server) is not upgraded, and the administrator is told why.
        db::Connection programa;
        programa.open(antigo.params());
        EXPECT_EQ(executa({"--upgrade", antigo.path()}, &saida), 1);
        EXPECT_TRUE(saida.contains("um banco só abre num programa por vez")) << saida.toStdString();
    }
    ASSERT_EQ(executa({"--upgrade", antigo.path()}, &saida), 0) << saida.toStdString();
    QString esperado = QString("Banco %1: versão 0 do esquema; este programa usa a versão %2.\n")
                           .arg(antigo.path())
                           .arg(VersaoEsquemaPrograma());
    for (const QString& passo : NomesDosPassos())
        esperado += "  aplicado: " + passo + "\n";
    esperado += QString("Banco atualizado para a versão %1 (%2 passo(s) aplicado(s)).\n")
                    .arg(VersaoEsquemaPrograma())
                    .arg(PassosEsquema().size());
    EXPECT_EQ(saida, esperado);

    ASSERT_EQ(executa({"--upgrade", antigo.path()}, &saida), 0) << saida.toStdString();
    EXPECT_TRUE(saida.endsWith("Nada a fazer: o banco já tem todos os passos deste programa.\n"))
        << saida.toStdString();

    EXPECT_EQ(executa({"--upgrade", antigo.path() + ".nenhum"}, &saida), 1);
    EXPECT_TRUE(saida.startsWith("atualizabanco: ")) << saida.toStdString();
    EXPECT_EQ(executa({"--upgrade"}, &saida), 2);
    EXPECT_EQ(executa({"--upgrade", "--wait", "x", antigo.path()}, &saida), 2);
}

// An office's database on its server: a workstation writing an order there keeps the upgrade
// waiting; the command names it by its machine's address and stops, and goes through once it is done.
TEST(AtualizacaoEsquema, OnAServerTheUpgradeNamesTheWorkstationThatHoldsATable)
{
    BancoVersao0 antigo;
    ServidorTeste servidor;
    ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
    db::ConnectionParams parametros = antigo.params();
    parametros.set("Database", servidor.endereco(antigo.path()));
    parametros.set("Password", servidor.senha());
    db::Connection estacao;
    estacao.open(parametros);
    estacao.startTransaction();
    estacao.execute("update PEDIDO_CAB set OBSERVACAO = OBSERVACAO where COD_EMP = 1");

    QString saida;
    EXPECT_EQ(
        Initdb({"--upgrade", "--wait", "1", servidor.endereco(antigo.path())}, &saida, servidor.senha()), 1);
    EXPECT_TRUE(saida.contains("  aplicado: 002_rateio_nota_sem_valor\n")) << saida.toStdString();
    EXPECT_TRUE(saida.contains("atualizabanco: O passo 003_indices_carga não foi aplicado: "))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(
        QRegularExpression("\n  - SYSDBA em [^\n]* \\(127\\.0\\.0\\.1\\), programa [^\n]*, conectado desde "
                           "[^\n]*, transação aberta desde ")))
        << saida.toStdString();

    estacao.commit();
    EXPECT_EQ(Initdb({"--upgrade", servidor.endereco(antigo.path())}, &saida, servidor.senha()), 0)
        << saida.toStdString();
    EXPECT_TRUE(saida.contains("  aplicado: 004_data_movimento_produto\n")) << saida.toStdString();
    EXPECT_EQ(VersaoEsquemaBanco(estacao), VersaoEsquemaPrograma());
}
