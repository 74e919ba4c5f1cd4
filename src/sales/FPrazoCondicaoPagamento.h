#pragma once

// The installment days of one payment condition (the one in TFiltro), from the largest to the
// smallest, each day once; Ctrl+Delete removes a day at once.

#include "comum/forms/FCadastroPadrao.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBText.h"

class TF_PrazoCondicaoPagamento : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_PrazoCondicaoPagamento(QWidget* parent = nullptr);

    ui::DBText* dbtCondicao;
    ui::DBCtrlGrid* DBCtrlGrid1;

    // The days edit of the panel of the current day.
    ui::DBEdit* edtDias() const;

protected:
    void FormShow() override;

private:
    data::DataSource* dsCondicao;
};
