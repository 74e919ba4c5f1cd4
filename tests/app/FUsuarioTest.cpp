// User functions and users as the administrator registers them, and what the login then accepts.
#include "app/FUsuario.h"
#include "app/FFuncaoUsuario.h"
#include "app/FSenha.h"
#include "app/LigaAcoes.h"
#include "app/SenhaHash.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMAcao.h"
#include "comum/forms/U_ExportacaoBasico.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/forms/CadastrosTeste.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"

#include <QApplication>

using data::State;

namespace {

// Builds on CadastrosTest; SetUp also links the DMAcao actions, which the shell action test opens
// its forms through.
class UsuariosTest : public CadastrosTest
{
protected:
    const CustoMinimoDeSenha senhasBaratas; // the hash's strength is SenhaHashTest's
    void SetUp() override
    {
        CadastrosTest::SetUp();
        LigaAcoes(*DMAcao);
    }

    // The login dialog's answer to a name and a password; the logged user is left as it was.
    bool entra(const QString& nome, const QString& senha)
    {
        // The global login is saved first and restored after, so checking a password never changes
        // which user the rest of the test runs as.
        const TControleAcesso antes = ControleAcesso;
        TF_Senha login;
        login.show();
        type(login.Edit1, nome);
        type(login.Edit2, senha);
        click(login.SbtnEntrar);
        const bool aceito = login.Aceito();
        if (!aceito) {
            // A refusal must be the usual wrong name or password message and not some other error.
            EXPECT_EQ(dialogs.lastMessage(),
                      QString::fromUtf8("Usuario ou Senha não confere, verifique novamente"));
        }
        ControleAcesso = antes;
        // Messages are cleared so the caller's next checks see only their own.
        dialogs.clear();
        return aceito;
    }

    QString hash(const QString& nome)
    {
        // The stored DES_SENHA of the named user, used to check that only a hash is kept and
        // whether it changed.
        return db.scalar("select DES_SENHA from USUARIO where NOM_USUARIO = :N", {nome});
    }

    // MARIA of function 1, with the password SEGREDO.
    void maria()
    {
        // Deleted first, so each case of the password table starts from the same MARIA, user 50 of
        // company 1.
        db.connection().execute("delete from USUARIO where NOM_USUARIO = 'MARIA'");
        db.connection().execute(
            "insert into USUARIO (COD_EMP, COD_USUARIO, NOM_USUARIO, DES_SENHA, COD_FUNCAO) "
            "values (1, 50, 'MARIA', ?, 1)",
            {HashSenha("SEGREDO")});
    }
};

} // namespace

