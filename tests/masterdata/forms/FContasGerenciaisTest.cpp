// Groups and management accounts as the user registers them.
#include "CadastrosTeste.h"
#include "masterdata/FContaGerencial.h"
#include "masterdata/FGrupoContaGerencial.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>

using data::State;

TEST_F(CadastrosTest, GrupoLeftEmptyIsNumberedAtTheSaveAndATypedCodeIsKept)
{
    Tf_grupocontagerencial form;
    form.show();
    // The expected code is the counter plus one. If COD_GRUPO reads 7, the saved group must get 8.
    const int proximo = contador("COD_GRUPO") + 1;
    press(form, Qt::Key_F5);
    // A new group gets no code when F5 is pressed. A code is assigned only when an empty code box
    // is saved.
    EXPECT_EQ(form.edtCodigo->text(), ""); // not numbered yet
    type(form.edtDescricao, "despesas financeiras");
    press(form, Qt::Key_F7);
    // The description is stored in upper case.
    EXPECT_EQ(db.scalar("select DES_GRUPO from GRUPO_CONTA where COD_GRUPO = :C", {proximo}),
              "DESPESAS FINANCEIRAS");
    // The counter advances exactly to the code it assigned, not further.
    EXPECT_EQ(contador("COD_GRUPO"), proximo);

    press(form, Qt::Key_F5);
    type(form.edtCodigo, "50");
    type(form.edtDescricao, "investimentos");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_GRUPO from GRUPO_CONTA where COD_GRUPO = 50"), "INVESTIMENTOS");
    EXPECT_EQ(contador("COD_GRUPO"), proximo); // a typed code leaves the counter alone
    // Both inserts, the numbered one and the typed one, are audited.
    EXPECT_EQ(auditados("Inserido", "DspGrupoContaGerencial"), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(CadastrosTest, GrupoWithoutDescriptionIsRefusedAfterItsCodeWasNumbered)
{
    Tf_grupocontagerencial form;
    form.show();
    const int proximo = contador("COD_GRUPO") + 1;
    const int linhas = db.count("GRUPO_CONTA");
    press(form, Qt::Key_F5);
    // F7 with no description still assigns the code before the missing description stops the save.
    // The form then shows the code and stays in Insert.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - DES_GRUPO");
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(proximo));
    EXPECT_EQ(DMCadastro->CdsGrupoContaGerencial.state(), State::Insert);
    // The refused save adds no row.
    EXPECT_EQ(db.count("GRUPO_CONTA"), linhas);
}

TEST_F(CadastrosTest, GrupoNumberedOntoATypedCodeIsRefusedByTheDatabase)
{
    Tf_grupocontagerencial form;
    form.show();
    const int proximo = contador("COD_GRUPO") + 1;
    press(form, Qt::Key_F5);
    // Typing the value the counter will give next takes that code by hand, and a typed code leaves
    // the counter where it is.
    type(form.edtCodigo, QString::number(proximo));
    type(form.edtDescricao, "digitado");
    press(form, Qt::Key_F7);
    press(form, Qt::Key_F5);
    type(form.edtDescricao, "contado");
    // The next numbered save gets the same value from the counter, and the database refuses the
    // duplicate key.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Já existe um registro com esta chave: Código %1.").arg(proximo));
    // The row saved with the typed code is untouched.
    EXPECT_EQ(db.scalar("select DES_GRUPO from GRUPO_CONTA where COD_GRUPO = :C", {proximo}), "DIGITADO");
    EXPECT_EQ(DMCadastro->CdsGrupoContaGerencial.state(), State::Insert) << "still typed, to be mended";
    // The refused row keeps what the user typed, already in upper case, so it can be corrected
    // without retyping.
    EXPECT_EQ(form.edtDescricao->text(), "CONTADO");
}

TEST_F(CadastrosTest, ContaGerencialStartsAsAnExpenseAndNoInvestmentAndIsSaved)
{
    TF_ContaGerencial form;
    form.resize(640, 480);
    form.show();
    press(form, Qt::Key_F5);
    // A new account starts as "Despesa" with "Não" for investment, and focus is on the code.
    EXPECT_EQ(form.rdgTipo->itemText(), "Despesa");
    EXPECT_EQ(form.rdgInvestimento->itemText(), QString::fromUtf8("Não"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodigo);
    type(form.edtCodigo, "301");
    type(form.edtDescricao, "aluguel");
    // Choosing the group by its description sets the group code combo to 2.
    escolhe(form.cbxDescricaoGrupo, "DESPESAS OPERACIONAIS");
    EXPECT_EQ(form.cbxGrupo->currentText(), "2");

    EXPECT_TRUE(savePicture(form, "conta_gerencial.png"));

    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // Joined columns check in one string the upper-cased name, group 2, TIPO 'D' and INVESTIMENTO
    // 'N'.
    EXPECT_EQ(
        db.scalar("select DES_CONTA || '/' || COD_GRUPO || '/' || TIPO || '/' || INVESTIMENTO from CONTA "
                  "where COD_CONTA = 301"),
        "ALUGUEL/2/D/N");
    EXPECT_EQ(auditados("Inserido", "DspContaGerencial"), 1);
}

TEST_F(CadastrosTest, ContaGerencialAsksForTheGroupThenTheCodeThenTheName)
{
    struct Caso
    {
        const char* grupo;
        const char* codigo;
        const char* nome;
        const char* mensagem;
    };
    // Each case leaves out one value, and the messages show the order of the checks: group first,
    // then code, then name.
    const Caso casos[] = {
        {"", "301", "aluguel", "Por favor!!!\rSelecione o grupo da conta"},
        {"DESPESAS OPERACIONAIS", "", "aluguel", "Por favor!!!\rDigite o código da conta"},
        {"DESPESAS OPERACIONAIS", "301", "", "Por favor!!!\rDigite o nome da conta"},
    };
    TF_ContaGerencial form;
    form.show();
    const int linhas = db.count("CONTA");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        press(form, Qt::Key_F5);
        type(form.edtCodigo, c.codigo);
        type(form.edtDescricao, c.nome);
        // An empty group string means the group is not chosen at all.
        if (*c.grupo)
            escolhe(form.cbxDescricaoGrupo, c.grupo);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        // A missing group puts focus on the group code combo, not on the description combo. A
        // missing code puts it on the code box, and otherwise it goes on the name box.
        QWidget* foco = !*c.grupo ? static_cast<QWidget*>(form.cbxGrupo)
                                  : (!*c.codigo ? static_cast<QWidget*>(form.edtCodigo) : form.edtDescricao);
        EXPECT_EQ(QApplication::focusWidget(), foco);
        EXPECT_EQ(DMCadastro->CdsContagerencial.state(), State::Insert);
        // F8 drops the refused row, so the next case starts its own new row.
        press(form, Qt::Key_F8);
    }
    EXPECT_EQ(db.count("CONTA"), linhas);
}

TEST_F(CadastrosTest, ContaGerencialWithACodeAlreadyUsedIsRefusedByTheDatabase)
{
    TF_ContaGerencial form;
    form.show();
    press(form, Qt::Key_F5);
    type(form.edtCodigo, "101");
    type(form.edtDescricao, "repetida");
    // Here the group is picked through the code combo. This is the other path that sets the same
    // column.
    escolhe(form.cbxGrupo, "2");
    marca(form.rdgTipo, 0);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Já existe um registro com esta chave: Código 101."));
    // Description and TIPO are joined with nothing between them, so the trailing "D" is account
    // 101's stored type. The stored row is unchanged.
    EXPECT_EQ(db.scalar("select DES_CONTA || TIPO from CONTA where COD_CONTA = 101"),
              "COMPRA DE MERCADORIAS P/ REVENDAD");
    EXPECT_EQ(DMCadastro->CdsContagerencial.state(), State::Insert) << "still typed, to be mended";
    EXPECT_EQ(form.edtDescricao->text(), "REPETIDA");
}
