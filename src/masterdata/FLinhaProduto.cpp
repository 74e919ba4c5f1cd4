#include "FLinhaProduto.h"

#include "U_DMCadastro.h"

TF_LinhaProduto::TF_LinhaProduto(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Linhas de Produto]");
    auto* campos = bind(DMCadastro->CdsGrupoProduto);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    cbxEmpresa = campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Empresa").readOnly();
    edtEmpresa = campos->addEdit("COD_EMP", "").readOnly();
    edtCodigo = campos->addEdit("COD_GRUPO_PRODUTO", "Código").readOnly().tag(3);
    edtNome = campos->addEdit("DES_NOM", "Nome").tag(1);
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
    install(linhas.afterInsert, [this, &linhas] {
        linhas.field("COD_EMP").setValue(1);
        linhas.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(linhas.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
