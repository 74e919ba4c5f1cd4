#pragma once

// The schema's version and its upgrade in place.
//
// db/schema makes a new database at the latest version; each change of the schema after that goes
// in as a numbered upgrade step of db/upgrade ("NNN_name.sql", built into the program), safe to run
// twice (an index made only when missing, "create or alter" for triggers and procedures, a column
// added only when missing). The table VERSAO_ESQUEMA holds a row for each step a database has; its
// version is the highest. scripts/initdb --upgrade runs the steps a database lacks, in order, each in
// one transaction; the start-up refuses a database older than the program.

#include "platform/db/Connection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

struct PassoEsquema
{
    int Numero = 0;
    QString Nome;   // the file's name without ".sql": "003_indices_carga"
    QString Script; // statements as isql reads them (db::scriptStatements)
};

// The upgrade steps built into the program, by number.
const QList<PassoEsquema>& PassosEsquema();
// The schema version this program needs: its last step's number.
int VersaoEsquemaPrograma();

// The steps the database has (none without the version table) and its version (0 without any).
QSet<int> PassosAplicados(db::Connection& Conexao);
int VersaoEsquemaBanco(db::Connection& Conexao);

// How long an upgrade waits by default for what other connections hold.
inline constexpr int EsperaAtualizacaoSegundos = 10;

struct ResultadoAtualizacao
{
    int VersaoAntes = 0;
    int VersaoDepois = 0;
    QStringList Aplicados; // the steps run, by name
};

// Runs every step the database lacks, in order, each in one transaction that waits at most
// EsperaSegundos for what other connections hold, and records it in VERSAO_ESQUEMA in that
// transaction; Relata hears of each step as it goes in. A step that fails is rolled back and ends
// the upgrade, the steps before it kept: db::UpdateConflict when other connections held what it
// must change (its message names them, ConexoesAbertas.h), db::Error naming the step otherwise.
// The connection must have no transaction open.
ResultadoAtualizacao AtualizaEsquema(db::Connection& Conexao, int EsperaSegundos = EsperaAtualizacaoSegundos,
                                     const std::function<void(const QString&)>& Relata = {});
// The same with the steps given, by number.
ResultadoAtualizacao AtualizaEsquema(db::Connection& Conexao, const QList<PassoEsquema>& Passos,
                                     int EsperaSegundos,
                                     const std::function<void(const QString&)>& Relata = {});

// A step from its file: the number its name starts with, the name without ".sql", the script.
PassoEsquema PassoDoArquivo(const QString& NomeArquivo, const QString& Script);
