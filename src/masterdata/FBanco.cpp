/*
 * Builds the bank form over DMFinanceiro's bank dataset, with a typed code, a name and a status.
 * On show it installs only the base before-post handler; with no afterInsert hook, a new bank has
 * no status until one is picked.
 */
#include "FBanco.h"

#include "U_DMFinanceiro.h"

TF_Banco::TF_Banco(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de banco]");
    auto* campos = bind(DMFinanceiro->CdsBanco);
    edtCodigo = campos->addEdit("COD_BANCO", "&Código banco").tag(1);
    edtNome = campos->addEdit("NOM_BANCO", "&Nome banco").tag(1);
    rdgStatus = campos->addRadioGroup("STA_ATIVO", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns({"COD_BANCO", "NOM_BANCO", "STA_ATIVO"});
}

void TF_Banco::FormShow()
{
    install(DMFinanceiro->CdsBanco.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
