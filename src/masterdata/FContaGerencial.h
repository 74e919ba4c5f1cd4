#pragma once

// Management accounts: a code typed by the user, the name, the group chosen by code or name, revenue
// or expense (expense on a new account) and whether it is an investment (not on a new account). The
// list is searched by code or name as the user types.

#include "FPesquisaLista.h"
#include "comum/forms/FCadastroPadrao.h"

class TF_ContaGerencial : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_ContaGerencial(QWidget* parent = nullptr);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBLookupComboBox* cbxGrupo;
    ui::DBLookupComboBox* cbxDescricaoGrupo;
    ui::DBRadioGroup* rdgTipo;
    ui::DBRadioGroup* rdgInvestimento;
    TPesquisaLista* Pesquisa;

protected:
    void FormShow() override;
};
