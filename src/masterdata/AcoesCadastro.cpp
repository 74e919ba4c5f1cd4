/*
 * Wires the master-data actions of the action module to the forms that handle them, and gives the
 * price-table report action a handler of its own. LigaAcoesCadastro receives the module by
 * reference, and each LigaForm call pairs one form type, named as the template argument, with one
 * action member. The includes are grouped like the calls, so a new form needs one include and one
 * LigaForm line in the matching group.
 */
#include "AcoesCadastro.h"

#include "FBairro.h"
#include "FCidade.h"
#include "FFiltro.h"
#include "FSituacaoCredito.h"
#include "FTipoCliente.h"
#include "FTipoDocumento.h"
#include "FUf.h"
#include "comum/U_DMAcao.h"
#include "comum/reports/AcoesRelatorio.h"

// Financial registrations and management accounts
#include "FAgencia.h"
#include "FBanco.h"
#include "FCaixa.h"
#include "FCons_contagerencial.h"
#include "FContaCorrente.h"
#include "FContaGerencial.h"
#include "FGrupoContaGerencial.h"
#include "FHistoricoFinanceiro.h"

// Clients and the sales force
#include "FAtendimento.h"
#include "FCliente.h"
#include "FComissaoProduto.h"
#include "FGerente.h"
#include "FGrupoComissao.h"
#include "FRedeVendas.h"
#include "FSupervisor.h"
#include "FTipoVenda.h"
#include "FVendedor.h"

// Products, tax tables, company, suppliers, buyers, delivery and equipment.
#include "FCfop.h"
#include "FComodato.h"
#include "FComprador.h"
#include "FConProduto.h"
#include "FCtf.h"
#include "FEmbalagem.h"
#include "FEmpresa.h"
#include "FEntregador.h"
#include "FEquipamento.h"
#include "FFornecedor.h"
#include "FLinhaProduto.h"
#include "FProduto.h"
#include "FProdutoFiscal.h"
#include "FRotaEntrega.h"
#include "FSituacaoProduto.h"
#include "FVeiculo.h"

// The form type and the action member are matched only by this listing. The compiler checks
// neither that the type exists for that purpose nor that the action fits it, so a form bound to
// the wrong action still builds.
void LigaAcoesCadastro(TDMAcao& Acao)
{
    Acao.LigaForm<TF_Uf>(Acao.actUF);
    Acao.LigaForm<TF_Cidade>(Acao.actCidade);
    Acao.LigaForm<TF_Bairro>(Acao.actBairro);
    Acao.LigaForm<TF_TipoCliente>(Acao.actTipoCliente);
    Acao.LigaForm<TF_TipoDocumento>(Acao.actTipoDocumento);
    Acao.LigaForm<TF_SituacaoCredito>(Acao.actSituacaoCredito);

    // Financial registrations and management accounts
    Acao.LigaForm<TF_Caixa>(Acao.actCaixa);
    Acao.LigaForm<TF_Banco>(Acao.actBanco);
    Acao.LigaForm<TF_Agencia>(Acao.actAgencia);
    Acao.LigaForm<TF_ContaCorrente>(Acao.actContaCorrente);
    Acao.LigaForm<TF_HistoricoFinanceiro>(Acao.actHistoricoFinanceiro);
    // The form type is spelled Tf_grupocontagerencial, in lower case, unlike the TF_ types around
    // it.
    Acao.LigaForm<Tf_grupocontagerencial>(Acao.actGrupoContaGerencial);
    Acao.LigaForm<TF_ContaGerencial>(Acao.actContaGerencial);
    Acao.LigaForm<TF_ConsContasGerenciais>(Acao.actConsContaGerencial);

    // Clients and the sales force
    Acao.LigaForm<TF_Cliente>(Acao.actCliente);
    Acao.LigaForm<TF_TipoVenda>(Acao.actTipoVenda);
    Acao.LigaForm<TF_ComissaoProduto>(Acao.actComissaoProduto);
    Acao.LigaForm<TF_Vendedor>(Acao.actVendedor);
    Acao.LigaForm<TF_GrupoComissao>(Acao.actGrupoComissao);
    Acao.LigaForm<TF_Gerente>(Acao.actGerente);
    Acao.LigaForm<TF_Supervisor>(Acao.actSupervisor);
    Acao.LigaForm<TF_RedeVendas>(Acao.actRedeVendas);
    Acao.LigaForm<TF_Atendimento>(Acao.actAtendimento);

    // Products, tax tables, company, suppliers, buyers, delivery and equipment.
    Acao.LigaForm<TF_Produto>(Acao.actProduto);
    Acao.LigaForm<TF_Embalagem>(Acao.actEmbalagem);
    Acao.LigaForm<TF_LinhaProduto>(Acao.actLinhaProduto);
    Acao.LigaForm<TF_SituacaoProduto>(Acao.actSituacaoProduto);
    Acao.LigaForm<TF_ConProduto>(Acao.actConProduto);
    // The action name and the form name differ here: TF_Ctf is bound to actCodigoFiscal.
    Acao.LigaForm<TF_Ctf>(Acao.actCodigoFiscal);
    Acao.LigaForm<TF_Cfop>(Acao.actCfop);
    Acao.LigaForm<TF_ProdutoFiscal>(Acao.actProdutoFiscal);
    Acao.LigaForm<TF_Empresa>(Acao.actEmpresa);
    Acao.LigaForm<TF_Fornecedor>(Acao.actFornecedor);
    Acao.LigaForm<TF_Comprador>(Acao.actComprador);
    Acao.LigaForm<TF_RotaEntrega>(Acao.actRotaEntrega);
    Acao.LigaForm<TF_Veiculo>(Acao.actVeiculo);
    Acao.LigaForm<TF_Entregador>(Acao.actEntregador);
    Acao.LigaForm<TF_Equipamento>(Acao.actEquipamento);
    Acao.LigaForm<TF_Comodato>(Acao.actComodato);

    // The price table asks for its sale tables, supplier and product line first; Cancel runs nothing.
    Acao.actRelTabelaPreco->setHandler([] {
        // The lambda captures nothing and holds no reference to Acao. It only calls the free
        // functions ExibeFiltro and ImprimeTabelaPreco, so the report prints only when the filter
        // returns true.
        if (ExibeFiltro())
            ImprimeTabelaPreco();
    });
}
