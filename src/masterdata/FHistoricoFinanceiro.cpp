/*
 * Financial-history registration over DMFinanceiro's CdsHistoricoFin, with the standard insert and
 * save hooks installed before the base set-up.
 */
#include "FHistoricoFinanceiro.h"

#include "U_DMFinanceiro.h"

TF_HistoricoFinanceiro::TF_HistoricoFinanceiro(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de histórico financeiro]");
    auto* campos = bind(DMFinanceiro->CdsHistoricoFin);
    edtCodigo = campos->addEdit("COD_HISTORICO", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_HISTORICO", "Descrição").tag(1);
    rdgTipoContabil =
        campos->addRadioGroup("TIP_DEBITO", {"Débito", "Crédito"}, {"D", "C"}, "Tipo contábil").tag(1);
    rdgTipoBancario = campos->addRadioGroup("TIP_BANCO", {"Sim", "Não"}, {"S", "N"}, "Tipo bancário").tag(1);
    listColumns({"COD_HISTORICO", "DES_HISTORICO", "TIP_DEBITO", "TIP_BANCO", "COD_CENTRO_CUSTO"});
    // COD_CENTRO_CUSTO is loaded into the grid but kept out of sight.
    DBGrdConsulta->setColumnVisible("COD_CENTRO_CUSTO", false);
}

void TF_HistoricoFinanceiro::FormShow()
{
    // No field is given a default here; a new row gets only what CadastroAposInserir sets.
    install(DMFinanceiro->CdsHistoricoFin.afterInsert, [this] { CadastroAposInserir(); });
    install(DMFinanceiro->CdsHistoricoFin.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