TEST_F(UsuariosTest, FuncaoIsNumberedAndTheDatabaseGivesItCompanyOne)
{
    TF_FuncaoUsuario form;
    form.show();
    // The next code is the counter plus one; F5 starts an insert that shows it at once, while the
    // company stays empty and read-only.
    const int codigo = contador("COD_FUNCAO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.DBEdtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.DBEdtCodigoEmpresa->text(), "");
    EXPECT_TRUE(form.DBEdtCodigoEmpresa->isReadOnly());
    EXPECT_TRUE(form.DBLkpCmbBxEmpresa->isReadOnly());
    EXPECT_EQ(form.dbrgrpLiberdade->columns(), 2);
    type(form.DBEdtDescricaoFuncao, "vendedor");
    // Index 1 of both radio groups stores 'N', as the row read back shows, and the description is
    // stored upper-cased.
    marca(form.dbrgrpLiberdade, 1);
    marca(form.dbrgrpStatus, 1);
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(db.scalar("select COD_EMP || '/' || DES_FUNCAO || '/' || LIBERDADE || '/' || STA_ATIVO from "
                        "FUNCAO_USUARIO where COD_FUNCAO = :C",
                        {codigo}),
              "1/VENDEDOR/N/N");
    // Once the saved row is found again, the company the database filled in shows as 1.
    ASSERT_TRUE(DMCadastro->CdsFuncaoUsuario.locate("COD_FUNCAO", {codigo}));
    EXPECT_EQ(form.DBEdtCodigoEmpresa->text(), "1");
    // The insert leaves exactly one audit row for DspFuncaoUsuario.
    EXPECT_EQ(auditados("Inserido", "DspFuncaoUsuario"), 1);
}

TEST_F(UsuariosTest, FuncaoAsksForItsDescriptionFreedomAndStatus)
{
    // A liberdade or status of -1 leaves that group unmarked, so each case lacks exactly one of
    // the three required entries.
    const struct
    {
        const char* descricao;
        int liberdade;
        int status;
        const char* mensagem;
    } casos[] = {
        {"", 0, 0, "Por favor!!!\rDigite dados do campo - Descrição função"},
        {"caixa", -1, 0, "Por favor!!!\rMarque Liberdade"},
        {"caixa", 0, -1, "Por favor!!!\rMarque Status"},
    };
    TF_FuncaoUsuario form;
    form.show();
    const int linhas = db.count("FUNCAO_USUARIO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        press(form, Qt::Key_F5);
        type(form.DBEdtDescricaoFuncao, c.descricao);
        if (c.liberdade >= 0)
            marca(form.dbrgrpLiberdade, c.liberdade);
        if (c.status >= 0)
            marca(form.dbrgrpStatus, c.status);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        // A refused save leaves the dataset in Insert; F8 then cancels it, so the row count is
        // unchanged after all cases.
        EXPECT_EQ(DMCadastro->CdsFuncaoUsuario.state(), State::Insert);
        press(form, Qt::Key_F8);
    }
    EXPECT_EQ(db.count("FUNCAO_USUARIO"), linhas);
}

TEST_F(UsuariosTest, ANewUserIsCompanyOnesWithTheNextCodeAndLogsInWithThePasswordTypedTwice)
{
    TF_Usuario form;
    form.resize(640, 480);
    form.show();
    // A user takes the next code from the counter, company 1 is filled in as soon as the insert
    // starts, and the focus goes to the name edit.
    const int codigo = contador("COD_USUARIO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.DBEdtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.DBEdtCodigoEmpresa->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), form.DBEdtDescricaoFuncao);
    EXPECT_EQ(form.EdtConfSenha->text(), "");
    // The name goes into DBEdtDescricaoFuncao, as hash("MARIA") below finds it; both password
    // edits upper-case what is typed.
    type(form.DBEdtDescricaoFuncao, "maria");
    type(form.DBEdtCodFuncao, "1");
    type(form.EdtSenha, "segredo");
    type(form.EdtConfSenha, "segredo");
    EXPECT_EQ(form.EdtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.EdtConfSenha->text(), "SEGREDO");
    EXPECT_TRUE(savePicture(form, "usuario.png"));
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMCadastro->CdsUsuario.state(), State::Browse);
    EXPECT_EQ(db.scalar("select COD_EMP || '/' || COD_FUNCAO from USUARIO where COD_USUARIO = :C", {codigo}),
              "1/1");
    // Only the hash is stored, and the edits no longer hold what was typed.
    const QString guardado = hash("MARIA");
    EXPECT_TRUE(guardado.startsWith("$argon2id$")) << guardado.toStdString();
    EXPECT_FALSE(guardado.contains("SEGREDO", Qt::CaseInsensitive));
    EXPECT_EQ(form.EdtSenha->text(), "");
    // After the save the password edit is empty and the confirmation holds the
    // TF_Usuario::SenhaGuardada placeholder, not the typed text.
    EXPECT_EQ(form.EdtConfSenha->text(), TF_Usuario::SenhaGuardada);

    // The login upper-cases the password too, so lower-case segredo opens and one changed letter
    // does not.
    EXPECT_TRUE(entra("maria", "segredo"));
    EXPECT_FALSE(entra("maria", "segreda"));

    // What is typed goes when the list moves.
    type(form.EdtSenha, "rascunho");
    // Moving to another record drops the draft password and puts the placeholder back.
    DMCadastro->CdsUsuario.first();
    EXPECT_EQ(form.EdtSenha->text(), "");
    EXPECT_EQ(form.EdtConfSenha->text(), TF_Usuario::SenhaGuardada);
}

TEST_F(UsuariosTest, TheShellsActionsOpenTheirFormsWithTheirCaptions)
{
    // Each entry lists an action, the class name of the form it opens and that form's caption.
    const AcaoForm casos[] = {
        {DMAcao->actFuncaoUsuario, "TF_FuncaoUsuario", "Z.V.K - [Cadastro de função do usuários]"},
        {DMAcao->actUsuario, "TF_Usuario", "Z.V.K [Cadastro de Usuários]"},
        {DMAcao->actSobre, "TF_Sobre", "Z.V.K. - [Sobre do sistema]"},
    };
    abreCadaForm(casos);
}

TEST_F(UsuariosTest, PasswordsAreCheckedBeforeTheUserIsSaved)
{
    const QString Incorreta = QString::fromUtf8("Confirmação de Senha Incorreta, Digite Novamente");
    const QString SemSenha = QString::fromUtf8("Por favor!!!\rDigite dados do campo - Descrição senha");
    struct Caso
    {
        const char* oQue;
        bool guardado; // the stored MARIA, else a new user
        const char* senha;
        const char* confirmacao; // nullptr: the placeholder left as it is
        QString mensagem;        // empty: saved
        const char* entraCom;    // the password MARIA then logs in with (stored cases)
    };
    // Stored cases edit MARIA with F6; a null confirmation keeps the placeholder, and then the
    // typed password must match the stored one or the save is refused as Incorreta, even with
    // nothing typed. A new user needs both fields typed alike; with both empty the password itself
    // is asked for.
    const Caso casos[] = {
        {"new, typed alike", false, "abc", "abc", {}, nullptr},
        {"new, only the confirmation", false, "", "abc", Incorreta, nullptr},
        {"new, neither", false, "", "", SemSenha, nullptr},
        {"new, different", false, "abc", "abd", Incorreta, nullptr},
        {"stored, its password typed", true, "segredo", nullptr, {}, "segredo"},
        {"stored, another password typed", true, "errada", nullptr, Incorreta, "segredo"},
        {"stored, nothing typed", true, "", nullptr, Incorreta, "segredo"},
        {"stored, both typed anew", true, "nova", "nova", {}, "nova"},
    };
    // Names the new users NOVO1 to NOVO4 so no case meets a user left by an earlier one.
    int novo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        dialogs.clear();
        maria();
        // Read after maria() inserts the user again, so it is this case's starting hash.
        const QString antes = hash("MARIA");
        TF_Usuario form;
        form.show();
        const QString nome = c.guardado ? QString("MARIA") : QString("NOVO%1").arg(++novo);
        if (c.guardado) {
            ASSERT_TRUE(DMCadastro->CdsUsuario.locate("NOM_USUARIO", {"MARIA"}));
            EXPECT_EQ(form.EdtConfSenha->text(), TF_Usuario::SenhaGuardada);
            press(form, Qt::Key_F6);
        } else {
            press(form, Qt::Key_F5);
            type(form.DBEdtDescricaoFuncao, nome);
            type(form.DBEdtCodFuncao, "1");
        }
        type(form.EdtSenha, c.senha);
        if (c.confirmacao)
            digitaSobre(form.EdtConfSenha, c.confirmacao);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), c.mensagem);
        // Saved or refused, the typed password never stays in its edit.
        EXPECT_EQ(form.EdtSenha->text(), "");
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(DMCadastro->CdsUsuario.state(), State::Browse);
            EXPECT_EQ(form.EdtConfSenha->text(), TF_Usuario::SenhaGuardada);
            EXPECT_TRUE(EhHashSenha(hash(nome)));
            if (c.guardado) {
                // With the placeholder the stored hash must stay as it was; typing both anew must
                // replace it.
                EXPECT_EQ(hash(nome) == antes, c.confirmacao == nullptr)
                    << "the hash kept only for the placeholder";
            } else {
                // A new user's hash must match the upper-cased password, as the edits store it.
                EXPECT_TRUE(SenhaConfere(hash(nome), QString(c.senha).toUpper()));
            }
        } else {
            EXPECT_NE(DMCadastro->CdsUsuario.state(), State::Browse);
            // An Incorreta refusal empties the confirmation, leaves DES_SENHA null in the record
            // and puts the focus back on the password.
            if (c.mensagem == Incorreta) {
                EXPECT_EQ(form.EdtConfSenha->text(), "");
                EXPECT_TRUE(DMCadastro->CdsUsuario.field("DES_SENHA").isNull());
                EXPECT_EQ(QApplication::focusWidget(), form.EdtSenha);
            }
            // Cancelling the refused edit must leave MARIA's hash unchanged and must not store the
            // new user.
            press(form, Qt::Key_F8);
            EXPECT_EQ(hash("MARIA"), antes);
            if (!c.guardado) {
                EXPECT_EQ(db.count("USUARIO", QString("NOM_USUARIO = '%1'").arg(nome)), 0);
            }
        }
        form.close();
        // Only stored cases log in afterwards; after the change to nova, segredo must no longer
        // open.
        if (c.entraCom) {
            EXPECT_TRUE(entra("maria", c.entraCom));
            if (QString(c.entraCom) != "segredo") {
                EXPECT_FALSE(entra("maria", "segredo")) << "the old password no longer opens";
            }
        }
    }
}

