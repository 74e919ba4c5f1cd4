#pragma once

// Commission groups of company 1: a code numbered from the counter, the description and the status.

#include "comum/forms/FCadastroPadrao.h"

class TF_GrupoComissao : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_GrupoComissao(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBRadioGroup* rdgStatus;

protected:
    void FormShow() override;
};
