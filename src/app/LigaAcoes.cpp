#include "LigaAcoes.h"

#include "masterdata/AcoesCadastro.h"

void LigaAcoes(TDMAcao& Acao)
{
    LigaAcoesCadastro(Acao);
}
