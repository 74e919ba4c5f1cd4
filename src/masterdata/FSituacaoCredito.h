#pragma once

// Credit situations: a code numbered from the counter, a name, and what the situation forbids
// (sales, cheques, all but cash), nothing when the situation is started.

#include "comum/forms/FCadastroPadrao.h"

class TF_SituacaoCredito : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_SituacaoCredito(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBCheckBox* chkProibeVenda;
    ui::DBCheckBox* chkProibeCheque;
    ui::DBCheckBox* chkSomenteDinheiro;

protected:
    void FormShow() override;
};
