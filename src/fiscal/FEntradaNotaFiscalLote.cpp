/*
 * Shows a new lot-controlled entry modally; the form is freed on return.
 */
#include "FEntradaNotaFiscalLote.h"

void ShowEntradaNotaFiscalLote()
{
    auto form = std::make_unique<TF_EntradaNotaFiscalLote>();
    form->Prepara();
    form->showModal();
}
