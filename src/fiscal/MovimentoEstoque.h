#pragma once

// A manual stock movement: the product's stock (or one lot's) put in or taken out by a quantity, and
// its log row in MOVIMENTO_ESTOQUE, in one transaction. The stock is re-read with its row locked, so
// the check and the log's stock before see what is there now, and changed relatively, so a change
// made meanwhile by invoicing or another workstation is kept.
//
//   GravaMovimento(cn, {.CodEmp = 1, .CodUsuario = 1, .CodProduto = 1, .CodEmbalagem = 0,
//                       .Quantidade = db::Decimal::parse("2,5"), .Entrada = true});
//
// Taking out more than leaves the reserve (product) or the used quantity (lot) raises EstoqueRecusado
// with nothing written; a database error is raised as it is, nothing written.

#include "TransacaoEstoque.h"
#include "platform/db/Decimal.h"

#include <QString>

struct TMovimentoEstoque
{
    int CodEmp = 0;
    int CodUsuario = 0;
    int CodProduto = 0;
    int CodEmbalagem = 0; // of the list's row, for the log
    QString Lote;         // empty: the product's own stock
    db::Decimal Quantidade;
    bool Entrada = true;
};

void GravaMovimento(db::Connection& Cn, const TMovimentoEstoque& Movimento);
