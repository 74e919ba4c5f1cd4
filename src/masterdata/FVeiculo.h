#pragma once

// Vehicles, by plate (three letters, a dash, four digits): description, weight, volume, the
// plate's state, tank and odometer, and whether the vehicle is released for loading, has a box body
// and is the company's own (each required).

#include "comum/forms/FCadastroPadrao.h"

class TF_Veiculo : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Veiculo(QWidget* parent = nullptr);

    ui::DBEdit* edtPlaca;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtPeso;
    ui::DBEdit* edtCubagem;
    ui::DBLookupComboBox* cbxUf;
    ui::DBEdit* edtTanque;
    ui::DBEdit* edtKmInicial;
    ui::DBRadioGroup* rdgLiberado;
    ui::DBRadioGroup* rdgBau;
    ui::DBRadioGroup* rdgProprio;

protected:
    void FormShow() override;
};
