#pragma once

// The prices of one product in a sale table: per package its units, its cost, the largest discount
// allowed and the cash price; a changed price moves the former one into the history.

#include "FTabelaPrecoProduto.h"

class TF_TabelaPrecoItem : public TF_TabelaPrecoProduto
{
    Q_OBJECT

public:
    TF_TabelaPrecoItem(int CodEmp, int CodTabelaVenda, QWidget* parent = nullptr);

protected:
    void PreencheEmbalagem(data::DataSet& Embalagem) override;
    void CopiaPreco() override;
    void GravaLinha(bool Existe) override;
};
