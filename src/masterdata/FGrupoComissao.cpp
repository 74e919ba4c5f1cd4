/*
 * Commission-group registration over CdsGrupoComissao. The constructor builds the fields and the
 * list, and FormShow installs the new-row defaults and the save hook before the base set-up.
 */
#include "FGrupoComissao.h"

#include "U_DMCadastro.h"

TF_GrupoComissao::TF_GrupoComissao(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Grupo de Comissão]");
    resize(640, 420);
    auto* campos = bind(DMCadastro->CdsGrupoComissao);
    auto empresa = campos->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP",
                                         "NOM_RAZAO_SOCIAL", "Empresa");
    // Both halves of the company pair are read-only, so COD_EMP is set only by the insert default.
    edtEmpresa = empresa.code.readOnly();
    cbxEmpresa = empresa.lookup.readOnly();
    edtCodigo = campos->addEdit("COD_GRUPO_COMISSAO", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_GRUPO_COMISSAO", "Descrição do Grupo").tag(1);
    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns({"COD_GRUPO_COMISSAO", "DES_GRUPO_COMISSAO", "DAT_CRIACAO", "TIP_STA"});
}

void TF_GrupoComissao::FormShow()
{
    data::ClientDataSet& grupos = DMCadastro->CdsGrupoComissao;
    // Each new row gets status "S", today's date as DAT_CRIACAO (listed, but with no edit) and
    // company 1, then CadastroAposInserir runs.
    install(grupos.afterInsert, [this, &grupos] {
        grupos.field("TIP_STA").setValue("S");
        grupos.field("DAT_CRIACAO").setValue(QDate::currentDate());
        grupos.field("COD_EMP").setValue(1);
        CadastroAposInserir();
    });
    install(grupos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
