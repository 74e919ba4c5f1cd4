/*
 * Builds the cash-register form over DMFinanceiro's register dataset. The company is entered as a
 * code or through a lookup on DMCadastro's companies, and both are bound to COD_EMP. Showing the
 * form installs the base after-insert and before-post handlers.
 */
#include "FCaixa.h"

#include "U_DMCadastro.h"
#include "U_DMFinanceiro.h"

TF_Caixa::TF_Caixa(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de caixa]");
    auto* campos = bind(DMFinanceiro->CdsCaixa);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    edtEmpresa = campos->addEdit("COD_EMP", "Empresa");
    cbxEmpresa = campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Razão social").tag(1);
    edtCodigo = campos->addEdit("COD_CAIXA", "Código").readOnly().tag(3);
    edtNome = campos->addEdit("NOM_CAIXA", "Nome do caixa").tag(1);
    rdgSituacao = campos->addRadioGroup("STA_ATIVO", {"Ativo", "Inativo"}, {"S", "N"}, "Situação").tag(1);
    listColumns({"COD_EMP", "COD_CAIXA", "NOM_CAIXA", "STA_ATIVO"});
    // COD_EMP is among the listed columns but is hidden from view in the grid.
    DBGrdConsulta->setColumnVisible("COD_EMP", false);
}

void TF_Caixa::FormShow()
{
    install(DMFinanceiro->CdsCaixa.afterInsert, [this] { CadastroAposInserir(); });
    install(DMFinanceiro->CdsCaixa.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
