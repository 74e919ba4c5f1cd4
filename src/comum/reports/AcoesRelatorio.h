#pragma once

// The report actions of the action module: each creates the report module, runs one routine with
// the codes the caller handed in Filtro, then, also when the routine raises, resets the codes it
// used and frees the module (kept instead for the next action while a TMantemModuloRelatorio
// lives, unless the routine raised).

#include <functional>
#include <memory>

class TDMAcao;
class TDMRelatorio;

void ExecutaAcaoRelatorio(const std::function<void(TDMRelatorio&)>& Rotina,
                          const std::function<void()>& Reinicia = {});

// While one lives, report actions run one after another use one report module instead of each
// building its own (its datasets learn their columns from the database when built), and the reports
// they send straight to a printer one printer (report::OutputSystem::PrinterRun): a form that
// prints the invoices of a load one by one holds one around its run. Each action still starts with
// the module's statement parameters cleared, as a new module has them, and ends with its codes reset;
// a routine that raises frees the module. The last scope to end frees it.
class TMantemModuloRelatorio
{
public:
    TMantemModuloRelatorio();
    ~TMantemModuloRelatorio();
    TMantemModuloRelatorio(const TMantemModuloRelatorio&) = delete;
    TMantemModuloRelatorio& operator=(const TMantemModuloRelatorio&) = delete;

private:
    struct Impressora;
    std::unique_ptr<Impressora> m_impressora;
};

// Wires the report actions whose routines live in the report module (the action module's
// constructor calls it).
void LigaAcoesRelatorio(TDMAcao& Acao);

// The price table of the sale tables chosen in Filtro (the action asks for them first with the
// report filter dialog of the master data).
void ImprimeTabelaPreco();
