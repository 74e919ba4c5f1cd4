#pragma once

// Databases as the offices have them before an upgrade, and what to compare after it.
#include "TestDatabase.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

// A private copy of a database of schema version 0 (dados/esquema_versao_0.sql: the schema before
// it had a version) holding the base and demo rows, as an installed database of the version before
// this one. The first copy of a test program makes the template with isql, as scripts/initdb did.
class BancoVersao0
{
public:
    BancoVersao0();
    const QString& path() const { return m_path; }
    db::ConnectionParams params() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The database's own definitions, by kind ("tabelas", "colunas", "indices", "restricoes", "gatilhos",
// "procedimentos", "parametros", "funcoes", "argumentos", "geradores", "dominios", "excecoes"): one
// line a definition with everything that defines it (types, sizes, nullability, defaults, index
// segments in order, sources of views, triggers, procedures, functions and checks), sorted. Names the
// engine makes up (RDB$..., INTEG_...) read as "*", as they number in the order things were made.
QMap<QString, QStringList> Metadados(db::Connection& Conexao);

// Every table's rows, a digest a table, for telling that an upgrade kept them all.
QMap<QString, QByteArray> LinhasDasTabelas(db::Connection& Conexao);

// Differences between two such maps as text, for a failure's message ("" when equal).
QString Diferencas(const QMap<QString, QStringList>& Esperado, const QMap<QString, QStringList>& Obtido);
