#pragma once

// Client types of company 1: a code numbered from the counter, a required name and the status,
// active when the type is started.

#include "comum/forms/FCadastroPadrao.h"

class TF_TipoCliente : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_TipoCliente(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBRadioGroup* rdgStatus;

protected:
    void FormShow() override;
};
