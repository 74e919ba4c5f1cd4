#pragma once

// The promotions of one product in a sale table: per package a discount and its last day. A
// promotion ending after today runs ('S'); one ending today or before is stopped, dated today.

#include "FTabelaPrecoProduto.h"

class TF_TabelaPrecoItemPromocao : public TF_TabelaPrecoProduto
{
    Q_OBJECT

public:
    TF_TabelaPrecoItemPromocao(int CodEmp, int CodTabelaVenda, QWidget* parent = nullptr);

protected:
    void CopiaPreco() override;
    void GravaLinha(bool Existe) override;
};
