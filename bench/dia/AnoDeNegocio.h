#pragma once

// The demo company grown to a year of business, by set-based statements: 5,000 clients, 2,000
// products kept by lot (two lots each, with their packages, prices and tax rows copied from the demo's
// products), and 100,000 invoiced orders of the last 365 days, each with two items, its invoice and two
// titles on the Itaú or the Bradesco account (those of the last month still open). Copied rows keep
// every column of the demo row they copy, so the shape is the demo's.
//
//   CresceUmAno(cn);
//   AnoDeNegocio ano = ContaAno(cn);

#include "platform/db/Connection.h"

struct AnoDeNegocio
{
    int Clientes = 0, Produtos = 0, Pedidos = 0, Notas = 0, Titulos = 0;
    int PrimeiroProdutoComLote = 0; // products from here on are kept by lot
};

// Grows the demo database on the connection, in one transaction, then refreshes the optimizer's
// figures of every index.
void CresceUmAno(db::Connection& Conexao);
// What the database holds.
AnoDeNegocio ContaAno(db::Connection& Conexao);
