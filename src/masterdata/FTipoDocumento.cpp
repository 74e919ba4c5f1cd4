/*
 * Builds the document type form over CdsTipoDocumento: read-only company lookup and code, a
 * read-only code, the name and the bank slip switch. FormShow's insert hook sets company 1 and the
 * switch to "N" before the base insert step, and the post hook runs the base check.
 */
#include "FTipoDocumento.h"

#include "U_DMCadastro.h"

TF_TipoDocumento::TF_TipoDocumento(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Tipo de Documentos]");
    auto* campos = bind(DMCadastro->CdsTipoDocumento);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    cbxEmpresa = campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Empresa").readOnly();
    edtEmpresa = campos->addEdit("COD_EMP", "").readOnly();
    edtCodigo = campos->addEdit("COD_TIP_DOC", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_TIP_DOC", "Descrição").tag(1);
    // Sim is stored as "S" and Não as "N".
    rdgEmiteBoleto =
        campos->addRadioGroup("STA_EMITE_BOLETO", {"Sim", "Não"}, {"S", "N"}, "&Emite boleto").tag(1);
    listColumns({"COD_TIP_DOC", "DES_TIP_DOC", "STA_EMITE_BOLETO"});
}

void TF_TipoDocumento::FormShow()
{
    data::ClientDataSet& tipos = DMCadastro->CdsTipoDocumento;
    install(tipos.afterInsert, [this, &tipos] {
        // A new type belongs to company 1 and issues no bank slip until switched.
        tipos.field("COD_EMP").setValue(1);
        tipos.field("STA_EMITE_BOLETO").setValue("N");
        CadastroAposInserir();
    });
    install(tipos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
