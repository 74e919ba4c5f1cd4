#pragma once

// Sales managers: company, a code numbered from the counter, name, telephones and status.

#include "comum/forms/FCadastroPadrao.h"

class TF_Gerente : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Gerente(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtCelular;
    ui::DBRadioGroup* rdgStatus;

protected:
    void FormShow() override;
};
