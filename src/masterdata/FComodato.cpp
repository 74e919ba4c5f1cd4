/*
 * Registers equipment lent to a client on cdsComodato. The constructor binds the company, client
 * and equipment code edits with their lookup combos, the two dates and the status. FormShow hooks
 * the dataset before the base's FormShow runs. A new loan is stamped with today's date as
 * DATA_CADASTRO before the common after-insert step, and a save runs only the common pre-save
 * step.
 */
#include "FComodato.h"

#include "U_DMCadastro.h"

#include <QDate>
#include <tuple>

TF_Comodato::TF_Comodato(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Cadastro de comodato de equipamento");
    auto* campos = bind(DMCadastro->cdsComodato);
    // The code edits are the loan's: bound to the lists' rows they would show (and rewrite) another
    // row's key.
    campos->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP", "NOM_RAZAO_SOCIAL", "Empresa")
        .into(edtEmpresa, cbxEmpresa);
    campos
        ->addCodeLookup("COD_CLIENTE", source(DMCadastro->CdsCliente), "COD_CLIENTE", "NOM_RAZAO_SOCIAL",
                        "Razão Social do Cliente")
        .into(edtCliente, cbxCliente);
    campos
        ->addCodeLookup("COD_EQUIPAMENTO", source(DMCadastro->cdsEquipamento), "COD_EQUIPAMENTO", "DESCRICAO",
                        "Equipamento do comodato")
        .into(edtEquipamento, cbxEquipamento);
    edtDataComodato = campos->addEdit("DATA_COMODATO", "Data do Comodato");
    edtDataTermino = campos->addEdit("DATA_TERMINO", "Previsão Termino");
    rdgAtivo = campos->addRadioGroup("ATIVO", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns({"COD_EMP", "COD_CLIENTE", "COD_EQUIPAMENTO", "DATA_COMODATO", "DATA_TERMINO", "ATIVO"});
}

void TF_Comodato::FormShow()
{
    data::ClientDataSet& comodatos = DMCadastro->cdsComodato;
    // The date is set first, so CadastroAposInserir runs on a row that already has it.
    install(comodatos.afterInsert, [this, &comodatos] {
        comodatos.field("DATA_CADASTRO").setValue(QDate::currentDate());
        CadastroAposInserir();
    });
    install(comodatos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
