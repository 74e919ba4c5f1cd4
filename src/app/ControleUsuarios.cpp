/*
 * Keeps users, profiles and rights per menu item in two tables of the system database, and ties
 * them to a menu and a login dialog. ControlaMenu walks the menu, recording each action with a
 * name and its parent's index, and wires the two registration items. The window's object name
 * becomes the form name that Direitos and GravaDireitos filter on, so ControlaMenu must run before
 * rights are read or stored. CriaTabelas makes the tables and the first administrator.
 * EncadeiaLogin and the event filter place the login window over the dialog, and the accepted user
 * in m_logado drives AplicaDireitos.
 */
#include "ControleUsuarios.h"

#include "ControleUsuariosForms.h"
#include "FSenha.h"
#include "SenhaHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/text/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {

// Compared with each action's text after SemAcelerador, to choose which registration form the
// action opens.
const char* const CadastroUsuarios = "Cadastro de Controle de Usuário";
const char* const CadastroPerfis = "Cadastro de Perfil de Usuário";

// "&&" shows a literal ampersand, so it is parked as a control character while single accelerator
// marks are removed, then restored: "&Arquivo && Dados" becomes "Arquivo & Dados".
QString SemAcelerador(QString caption)
{
    return caption.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

// Fills the fields in the order Id, Nome, Login, Email, Perfil; an extra selected column, such as
// the password in Autentica, is not read.
TUCUsuario LeLinha(const db::Statement& st)
{
    return {st.value("UCIDUSER").toInt(), st.value("UCUSERNAME").toString(), st.value("UCLOGIN").toString(),
            st.value("UCEMAIL").toString(), st.value("UCPROFILE").toInt()};
}

// Returns the rows of one kind, "U" or "P", ordered by name, with the id breaking ties so that
// equal names keep a fixed order.
QList<TUCUsuario> Linhas(db::Connection& cn, const QString& tipo)
{
    db::Statement st(cn, "select UCIdUser, UCUserName, UCLogin, UCEmail, UCProfile from UCTabUsers "
                         "where UCTypeRec = :TIPO order by UCUserName, UCIdUser");
    st.bind("TIPO", tipo);
    st.execute();
    QList<TUCUsuario> linhas;
    while (st.next())
        linhas << LeLinha(st);
    return linhas;
}

// Callers pass the name in upper case, because the catalog keeps the names of tables created
// without quotes that way.
bool TabelaExiste(db::Connection& cn, const QString& tabela)
{
    return cn.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T", {tabela}).toInt() > 0;
}

// A user without a profile has Perfil 0, which is stored as NULL and not as a reference to row 0;
// NovoId never hands out 0.
db::Value NuloSeZero(int id)
{
    return id == 0 ? db::Value() : db::Value(id);
}

} // namespace

TControleUsuarios::TControleUsuarios(QObject* parent) : QObject(parent) {}

db::Connection& TControleUsuarios::Conexao() const
{
    if (!m_conexao)
        throw std::logic_error("TControleUsuarios: conexão não definida");
    return *m_conexao;
}

void TControleUsuarios::LeConfiguracao(const QString& ArquivoIni)
{
    const text::IniFile ini(ArquivoIni);
    // The login is upper-cased because the login window and the users form upper-case what is
    // typed. The password is kept as written, since it may be a hash.
    const QString login = ini.readString("ControleUsuarios", "LoginInicial").trimmed();
    const QString senha = ini.readString("ControleUsuarios", "SenhaInicial");
    if (!login.isEmpty())
        LoginInicial = login.toUpper();
    if (!senha.isEmpty())
        SenhaInicial = senha;
}

// --- the menu ---

void TControleUsuarios::ControlaMenu(QWidget* Menu)
{
    // A second call starts the item list over.
    m_itens.clear();
    m_formulario = Menu->window()->objectName();
    Coleta(Menu, -1);
}

