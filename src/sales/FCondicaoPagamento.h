#pragma once

// Payment conditions: the term of a sale table that prices their orders, the smallest order value,
// the average term, the commercial switches, and (in their own form) the days of the installments.

#include "comum/forms/FCadastroPadrao.h"

class TF_CondicaoPagamento : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_CondicaoPagamento(QWidget* parent = nullptr);

    ui::DBEdit* edtCodTabela;
    ui::DBLookupComboBox* cbxTabela;
    ui::DBLookupComboBox* cbxPrazo;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtValorMinimo;
    ui::DBEdit* edtPrazoMedio;
    ui::DBRadioGroup* rdgBonificacao;
    ui::DBRadioGroup* rdgIncluiRelVendas;
    ui::DBRadioGroup* rdgEnviaMobile;
    QAction* Prazo;
    QAction* Sair;

    void PrazoClick();

protected:
    void FormShow() override;

private:
    // The term list shows the terms of the condition's sale table.
    void FiltraPrazos();
    void DBNavigator1Click(ui::DBNavigator::Button Botao);

    data::DataSource* dsCondPgto;
    bool m_gravando = false; // a post of this form passed its checks
};
