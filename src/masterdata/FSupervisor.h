#pragma once

// Sales supervisors: company, a code numbered from the counter, name, telephones, their manager and
// status; the manager register is a menu item away.

#include "comum/forms/FCadastroPadrao.h"

class TF_Supervisor : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Supervisor(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtCelular;
    ui::DBEdit* edtGerente;
    ui::DBLookupComboBox* cbxGerente;
    ui::DBRadioGroup* rdgStatus;

protected:
    void FormShow() override;
};
