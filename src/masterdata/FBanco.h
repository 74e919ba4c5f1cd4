#pragma once

// Banks: the bank's number in the clearing system, typed, its name and its status (none until the
// user marks one).

#include "comum/forms/FCadastroPadrao.h"

class TF_Banco : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Banco(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBRadioGroup* rdgStatus;

protected:
    void FormShow() override;
};
