#pragma once

// The product lookup: the products of the logged company, searched by any of its five columns.
// Enter in the list closes it; however it closes, the product it stands on is handed to the caller
// in Filtro (CodProduto, QtdUndCx, DesProduto; 0, 0 and an empty text when the list is empty).
//
//   DMAcao->actConProduto->execute();          // modal
//   if (Filtro.CodProduto > 0) ...

#include "comum/forms/FConBasico.h"

class TF_ConProduto : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConProduto(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void aboutToClose() override;
};
