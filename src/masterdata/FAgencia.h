#pragma once

// Bank agencies: the bank by code or name, the agency number and check digit, the manager, the
// phone numbers and the status, active when the agency is started.

#include "comum/forms/FCadastroPadrao.h"

class TF_Agencia : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Agencia(QWidget* parent = nullptr);

    ui::DBEdit* edtBanco;
    ui::DBEdit* edtAgencia;
    ui::DBEdit* edtGerente;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtFax;
    ui::DBEdit* edtFoneGerente;
    ui::DBRadioGroup* rdgStatus;
    ui::DBLookupComboBox* cbxBanco;
    ui::DBEdit* edtDigito;

protected:
    void FormShow() override;
};
