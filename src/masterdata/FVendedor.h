#pragma once

// Sellers: their company, supervisor, manager, commission group and the sale table that prices their
// orders, and their login in the mobile sales system. The code may be typed; left empty it is
// numbered when the seller is saved. Every close gives the sellers still without one their mobile
// order number range.

#include "comum/forms/FCadastroPadrao.h"

class TF_Vendedor : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Vendedor(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBLookupComboBox* cbxSupervisor;
    ui::DBLookupComboBox* cbxGrupoComissao;
    ui::DBLookupComboBox* cbxTabelaVenda;
    ui::DBEdit* edtDesligamento;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtCelular;
    ui::DBEdit* edtCorceg;
    ui::DBEdit* edtNascimento;
    ui::DBEdit* edtLogin;
    ui::DBEdit* edtSenha;
    ui::DBEdit* edtNumPedMob;
    ui::DBRadioGroup* rdgStatus;
    ui::DBLookupComboBox* cbxGerente;

protected:
    void FormShow() override;
    void FormClose() override;
};
