/*
 * Checks the user-control component TControleUsuarios against a test database: creation of its
 * tables from the settings, its login chained in front of the system's TF_Senha dialog, hiding of
 * menu items by the rights of a user and of his profile, and the users and profiles forms. Each
 * test gets a fresh fixture whose SetUp opens DMPrincipal on the test database, resets
 * ControleAcesso, points the component at that connection, hands it the menu of a small
 * JanelaPrincipal and creates its tables. Dialogs are scripted, so dialogs.answerForm and
 * dialogs.answer are queued before the step that shows the window or question. Users made with
 * usuario exist both in the component's table and in the system's USUARIO table, and a
 * component-only user is refused by the system dialog.
 */
#include "app/ControleUsuarios.h"
#include "FormTest.h"
#include "app/ControleUsuariosForms.h"
#include "app/FSenha.h"
#include "app/SenhaHash.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMPrincipal.h"
#include "platform/text/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// A main window with a small menu of the same shape as the program's.
struct JanelaPrincipal
{
    QMainWindow janela;
    QAction* actCidade;
    QAction* DadosCliente;
    QAction* actCliente;
    QAction* actRotaEntrega;
    QAction* Utilitarios;
    QAction* CadastroUsuarios;
    QAction* Manutencao;

    // Object names follow the program's menu, and the rights stored by the tests refer to them.
    // Manutencao has no name, so it is granted by its path under its menu, as
    // 'Utilitarios1\\Manutenção do Sistema'.
    JanelaPrincipal()
    {
        janela.setObjectName("F_Principal");
        QMenu* cadastro = janela.menuBar()->addMenu("Cadastro");
        cadastro->setObjectName("Cadastro1");
        actCidade = cadastro->addAction("&Cidade");
        actCidade->setObjectName("actCidade");
        cadastro->addSeparator();
        QMenu* dados = cadastro->addMenu("Dados cliente");
        dados->setObjectName("Dadoscliente1");
        // The submenu's own action is kept, so hiding the whole submenu shows in visiveis.
        DadosCliente = dados->menuAction();
        actCliente = dados->addAction("&Cliente");
        actCliente->setObjectName("actCliente");
        actRotaEntrega = dados->addAction("Rota de entrega");
        actRotaEntrega->setObjectName("actRotaEntrega");
        QMenu* util = janela.menuBar()->addMenu("Utilitarios");
        util->setObjectName("Utilitarios1");
        Utilitarios = util->menuAction();
        Manutencao = util->addAction("Manutenção do Sistema"); // no name: known by its place
        CadastroUsuarios = util->addAction("Cadastro de Controle de Usuário");
        CadastroUsuarios->setObjectName("CadastrodeControledeUsuario1");
        // Kept in no field, so visiveis never counts it; it is still one of the seven rights that
        // checking Utilitarios1 grants in the profiles test.
        util->addAction("Cadastro de Perfil de Usuário")->setObjectName("CadastrodePerfildeUsuario1");
    }
    // Returns the seven tracked actions in a fixed order and drops hidden ones, so the tests
    // compare both count and order. With nothing hidden the size is 7.
    QList<QAction*> visiveis() const
    {
        QList<QAction*> todas = {actCidade,   DadosCliente,     actCliente, actRotaEntrega,
                                 Utilitarios, CadastroUsuarios, Manutencao};
        todas.removeIf([](QAction* a) { return !a->isVisible(); });
        return todas;
    }
};

// Returns a script for the login form, so it can be queued with answerForm or called on a form at
// hand. Both edits are cleared first, so calling it again on the same form replaces the earlier
// typing.
auto Login(const QString& login, const QString& senha)
{
    return [login, senha](ui::Form& f) {
        auto& janela = dynamic_cast<TF_UCLogin&>(f);
        janela.EdtLogin->clear();
        janela.EdtSenha->clear();
        type(janela.EdtLogin, login);
        type(janela.EdtSenha, senha);
        click(janela.BtnEntrar);
    };
}

