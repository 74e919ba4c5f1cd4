#pragma once

// Delivery routes of company 1: a code numbered from the counter when the route is started and
// its name; a route without company or name is only warned about, and saved.

#include "comum/forms/FCadastroPadrao.h"

class TF_RotaEntrega : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_RotaEntrega(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;

protected:
    void FormShow() override;
};
