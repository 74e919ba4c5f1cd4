/*
 * Builds the product situation form over CdsSitProduto: a read-only code, the description and two
 * S/N boxes, which the list also shows. FormShow's insert hook starts both boxes as "N" before the
 * base insert step, and the post hook runs the base check.
 */
#include "FSituacaoProduto.h"

#include "U_DMCadastro.h"

TF_SituacaoProduto::TF_SituacaoProduto(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Situação do Produto]");
    auto* campos = bind(DMCadastro->CdsSitProduto);
    edtCodigo = campos->addEdit("COD_SIT_PRODUTO", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_SIT_PRODUTO", "Descrição").tag(1);
    // The two boxes are added to this group's panel, not to the main panel.
    ui::FieldPanel* opcoes = campos->addGroup("Opcoes de Situação");
    chkProibeVenda = opcoes->addCheckBox("SIT_VENDA", "S", "N", "Proibe a Venda");
    chkProibeCompra = opcoes->addCheckBox("SIT_COMPRA", "S", "N", "Proibe a Compra");
    listColumns({"COD_SIT_PRODUTO", "DES_SIT_PRODUTO", "SIT_VENDA", "SIT_COMPRA"});
}

void TF_SituacaoProduto::FormShow()
{
    data::ClientDataSet& situacoes = DMCadastro->CdsSitProduto;
    install(situacoes.afterInsert, [this, &situacoes] {
        // Both flags start as "N", so a new situation forbids neither selling nor buying.
        situacoes.field("SIT_VENDA").setValue("N");
        situacoes.field("SIT_COMPRA").setValue("N");
        CadastroAposInserir();
    });
    install(situacoes.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
