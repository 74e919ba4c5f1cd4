#pragma once

// Sales networks the clients belong to: a code numbered from the counter and the name; the company
// is company 1.

#include "comum/forms/FCadastroPadrao.h"

class TF_RedeVendas : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_RedeVendas(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;

protected:
    void FormShow() override;
};
