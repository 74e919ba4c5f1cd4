/*
 * Drives the login dialog TF_Senha against a test database, typing into its name and password
 * edits and clicking or pressing keys as a user would, then checking the dialog's result, the
 * messages it raised and the global ControleAcesso and Filtro it fills. Each test starts from
 * SetUp, which opens the principal data module, stores the ADMIN password #MUNGOS as a hash,
 * resets both globals and shows the fixture's form. TearDown frees the module and resets the
 * globals again, so no test sees another's login. Helpers add users and functions, and make a
 * procedure that logs each of its runs.
 */
#include "app/FSenha.h"
#include "FormTest.h"
#include "app/SenhaHash.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"

#include <QApplication>

namespace {

// The one refusal text the tests expect for every failed name and password pair, whatever the
// cause.
const QString NaoConfere = "Usuario ou Senha não confere, verifique novamente";

class FSenhaTest : public FormTest
{
protected:
    const CustoMinimoDeSenha senhasBaratas; // the hash's strength is SenhaHashTest's
    void SetUp() override
    {
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        // The first user's password kept at the least cost too (the seed's own hash is the seed's
        // and the hash's tests').
        db.connection().execute("update USUARIO set DES_SENHA = :H where NOM_USUARIO = 'ADMIN'",
                                {HashSenha("#MUNGOS")});
        // Both globals go back to their defaults so a login left by an earlier test cannot satisfy
        // the checks here; the refusal test relies on these defaults (user code 0, name " ",
        // QtdItemNota 0).
        ControleAcesso = TControleAcesso();
        Filtro = TFiltro();
        form.show();
        activate(form);
    }
    void TearDown() override
    {
        // The data module is released before the globals and the base teardown.
        DMPrincipal.reset();
        ControleAcesso = TControleAcesso();
        Filtro = TFiltro();
        FormTest::TearDown();
    }

    // A user of company `emp` with function `funcao`, his password kept as a hash.
    void usuario(int emp, int cod, const QString& nome, const QString& senha, int funcao = 1)
    {
        // The password is stored through HashSenha, because the dialog compares what is typed with
        // a hash; the same name may be inserted under several companies.
        db.connection().execute(
            "insert into USUARIO (COD_EMP, COD_USUARIO, NOM_USUARIO, DES_SENHA, COD_FUNCAO) "
            "values (?, ?, ?, ?, ?)",
            {emp, cod, nome, HashSenha(senha), funcao});
    }
    // The description is always 'TESTE'; ativo and liberdade are written as given, so a test can
    // try lower case or 'N'.
    void funcao(int emp, int cod, const QString& ativo, const QString& liberdade)
    {
        db.connection().execute("insert into FUNCAO_USUARIO (COD_EMP, COD_FUNCAO, DES_FUNCAO, STA_ATIVO, "
                                "LIBERDADE) values (?, ?, 'TESTE', ?, ?)",
                                {emp, cod, ativo, liberdade});
    }
    // Every run of the procedure leaves a row.
    void registraProcedimento()
    {
        // The table and the redefined PRC_ATU_SALDO_CAIXA let a test count how often the dialog
        // ran the procedure and with which user code.
        db.connection().execute("create table CHAMADAS (COD_USUARIO integer)");
        db.connection().execute(
            "alter procedure PRC_ATU_SALDO_CAIXA (COD_USUARIO integer) as begin "
            "execute statement ('insert into CHAMADAS values (' || COD_USUARIO || ')'); end");
    }
    // Both edits are cleared first, so each call is a fresh attempt and not text added to the last
    // one.
    void entra(const QString& nome, const QString& senha)
    {
        form.Edit1->clear();
        form.Edit2->clear();
        type(form.Edit1, nome);
        type(form.Edit2, senha);
        click(form.SbtnEntrar);
    }

    TF_Senha form;
};

} // namespace

