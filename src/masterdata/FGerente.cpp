/*
 * Sales-manager registration over CdsGerente. The constructor binds the fields and the list
 * columns, and FormShow installs the new-row defaults and the save hook before the base set-up
 * runs.
 */
#include "FGerente.h"

#include "U_DMCadastro.h"

TF_Gerente::TF_Gerente(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Gerente]");
    resize(640, 440);
    auto* campos = bind(DMCadastro->CdsGerente);
    // Only the lookup half of the pair is kept, and unlike the other registrations the company
    // stays editable here.
    cbxEmpresa = campos
                     ->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP", "NOM_RAZAO_SOCIAL",
                                     "Empresa")
                     .lookup;
    edtCodigo = campos->addEdit("COD_GERENTE", "Código").readOnly().tag(3);
    edtNome = campos->addEdit("NOM_GERENTE", "Nome do Gerente").tag(1);
    edtFone = campos->addEdit("DES_FONE", "Telefone").tag(1);
    edtCelular = campos->addEdit("DES_CELULAR", "Celular").tag(1);
    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns({"COD_EMP", "COD_GERENTE", "NOM_GERENTE", "DES_FONE", "DES_CELULAR", "TIP_STA"});
}

void TF_Gerente::FormShow()
{
    data::ClientDataSet& gerentes = DMCadastro->CdsGerente;
    // New rows get company 1 and status "S" before CadastroAposInserir runs.
    install(gerentes.afterInsert, [this, &gerentes] {
        gerentes.field("COD_EMP").setValue(1);
        gerentes.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(gerentes.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
