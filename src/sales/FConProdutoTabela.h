#pragma once

// The product packages of one sale table with price, discount, stock and lot (the order form's F3):
// the company and table come in Filtro.CodEmp and Filtro.CodTabelaVenda; however the lookup closes,
// the current row's package, lot control and lot go back in Filtro.CodProduto, Filtro.ControlePorLote
// and Filtro.NumLote (left as the caller set them when the list is empty). Enter closes it.

#include "comum/forms/FConBasico.h"

class TF_ConProdutoTabela : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConProdutoTabela(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void aboutToClose() override;
};
