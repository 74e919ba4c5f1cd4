#pragma once

// Product situations: a code numbered from the counter, a required description, and whether the
// situation forbids selling or buying the product (neither when the situation is started).

#include "comum/forms/FCadastroPadrao.h"

class TF_SituacaoProduto : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_SituacaoProduto(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBCheckBox* chkProibeVenda;
    ui::DBCheckBox* chkProibeCompra;

protected:
    void FormShow() override;
};
