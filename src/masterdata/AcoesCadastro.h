#pragma once

class TDMAcao;

// Wires the action module's master-data actions to the forms of this folder.
void LigaAcoesCadastro(TDMAcao& Acao);
