#pragma once

// The picking list of the day's orders in its form: company and vehicle chosen, the search, then Space on
// each of the day's orders (its items take their units from the lots, oldest first); and the list
// saved as the day's load of those orders (F7).

#include "Passo.h"
#include "platform/db/Connection.h"

#include <QList>

// The list's number (the load's). Lista measures the search and the marks, Carga the save.
int MontaSeparacao(const QList<int>& Pedidos, Passo& Lista, Passo& Carga);

// The floors, on the floor's database. Of the list: the same open orders read, and for each order the
// run's counter, its items, each item's free lots, and the allocations the form wrote (read from
// Sistema) written by the same updates and insert, one transaction. Of the load: the orders' header
// and load rows updated, one transaction.
void PisoSeparacao(db::Connection& Piso, db::Connection& Sistema, const QList<int>& Pedidos, Passo& Lista);
void PisoCarga(db::Connection& Piso, const QList<int>& Pedidos, int Carga, Passo& Medida);
