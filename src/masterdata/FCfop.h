#pragma once

// Fiscal operation codes: the code (four digits, typed with its dot, stored without it), the name,
// the kind of operation (entry or exit, within the state or between states) and whether it
// generates ICMS.

#include "comum/forms/FCadastroPadrao.h"

class TF_Cfop : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Cfop(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBRadioGroup* rdgTipo;
    ui::DBCheckBox* chkGeraImposto;

protected:
    void FormShow() override;
};
