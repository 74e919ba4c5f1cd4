#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

// The other connections to the database, as its monitoring tables show them, one line each, oldest
// first: who (the database user), from which machine (its name and address; "neste computador" for
// one of the same process or machine), with which program, connected since when and, when it has
// one open, the transaction open since when. What a change of the schema tells when other
// connections hold what it must change. Only an administrator (or the database's owner) sees the
// connections of other users.
//
//   "SYSDBA em estacao2 (192.168.0.12), programa /opt/zvk/zvk, conectado desde 13/12/2026 08:01:22,
//    transação aberta desde 13/12/2026 09:15:03"
QStringList ConexoesAbertas(db::Connection& Conexao);

// The message of a change of the schema that other connections kept from going through within
// EsperaSegundos: what was being done, the connections (ConexoesAbertas) and what to do about it.
QString MensagemBancoEmUso(db::Connection& Conexao, const QString& Mudanca, int EsperaSegundos);