void TControleUsuarios::Coleta(QWidget* menu, int pai)
{
    for (QAction* acao : menu->actions()) {
        if (acao->isSeparator())
            continue;
        // An action that sits in several menus is recorded once, under its first parent. This also
        // stops the recursion when a menu holds its own action.
        const bool repetida = std::any_of(m_itens.cbegin(), m_itens.cend(),
                                          [acao](const TUCItem& i) { return i.Acao == acao; });
        if (repetida)
            continue;
        QString nome = acao->objectName();
        if (nome.isEmpty() && acao->menu())
            nome = acao->menu()->objectName();
        const QString caption = SemAcelerador(acao->text());
        // An item without a name is known by its place: its captions from the menu bar down.
        if (nome.isEmpty())
            nome = (pai >= 0 ? m_itens[pai].Nome + "\\" : QString()) + caption;
        m_itens.append({acao, nome, caption, pai});
        // The new item's index is passed down as the parent of the submenu's items, so a parent
        // always comes before its children in m_itens.
        const int indice = int(m_itens.size()) - 1;
        // Drops earlier connections from this action, so that calling ControlaMenu again does not
        // open a form twice per click.
        disconnect(acao, nullptr, this, nullptr);
        if (caption == CadastroUsuarios)
            connect(acao, &QAction::triggered, this,
                    [this] { ui::Application::guard([this] { AbreCadastroUsuarios(); }); });
        else if (caption == CadastroPerfis)
            connect(acao, &QAction::triggered, this,
                    [this] { ui::Application::guard([this] { AbreCadastroPerfis(); }); });
        if (acao->menu())
            Coleta(acao->menu(), indice);
    }
}

void TControleUsuarios::AplicaDireitos()
{
    // Nothing is hidden before a login, or for the administrator, who reaches every item.
    if (!m_logado || EhAdministrador(*m_logado))
        return;
    const QSet<QString> proprios = Direitos(m_logado->Id);
    const QSet<QString> doPerfil = m_logado->Perfil ? Direitos(m_logado->Perfil) : QSet<QString>();
    // Items are only hidden, never shown again. An action destroyed since ControlaMenu leaves a
    // null QPointer and is skipped.
    for (const TUCItem& item : std::as_const(m_itens))
        if (item.Acao && !proprios.contains(item.Nome) && !doPerfil.contains(item.Nome))
            item.Acao->setVisible(false);
}

// --- tables ---

void TControleUsuarios::CriaTabelas()
{
    db::Connection& cn = Conexao();
    // Each table is created only when it is absent, so running this at every start leaves existing
    // data as it is.
    if (!TabelaExiste(cn, "UCTABUSERS"))
        cn.execute("create table UCTabUsers ("
                   "UCIdUser integer not null primary key, "
                   "UCUserName varchar(40), "
                   "UCLogin varchar(30) unique, "
                   "UCPassword varchar(128), "
                   "UCEmail varchar(100), "
                   "UCPrivileged smallint, "
                   "UCTypeRec char(1) not null, "
                   "UCProfile integer, "
                   "UCKey varchar(100))");
    if (!TabelaExiste(cn, "UCTABRIGHTS"))
        cn.execute("create table UCTabRights ("
                   "UCIdUser integer not null, "
                   "UCModule varchar(40) not null, "
                   "UCCompName varchar(120) not null, "
                   "UCFormName varchar(60) not null, "
                   "UCKey varchar(100), "
                   "primary key (UCIdUser, UCModule, UCFormName, UCCompName))");
    // Profiles don't count here: the administrator is made while no user row exists.
    if (cn.scalar("select count(*) from UCTabUsers where UCTypeRec = 'U'").toInt() == 0) {
        TUCUsuario admin{0, "Administrador", LoginInicial, EmailInicial, 0};
        admin.Id = NovoId();
        // A SenhaInicial that is already a hash is stored as it is, not hashed a second time.
        const QString hash = EhHashSenha(SenhaInicial) ? SenhaInicial : HashSenha(SenhaInicial);
        cn.execute("insert into UCTabUsers (UCIdUser, UCUserName, UCLogin, UCPassword, UCEmail, UCTypeRec) "
                   "values (:ID, :NOME, :LOGIN, :SENHA, :EMAIL, 'U')",
                   {admin.Id, admin.Nome, admin.Login, hash, admin.Email});
    }
}

int TControleUsuarios::NovoId() const
{
    // Users and profiles share one numbering, the highest id plus one, so an empty table starts at
    // 1.
    return Conexao().scalar("select coalesce(max(UCIdUser), 0) + 1 from UCTabUsers").toInt();
}

// --- login ---

