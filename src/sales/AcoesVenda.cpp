#include "AcoesVenda.h"

#include "FAltVariosPrecos.h"
#include "FCondicaoPagamento.h"
#include "FGeraTabelaVenda.h"
#include "FPrazoCondicaoPagamento.h"
#include "FPrazoTabela.h"
#include "FTabelaPreco.h"
#include "FTabelaVenda.h"
#include "comum/U_DMAcao.h"

// The order form's client search
#include "FConCadCliente.h"

// Load prints and the loads awaiting invoicing
#include "FCCargaFaturar.h"
#include "FEmiteMapaExpedicaoCarga.h"
#include "FEmitePedidoVendaCarga.h"

// Loads and picking lists
#include "FMontaCarga.h"
#include "FMontaListSep.h"

// Open-order analysis and the order form's sale-table product lookup
#include "FConAnalisaPedido.h"
#include "FConProdutoTabela.h"

void LigaAcoesVenda(TDMAcao& Acao)
{
    Acao.LigaForm<TF_TabelaVenda>(Acao.actTabelaVenda);
    Acao.LigaForm<TF_PrazoTabela>(Acao.actPrazoTabela);
    Acao.LigaForm<TF_TabelaPreco>(Acao.actTabelaPreco);
    Acao.LigaForm<TF_GeraTabelaVenda>(Acao.actGeraTabelaVenda);
    Acao.LigaForm<TF_AltVariosPrecos>(Acao.actAltVariosPrecos);
    Acao.LigaForm<TF_CondicaoPagamento>(Acao.actCondicaoPagamento);
    Acao.LigaForm<TF_PrazoCondicaoPagamento>(Acao.actPrazoCondicaoPagamento);

    // The order form's client search
    Acao.LigaForm<TF_ConCadCliente>(Acao.actConCadastroCliente);

    // Load prints and the loads awaiting invoicing
    Acao.LigaForm<TF_EmitePedidoVendaCarga>(Acao.actRelPedidoVendaOrcamento);
    Acao.LigaForm<TF_EmiteMapaExpedicaoCarga>(Acao.actEmiteMapaExpedicaoporCarga);
    Acao.LigaForm<TF_CCargaFaturar>(Acao.actCargaAFaturar);

    // Loads and picking lists
    Acao.LigaForm<TF_MontaCarga>(Acao.actMontaCarga);
    Acao.LigaForm<TF_MontaListSep>(Acao.actMontaListaSep);

    // Open-order analysis and the order form's sale-table product lookup.
    Acao.LigaForm<TF_ConAnalisaPedido>(Acao.actAnalisaPedido);
    Acao.LigaForm<TF_ConProdutoTabela>(Acao.actConProdutoTabelaVenda);
}
