#pragma once

class TDMAcao;

// Wires every action of the action module to the form or routine of the subsystem that owns it.
// The shell is the one place that knows every subsystem.
void LigaAcoes(TDMAcao& Acao);
