#pragma once

// The terms of one sale table (the one in TFiltro): a name and an interest percentage each, seven
// at the most, shown as panels of a control grid.

#include "comum/forms/FCadastroPadrao.h"
#include "platform/ui/DBCtrlGrid.h"

class TF_PrazoTabela : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_PrazoTabela(QWidget* parent = nullptr);

    ui::DBCtrlGrid* DBCtrlGrid1;

    // The description and interest edits of the panel of the current term.
    ui::DBEdit* edtDescricao() const;
    ui::DBEdit* edtJuros() const;

protected:
    void FormShow() override;
};