class ControleUsuariosTest : public FormTest
{
protected:
    const CustoMinimoDeSenha senhasBaratas; // the hash's strength is SenhaHashTest's
    void SetUp() override
    {
        // A new DMPrincipal and a reset ControleAcesso keep a login from an earlier test from
        // carrying over; principal and uc are members and are already built before SetUp runs.
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        ControleAcesso = TControleAcesso();
        uc.setConnection(&DMPrincipal->SQLCnctnPrincipal);
        uc.ControlaMenu(principal.janela.menuBar());
        uc.CriaTabelas();
    }
    void TearDown() override
    {
        DMPrincipal.reset();
        ControleAcesso = TControleAcesso();
        FormTest::TearDown();
    }

    // A user of the component and of the system with the same login and password.
    int usuario(const QString& login, const QString& senha, int perfil = 0)
    {
        // Id 0 makes GravaUsuario create the user and write the new id back into u, which the
        // system row then uses.
        TUCUsuario u{0, login, login, {}, perfil};
        uc.GravaUsuario(u, senha);
        // The second row goes into the system's own table. Its COD_USUARIO is 10 plus the
        // component id, so id 2 gives 12, and its password is HashSenha of the same text.
        db.connection().execute(
            "insert into USUARIO (COD_EMP, COD_USUARIO, NOM_USUARIO, DES_SENHA, COD_FUNCAO) "
            "values (1, ?, ?, ?, 1)",
            {10 + u.Id, login, HashSenha(senha)});
        return u.Id;
    }
    int perfil(const QString& nome)
    {
        TUCUsuario p{0, nome, {}, {}, 0};
        // GravaPerfil fills p.Id; the profile row lands in UCTabUsers with UCTypeRec 'P', as the
        // profiles test checks.
        uc.GravaPerfil(p);
        return p.Id;
    }
    // The login dialog shown with the component's login chained to it; the scripted answers run.
    void entraEncadeado(TF_Senha& senha)
    {
        // The answers must already be queued, because processEvents lets the shown dialog run them
        // before this returns.
        uc.EncadeiaLogin(senha);
        senha.show();
        QApplication::processEvents();
    }

    JanelaPrincipal principal;
    TControleUsuarios uc;
};

} // namespace

TEST_F(ControleUsuariosTest, TheTablesAreCreatedWithTheInitialLoginOfTheSettings)
{
    // There are three settings files: none at all, one with a login and a plain password, and one
    // holding only the hash of a password and no login.
    QTemporaryDir pasta;
    const QString ini = pasta.filePath("Zvk.ini");
    text::IniFile(ini).writeString("ControleUsuarios", "LoginInicial", "chefe");
    text::IniFile(ini).writeString("ControleUsuarios", "SenhaInicial", "SEGREDO");
    // The installation may keep only the hash of the initial password.
    const QString comHash = pasta.filePath("ComHash.ini");
    text::IniFile(comHash).writeString("ControleUsuarios", "SenhaInicial", HashSenha("OUTRA"));
    struct Caso
    {
        QString arquivo, login, senha;
    };
    // A missing file falls back to ADMIN with '#MUNGOS', and the login 'chefe' is expected back as
    // 'CHEFE'. A stored hash lets its plain text 'OUTRA' log in, while the login stays ADMIN.
    const Caso casos[] = {{pasta.filePath("nenhum.ini"), "ADMIN", "#MUNGOS"},
                          {ini, "CHEFE", "SEGREDO"},
                          {comHash, "ADMIN", "OUTRA"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.login.toStdString());
        // Each case starts on a database without the component's tables, as the first count
        // checks.
        TestDatabase vazio(TestDatabase::Seed::Base);
        TControleUsuarios outro;
        outro.setConnection(&vazio.connection());
        outro.LeConfiguracao(c.arquivo);
        const QString tabelas = "RDB$RELATION_NAME in ('UCTABUSERS', 'UCTABRIGHTS')";
        EXPECT_EQ(vazio.count("RDB$RELATIONS", tabelas), 0);
        // Calling CriaTabelas twice must still leave two tables and one user, so creation happens
        // only once per database.
        outro.CriaTabelas();
        outro.CriaTabelas();
        EXPECT_EQ(vazio.count("RDB$RELATIONS", tabelas), 2);
        EXPECT_EQ(vazio.count("UCTabUsers"), 1);
        EXPECT_EQ(vazio.count("UCTabRights"), 0);
        const auto admin = outro.Autentica(c.login, c.senha);
        ASSERT_TRUE(admin.has_value());
        EXPECT_TRUE(outro.EhAdministrador(*admin));
        // One added character makes the password wrong, so only the exact configured password
        // authenticates.
        EXPECT_FALSE(outro.Autentica(c.login, c.senha + "X"));
        EXPECT_TRUE(EhHashSenha(vazio.scalar("select UCPassword from UCTabUsers")));
    }
}

