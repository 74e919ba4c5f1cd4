/*
 * Binds three actions of the action module to the forms they open, one form type per action.
 */
#include "AcoesFinanceiro.h"

#include "FConPedidoVenda.h"
#include "FEmiteTituloReceber.h"
#include "FNotaFiscalCarga.h"
#include "comum/U_DMAcao.h"

void LigaAcoesFinanceiro(TDMAcao& Acao)
{
    Acao.LigaForm<TF_NotaFiscalCarga>(Acao.actGeraNotaFiscalporCarga);
    Acao.LigaForm<TF_EmiteTituloReceber>(Acao.actEmiteTituloReceberporCarga);
    Acao.LigaForm<TF_ConPedidoVenda>(Acao.actPedidoVenda);
}
