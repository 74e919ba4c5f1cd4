#pragma once

// The purchase entries made: opens either entry form for a new entry, cancels the current entry
// within 15 days of its entry (header, items and payables in one transaction; the database takes
// the items' units out of stock) and prints its mirror (button hidden). Opened by
// actEntradaNotaFiscal. The list is not read again after either: a new entry shows from the next
// search on, a cancelled one stays until then.

#include "comum/forms/FConBasico.h"

class TF_ConEntradaNotaFiscal : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConEntradaNotaFiscal(QWidget* parent = nullptr);

    ui::BitBtn* btnInserir;  // "&Inserir nota fiscal entrada"
    ui::BitBtn* btnAlterar;  // "Inserir NF - Controle por lote"
    ui::BitBtn* btnCancelar; // "&Cancelar nota fiscal de entrada"
    ui::BitBtn* btnImprimir; // "Imprimir Espelho de Nota de Entrada", hidden

    void btnInserirClick();
    void btnAlterarClick();
    void btnCancelarClick();
    void btnImprimirClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool TemLinha() const;
};
