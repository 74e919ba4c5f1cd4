#pragma once

// The daily maintenance, as the main window runs it on the first start of a day: every client's latest
// three orders written again into PEDIDO_HIST, the day recorded. Its floor: the same statements alone,
// one transaction, on the floor's database.

#include "Passo.h"
#include "platform/db/Connection.h"

// The history rows written.
int ManutencaoDoDia(db::Connection& Conexao, Passo& Medida);
void PisoManutencao(db::Connection& Piso, Passo& Medida);