TEST_F(ControleUsuariosTest, TheChainedLoginFillsTheDialogAndLogsIn)
{
    TF_Senha senha;
    uc.EncadeiaLogin(senha);
    // The start-up shows the dialog modally; the component's login window comes up over it.
    dialogs.answerForm([](ui::Form&) { QApplication::processEvents(); });
    dialogs.answerForm([this](ui::Form& f) {
        EXPECT_TRUE(F_Senha && F_Senha->isVisible());
        for (int i = 0; i < 5; ++i) { // attempts are not limited
            Login("admin", "#errada")(f);
            EXPECT_TRUE(f.isVisible());
        }
        EXPECT_EQ(dialogs.messages(), QStringList(5, "Usuário ou senha inválidos."));
        Login("admin", "#mungos")(f);
    });
    // The right login ends the modal dialog with Ok and fills Edit1 and ControleAcesso with the
    // upper-cased login and code 1.
    EXPECT_EQ(senha.showModal(), ui::ModalResult::Ok);
    EXPECT_EQ(senha.Edit1->text(), "ADMIN");
    EXPECT_EQ(ControleAcesso.NomUsuario, "ADMIN");
    EXPECT_EQ(ControleAcesso.CodUsuario, 1);
    ASSERT_TRUE(uc.Logado());
    EXPECT_EQ(uc.Logado()->Login, "ADMIN");
    EXPECT_EQ(principal.visiveis().size(), 7); // the administrator sees everything
}

TEST_F(ControleUsuariosTest, ARefusalOfTheDialogBringsTheLoginBackAndCancellingItEndsTheDialog)
{
    TUCUsuario pedro{0, "PEDRO", "PEDRO", {}, 0}; // not a user of the system
    uc.GravaUsuario(pedro, QString("X"));
    TF_Senha senha;
    // This login passes the component, but the system dialog refuses PEDRO and shows the component
    // login again, which the second answer cancels. So the dialog counts one attempt and ends with
    // Cancel.
    dialogs.answerForm(Login("pedro", "x"));
    dialogs.answerForm([](ui::Form& f) { click(dynamic_cast<TF_UCLogin&>(f).BtnCancelar); });
    entraEncadeado(senha);
    EXPECT_EQ(dialogs.messages(), QStringList{"Usuario ou Senha não confere, verifique novamente"});
    EXPECT_EQ(senha.Tentativas, 1);
    EXPECT_FALSE(senha.isVisible());
    EXPECT_FALSE(senha.Aceito());
    EXPECT_EQ(senha.modalResult(), ui::ModalResult::Cancel);
    EXPECT_EQ(principal.visiveis().size(), 7); // nobody got in: nothing was hidden
}

