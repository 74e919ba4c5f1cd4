#pragma once

// Districts: a code numbered from the counter and a required name; the list searched by code or
// name as the user types.

#include "FPesquisaLista.h"
#include "comum/forms/FCadastroPadrao.h"

class TF_Bairro : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Bairro(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtBairro;
    TPesquisaLista* Pesquisa;

protected:
    void FormShow() override;
};
