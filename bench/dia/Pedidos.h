#pragma once

// The day's orders, typed into the order form as the office types them: the header's codes box after
// box (the seller's sale table, the client's credit and overdue titles, the condition's term), then
// each item's product code (fiscal row, cost, situation and price checked, the price raised by the
// term), quantity and discount, posted (discount, credit and stock checked, the units reserved), and
// "Gravar".

#include "Passo.h"
#include "platform/db/Connection.h"

#include <QList>

constexpr int PedidosDoDia = 200;
constexpr int ItensPorPedido = 20;

// The orders saved, by number; the step measured in Medida.
QList<int> DigitaPedidos(int PrimeiroProduto, int Produtos, Passo& Medida);

// The floor: in one transaction, for each order the counter, and for each item the statements its
// checks read (the three product procedures, the price row, the product row, the discount procedure)
// and its reservation, then the header and items the form saved (read from Sistema) inserted by one
// prepared statement per table.
void PisoPedidos(db::Connection& Piso, db::Connection& Sistema, const QList<int>& Pedidos, Passo& Medida);
