#pragma once

// The tax codes of a product per company, destination state and sale type, for sales and for
// purchases; a complete row can be replicated to every other state (offered only under the
// simplified tax regime). The product list offers the products of the row's company.

#include "comum/forms/FCadastroPadrao.h"

#include <QRadioButton>

class TF_ProdutoFiscal : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_ProdutoFiscal(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtProduto;
    ui::DBLookupComboBox* cbxProduto;
    ui::DBEdit* edtUf;
    ui::DBLookupComboBox* cbxUf;
    ui::DBEdit* edtOperacao;
    ui::DBLookupComboBox* cbxOperacao;
    ui::DBEdit* edtCtfSaida;
    ui::DBLookupComboBox* cbxCtfSaida;
    ui::DBEdit* edtCtfEntrada;
    ui::DBLookupComboBox* cbxCtfEntrada;
    QRadioButton* rbReplica;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The product list: the products of the company (all of company Empresa).
    void FiltraProdutos(const db::Value& Empresa);
};
