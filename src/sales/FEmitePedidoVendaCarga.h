#pragma once

#include "FEmiteCarga.h"

// Prints the quotes ("OC") of a load through the order print.
class TF_EmitePedidoVendaCarga : public TF_EmiteCarga
{
    Q_OBJECT

public:
    explicit TF_EmitePedidoVendaCarga(QWidget* parent = nullptr);

protected:
    void Prepara() override;
    data::ClientDataSet& ConsultaCarga(int CodEmp, int CodCarga) override;
    void Imprime(data::ClientDataSet& Linhas, int CodEmp, int CodCarga) override;
};
