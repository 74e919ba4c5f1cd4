#pragma once

// Rows read with their columns and written again elsewhere, for benchmarks whose floor inserts the very
// rows the system wrote:
//
//   const LinhasTabela cab = LeLinhas(sistema, "select * from NOTA_CAB where COD_CARGA = :C", {900});
//   piso.startTransaction();
//   InsereLinhas(piso, "NOTA_CAB", cab);          // one prepared statement, bound row by row
//   piso.commit();

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QList>
#include <QStringList>

struct LinhasTabela
{
    QStringList colunas;
    QList<QList<db::Value>> valores;
};

LinhasTabela LeLinhas(db::Connection& Conexao, const QString& Sql, const QList<db::Value>& Parametros = {});
void InsereLinhas(db::Connection& Conexao, const QString& Tabela, const LinhasTabela& Linhas);
