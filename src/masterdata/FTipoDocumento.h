#pragma once

// Collection document types of company 1: a code numbered from the counter, a required name and
// whether the document is a bank slip (not, when the type is started).

#include "comum/forms/FCadastroPadrao.h"

class TF_TipoDocumento : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_TipoDocumento(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBRadioGroup* rdgEmiteBoleto;

protected:
    void FormShow() override;
};
