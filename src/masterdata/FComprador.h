#pragma once

// Buyers of company 1, to whom suppliers are assigned: a code numbered from the counter and the
// required name, telephone and mobile telephone.

#include "comum/forms/FCadastroPadrao.h"

class TF_Comprador : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Comprador(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtCelular;

protected:
    void FormShow() override;
};
