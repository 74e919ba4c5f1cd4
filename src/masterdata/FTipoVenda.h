#pragma once

// Sale types: a code numbered from the counter, the name, the CFOPs within and between states, and
// the two switches that steer receivables and stock. An empty name or state CFOP is only warned
// about.

#include "comum/forms/FCadastroPadrao.h"

class TF_TipoVenda : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_TipoVenda(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtCfopEstadual;
    ui::DBLookupComboBox* cbxCfopEstadual;
    ui::DBEdit* edtCfopInter;
    ui::DBLookupComboBox* cbxCfopInter;
    ui::DBCheckBox* chkGeraTitulo;
    ui::DBCheckBox* chkMovimentaEstoque;

protected:
    void FormShow() override;
};
