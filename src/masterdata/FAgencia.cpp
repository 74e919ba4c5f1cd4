/*
 * Builds the bank-agency form over DMFinanceiro's agency dataset. When the form is shown, it
 * installs an insert hook and a post hook and then hands over to the base form. The bank is
 * entered over a single field, COD_BANCO, either as a typed code or through a lookup on the bank
 * dataset's names.
 */
#include "FAgencia.h"

#include "U_DMFinanceiro.h"

TF_Agencia::TF_Agencia(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de agência]");
    auto* campos = bind(DMFinanceiro->CdsAgencia);
    data::DataSource* bancos = source(DMFinanceiro->CdsBanco);
    edtBanco = campos->addEdit("COD_BANCO", "Banco");
    edtAgencia = campos->addEdit("COD_AGENCIA", "Agência").tag(1);
    edtGerente = campos->addEdit("NOM_GERENTE", "Gerente").tag(1);
    edtFone = campos->addEdit("DES_FONE", "Telefone").tag(1);
    edtFax = campos->addEdit("DES_FAX", "Fax").tag(1);
    edtFoneGerente = campos->addEdit("DES_FONE_GERENTE", "Telefone do gerente").tag(1);
    rdgStatus = campos->addRadioGroup("STA_ATIVO", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    // This lookup is bound to the same COD_BANCO field as edtBanco, so choosing a name and typing
    // a code both set the one stored value.
    cbxBanco = campos->addLookup("COD_BANCO", bancos, "COD_BANCO", "NOM_BANCO", "Nome do banco").tag(1);
    edtDigito = campos->addEdit("DIGITO_AGENCIA", "DV").tag(1);
    listColumns({"COD_BANCO", "COD_AGENCIA"});
    DBGrdConsulta->addColumn("NOM_GERENTE", {}, 150);
    DBGrdConsulta->addColumn("DES_FONE", "Tel agência");
    DBGrdConsulta->addColumn("DES_FAX", "Tel. fax");
    DBGrdConsulta->addColumn("DES_FONE_GERENTE", "Tel. gerente");
    DBGrdConsulta->addColumn("STA_ATIVO");
}

void TF_Agencia::FormShow()
{
    data::ClientDataSet& agencias = DMFinanceiro->CdsAgencia;
    // A new agency starts active: afterInsert writes 'S', the value behind 'Ativo' in the status
    // radio group.
    install(agencias.afterInsert, [&agencias] { agencias.field("STA_ATIVO").setValue("S"); });
    install(agencias.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
    // The base form masks the agency's own phone and fax by their names.
    agencias.field("DES_FONE_GERENTE").setEditMask("(99)9999-9999;1;");
}
