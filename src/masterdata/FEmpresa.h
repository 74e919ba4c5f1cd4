#pragma once

// The company rows: identity (legal name, CNPJ, registrations, trade name) and address (state,
// city, district chosen from their lists). A new company takes its code from the counter; a CNPJ
// whose check digits fail is emptied when the user leaves it.

#include "comum/forms/FCadastroPadrao.h"

class TF_Empresa : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Empresa(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtRazaoSocial;
    ui::DBEdit* edtCnpj;
    ui::DBEdit* edtInscEstadual;
    ui::DBEdit* edtInscMunicipal;
    ui::DBEdit* edtFantasia;
    ui::DBEdit* edtEndereco;
    ui::DBEdit* edtComplemento;
    ui::DBLookupComboBox* cbxEstado;
    ui::DBEdit* edtUf;
    ui::DBLookupComboBox* cbxCidade;
    ui::DBEdit* edtCidade;
    ui::DBLookupComboBox* cbxBairro;
    ui::DBEdit* edtBairro;
    ui::DBEdit* edtCep;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtFax;
    QMenu* mnuCadastro;

protected:
    void FormShow() override;
};
