// The state form only warns before a save: the database decides what is stored.
#include "masterdata/FUf.h"
#include "CadastrosTeste.h"
#include "masterdata/U_DMCadastro.h"

using data::State;

namespace {
// The exact text of the form's own warning, compared with the first dialog message of a case.
const QString Aviso = QStringLiteral("É necessário preenchimento de todos os dados");
}

TEST_F(CadastrosTest, UfNewStateIsStoredOrWarnedAboutAndLeftToTheDatabase)
{
    struct Caso
    {
        const char* uf;
        const char* nome;
        bool aviso;
        bool gravado;
    };
    // One row per case: both fields filled is stored silently; an empty code or an empty name
    // draws the warning and is then refused by the database.
    const Caso casos[] = {
        {"xx", "estado novo", false, true},
        {"", "estado novo", true, false}, // the key is not null
        {"yy", "", true, false},          // nor is the name
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + "/" + c.nome);
        dialogs.clear();
        // Counted before each case, so only the stored case expects one more row after F7.
        const int linhas = db.count("UF");
        TF_Uf form;
        form.show();
        // F5 opens a new state, F7 saves it and F8 gives it up, as the checked dataset states
        // show: a refused save stays in Insert.
        press(form, Qt::Key_F5);
        type(form.edtUF, c.uf);
        type(form.edtNome, c.nome);
        press(form, Qt::Key_F7);
        // A refused state is still being typed, as typed.
        EXPECT_EQ(DMCadastro->CdsUf.state(), c.gravado ? State::Browse : State::Insert);
        // The name is upper-cased as typed, e.g. "estado novo" becomes "ESTADO NOVO", whether or
        // not the save went through.
        EXPECT_EQ(form.edtNome->text(), QString(c.nome).toUpper());
        EXPECT_EQ(db.count("UF"), linhas + (c.gravado ? 1 : 0));
        // The warning, then what the database said.
        const QStringList mensagens = dialogs.messages();
        // Warning (0 or 1) plus refusal (0 or 1): the first case expects no message, the other two
        // expect two each.
        ASSERT_EQ(mensagens.size(), (c.aviso ? 1 : 0) + (c.gravado ? 0 : 1));
        if (c.aviso) {
            EXPECT_EQ(mensagens.first(), Aviso);
            // The warning is shown without an icon.
            EXPECT_EQ(dialogs.shown().first().icon, ui::Icon::None);
        }
        if (!c.gravado) {
            // An empty code makes the database name "UF"; with a code typed, it is the empty name
            // that gets refused.
            EXPECT_EQ(mensagens.last(),
                      QString("O campo '%1' deve ser preenchido").arg(*c.uf ? "Nome do Estado" : "UF"));
        }
        // Gives up any refused row so that the next case starts from a new F5.
        press(form, Qt::Key_F8);
    }
    EXPECT_EQ(db.scalar("select DES_NOM from UF where COD_UF = 'XX'"), "ESTADO NOVO");
    // Three audit rows for one stored state, so the audit is written before the database decides.
    EXPECT_EQ(auditados("Inserido", "DspUf"), 3); // the refused ones too
}

TEST_F(CadastrosTest, UfChangeTheDatabaseRefusesIsToldAndKeptAsTyped)
{
    struct Caso
    {
        const char* oQue;
        // The edit made on state AC between F6 and F7.
        std::function<void(TF_Uf&)> altera;
        QStringList mensagens;
        QString uf, nome; // as the form still shows them
    };
    const Caso casos[] = {
        {"name emptied",
         [](TF_Uf& f) { digitaSobre(f.edtNome, ""); },
         {Aviso, "O campo 'Nome do Estado' deve ser preenchido"},
         "AC",
         ""},
        {"code of another state",
         [](TF_Uf& f) { digitaSobre(f.edtUF, "go"); },
         {QString::fromUtf8("Já existe um registro com esta chave: UF GO.")},
         "GO",
         "ACRE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        dialogs.clear();
        TF_Uf form;
        form.show();
        // Each case starts on AC; the previous case's F8 has put it back to ACRE.
        ASSERT_TRUE(DMCadastro->CdsUf.locate("COD_UF", {"AC"}));
        press(form, Qt::Key_F6);
        c.altera(form);
        press(form, Qt::Key_F7);
        // An emptied name draws the form's warning and then the database's; a taken code passes
        // the form and only the key violation is told.
        EXPECT_EQ(dialogs.messages(), c.mensagens);
        EXPECT_EQ(DMCadastro->CdsUf.state(), State::Edit);
        EXPECT_EQ(form.edtUF->text(), c.uf);
        EXPECT_EQ(form.edtNome->text(), c.nome);
        press(form, Qt::Key_F8); // given up: the state as stored
        EXPECT_EQ(form.edtUF->text(), "AC");
        EXPECT_EQ(form.edtNome->text(), "ACRE");
    }
    // Neither refused edit reached the table: AC and GO keep their stored names.
    EXPECT_EQ(db.count("UF", "COD_UF = 'AC' and DES_NOM = 'ACRE'"), 1);
    EXPECT_EQ(db.count("UF", "COD_UF = 'GO' and DES_NOM = 'GOIÁS'"), 1);
}
