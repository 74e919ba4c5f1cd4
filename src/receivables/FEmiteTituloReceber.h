#pragma once

// The receivable titles of a load get a bank account: company, load, bank, agency and account are
// chosen, the load's titles are created when it has none, and "&Gerar" gives them the account's bank
// data and "nosso número". A load whose titles are numbered is refused. "&Sair" completes the
// bank-104 numbers of company 1.

#include "FLinhaLocal.h"

class TF_EmiteTituloReceber : public TF_LinhaLocal
{
    Q_OBJECT

public:
    explicit TF_EmiteTituloReceber(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCarga;
    ui::DBEdit* edtBanco;
    ui::DBLookupComboBox* cbxBanco;
    ui::DBEdit* edtAgencia;
    ui::DBLookupComboBox* cbxAgencia;
    ui::DBLookupComboBox* cbxContaCorrente;
    ui::BitBtn* btnGerar;

    void btnGerarClick();
    void CdsLocalCOD_BANCOValidate();
    void CdsLocalCOD_AGENCIAValidate();

protected:
    void FormShow() override;
    void BitBtn4Click() override;
};
