#include "AcoesFiscal.h"

#include "FNfe.h"
#include "comum/U_DMAcao.h"

// The invoices of a load on the pre-printed form
#include "FEmiteNotaFiscalCarga.h"

void LigaAcoesFiscal(TDMAcao& Acao)
{
    Acao.LigaForm<TF_GeraNFE1>(Acao.actGeraNfeporNota);

    // The invoices of a load on the pre-printed form
    Acao.LigaForm<TF_EmiteNotaFiscalCarga>(Acao.actEmiteNotaFiscalporCarga);
}
