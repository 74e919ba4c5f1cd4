#pragma once

// The permissions component of the main window. It keeps its own users and profiles (UCTabUsers)
// and their rights per item of the main menu (UCTabRights) in the system's database, creating the
// tables when they are missing; its login window comes up over the login dialog and hands the
// accepted login on to it; after the login the items the user may not use are hidden.
//
//   TControleUsuarios UserControl1;
//   UserControl1.setConnection(&DMPrincipal->SQLCnctnPrincipal);
//   UserControl1.LeConfiguracao(arquivoZvkIniDoExecutavel);
//   UserControl1.ControlaMenu(menuBar());
//   UserControl1.CriaTabelas();
//   TF_Senha dialogo;
//   UserControl1.EncadeiaLogin(dialogo);
//   if (dialogo.showModal() != ui::ModalResult::Ok) ... end the program ...
//
// A user reaches an item when a right row names it for the user or for the user's profile. The
// administrator (the initial login) reaches every item, cannot be deleted or renamed, and is shown
// only to himself in the users form. Rights only hide menu items: an action run from code is not
// checked again.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>

class QAction;
class QWidget;
class TF_Senha;
namespace db {
class Connection;
}

// A user or a profile: a row of UCTabUsers (UCTypeRec "U" or "P").
struct TUCUsuario
{
    int Id = 0;     // UCIdUser; 0 before the row is stored
    QString Nome;   // UCUserName
    QString Login;  // UCLogin (users only)
    QString Email;  // UCEmail (users only)
    int Perfil = 0; // UCProfile: the profile's UCIdUser, 0 for none (users only)
};

// One item of the controlled menu.
struct TUCItem
{
    QPointer<QAction> Acao;
    QString Nome;    // UCCompName: the object name of the action or of its submenu
    QString Caption; // without the accelerator mark
    int Pai = -1;    // index of the parent item, -1 on the menu bar
};

class TControleUsuarios : public QObject
{
    Q_OBJECT

public:
    explicit TControleUsuarios(QObject* parent = nullptr);

    // The rights rows of this program (UCModule).
    QString ApplicationID = "ControleAcessoPrincipal";
    // The initial login, created with the tables: the administrator. The password may also be
    // given as a hash (SenhaHash.h), so that the setting need not hold it in the clear.
    QString LoginInicial = "ADMIN";
    QString SenhaInicial = "#MUNGOS";
    QString EmailInicial = "admin@localhost";

    void setConnection(db::Connection* Conexao) { m_conexao = Conexao; }
    // Section "ControleUsuarios" of the file, keys "LoginInicial" and "SenhaInicial"; a missing or
    // empty key keeps the default.
    void LeConfiguracao(const QString& ArquivoIni);

    // The menu (a QMenuBar or a QMenu) whose items carry rights; UCFormName is its window's object
    // name. The items "Cadastro de Controle de Usuário" and "Cadastro de Perfil de Usuário" open the
    // users form and the profiles form.
    void ControlaMenu(QWidget* Menu);
    const QList<TUCItem>& Itens() const { return m_itens; }
    const QString& NomeFormulario() const { return m_formulario; }

    // Creates UCTabUsers and UCTabRights when missing, and the initial login when there is no user.
    void CriaTabelas();

    // The login: the user of this login and password, if any. Attempts are not limited or logged.
    std::optional<TUCUsuario> Autentica(const QString& Login, const QString& Senha) const;
    // Shows the login window (again after a refusal of the dialog) as soon as the dialog is shown;
    // each accepted login goes into the dialog's edits and clicks "&Entrar". When the dialog
    // accepts the user, the rights are applied; cancelling the login window leaves the dialog.
    void EncadeiaLogin(TF_Senha& Senha);
    const std::optional<TUCUsuario>& Logado() const { return m_logado; }
    bool EhAdministrador(const TUCUsuario& Usuario) const;
    // Hides every item of the menu the logged user may not use.
    void AplicaDireitos();

    // Users and profiles.
    QList<TUCUsuario> Usuarios() const;
    QList<TUCUsuario> Perfis() const;
    std::optional<TUCUsuario> Usuario(int Id) const;
    bool LoginEmUso(const QString& Login, int ExcetoId) const;
    bool PerfilEmUso(int IdPerfil) const;
    // Stores a new user (Id 0, which then gets its number) or changes one; the password hash is
    // replaced only when a password is given (a new user always gets one, empty or not).
    void GravaUsuario(TUCUsuario& Usuario, const std::optional<QString>& Senha);
    void GravaPerfil(TUCUsuario& Perfil);
    // Removes a user or a profile with its rights. The administrator and a profile in use are kept
    // (std::logic_error).
    void Exclui(int Id);

    // The item names granted to one user or profile itself, and their replacement.
    QSet<QString> Direitos(int Id) const;
    void GravaDireitos(int Id, const QSet<QString>& Itens);

    void AbreCadastroUsuarios();
    void AbreCadastroPerfis();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& Conexao() const;
    void Coleta(QWidget* menu, int pai);
    void LoginEncadeado(QPointer<TF_Senha> senha);
    int NovoId() const;

    db::Connection* m_conexao = nullptr;
    QList<TUCItem> m_itens;
    QString m_formulario;
    std::optional<TUCUsuario> m_logado;
    QPointer<TF_Senha> m_encadeado;
};
