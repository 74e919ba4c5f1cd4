#pragma once

// Delivery drivers of company 1: a code numbered from the counter, name, driving licence with its
// expiry (an expired licence is refused), telephones, whether the driver is outsourced (so when
// the driver is started), the vehicle and the freight commission, each required.

#include "comum/forms/FCadastroPadrao.h"

class TF_Entregador : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Entregador(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBEdit* edtCnh;
    ui::DBEdit* edtVencimentoCnh;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtCelular;
    ui::DBRadioGroup* rdgTerceiro;
    ui::DBEdit* edtPlaca;
    ui::DBLookupComboBox* cbxVeiculo;
    ui::DBEdit* edtComissao;

protected:
    void FormShow() override;
};
