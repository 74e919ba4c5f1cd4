#pragma once

// Entry types: what kind of purchase an entry is, and the CFOP its header takes when the supplier is
// in the company's state and when it is in another. A code numbered from the counter; description
// and both CFOPs required; "Cadastra titulo" stored 'S' or 'N' ('N' when the type is started).

#include "comum/forms/FCadastroPadrao.h"

class TF_TipoEntrada : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_TipoEntrada(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtCfopEstadual;
    ui::DBEdit* edtCfopInter;
    ui::DBCheckBox* chkCadastraTitulo;

protected:
    void FormShow() override;
};
