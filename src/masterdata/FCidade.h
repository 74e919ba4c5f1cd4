#pragma once

// Cities: a code numbered from the counter when the city is started, its name, its state (chosen by
// code or by name), distance to the capital, population and municipality code; the list searched
// by code or name as the user types.

#include "FPesquisaLista.h"
#include "comum/forms/FCadastroPadrao.h"

class TF_Cidade : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Cidade(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBLookupComboBox* cbxUF;
    ui::DBLookupComboBox* cbxEstado;
    ui::DBEdit* edtDistancia;
    ui::DBEdit* edtPopulacao;
    ui::DBEdit* edtIBGE;
    TPesquisaLista* Pesquisa;

protected:
    void FormShow() override;
};