TEST_F(FSenhaTest, ALowerCaseLoginIsSentInUpperCaseAndFillsTheAccessObjects)
{
    // Lower case typed into either edit shows upper-cased, and the password edit masks its text.
    type(form.Edit1, "admin");
    type(form.Edit2, "#mungos");
    EXPECT_EQ(form.Edit1->text(), "ADMIN");
    EXPECT_EQ(form.Edit2->text(), "#MUNGOS");
    EXPECT_EQ(form.Edit2->echoMode(), QLineEdit::Password);
    click(form.SbtnEntrar);

    EXPECT_TRUE(form.Aceito());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.modalResult(), ui::ModalResult::Ok);
    EXPECT_EQ(dialogs.messages(), QStringList());
    // The seed's ADMIN is user 1 of company 1, with freedom; its company parameters give 20 note
    // items and a late interest of 20000 at four decimal places.
    EXPECT_EQ(ControleAcesso.CodUsuario, 1);
    EXPECT_EQ(ControleAcesso.CodEmp, 1);
    EXPECT_EQ(ControleAcesso.NomUsuario, "ADMIN");
    EXPECT_EQ(ControleAcesso.DesSenha, "#MUNGOS");
    EXPECT_TRUE(ControleAcesso.Liberdade);
    EXPECT_EQ(Filtro.QtdItemNota, 20);
    EXPECT_EQ(Filtro.PerJuroAtrazo, db::Decimal(20000, 4));
    // After the login the company stays fixed.
    Filtro.CodEmp = -1;
    EXPECT_EQ(int(Filtro.CodEmp), 1);
    // The database never held the password itself.
    EXPECT_EQ(db.count("USUARIO", "DES_SENHA containing 'MUNGOS'"), 0);
}

TEST_F(FSenhaTest, AUserWithoutFunctionOrCompanyParametersIsRefusedLikeAWrongPassword)
{
    // SEMFUNCAO points at function 99, which this test never creates; SEMPARAM belongs to company
    // 2, which gets a function here but no PARAM_EMP row.
    usuario(1, 2, "SEMFUNCAO", "X", 99);
    usuario(2, 3, "SEMPARAM", "X", 1);
    funcao(2, 1, "S", "S");
    // The last four are a wrong password, an unknown name, an empty password and an empty name;
    // each must give the same message as the two incomplete users.
    const QList<std::pair<QString, QString>> casos = {{"SEMFUNCAO", "X"},  {"SEMPARAM", "X"},
                                                      {"ADMIN", "#MUNGO"}, {"NINGUEM", "#MUNGOS"},
                                                      {"ADMIN", ""},       {"", "#MUNGOS"}};
    for (const auto& [nome, senha] : casos) {
        SCOPED_TRACE((nome + "/" + senha).toStdString());
        dialogs.clear();
        // Reset per case, so each refusal is seen to add exactly one attempt.
        form.Tentativas = 0;
        entra(nome, senha);
        EXPECT_EQ(dialogs.messages(), QStringList{NaoConfere});
        EXPECT_EQ(form.Tentativas, 1);
        // After a refusal both edits are emptied and the focus goes back to the name, with the
        // dialog still open.
        EXPECT_EQ(form.Edit1->text(), "");
        EXPECT_EQ(form.Edit2->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.Aceito());
    }
    // No refused case touched the globals, which keep the defaults set in SetUp.
    EXPECT_EQ(ControleAcesso.CodUsuario, 0);
    EXPECT_EQ(ControleAcesso.NomUsuario, " ");
    EXPECT_EQ(Filtro.QtdItemNota, 0);
}

