#pragma once

// Equipment lent to a client: the company (chosen), the client, the equipment, the loan's start
// and expected end, and whether the loan is active (required). The code edits show the loan's own
// codes.

#include "comum/forms/FCadastroPadrao.h"

class TF_Comodato : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Comodato(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCliente;
    ui::DBLookupComboBox* cbxCliente;
    ui::DBEdit* edtEquipamento;
    ui::DBLookupComboBox* cbxEquipamento;
    ui::DBEdit* edtDataComodato;
    ui::DBEdit* edtDataTermino;
    ui::DBRadioGroup* rdgAtivo;

protected:
    void FormShow() override;
};