TEST_F(UsuariosTest, ThePasswordIsNeitherInTheListNorItsExportNorTheAuditRows)
{
    TF_Usuario form;
    form.show();
    press(form, Qt::Key_F5);
    type(form.DBEdtDescricaoFuncao, "maria");
    type(form.DBEdtCodFuncao, "1");
    type(form.EdtSenha, "segredo");
    type(form.EdtConfSenha, "segredo");
    press(form, Qt::Key_F7);
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();

    // DES_SENHA and COD_EMP have grid columns but hidden ones, so the export list built from the
    // grid offers only the three shown columns.
    ui::DBGrid* grade = form.DBGrdConsulta;
    EXPECT_FALSE(grade->column(grade->columnOfField("DES_SENHA")).visible);
    EXPECT_FALSE(grade->column(grade->columnOfField("COD_EMP")).visible);
    TfrmExportacaoBasico exportacao;
    exportacao.PreencheCampos(*grade);
    EXPECT_EQ(exportacao.CamposMarcados(*exportacao.CheckListBox1),
              QStringList({"Código usuario", "Nome usuario", "Código função"}));
    // Every visible cell is checked for the typed password and for a hash, which starts with
    // $argon2.
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            if (grade->isColumnHidden(coluna))
                continue;
            const QString texto = grade->model()->index(linha, coluna).data().toString();
            EXPECT_FALSE(texto.contains("SEGREDO") || texto.startsWith("$argon2")) << texto.toStdString();
        }
    EXPECT_EQ(auditados("Inserido", "DspUsuario"), 1);
    // The audit row written for the insert names neither the password nor an argon hash in its
    // ACAO or TABELA text.
    EXPECT_EQ(
        db.count("LOG_DADOS", "ACAO || TABELA containing 'SEGREDO' or ACAO || TABELA containing 'argon'"), 0);
}

