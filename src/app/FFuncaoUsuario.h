#pragma once

// The functions of the users: a code numbered from the counter when the function is started, its
// description, its freedom (total or restricted) and its status. The form sets no company: the
// database gives a new function company 1, whose users then find it at the login.

#include "comum/forms/FCadastroPadrao.h"

class TF_FuncaoUsuario : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_FuncaoUsuario(QWidget* parent = nullptr);

    ui::DBEdit* DBEdtCodigoEmpresa;
    ui::DBLookupComboBox* DBLkpCmbBxEmpresa;
    ui::DBEdit* DBEdtCodigo;
    ui::DBEdit* DBEdtDescricaoFuncao;
    ui::DBRadioGroup* dbrgrpLiberdade;
    ui::DBRadioGroup* dbrgrpStatus;

protected:
    void FormShow() override;
};
