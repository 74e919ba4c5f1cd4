#include "AcoesFiscal.h"

#include "FNfe.h"
#include "comum/U_DMAcao.h"
#include "platform/ui/Abort.h"

// --- purchase entries
#include "FConEntradaNotaFiscal.h"
#include "FConMovimentoEstoqueLote.h"
#include "FEntradaNotaFiscalLote.h"
#include "FTipoEntrada.h"

// The invoices of a load on the pre-printed form
#include "FEmiteNotaFiscalCarga.h"

void LigaAcoesFiscal(TDMAcao& Acao)
{
    Acao.LigaForm<TF_GeraNFE1>(Acao.actGeraNfeporNota);

    // The invoices of a load on the pre-printed form
    Acao.LigaForm<TF_EmiteNotaFiscalCarga>(Acao.actEmiteNotaFiscalporCarga);

    // --- purchase entries
    Acao.LigaForm<TF_TipoEntrada>(Acao.actTipoEntrada);
    Acao.LigaForm<TF_ConEntradaNotaFiscal>(Acao.actEntradaNotaFiscal);
    Acao.LigaForm<TF_ConMovimentoEstoque>(Acao.actConMovimentoEstoque);
    Acao.LigaForm<TF_ConMovimentoEstoqueLote>(Acao.actConMovimentoEstoqueLote);
    // Prepared with a new entry before it is shown, as the entry lookup opens it.
    Acao.actEntradaNotaFiscalLote->setHandler([] {
        try {
            ShowEntradaNotaFiscalLote();
        } catch (...) { // as every form action: what went wrong was shown by the form
            throw ui::Abort();
        }
    });
}