TEST_F(UsuariosTest, ARestrictedOrInactiveFunctionStillLetsItsUsersIn)
{
    TF_FuncaoUsuario funcoes;
    funcoes.show();
    // Two functions are made through the form: restrita with freedom index 1, which stores 'N' as
    // the numbering test shows, and inativa with status index 1.
    for (const auto& [descricao, liberdade, status] :
         {std::tuple{"restrita", 1, 0}, std::tuple{"inativa", 0, 1}}) {
        press(funcoes, Qt::Key_F5);
        type(funcoes.DBEdtDescricaoFuncao, descricao);
        marca(funcoes.dbrgrpLiberdade, liberdade);
        marca(funcoes.dbrgrpStatus, status);
        press(funcoes, Qt::Key_F7);
    }
    funcoes.close();

    TF_Usuario form;
    form.show();
    for (const char* nome : {"restrita", "inativa"}) {
        SCOPED_TRACE(nome);
        press(form, Qt::Key_F5);
        type(form.DBEdtDescricaoFuncao, QString("user ") + nome);
        // The function is picked by its description, which the form stored upper-cased.
        escolhe(form.DBLkpCmBxDesFuncao, QString(nome).toUpper());
        type(form.EdtSenha, "abc");
        type(form.EdtConfSenha, "abc");
        press(form, Qt::Key_F7);
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
        // Neither a restricted nor an inactive function keeps its users out of the login.
        EXPECT_TRUE(entra(QString("user ") + nome, "abc"));
    }
}