TEST_F(FSenhaTest, AnInactiveOrRestrictedFunctionLogsInWithoutFreedom)
{
    struct Caso
    {
        int funcao;
        const char* ativo;
        const char* liberdade;
        bool esperada;
    };
    // Only function 5 is both active and free, and its lower-case 's' values still count, so the
    // check ignores case; functions 2 to 4 still log in, only without freedom.
    const Caso casos[] = {
        {2, "N", "S", false}, {3, "S", "N", false}, {4, "N", "N", false}, {5, "s", "s", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.funcao);
        funcao(1, c.funcao, c.ativo, c.liberdade);
        usuario(1, 10 + c.funcao, QString("USUARIO%1").arg(c.funcao), "SENHA", c.funcao);
        ControleAcesso = TControleAcesso();
        // A fresh dialog per case, since an accepted login hides the one it used; the user codes
        // run from 12 to 15.
        TF_Senha outro;
        outro.show();
        type(outro.Edit1, QString("usuario%1").arg(c.funcao));
        type(outro.Edit2, "senha");
        click(outro.SbtnEntrar);
        EXPECT_TRUE(outro.Aceito());
        EXPECT_EQ(ControleAcesso.CodUsuario, 10 + c.funcao);
        EXPECT_EQ(ControleAcesso.Liberdade, c.esperada);
    }
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(FSenhaTest, TheSameNameInTwoCompaniesLogsIntoTheOneWhosePasswordMatches)
{
    // Company 2 gets its own parameters, 7 items and 1.5 interest, so the test can tell which
    // company's row was loaded.
    db.connection().execute(
        "insert into PARAM_EMP (COD_EMP, QTD_ITEM_NOTA, PER_JURO_ATRAZO) values (2, 7, 1.5)");
    funcao(2, 1, "S", "N");
    usuario(1, 5, "JOAO", "UM");
    usuario(2, 6, "JOAO", "DOIS");
    // JOAO exists in companies 1 and 2 with different passwords; DOIS matches only the company 2
    // row, so its user code, non-free function and parameters are taken, with 1.5 read back as
    // 15000 at four decimal places.
    entra("joao", "dois");
    ASSERT_TRUE(form.Aceito());
    EXPECT_EQ(ControleAcesso.CodEmp, 2);
    EXPECT_EQ(ControleAcesso.CodUsuario, 6);
    EXPECT_FALSE(ControleAcesso.Liberdade);
    EXPECT_EQ(Filtro.QtdItemNota, 7);
    EXPECT_EQ(Filtro.PerJuroAtrazo, db::Decimal(15000, 4));
}

TEST_F(FSenhaTest, TheProcedureRunsAtEveryClickAndTheFifthClickAfterFourFailuresEndsTheLogin)
{
    registraProcedimento();
    // A click with both edits empty asks for them without counting an attempt, yet the procedure
    // still runs, as the count of six below shows.
    click(form.SbtnEntrar);
    EXPECT_EQ(dialogs.messages(), QStringList{"Favor colocar Nome e Senha !!!"});
    EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
    EXPECT_EQ(form.Tentativas, 0);
    for (int i = 0; i < 4; ++i)
        entra("ADMIN", "ERRADA");
    EXPECT_EQ(form.Tentativas, 4);
    EXPECT_TRUE(form.isVisible());
    dialogs.clear();
    // After four failures Tentativas is 4, and the fifth try ends the login with a cancel whatever
    // is typed.
    entra("ADMIN", "#MUNGOS"); // even the right password comes too late
    EXPECT_EQ(dialogs.messages(), QStringList{"Não autorizado"});
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Aceito());
    EXPECT_EQ(form.modalResult(), ui::ModalResult::Cancel);
    EXPECT_EQ(ControleAcesso.CodUsuario, 0);
    // Six runs: the empty click, four wrong passwords and the late fifth, each with user code 1.
    EXPECT_EQ(db.count("CHAMADAS"), 6);
    EXPECT_EQ(db.count("CHAMADAS", "COD_USUARIO = 1"), 6);
}

