#pragma once

// Groups of the management accounts: a code typed, or numbered from the counter at the save when left
// empty, and a required description.

#include "comum/forms/FCadastroPadrao.h"

class Tf_grupocontagerencial : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit Tf_grupocontagerencial(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;

protected:
    void FormShow() override;
};
