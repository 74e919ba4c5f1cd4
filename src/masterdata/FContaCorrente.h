#pragma once

// The company's bank accounts: bank, agency and account number, the document type of the titles
// charged through the account, limits, the last "nosso número" given and the beneficiary code. A new
// account is company 1's and active. The agency list offers the agencies of the account's bank only:
// the one chosen, or the one of the account shown.

#include "comum/forms/FCadastroPadrao.h"

class TF_ContaCorrente : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_ContaCorrente(QWidget* parent = nullptr);
    ~TF_ContaCorrente() override;

    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtBanco;
    ui::DBEdit* edtAgencia;
    ui::DBEdit* edtConta;
    ui::DBEdit* edtTipoDocumento;
    ui::DBEdit* edtLimite;
    ui::DBEdit* edtCaucao;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBLookupComboBox* cbxBanco;
    ui::DBLookupComboBox* cbxAgencia;
    ui::DBLookupComboBox* cbxTipoDocumento;
    ui::DBRadioGroup* rdgStatus;
    ui::DBEdit* edtNossoNumero;
    ui::DBEdit* edtCaucionado;
    ui::DBEdit* edtDigitoAgencia;
    ui::DBEdit* edtCedente;
    ui::DBEdit* edtDigitoCedente;
    QAction* mnuBanco;
    QAction* mnuAgencia;
    QAction* mnuSair;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The agency list narrowed to the bank of the account as it stands (all agencies without one).
    void FiltraAgencias();
    void LiberaAgencias();
    void ValidaNossoNumero();
};
