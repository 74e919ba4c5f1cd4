#pragma once

// The report actions of the action module: each creates the report module, runs one routine with
// the codes the caller handed in Filtro, then, also when the routine raises, resets the codes it
// used and frees the module.

#include <functional>

class TDMAcao;
class TDMRelatorio;

void ExecutaAcaoRelatorio(const std::function<void(TDMRelatorio&)>& Rotina,
                          const std::function<void()>& Reinicia = {});

// Wires the report actions whose routines live in the report module (the action module's
// constructor calls it).
void LigaAcoesRelatorio(TDMAcao& Acao);

// The price table of the sale tables chosen in Filtro (the action asks for them first with the
// report filter dialog of the master data).
void ImprimeTabelaPreco();