TEST_F(ControleUsuariosTest, AUserSeesOnlyTheItemsHeOrHisProfileHasARightTo)
{
    const int vendas = perfil("VENDAS");
    // Profile rights and the user's own rights are stored together, three rows each, for six rows
    // in UCTabRights.
    uc.GravaDireitos(vendas, {"Cadastro1", "Dadoscliente1", "actCliente"});
    const int joao = usuario("JOAO", "123", vendas);
    uc.GravaDireitos(joao, {"actCidade", "Utilitarios1", "Utilitarios1\\Manutenção do Sistema"});
    usuario("ANA", "456");
    EXPECT_EQ(db.count("UCTabRights", "UCModule = 'ControleAcessoPrincipal' and UCFormName = 'F_Principal'"),
              6);

    TF_Senha senha;
    dialogs.answerForm(Login("joao", "123"));
    entraEncadeado(senha);
    ASSERT_TRUE(senha.Aceito());
    const JanelaPrincipal& p = principal;
    // JOAO sees the union of both sets: actCidade, Utilitarios and Manutencao from his own rights,
    // and Dados cliente and Cliente from the profile. actRotaEntrega and CadastroUsuarios have no
    // right and stay hidden.
    EXPECT_EQ(p.visiveis(),
              (QList<QAction*>{p.actCidade, p.DadosCliente, p.actCliente, p.Utilitarios, p.Manutencao}));

    // Another run of the program, for a user without any right.
    JanelaPrincipal outra;
    // A second window attached to the same component stands for another run of the program. ANA,
    // with neither own nor profile rights, sees none of the seven items.
    uc.ControlaMenu(outra.janela.menuBar());
    TF_Senha segunda;
    dialogs.answerForm(Login("ana", "456"));
    entraEncadeado(segunda);
    ASSERT_TRUE(segunda.Aceito());
    EXPECT_EQ(outra.visiveis(), QList<QAction*>());
}

TEST_F(ControleUsuariosTest, TheUsersFormStoresHashedPasswordsAndProtectsTheAdministrator)
{
    const int vendas = perfil("VENDAS");
    TF_Senha senha;
    dialogs.answerForm(Login("admin", "#mungos"));
    entraEncadeado(senha);
    ASSERT_TRUE(senha.Aceito());

    // The menu item opens the form.
    dialogs.answerForm([](ui::Form& f) {
        EXPECT_NE(dynamic_cast<TF_UCUsuarios*>(&f), nullptr);
        f.close();
    });
    // The menu item opens TF_UCUsuarios; the queued answer checks its type and closes it.
    principal.CadastroUsuarios->trigger();

    TF_UCUsuarios form(uc);
    form.show();
    // Only the administrator is listed. His row can be neither deleted nor given rights, and his
    // login cannot be edited; Exclui refuses him even when called directly.
    ASSERT_EQ(form.Lista->count(), 1);
    EXPECT_FALSE(form.BtnExcluir->isEnabled());
    EXPECT_FALSE(form.BtnDireitos->isEnabled());
    EXPECT_TRUE(form.EdtLogin->isReadOnly());
    EXPECT_THROW(uc.Exclui(form.Atual().Id), std::logic_error);

    click(form.BtnNovo);
    type(form.EdtNome, "Maria");
    type(form.EdtLogin, "maria");
    type(form.EdtEmail, "maria@empresa");
    form.CmbPerfil->setCurrentIndex(form.CmbPerfil->findText("VENDAS"));
    type(form.EdtSenha, "abc");
    type(form.EdtConfirma, "abd");
    // A confirmation that differs is refused with a message, and nothing is stored.
    click(form.BtnGravar);
    EXPECT_EQ(dialogs.lastMessage(), "A confirmação da senha não confere.");
    EXPECT_EQ(db.count("UCTabUsers", "UCLogin = 'MARIA'"), 0);
    type(form.EdtSenha, "abc");
    type(form.EdtConfirma, "abc");
    click(form.BtnGravar);
    // Name, login and password come back upper-cased: 'abc' typed is checked as 'ABC'.
    auto maria = uc.Autentica("MARIA", "ABC");
    ASSERT_TRUE(maria);
    EXPECT_EQ(maria->Nome, "MARIA");
    EXPECT_EQ(maria->Email, "maria@empresa");
    EXPECT_EQ(maria->Perfil, vendas);
    EXPECT_TRUE(EhHashSenha(db.scalar("select UCPassword from UCTabUsers where UCLogin = 'MARIA'")));
    EXPECT_EQ(form.Atual().Id, maria->Id);

    // A change without a password keeps the password.
    form.EdtNome->clear();
    type(form.EdtNome, "Maria Souza");
    click(form.BtnGravar);
    EXPECT_EQ(uc.Autentica("MARIA", "ABC")->Nome, "MARIA SOUZA");

    click(form.BtnNovo);
    type(form.EdtLogin, "admin");
    // A new record with the administrator's login is refused, and the original row stays the only
    // one.
    click(form.BtnGravar);
    EXPECT_EQ(dialogs.lastMessage(), "Já existe um usuário com este login.");
    EXPECT_EQ(db.count("UCTabUsers", "UCLogin = 'ADMIN'"), 1);

    form.Seleciona(maria->Id);
    // The deletion asks first, and the queued Yes lets it go through.
    dialogs.answer(ui::ModalResult::Yes);
    click(form.BtnExcluir);
    EXPECT_EQ(db.count("UCTabUsers", "UCLogin = 'MARIA'"), 0);
}

