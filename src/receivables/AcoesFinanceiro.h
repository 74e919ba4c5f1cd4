#pragma once

class TDMAcao;

// Wires the action module's receivable actions to the forms of this folder.
void LigaAcoesFinanceiro(TDMAcao& Acao);
