#pragma once

class TDMAcao;

// Wires the action module's sales actions to the forms of this folder.
void LigaAcoesVenda(TDMAcao& Acao);