std::optional<TUCUsuario> TControleUsuarios::Autentica(const QString& Login, const QString& Senha) const
{
    db::Statement st(Conexao(), "select UCIdUser, UCUserName, UCLogin, UCEmail, UCProfile, UCPassword "
                                "from UCTabUsers where UCTypeRec = 'U' and UCLogin = :LOGIN");
    st.bind("LOGIN", Login);
    st.execute();
    // UCLogin is unique, so at most one row matches. The stored hash is only given to SenhaConfere
    // and is never returned.
    if (st.next() && SenhaConfere(st.value("UCPASSWORD").toString(), Senha))
        return LeLinha(st);
    return std::nullopt;
}

bool TControleUsuarios::EhAdministrador(const TUCUsuario& Usuario) const
{
    // The non-empty test keeps a profile, whose login is empty, from counting as administrator
    // when LoginInicial is empty.
    return !Usuario.Login.isEmpty() && Usuario.Login == LoginInicial;
}

void TControleUsuarios::EncadeiaLogin(TF_Senha& Senha)
{
    if (m_encadeado)
        m_encadeado->removeEventFilter(this);
    m_encadeado = &Senha;
    Senha.installEventFilter(this);
}

bool TControleUsuarios::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is taken off at the first show, so the login chain starts once for each
    // EncadeiaLogin.
    if (event->type() == QEvent::Show && watched == m_encadeado) {
        m_encadeado->removeEventFilter(this);
        // After the show has finished: the login window comes up over the dialog.
        QTimer::singleShot(0, this, [this, senha = m_encadeado] { LoginEncadeado(senha); });
    }
    return QObject::eventFilter(watched, event);
}

void TControleUsuarios::LoginEncadeado(QPointer<TF_Senha> senha)
{
    // Each pass shows the login window and feeds the accepted login into the dialog, so a refusal
    // by the dialog brings the login window back. The QPointer becomes null if the dialog is
    // destroyed during a modal window.
    while (senha && senha->isVisible() && !senha->Aceito()) {
        TF_UCLogin login(*this, senha);
        if (login.showModal() != ui::ModalResult::Ok) {
            if (senha)
                senha->SbtnSairClick();
            return;
        }
        // The user is recorded before the dialog decides; AplicaDireitos reads it only once the
        // dialog has accepted.
        m_logado = login.Usuario;
        if (senha)
            senha->EntraCom(login.EdtLogin->text(), login.EdtSenha->text());
    }
    if (senha && senha->Aceito())
        AplicaDireitos();
}

// --- users and profiles ---

QList<TUCUsuario> TControleUsuarios::Usuarios() const
{
    return Linhas(Conexao(), "U");
}

QList<TUCUsuario> TControleUsuarios::Perfis() const
{
    return Linhas(Conexao(), "P");
}

std::optional<TUCUsuario> TControleUsuarios::Usuario(int Id) const
{
    db::Statement st(Conexao(), "select UCIdUser, UCUserName, UCLogin, UCEmail, UCProfile from UCTabUsers "
                                "where UCIdUser = :ID");
    st.bind("ID", Id);
    st.execute();
    if (st.next())
        return LeLinha(st);
    return std::nullopt;
}

bool TControleUsuarios::LoginEmUso(const QString& Login, int ExcetoId) const
{
    // ExcetoId leaves out the row being edited; a new user passes 0, which no stored row has.
    // Profiles have no login and never match.
    return Conexao()
               .scalar("select count(*) from UCTabUsers where UCLogin = :LOGIN and UCIdUser <> :ID",
                       {Login, ExcetoId})
               .toInt() > 0;
}

bool TControleUsuarios::PerfilEmUso(int IdPerfil) const
{
    return Conexao()
               .scalar("select count(*) from UCTabUsers where UCTypeRec = 'U' and UCProfile = :ID",
                       {IdPerfil})
               .toInt() > 0;
}

