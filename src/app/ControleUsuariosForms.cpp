/*
 * Builds the windows of the permissions component: the login window, the rights tree, and a
 * registration base that the users form and the profiles form fill in. The base holds the list,
 * the field layout and the buttons. Each subclass adds its edits and then calls Atualiza, which
 * reloads the rows from Linhas and lets Escolhe read the chosen row into m_atual and, through
 * Mostra, into the edits. Gravar gives a copy of m_atual to the subclass's Grava, which checks the
 * edits and stores through TControleUsuarios; the list is then reloaded on the stored id.
 */
#include "ControleUsuariosForms.h"

#include "comum/U_Auxiliar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Logins and passwords are typed in upper case, matching the upper-casing in BtnEntrarClick and in
// the users form.
ui::Edit* EditMaiusculo(QWidget* parent, bool senha = false)
{
    auto* e = new ui::Edit(parent);
    e->setUpperCase(true);
    if (senha)
        e->setPasswordChar('*');
    return e;
}

// "&Cancelar": Escape clicks it and it ends the window with Cancel.
ui::Button* BotaoCancelar(QWidget* parent)
{
    auto* b = new ui::Button("&Cancelar", parent);
    b->setModalResult(ui::ModalResult::Cancel);
    b->setCancel(true);
    return b;
}

// The window's content above a row of buttons on the right.
void Dispoe(QWidget* janela, QLayoutItem* conteudo, std::initializer_list<QWidget*> botoes)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    for (QWidget* b : botoes)
        linha->addWidget(b);
    auto* tudo = new QVBoxLayout(janela);
    // A layout is adopted as a layout, so that the labels it made for its rows join the window.
    if (QLayout* layout = conteudo->layout())
        tudo->addLayout(layout);
    else
        tudo->addItem(conteudo);
    tudo->addLayout(linha);
}

template <class F> void AoClicar(ui::Button* b, F f)
{
    // Each click runs inside ui::Application::guard, like the menu actions. The button is the
    // connection's context, so the connection ends with the button.
    QObject::connect(b, &QAbstractButton::clicked, b, [f] { ui::Application::guard(f); });
}

} // namespace

// --- login window ---

TF_UCLogin::TF_UCLogin(TControleUsuarios& Controle, QWidget* parent) : ui::Form(parent), m_controle(Controle)
{
    setWindowTitle("Login");
    EdtLogin = EditMaiusculo(this);
    EdtSenha = EditMaiusculo(this, true);
    BtnEntrar = new ui::Button("&Entrar", this);
    BtnCancelar = BotaoCancelar(this);
    auto* campos = new QFormLayout;
    campos->addRow("Usuário:", EdtLogin);
    campos->addRow("Senha:", EdtSenha);
    Dispoe(this, campos, {BtnEntrar, BtnCancelar});

    AoClicar(BtnEntrar, [this] { BtnEntrarClick(); });
    // Enter in the password tries the login (in the login it only moves on).
    connect(EdtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::Application::guard([this] { BtnEntrarClick(); }); });
}

void TF_UCLogin::BtnEntrarClick()
{
    // Both texts are upper-cased, as the users form stores them. After a failure Usuario stays
    // empty and the window stays open.
    Usuario = m_controle.Autentica(EdtLogin->text().toUpper(), EdtSenha->text().toUpper());
    if (Usuario) {
        setModalResult(ui::ModalResult::Ok);
        return;
    }
    ui::messageBox("Usuário ou senha inválidos.", ui::Icon::Warning);
    EdtSenha->clear();
    EdtSenha->setFocus();
}

// --- rights ---

