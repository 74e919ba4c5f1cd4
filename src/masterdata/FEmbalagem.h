#pragma once

// The sale packages of the product the product list stands on (up to ten, codes 0 to 9): name and
// units taken from stock per package. The form edits its own list of the packages, written at each
// save without an audit row; a product must be saved before it gets packages, and the packages of
// a product that has moved on an invoice can no longer be changed (new ones can be added).

#include "comum/forms/FCadastroPadrao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/ui/DBText.h"

class TF_Embalagem : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Embalagem(QWidget* parent = nullptr);

    data::Provider DspEmbalagem{nullptr, "DspEmbalagem"};
    data::ClientDataSet CdsEmbalagem{nullptr, "CdsEmbalagem"};

    ui::DBText* lblProduto;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtQtdRetirar;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The product list: linked only once the form is set up, so that it is neither reopened nor moved.
    data::DataSource* m_produto;
};