void TControleUsuarios::GravaUsuario(TUCUsuario& Usuario, const std::optional<QString>& Senha)
{
    db::Connection& cn = Conexao();
    // The new id is written back into Usuario so the caller can select the row. A new user without
    // a password gets the hash of an empty string.
    if (Usuario.Id == 0) {
        Usuario.Id = NovoId();
        cn.execute("insert into UCTabUsers (UCIdUser, UCUserName, UCLogin, UCPassword, UCEmail, UCTypeRec, "
                   "UCProfile) values (:ID, :NOME, :LOGIN, :SENHA, :EMAIL, 'U', :PERFIL)",
                   {Usuario.Id, Usuario.Nome, Usuario.Login, HashSenha(Senha.value_or(QString())),
                    Usuario.Email, NuloSeZero(Usuario.Perfil)});
        return;
    }
    const auto antes = this->Usuario(Usuario.Id);
    // The stored row decides who is the administrator, so his login can't be changed through the
    // form's edits.
    if (antes && EhAdministrador(*antes) && Usuario.Login != antes->Login)
        throw std::logic_error("O login do administrador não pode ser alterado.");
    cn.execute("update UCTabUsers set UCUserName = :NOME, UCLogin = :LOGIN, UCEmail = :EMAIL, "
               "UCProfile = :PERFIL where UCIdUser = :ID",
               {Usuario.Nome, Usuario.Login, Usuario.Email, NuloSeZero(Usuario.Perfil), Usuario.Id});
    if (Senha)
        cn.execute("update UCTabUsers set UCPassword = :SENHA where UCIdUser = :ID",
                   {HashSenha(*Senha), Usuario.Id});
}

void TControleUsuarios::GravaPerfil(TUCUsuario& Perfil)
{
    db::Connection& cn = Conexao();
    if (Perfil.Id == 0) {
        Perfil.Id = NovoId();
        cn.execute("insert into UCTabUsers (UCIdUser, UCUserName, UCTypeRec) values (:ID, :NOME, 'P')",
                   {Perfil.Id, Perfil.Nome});
    } else {
        cn.execute("update UCTabUsers set UCUserName = :NOME where UCIdUser = :ID", {Perfil.Nome, Perfil.Id});
    }
}

void TControleUsuarios::Exclui(int Id)
{
    const auto linha = Usuario(Id);
    // Both refusals come before any delete, so a refused call changes nothing. An unknown id
    // passes both checks and deletes nothing.
    if (linha && EhAdministrador(*linha))
        throw std::logic_error("O administrador não pode ser excluído.");
    if (PerfilEmUso(Id))
        throw std::logic_error("Este perfil está em uso e não pode ser excluído.");
    db::Connection& cn = Conexao();
    cn.execute("delete from UCTabRights where UCIdUser = :ID", {Id});
    cn.execute("delete from UCTabUsers where UCIdUser = :ID", {Id});
}

// --- rights ---

QSet<QString> TControleUsuarios::Direitos(int Id) const
{
    // The rows are keyed by id, module and form, so the same query reads either a user's own
    // rights or a profile's.
    db::Statement st(Conexao(), "select UCCompName from UCTabRights where UCIdUser = :ID "
                                "and UCModule = :MODULO and UCFormName = :FORM");
    st.bind("ID", Id);
    st.bind("MODULO", ApplicationID);
    st.bind("FORM", m_formulario);
    st.execute();
    QSet<QString> itens;
    while (st.next())
        itens.insert(st.value(0).toString());
    return itens;
}

void TControleUsuarios::GravaDireitos(int Id, const QSet<QString>& Itens)
{
    db::Connection& cn = Conexao();
    // Opens a transaction only when none is running. Inside a caller's transaction, the commit or
    // rollback is left to the caller.
    const bool propria = !cn.inTransaction();
    if (propria)
        cn.startTransaction();
    try {
        // The set replaces everything stored for this module and form, so an empty set removes all
        // of them.
        cn.execute(
            "delete from UCTabRights where UCIdUser = :ID and UCModule = :MODULO and UCFormName = :FORM",
            {Id, ApplicationID, m_formulario});
        for (const QString& item : Itens)
            cn.execute("insert into UCTabRights (UCIdUser, UCModule, UCCompName, UCFormName) "
                       "values (:ID, :MODULO, :ITEM, :FORM)",
                       {Id, ApplicationID, item, m_formulario});
        if (propria)
            cn.commit();
    } catch (...) {
        if (propria)
            cn.rollback();
        throw;
    }
}

void TControleUsuarios::AbreCadastroUsuarios()
{
    TF_UCUsuarios form(*this);
    form.showModal();
}

void TControleUsuarios::AbreCadastroPerfis()
{
    TF_UCPerfis form(*this);
    form.showModal();
}