TF_UCDireitos::TF_UCDireitos(const QList<TUCItem>& Itens, const QSet<QString>& Marcados,
                             const QString& Titulo, QWidget* parent)
    : ui::Form(parent)
{
    setWindowTitle("Direitos de " + Titulo);
    resize(420, 520);
    Arvore = new QTreeWidget(this);
    Arvore->setHeaderHidden(true);
    BtnOk = new ui::Button("&OK", this);
    BtnOk->setModalResult(ui::ModalResult::Ok);
    BtnCancelar = BotaoCancelar(this);
    Dispoe(this, new QWidgetItem(Arvore), {BtnOk, BtnCancelar});

    // nos is indexed like Itens. Coleta appends a parent before its children, so nos[item.Pai]
    // always exists when a child is created.
    QList<QTreeWidgetItem*> nos;
    QSet<int> pais;
    for (const TUCItem& item : Itens)
        if (item.Pai >= 0)
            pais.insert(item.Pai);
    for (int i = 0; i < Itens.size(); ++i) {
        const TUCItem& item = Itens[i];
        auto* no = item.Pai >= 0 ? new QTreeWidgetItem(nos[item.Pai]) : new QTreeWidgetItem(Arvore);
        no->setText(0, item.Caption);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
        // Only items that hold others are tristate. For example, a submenu with one of two
        // children checked shows as partially checked.
        if (pais.contains(i))
            flags |= Qt::ItemIsAutoTristate; // its state is the state of what it holds
        no->setFlags(flags);
        no->setCheckState(0, Qt::Unchecked);
        nos << no;
        m_nos << qMakePair(item.Nome, no);
    }
    // Only leaves are checked from Marcados. Checking a tristate parent would check every child,
    // and the stored parent name would grant the whole submenu.
    for (int i = 0; i < Itens.size(); ++i)
        if (!pais.contains(i) && Marcados.contains(Itens[i].Nome))
            nos[i]->setCheckState(0, Qt::Checked);
    Arvore->expandAll();
}

QSet<QString> TF_UCDireitos::Marcados() const
{
    QSet<QString> marcados;
    for (const auto& [nome, no] : m_nos)
        if (no->checkState(0) != Qt::Unchecked)
            marcados.insert(nome);
    return marcados;
}

QTreeWidgetItem* TF_UCDireitos::No(const QString& Nome) const
{
    // Searches in order and returns nullptr when no item has that name.
    for (const auto& [nome, no] : m_nos)
        if (nome == Nome)
            return no;
    return nullptr;
}

// --- registration base ---

TF_UCCadastro::TF_UCCadastro(TControleUsuarios& Controle, const QString& Titulo, QWidget* parent)
    : ui::Form(parent), UC(Controle)
{
    setWindowTitle(Titulo);
    resize(640, 360);
    Lista = new QListWidget(this);
    Campos = new QFormLayout;
    BtnNovo = new ui::Button("&Novo", this);
    BtnGravar = new ui::Button("&Gravar", this);
    BtnExcluir = new ui::Button("&Excluir", this);
    BtnDireitos = new ui::Button("&Direitos", this);
    BtnFechar = new ui::Button("&Fechar", this);
    // Fechar ends the window with Ok and also answers Escape.
    BtnFechar->setModalResult(ui::ModalResult::Ok);
    BtnFechar->setCancel(true);

    auto* botoes = new QHBoxLayout;
    for (ui::Button* b : {BtnNovo, BtnGravar, BtnExcluir, BtnDireitos, BtnFechar})
        botoes->addWidget(b);
    auto* direita = new QVBoxLayout;
    direita->addLayout(Campos);
    direita->addStretch();
    direita->addLayout(botoes);
    auto* tudo = new QHBoxLayout(this);
    tudo->addWidget(Lista, 1);
    tudo->addLayout(direita, 2);

    connect(Lista, &QListWidget::currentRowChanged, this,
            [this] { ui::Application::guard([this] { Escolhe(); }); });
    AoClicar(BtnNovo, [this] { BtnNovoClick(); });
    AoClicar(BtnGravar, [this] { BtnGravarClick(); });
    AoClicar(BtnExcluir, [this] { BtnExcluirClick(); });
    AoClicar(BtnDireitos, [this] { BtnDireitosClick(); });
}

void TF_UCCadastro::Atualiza(int Selecionar)
{
    // Signals are blocked while the list is refilled, so Escolhe runs once at the end instead of
    // for every change.
    const QSignalBlocker bloqueio(Lista);
    Lista->clear();
    for (const TUCUsuario& linha : Linhas()) {
        auto* item = new QListWidgetItem(Texto(linha), Lista);
        item->setData(Qt::UserRole, linha.Id);
    }
    Seleciona(Selecionar);
    // When the id to select isn't in the list, for example 0 after a delete, the first row is
    // taken. An empty list leaves no row, and Escolhe shows a blank record.
    if (Lista->currentRow() < 0 && Lista->count() > 0)
        Lista->setCurrentRow(0);
    Escolhe();
}

