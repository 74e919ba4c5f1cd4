#pragma once

// The monthly visit schedule: which seller serves which client on which weekdays, for the month and
// year the row was made in. Only sellers of the row's company that have a sale table are offered.

#include "comum/forms/FCadastroPadrao.h"

class QGroupBox;

class TF_Atendimento : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Atendimento(QWidget* parent = nullptr);

    QGroupBox* grpVendedor;
    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtVendedor;
    ui::DBLookupComboBox* cbxVendedor;
    ui::DBEdit* edtCliente;
    ui::DBLookupComboBox* cbxCliente;
    QList<ui::DBCheckBox*> chkDias; // Monday to Sunday
    ui::DBEdit* edtAno;
    ui::DBEdit* edtMes;

protected:
    void FormShow() override;

private:
    void grpVendedorEnter();
};
