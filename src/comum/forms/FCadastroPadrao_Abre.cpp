// The opening methods behind the registration forms' "&Auxiliares" menus: each runs its action.
#include "FCadastroPadrao.h"

#include "comum/U_DMAcao.h"

// Menu handlers that each open another register or lookup by executing one action of the DMAcao
// module. What appears is whatever that action does; none of these methods reads or changes the
// form's own data.
void TF_CadastroPadrao::AbreBairro()
{
    // DMAcao is used through its pointer directly, so the module must already exist when a menu
    // item is chosen.
    DMAcao->actBairro->execute();
}

void TF_CadastroPadrao::AbreCidade()
{
    DMAcao->actCidade->execute();
}

void TF_CadastroPadrao::AbreUF()
{
    DMAcao->actUF->execute();
}

void TF_CadastroPadrao::AbreTipoCliente()
{
    DMAcao->actTipoCliente->execute();
}

void TF_CadastroPadrao::AbreEmbalagem()
{
    DMAcao->actEmbalagem->execute();
}

void TF_CadastroPadrao::AbreLinhaProduto()
{
    DMAcao->actLinhaProduto->execute();
}

void TF_CadastroPadrao::AbreGerente()
{
    DMAcao->actGerente->execute();
}

void TF_CadastroPadrao::AbreComprador()
{
    DMAcao->actComprador->execute();
}

void TF_CadastroPadrao::AbreTabelaPreco()
{
    DMAcao->actTabelaPreco->execute();
}

void TF_CadastroPadrao::AbrePrazoTabela()
{
    DMAcao->actPrazoTabela->execute();
}

void TF_CadastroPadrao::AbreGeraTabelaVenda()
{
    DMAcao->actGeraTabelaVenda->execute();
}

void TF_CadastroPadrao::AbreCliente()
{
    DMAcao->actCliente->execute();
}

void TF_CadastroPadrao::AbreVendedor()
{
    DMAcao->actVendedor->execute();
}

void TF_CadastroPadrao::AbreBanco()
{
    DMAcao->actBanco->execute();
}

void TF_CadastroPadrao::AbreAgencia()
{
    DMAcao->actAgencia->execute();
}

void TF_CadastroPadrao::AbreConProduto()
{
    DMAcao->actConProduto->execute();
}

void TF_CadastroPadrao::AbrePrazoCondicaoPagamento()
{
    DMAcao->actPrazoCondicaoPagamento->execute();
}

void TF_CadastroPadrao::AbreConProdutoTabelaVenda()
{
    // As in every method here, the action run is the one whose name follows Abre.
    DMAcao->actConProdutoTabelaVenda->execute();
}
