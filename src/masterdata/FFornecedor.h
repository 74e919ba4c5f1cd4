#pragma once

// Suppliers of company 1, carriers among them: name, buyer in charge, the document (CNPJ or CPF by
// the kind of person, checked when the user leaves it), registrations, status, whether the supplier
// is a carrier (written at once), payment terms, e-mail and address. The list is searched by code
// or name as the user types.

#include "FPesquisaLista.h"
#include "comum/forms/FCadastroPadrao.h"

class QTabWidget;

class TF_Fornecedor : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Fornecedor(QWidget* parent = nullptr);

    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtRazaoSocial;
    QTabWidget* pgcFornecedor;
    QWidget* tbsGeral;
    QWidget* tbsEndereco;
    ui::DBEdit* edtFantasia;
    ui::DBEdit* edtContato;
    ui::DBEdit* edtPrazoEntrega;
    ui::DBLookupComboBox* cbxComprador;
    ui::DBEdit* edtComprador;
    ui::DBRadioGroup* rdgTipoPessoa;
    ui::DBEdit* edtCnpjCpf;
    ui::DBEdit* edtInscEstadual;
    ui::DBEdit* edtInscMunicipal;
    ui::DBRadioGroup* rdgStatus;
    ui::DBRadioGroup* rdgTransportadora;
    ui::DBEdit* edtCondPagto;
    ui::DBEdit* edtEmail;
    ui::DBEdit* edtEndereco;
    ui::DBEdit* edtComplemento;
    ui::DBEdit* edtCep;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtFax;
    ui::DBEdit* edtUf;
    ui::DBLookupComboBox* cbxEstado;
    ui::DBEdit* edtCidade;
    ui::DBLookupComboBox* cbxCidade;
    ui::DBEdit* edtBairro;
    ui::DBLookupComboBox* cbxBairro;
    TPesquisaLista* Pesquisa;

protected:
    void FormShow() override;

private:
    // The document's mask follows the kind of person of the row.
    void MascaraDocumento();
};