bool TF_UCCadastro::Alterado() const
{
    // Showing a row clears each edit's modified flag; typing sets it.
    const QList<QLineEdit*> edits = findChildren<QLineEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](const QLineEdit* e) { return e->isModified(); });
}

bool TF_UCCadastro::canClose()
{
    // Answering yes to the save question keeps the window open so that Gravar can be used;
    // answering no, or making no change, lets it close.
    return !(Alterado() && Confirma("Deseja salvar o registro antes de sair."));
}

void TF_UCCadastro::Seleciona(int Id)
{
    // Stored ids are unique and never 0, so at most one row matches and Seleciona(0) selects
    // nothing.
    for (int i = 0; i < Lista->count(); ++i)
        if (Lista->item(i)->data(Qt::UserRole).toInt() == Id)
            Lista->setCurrentRow(i);
}

void TF_UCCadastro::Escolhe()
{
    const QListWidgetItem* item = Lista->currentItem();
    // The row is read again from the database by id. With no current item, m_atual becomes an
    // empty record with Id 0, which Gravar inserts.
    const auto linha = item ? UC.Usuario(item->data(Qt::UserRole).toInt()) : std::nullopt;
    m_atual = linha.value_or(TUCUsuario());
    Mostra(m_atual);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) // what is shown is not typed
        edit->setModified(false);
    // A new record and a protected one can't be deleted or given rights.
    BtnExcluir->setEnabled(m_atual.Id != 0 && !Protegido(m_atual));
    BtnDireitos->setEnabled(m_atual.Id != 0 && !Protegido(m_atual));
}

void TF_UCCadastro::BtnNovoClick()
{
    {
        const QSignalBlocker bloqueio(Lista);
        // Clears the selection without calling Escolhe twice; Escolhe then shows the blank record
        // with Id 0.
        Lista->setCurrentRow(-1);
    }
    Escolhe();
}

void TF_UCCadastro::BtnGravarClick()
{
    // Grava works on a copy, so m_atual is left as it was if the save stops. On an insert the copy
    // gets the new id, which Atualiza then selects.
    TUCUsuario linha = m_atual;
    Grava(linha);
    Atualiza(linha.Id);
}

void TF_UCCadastro::BtnExcluirClick()
{
    if (m_atual.Id == 0 || !Confirma("Confirma a exclusão de " + m_atual.Nome + "?"))
        return;
    // Exclui may throw std::logic_error for the administrator or a profile in use. In that case
    // the list is not reloaded.
    UC.Exclui(m_atual.Id);
    Atualiza(0);
}

void TF_UCCadastro::BtnDireitosClick()
{
    if (m_atual.Id == 0 || Protegido(m_atual))
        return;
    // The tree is pre-checked with the record's own rights only; rights that a user gets from a
    // profile are not shown here.
    TF_UCDireitos direitos(UC.Itens(), UC.Direitos(m_atual.Id), m_atual.Nome, this);
    if (direitos.showModal() == ui::ModalResult::Ok)
        UC.GravaDireitos(m_atual.Id, direitos.Marcados());
}

// --- users ---

TF_UCUsuarios::TF_UCUsuarios(TControleUsuarios& Controle, QWidget* parent)
    : TF_UCCadastro(Controle, "Cadastro de Controle de Usuário", parent)
{
    EdtNome = EditMaiusculo(this);
    EdtLogin = EditMaiusculo(this);
    EdtEmail = new ui::Edit(this);
    CmbPerfil = new QComboBox(this);
    EdtSenha = EditMaiusculo(this, true);
    EdtConfirma = EditMaiusculo(this, true);
    Campos->addRow("Nome:", EdtNome);
    Campos->addRow("Login:", EdtLogin);
    Campos->addRow("E-mail:", EdtEmail);
    Campos->addRow("Perfil:", CmbPerfil);
    Campos->addRow("Senha:", EdtSenha);
    Campos->addRow("Confirme a senha:", EdtConfirma);
    // Runs only after the edits exist, because Atualiza calls Mostra.
    Atualiza(0);
}

