#pragma once

// Clients, one at a time: the client picked with "Pesquisar Cliente" or a new one. The tax document
// (CNPJ or CPF by the person type) is checked by its digits and against the other clients when the
// user leaves it and again before a save; a save needs the data orders, invoices and titles use.
// After a save the form shows the client just saved.

#include "comum/forms/FCadastroPadrao.h"

class QTabWidget;
namespace ui {
class BitBtn;
class DBMemo;
} // namespace ui

class TF_Cliente : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Cliente(QWidget* parent = nullptr);

    QTabWidget* PageControl2;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtRazao;
    ui::DBEdit* edtFantasia;
    ui::DBEdit* edtInscEstadual;
    ui::DBEdit* edtInscMunicipal;
    ui::DBEdit* dbedtCnpjCpf;
    ui::DBEdit* edtRG;
    ui::DBRadioGroup* rdgContribuinte;
    ui::DBRadioGroup* rdgTipoPessoa;
    ui::DBRadioGroup* rdgConsumidorFinal;
    ui::DBEdit* edtContato;
    ui::DBEdit* edtEmail;
    ui::DBEdit* edtEmail2;
    ui::DBEdit* edtEmail3;
    ui::DBLookupComboBox* cbxTipoDocumento;
    ui::DBLookupComboBox* cbxSitCredito;
    ui::DBEdit* edtPotencial;
    ui::DBEdit* edtLimite;
    ui::DBEdit* edtCadastro;
    ui::DBEdit* edtUltCompra;
    ui::DBEdit* edtEndereco;
    ui::DBEdit* edtComplemento;
    ui::DBLookupComboBox* cbxCidade;
    ui::DBLookupComboBox* cbxBairro;
    ui::DBEdit* edtUF;
    ui::DBLookupComboBox* cbxUF;
    ui::DBEdit* edtCep;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtFax;
    ui::DBEdit* edtCelular;
    ui::DBLookupComboBox* cbxPais;
    ui::DBEdit* edtObs;
    ui::DBLookupComboBox* cbxTipoCliente;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBLookupComboBox* cbxRota;
    ui::DBLookupComboBox* cbxVendedor;
    ui::DBLookupComboBox* cbxRede;
    ui::DBMemo* mmoObservacao;
    ui::BitBtn* btnPesquisar;
    QMenu* Listagem;

    void btnPesquisarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void CdsClienteNewAfterInsert();
    void CdsClienteNewBeforePost();
    void RadioGroupChange(ui::DBRadioGroup& Grupo);
    void dbedtCnpjCpfExit();
    // The document's check digits by the person type; false: its message, the column emptied, the
    // focus back in the edit.
    bool DocumentoValido(const QString& Documento);
    // No other client holds the document (the stored value of the row passes): else its message,
    // the column emptied, the focus in the edit, and a silent abort.
    void DocumentoUnico(const QString& Documento);
    void EsvaziaDocumento();
    void CarregaCliente(int CodCliente);

    int m_gravado = -1; // the client being saved
};
