#pragma once

// The day's load invoiced in its form (Faturamento > Gerar nota fiscal por > Carga): the stock snapshot,
// every order's invoices with their items, taxes and stock, the load's titles, the clean-up, and the
// title form it opens, where the titles get the Itaú account and their "nosso número".

#include "Escritorio.h"
#include "Passo.h"

#include <QList>

// The invoices written, by number.
QList<int> FaturaCarga(Escritorio& Escritorio, int Carga, Passo& Medida);

// The floor, in one transaction: the load's orders read from the view, each order's items, each item's
// tax row; the day's stock snapshot, the invoices, their items, the stock and reservation of each item,
// the titles (numbered) and the account's counters written as the system left them (read from
// Sistema), by one prepared statement a table.
void PisoFaturamento(db::Connection& Piso, db::Connection& Sistema, int Carga, Passo& Medida);