QList<TUCUsuario> TF_UCUsuarios::Linhas() const
{
    // The administrator is shown only to himself.
    const bool administrador = UC.Logado() && UC.EhAdministrador(*UC.Logado());
    QList<TUCUsuario> linhas = UC.Usuarios();
    if (!administrador)
        linhas.removeIf([this](const TUCUsuario& u) { return UC.EhAdministrador(u); });
    return linhas;
}

QString TF_UCUsuarios::Texto(const TUCUsuario& Linha) const
{
    return Linha.Nome + " (" + Linha.Login + ")";
}

void TF_UCUsuarios::Mostra(const TUCUsuario& Linha)
{
    EdtNome->setText(Linha.Nome);
    EdtLogin->setText(Linha.Login);
    EdtLogin->setReadOnly(Protegido(Linha));
    EdtEmail->setText(Linha.Email);
    CmbPerfil->clear();
    CmbPerfil->addItem("(nenhum)", 0);
    // The profile list is rebuilt on every show, so profiles added elsewhere appear here.
    for (const TUCUsuario& perfil : UC.Perfis())
        CmbPerfil->addItem(perfil.Nome, perfil.Id);
    // findData returns -1 for a profile that no longer exists, and max turns that into "(nenhum)".
    CmbPerfil->setCurrentIndex(std::max(0, CmbPerfil->findData(Linha.Perfil)));
    // The combo is not a QLineEdit, so Alterado compares its value with this stored one.
    m_perfilMostrado = CmbPerfil->currentData().toInt();
    EdtSenha->clear();
    EdtConfirma->clear();
}

void TF_UCUsuarios::Grava(TUCUsuario& Linha)
{
    const QString login = EdtLogin->text().trimmed().toUpper();
    if (login.isEmpty())
        MensagemAborta("Informe o login do usuário.");
    // All checks run before any edit is copied into Linha.
    if (UC.LoginEmUso(login, Linha.Id))
        MensagemAborta("Já existe um usuário com este login.");
    if (EdtSenha->text() != EdtConfirma->text()) {
        EdtSenha->clear();
        EdtConfirma->clear();
        EdtSenha->setFocus();
        MensagemAborta("A confirmação da senha não confere.");
    }
    Linha.Nome = EdtNome->text().trimmed();
    Linha.Login = login;
    Linha.Email = EdtEmail->text().trimmed();
    Linha.Perfil = CmbPerfil->currentData().toInt();
    // An existing user keeps his password when none is typed.
    std::optional<QString> senha;
    // A new user always gets a password, which may be empty; an existing user with an empty
    // password edit keeps the stored hash.
    if (Linha.Id == 0 || !EdtSenha->text().isEmpty())
        senha = EdtSenha->text().toUpper();
    UC.GravaUsuario(Linha, senha);
}

bool TF_UCUsuarios::Alterado() const
{
    return TF_UCCadastro::Alterado() || CmbPerfil->currentData().toInt() != m_perfilMostrado;
}

bool TF_UCUsuarios::Protegido(const TUCUsuario& Linha) const
{
    // For the administrator this locks the login edit and disables Excluir and Direitos.
    return UC.EhAdministrador(Linha);
}

// --- profiles ---

TF_UCPerfis::TF_UCPerfis(TControleUsuarios& Controle, QWidget* parent)
    : TF_UCCadastro(Controle, "Cadastro de Perfil de Usuário", parent)
{
    EdtNome = EditMaiusculo(this);
    Campos->addRow("Perfil:", EdtNome);
    Atualiza(0);
}

QList<TUCUsuario> TF_UCPerfis::Linhas() const
{
    return UC.Perfis();
}

void TF_UCPerfis::Mostra(const TUCUsuario& Linha)
{
    EdtNome->setText(Linha.Nome);
}

void TF_UCPerfis::Grava(TUCUsuario& Linha)
{
    Linha.Nome = EdtNome->text().trimmed();
    // A profile is stored only with a name.
    if (Linha.Nome.isEmpty())
        MensagemAborta("Informe o nome do perfil.");
    UC.GravaPerfil(Linha);
}
