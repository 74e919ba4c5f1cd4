#pragma once

// Financial history codes: a code numbered from the counter when the code is started, its
// description, debit or credit, and whether it is a bank history.

#include "comum/forms/FCadastroPadrao.h"

class TF_HistoricoFinanceiro : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_HistoricoFinanceiro(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBRadioGroup* rdgTipoContabil;
    ui::DBRadioGroup* rdgTipoBancario;

protected:
    void FormShow() override;
};
