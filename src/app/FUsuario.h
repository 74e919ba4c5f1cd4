#pragma once

// The users of the login: company 1, a code numbered from the counter, the login name, the function
// and the password, typed twice. The password is kept only as its salted hash (SenhaHash.h): neither
// edit ever shows or receives it. On a stored user the confirmation holds a placeholder that stands
// for the stored password; saving the user then asks for that password in "Senha", unless both edits
// are typed anew.
//
// To log in, a user also needs the same login and password in the permissions component's users form.

#include "comum/forms/FCadastroPadrao.h"

namespace ui {
class Edit;
}

class TF_Usuario : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Usuario(QWidget* parent = nullptr);

    // What the confirmation shows for a stored password (not its length).
    static inline const QString SenhaGuardada = QStringLiteral("********");

    ui::DBEdit* DBEdtCodigoEmpresa;
    ui::DBLookupComboBox* DBLkpCmbBxEmpresa;
    ui::DBEdit* DBEdtCodigo;
    ui::DBEdit* DBEdtDescricaoFuncao; // the user's login name
    ui::DBEdit* DBEdtCodFuncao;
    ui::DBLookupComboBox* DBLkpCmBxDesFuncao;
    ui::Edit* EdtSenha;
    ui::Edit* EdtConfSenha;

protected:
    void FormShow() override;

private:
    // Both edits as the user shown needs them: empty, with the placeholder on a stored user.
    void MostraSenhas();
    // Before a post: the password typed twice alike, or the stored one typed again; then the base
    // checks; then the new hash.
    void ConfereSenhas();

    bool m_guardada = false; // the confirmation holds the placeholder
};
