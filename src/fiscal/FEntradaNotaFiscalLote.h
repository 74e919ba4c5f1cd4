#pragma once

// The purchase invoice entry of lot-controlled products: the entry form with a lot number per item
// (required), the item price and ICMS kept at 6 decimals, and items stored as "ENTRADANOTALOTE".
//
//   ShowEntradaNotaFiscalLote();   // a new entry, modal; also run by actEntradaNotaFiscalLote

#include "FEntradaNotaFiscal.h"

class TF_EntradaNotaFiscalLote : public TF_EntradaNotaFiscal
{
    Q_OBJECT

public:
    explicit TF_EntradaNotaFiscalLote(QWidget* parent = nullptr) : TF_EntradaNotaFiscal(true, parent) {}
};

// Opens a new lot-controlled entry, modally.
void ShowEntradaNotaFiscalLote();
