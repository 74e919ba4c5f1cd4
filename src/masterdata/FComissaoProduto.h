#pragma once

// The commission percentage of a product within a commission group, per company: the product and
// group lists follow the company chosen; a percentage of 0 or below is refused.

#include "comum/forms/FCadastroPadrao.h"

class TF_ComissaoProduto : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_ComissaoProduto(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtProduto;
    ui::DBLookupComboBox* cbxProduto;
    ui::DBEdit* edtGrupo;
    ui::DBLookupComboBox* cbxGrupo;
    ui::DBEdit* edtComissao;

protected:
    void FormShow() override;
};
