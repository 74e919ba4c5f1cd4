#pragma once

// Product lines of company 1: a code numbered from the counter, a required name, the supplier the
// line belongs to and the status, active when the line is started.

#include "comum/forms/FCadastroPadrao.h"

class TF_LinhaProduto : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_LinhaProduto(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBLookupComboBox* cbxFornecedor;
    ui::DBRadioGroup* rdgStatus;

protected:
    void FormShow() override;
};
