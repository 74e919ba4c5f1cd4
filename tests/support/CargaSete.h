#pragma once

// Load 7 of company 1 on the demo database, as the billing run leaves it: four orders of three
// clients in two cities (Goiânia and Anápolis), all in load 7, and their documents:
//   order 101, client 2, BOLETO: invoice 5001 ("01"), 3 items (10 x 12,40 at 2,5 %, a 6-decimal
//             price and a half-cent line), 2 bank-slip titles; freight 15,00 on the order
//   order 102, client 9, CHEQUE: invoice 5002 ("01"), 4 items in 4 tax groups, 1 title
//   order 103, client 3: quote 103 ("OC")
//   order 104, client 9, bonus (sale type 2): invoice 5003 ("01")
// and beside them: a stock movement 10 minutes ago and one of yesterday, today's picking
// allocations (run 501) of order 101 and yesterday's (run 500) of order 102, and the purchase
// entry 88123 ("1") of supplier 1.

#include "platform/db/Connection.h"

namespace CargaSete {

constexpr int Empresa = 1;
constexpr int Carga = 7;

void Monta(db::Connection& cn);

} // namespace CargaSete
