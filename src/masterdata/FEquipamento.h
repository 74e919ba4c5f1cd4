#pragma once

// Equipment lent to clients: a code numbered from the counter, a required description, bar code,
// serial number, accessory, and the purchase invoice, value and date; company 1 and the day of
// registration when the equipment is started.

#include "comum/forms/FCadastroPadrao.h"

class TF_Equipamento : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Equipamento(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtCodBarra;
    ui::DBEdit* edtNumSerie;
    ui::DBEdit* edtRefAcessorio;
    ui::DBEdit* edtNfCompra;
    ui::DBEdit* edtValorCompra;
    ui::DBEdit* edtDataCompra;

protected:
    void FormShow() override;
};