TEST_F(ControleUsuariosTest, AnotherUserNeverSeesNorChangesTheAdministrator)
{
    usuario("JOAO", "123");
    TF_Senha senha;
    dialogs.answerForm(Login("joao", "123"));
    entraEncadeado(senha);
    ASSERT_TRUE(senha.Aceito());
    TF_UCUsuarios form(uc);
    // A user without administrator rights sees only himself in the list.
    ASSERT_EQ(form.Lista->count(), 1);
    EXPECT_EQ(form.Atual().Login, "JOAO");

    TUCUsuario admin = *uc.Autentica("ADMIN", "#MUNGOS");
    admin.Login = "OUTRO";
    // Writing the administrator's record with another login, even without the form, throws and
    // leaves the row as it was.
    EXPECT_THROW(uc.GravaUsuario(admin, std::nullopt), std::logic_error);
    EXPECT_EQ(db.count("UCTabUsers", "UCLogin = 'ADMIN'"), 1);
}

TEST_F(ControleUsuariosTest, TheProfilesFormGivesRightsFromTheMenuTree)
{
    TF_UCPerfis form(uc);
    form.show();
    click(form.BtnNovo);
    type(form.EdtNome, "vendas");
    click(form.BtnGravar);
    const int vendas = form.Atual().Id;
    ASSERT_NE(vendas, 0);
    // Profile names are upper-cased too and stored in UCTabUsers with UCTypeRec 'P'.
    EXPECT_EQ(db.scalar("select UCUserName from UCTabUsers where UCIdUser = ? and UCTypeRec = 'P'", {vendas}),
              "VENDAS");

    // Checking an item inside a submenu grants the menus that lead to it.
    dialogs.answerForm([](ui::Form& f) {
        auto& d = dynamic_cast<TF_UCDireitos&>(f);
        d.No("actCliente")->setCheckState(0, Qt::Checked);
        // Checking one child makes its parent partially checked. On Ok the rights also include
        // every menu that leads to it.
        EXPECT_EQ(d.No("Dadoscliente1")->checkState(0), Qt::PartiallyChecked);
        click(d.BtnOk);
    });
    click(form.BtnDireitos);
    EXPECT_EQ(uc.Direitos(vendas), (QSet<QString>{"Cadastro1", "Dadoscliente1", "actCliente"}));

    // Checking a submenu grants all it holds; cancelling changes nothing.
    dialogs.answerForm([](ui::Form& f) {
        auto& d = dynamic_cast<TF_UCDireitos&>(f);
        // Reopening shows the stored rights; the Cancel below drops the change to Utilitarios1.
        EXPECT_EQ(d.No("actCliente")->checkState(0), Qt::Checked);
        EXPECT_EQ(d.No("actRotaEntrega")->checkState(0), Qt::Unchecked);
        d.No("Utilitarios1")->setCheckState(0, Qt::Checked);
        click(d.BtnCancelar);
    });
    click(form.BtnDireitos);
    dialogs.answerForm([](ui::Form& f) {
        auto& d = dynamic_cast<TF_UCDireitos&>(f);
        d.No("Utilitarios1")->setCheckState(0, Qt::Checked);
        click(d.BtnOk);
    });
    click(form.BtnDireitos);
    // The three earlier rights plus Utilitarios1 and the three items under it make seven. The
    // unnamed item is stored by its path.
    EXPECT_EQ(uc.Direitos(vendas).size(), 7);
    EXPECT_TRUE(uc.Direitos(vendas).contains("Utilitarios1\\Manutenção do Sistema"));

    // A profile in use stays.
    usuario("JOAO", "123", vendas);
    // The Yes answers the confirmation; the refusal message comes after it, and the profile
    // remains.
    dialogs.answer(ui::ModalResult::Yes);
    click(form.BtnExcluir);
    EXPECT_EQ(dialogs.lastMessage(), "Este perfil está em uso e não pode ser excluído.");
    EXPECT_EQ(db.count("UCTabUsers", "UCTypeRec = 'P'"), 1);
}

