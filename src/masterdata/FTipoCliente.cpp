/*
 * Builds the client type form over CdsTipoCliente: read-only company lookup and code, a read-only
 * code, the name and the status. FormShow's insert hook sets company 1 and status "S" before the
 * base insert step, and the post hook runs the base check.
 */
#include "FTipoCliente.h"

#include "U_DMCadastro.h"

TF_TipoCliente::TF_TipoCliente(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Tipos de Cliente]");
    auto* campos = bind(DMCadastro->CdsTipoCliente);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    // The lookup and the unlabelled edit are both bound to COD_EMP and are both read-only, so only
    // the insert hook sets the company.
    cbxEmpresa = campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Empresa").readOnly();
    edtEmpresa = campos->addEdit("COD_EMP", "").readOnly();
    edtCodigo = campos->addEdit("COD_TIP_CLIENTE", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_NOM", "Descrição").tag(1);
    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns({"COD_TIP_CLIENTE", "DES_NOM", "TIP_STA"});
}

void TF_TipoCliente::FormShow()
{
    data::ClientDataSet& tipos = DMCadastro->CdsTipoCliente;
    install(tipos.afterInsert, [this, &tipos] {
        // A new type belongs to company 1 and starts active.
        tipos.field("COD_EMP").setValue(1);
        tipos.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(tipos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
