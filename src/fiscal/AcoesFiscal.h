#pragma once

class TDMAcao;

// Wires the action module's fiscal actions to the forms and routines of this folder.
void LigaAcoesFiscal(TDMAcao& Acao);
