#pragma once

// Stock of one lot put in or taken out by hand: the lots of the logged company's lot-controlled
// finished products, one row a sale package and lot. A movement changes the lot's quantity only; the
// product's total ("Qtd. Total") is the product's own. Taking out never leaves less than the lot has
// used.
//
//   DMAcao->actConMovimentoEstoqueLote->execute();   // modal

#include "FConMovimentoEstoque.h"

class TF_ConMovimentoEstoqueLote : public TF_ConMovimentoEstoque
{
    Q_OBJECT

public:
    explicit TF_ConMovimentoEstoqueLote(QWidget* parent = nullptr) : TF_ConMovimentoEstoque(true, parent) {}

    // One movement of the lot's stock, logged with the lot for the company and user.
    void GravaMovimentoEstoqueLote(int CodEmp, int CodUsuario, int CodProduto, int CodEmbalagem,
                                   const db::Decimal& Quantidade, bool Entrada, const QString& Lote)
    {
        Grava(CodEmp, CodUsuario, CodProduto, CodEmbalagem, Lote, Quantidade, Entrada);
    }
};
