#include "AcoesFiscal.h"

#include "FNfe.h"
#include "comum/U_DMAcao.h"

void LigaAcoesFiscal(TDMAcao& Acao)
{
    Acao.LigaForm<TF_GeraNFE1>(Acao.actGeraNfeporNota);
}
