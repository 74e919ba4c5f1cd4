#pragma once

#include "FEmiteCarga.h"

// Prints the expedition map of a load that has orders, invoiced or not.
class TF_EmiteMapaExpedicaoCarga : public TF_EmiteCarga
{
    Q_OBJECT

public:
    explicit TF_EmiteMapaExpedicaoCarga(QWidget* parent = nullptr);

protected:
    void Prepara() override;
    data::ClientDataSet& ConsultaCarga(int CodEmp, int CodCarga) override;
    void Imprime(data::ClientDataSet& Linhas, int CodEmp, int CodCarga) override;
};