// "Fechar" asks before dropping what was typed and not saved, as the registration forms' "&Sair":
// Yes keeps the form open with the typing, No closes without storing it.
TEST_F(ControleUsuariosTest, ClosingWithUnsavedTypingAsksFirst)
{
    perfil("VENDAS");
    struct Caso
    {
        const char* oQue;
        std::function<void(TF_UCUsuarios&)> faz;
        std::optional<ui::ModalResult> resposta; // none: no question
    };
    // Each case starts a new record in a fresh form. Only typing or a changed profile counts as
    // unsaved; after a save nothing is pending, so no question is asked.
    const Caso casos[] = {
        {"nothing typed", [](TF_UCUsuarios&) {}, std::nullopt},
        {"a name typed, Yes", [](TF_UCUsuarios& f) { type(f.EdtNome, "jose"); }, ui::ModalResult::Yes},
        {"a name typed, No", [](TF_UCUsuarios& f) { type(f.EdtNome, "jose"); }, ui::ModalResult::No},
        {"a profile chosen",
         [](TF_UCUsuarios& f) {
             f.CmbPerfil->setFocus();
             press(f.CmbPerfil, Qt::Key_Down);
         },
         ui::ModalResult::No},
        {"saved",
         [](TF_UCUsuarios& f) {
             type(f.EdtLogin, "jose");
             type(f.EdtSenha, "1");
             type(f.EdtConfirma, "1");
             click(f.BtnGravar);
         },
         std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        // Cleared for each case, so an empty lastMessage means no question was shown in this one.
        dialogs.clear();
        TF_UCUsuarios form(uc);
        form.show();
        click(form.BtnNovo);
        c.faz(form);
        if (c.resposta)
            dialogs.answer(*c.resposta);
        click(form.BtnFechar);
        EXPECT_EQ(dialogs.lastMessage(), c.resposta ? "Deseja salvar o registro antes de sair." : "");
        // Only Yes keeps the form open, with the typed name upper-cased.
        const bool aberto = c.resposta == ui::ModalResult::Yes;
        EXPECT_EQ(form.isVisible(), aberto);
        if (aberto) {
            EXPECT_EQ(form.EdtNome->text(), "JOSE");
        }
    }
    // Only the saved case stored JOSE; the Yes and No cases left nothing in the table.
    EXPECT_EQ(db.count("UCTabUsers", "UCLogin = 'JOSE'"), 1);
}
