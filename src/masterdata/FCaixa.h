#pragma once

// Cash registers: the company chosen by code or name, a code numbered from the counter when the
// register is started, its name and its situation.

#include "comum/forms/FCadastroPadrao.h"

class TF_Caixa : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Caixa(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBRadioGroup* rdgSituacao;

protected:
    void FormShow() override;
};
