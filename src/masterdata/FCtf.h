#pragma once

// Tax codes: a code numbered from the counter, the tax situation's name and invoice message, the
// ICMS rates and base rules for person, company and final-consumer company buyers, the ICMS CSTs,
// the operation codes within and between states (each list offering only its kinds), and the
// PIS/COFINS and IPI CSTs; everything but the code required (0 is a value).

#include "comum/forms/FCadastroPadrao.h"

class TF_Ctf : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Ctf(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtAlqFisica;
    ui::DBEdit* edtRedFisica;
    ui::DBEdit* edtAlqJuridica;
    ui::DBEdit* edtRedJuridica;
    ui::DBEdit* edtAlqConsFinal;
    ui::DBEdit* edtRedConsFinal;
    ui::DBEdit* edtCstNota;
    ui::DBEdit* edtCstConsFinal;
    ui::DBEdit* edtMensagem;
    ui::FieldPanel* grpCfopInter;
    ui::DBEdit* edtCfopInter;
    ui::DBLookupComboBox* cbxCfopInter;
    ui::FieldPanel* grpCfopEstadual;
    ui::DBEdit* edtCfopEstadual;
    ui::DBLookupComboBox* cbxCfopEstadual;
    ui::DBEdit* edtCstPisCofins;
    ui::DBEdit* edtCstIpi;

protected:
    void FormShow() override;
    void FormClose() override;
};
