#pragma once

#include "sales/FEmiteCarga.h"

// Prints the invoices of a load (every document but the quotes) on the pre-printed form, in number
// order, the progress bar advancing by one an invoice.
class TF_EmiteNotaFiscalCarga : public TF_EmiteCarga
{
    Q_OBJECT

public:
    explicit TF_EmiteNotaFiscalCarga(QWidget* parent = nullptr);

protected:
    void Prepara() override;
    data::ClientDataSet& ConsultaCarga(int CodEmp, int CodCarga) override;
    void Imprime(data::ClientDataSet& Linhas, int CodEmp, int CodCarga) override;
};
