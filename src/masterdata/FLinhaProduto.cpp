/*
 * Product-line registration over CdsGrupoProduto, the same list that TF_Produto narrows by company
 * and supplier. New lines get their defaults, then the standard hooks run.
 */
#include "FLinhaProduto.h"

#include "CampoEmpresa.h"
#include "U_DMCadastro.h"

TF_LinhaProduto::TF_LinhaProduto(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Linhas de Produto]");
    auto* campos = bind(DMCadastro->CdsGrupoProduto);
    std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(DMCadastro->CdsEmpresa));
    edtCodigo = campos->addEdit("COD_GRUPO_PRODUTO", "Código").readOnly().tag(3);
    edtNome = campos->addEdit("DES_NOM", "Nome").tag(1);
    // The supplier is chosen only through the lookup, by razão social. While the product form is
    // open, this list can be filtered to one company.
    data::DataSource* fornecedores = source(DMCadastro->CdsFornecedor);
    cbxFornecedor =
        campos->addLookup("COD_FORNECEDOR", fornecedores, "COD_FORNECEDOR", "NOM_RAZAO_SOCIAL", "Fornecedor")
            .tag(1);
    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns({"COD_GRUPO_PRODUTO", "DES_NOM", "COD_FORNECEDOR", "TIP_STA"});
}

void TF_LinhaProduto::FormShow()
{
    data::ClientDataSet& linhas = DMCadastro->CdsGrupoProduto;
    // New lines get company 1 and status "S", then CadastroAposInserir runs.
    install(linhas.afterInsert, [this, &linhas] {
        linhas.field("COD_EMP").setValue(1);
        linhas.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(linhas.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