TEST_F(FSenhaTest, LeavingThePasswordClicksEnterOnceAndTheClicksOwnFocusMoveDoesNot)
{
    // Runs are counted to prove that each way of leaving the password edit checks the login
    // exactly once.
    registraProcedimento();
    // Enter and Tab both leave the password edit; a refusal puts the focus back on the name
    // without a second click.
    for (const int tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla);
        dialogs.clear();
        form.Tentativas = 0;
        type(form.Edit1, "ADMIN");
        type(form.Edit2, "ERRADA");
        press(form.Edit2, tecla);
        EXPECT_EQ(dialogs.messages(), QStringList{NaoConfere});
        EXPECT_EQ(form.Tentativas, 1);
        EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
    }
    // The buttons take no focus: a mouse click with the focus in the password is one click.
    dialogs.clear();
    type(form.Edit1, "ADMIN");
    type(form.Edit2, "ERRADA");
    click(form.SbtnEntrar);
    EXPECT_EQ(dialogs.messages(), QStringList{NaoConfere});
    // Three runs: one each for Return and Tab and one for the click, none doubled by the focus
    // moving.
    EXPECT_EQ(db.count("CHAMADAS"), 3);

    type(form.Edit1, "ADMIN");
    type(form.Edit2, "#MUNGOS");
    press(form.Edit2, Qt::Key_Return);
    EXPECT_TRUE(form.Aceito());
    EXPECT_FALSE(form.isVisible());
    // The accepted Return is the fourth run.
    EXPECT_EQ(db.count("CHAMADAS"), 4);
}

TEST_F(FSenhaTest, EscapeExitAndTheCloseButtonEndWithoutAUser)
{
    // The three ways out: Escape on the form, the Sair button and the close button.
    const std::function<void(TF_Senha&)> fechamentos[] = {
        [](TF_Senha& f) { press(f, Qt::Key_Escape); },
        [](TF_Senha& f) { click(f.SbtnSair); },
        [](TF_Senha& f) { click(f.btnFechar); },
    };
    for (const auto& fecha : fechamentos) {
        TF_Senha outro;
        activate(outro);
        // The edits hold valid credentials, so a login taken by mistake would show in Aceito and
        // in ControleAcesso.
        outro.Edit1->setFocus();
        outro.Edit1->setText("ADMIN");
        outro.Edit2->setText("#MUNGOS");
        fecha(outro);
        EXPECT_FALSE(outro.isVisible());
        EXPECT_FALSE(outro.Aceito());
        EXPECT_EQ(outro.modalResult(), ui::ModalResult::Cancel);
    }
    // None of the closings logged a user in or raised a message.
    EXPECT_EQ(ControleAcesso.CodUsuario, 0);
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(FSenhaTest, AFailingProcedureShowsTheDatabaseMessageAndLeavesTheDialogOpen)
{
    // The procedure now always raises E_TABELA_GERAL, so the login fails only at that step.
    db.connection().execute("alter procedure PRC_ATU_SALDO_CAIXA (COD_USUARIO integer) as "
                            "begin exception E_TABELA_GERAL; end");
    entra("ADMIN", "#MUNGOS");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("Tabela geral ou padrão não pode ser escolhida"))
        << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Aceito());
    // The database error is shown with an error icon but does not count as a failed attempt, and
    // no user is taken.
    EXPECT_EQ(form.Tentativas, 0);
    EXPECT_EQ(ControleAcesso.CodUsuario, 0);
}

TEST_F(FSenhaTest, TheStartUpLearnsFromTheModalResultWhetherAUserWasAccepted)
{
    // The fixture's form is closed so the only dialog the answer acts on is the one built in the
    // loop.
    form.close();
    for (const bool aceita : {true, false}) {
        TF_Senha dialogo;
        // Each new TF_Senha becomes the global F_Senha.
        EXPECT_EQ(F_Senha, &dialogo);
        // The answer runs while showModal shows the dialog, typing valid credentials and then
        // accepting or leaving.
        dialogs.answerForm([aceita](ui::Form& f) {
            auto& senha = static_cast<TF_Senha&>(f);
            type(senha.Edit1, "ADMIN");
            type(senha.Edit2, "#MUNGOS");
            click(aceita ? senha.SbtnEntrar : senha.SbtnSair);
        });
        EXPECT_EQ(dialogo.showModal(), aceita ? ui::ModalResult::Ok : ui::ModalResult::Cancel);
        EXPECT_EQ(dialogo.Aceito(), aceita);
    }
}
