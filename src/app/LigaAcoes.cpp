#include "LigaAcoes.h"

#include "fiscal/AcoesFiscal.h"
#include "masterdata/AcoesCadastro.h"

void LigaAcoes(TDMAcao& Acao)
{
    LigaAcoesCadastro(Acao);
    LigaAcoesFiscal(Acao);
}
