#pragma once

// States: the two-letter code and the name. The form only warns when one is missing: the database
// has the last word on what it stores.

#include "comum/forms/FCadastroPadrao.h"

class TF_Uf : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Uf(QWidget* parent = nullptr);

    ui::DBEdit* edtUF;
    ui::DBEdit* edtNome;

protected:
    void FormShow() override;
};
