// The district form as the user drives it: what the user sees, what the database holds.
#include "masterdata/FBairro.h"
#include "CadastrosTeste.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>

using data::State;

// F5 opens a new row and F7 saves it; the expected code is one above the counter as read before
// F5.
TEST_F(CadastrosTest, BairroNumbersANewDistrictAndSavesItInCapitalsWithItsAuditRow)
{
    TF_Bairro form;
    form.show();
    // Read before F5, because F5 takes the next number.
    const int codigo = contador("COD_BAIRRO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(QApplication::focusWidget(), form.edtBairro);
    type(form.edtBairro, "vila nova");
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsBairro.state(), State::Browse);
    // The name is typed in lower case and stored in capitals.
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = :C", {codigo}), "VILA NOVA");
    // Exactly one audit row exists, the insert on DspBairro, and no message is shown.
    EXPECT_EQ(auditados("Inserido", "DspBairro"), 1);
    EXPECT_EQ(auditados(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CadastrosTest, BairroRefusesAnEmptyNameWithItsLabel)
{
    TF_Bairro form;
    form.show();
    const int linhas = db.count("BAIRRO");
    press(form, Qt::Key_F5);
    press(form, Qt::Key_F7);
    // The message joins a fixed prefix, a carriage return and the field's label.
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - Descrição bairro");
    // The row stays in insert with the focus on the name, nothing is written, and no audit row is
    // made.
    EXPECT_EQ(DMCadastro->CdsBairro.state(), State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form.edtBairro);
    EXPECT_EQ(db.count("BAIRRO"), linhas);
    EXPECT_EQ(auditados(), 0);
}

TEST_F(CadastrosTest, BairroCodeTheDatabaseAlreadyHoldsIsRefusedAndTheListIsAsStored)
{
    // With the counter set to 0, the next number is 1, which district 1 already uses.
    db.connection().execute("update CONTROLE_NUM set VLR_CODIGO = 0 where DES_CODIGO = 'COD_BAIRRO'");
    TF_Bairro form;
    form.show();
    const int linhas = DMCadastro->CdsBairro.recordCount();
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), "1"); // district 1 exists
    type(form.edtBairro, "repetido");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Já existe um registro com esta chave: Código 1."));
    EXPECT_EQ(DMCadastro->CdsBairro.state(), State::Insert) << "still typed, to be mended";
    EXPECT_EQ(form.edtBairro->text(), "REPETIDO");
    // F8 cancels; the list returns to its earlier count, and district 1 keeps its stored name both
    // in the list and in the table.
    press(form, Qt::Key_F8);
    EXPECT_EQ(DMCadastro->CdsBairro.recordCount(), linhas);
    EXPECT_EQ(DMCadastro->CdsBairro.lookup("COD_BAIRRO", {1}, "DES_BAIRRO").toString(), "CENTRO");
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 1"), "CENTRO");
    // The audit row is written before the database refuses the row, and it stays.
    EXPECT_EQ(auditados("Inserido", "DspBairro"), 1); // written before the database refused the row
}

TEST_F(CadastrosTest, BairroChangedMeanwhileElsewhereIsToldAndKeptUntilGivenUpForWhatTheDatabaseHolds)
{
    TF_Bairro form;
    form.show();
    // The row is read first and changed behind the form afterwards, so the form's copy is stale
    // when it saves.
    ASSERT_TRUE(DMCadastro->CdsBairro.locate("COD_BAIRRO", {2}));
    // Another workstation changes the district after this one read it.
    db.connection().execute("update BAIRRO set DES_BAIRRO = 'DE OUTRA ESTACAO' where COD_BAIRRO = 2");
    press(form, Qt::Key_F6);
    digitaSobre(form.edtBairro, "desta estacao");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
    // The refused edit stays in Edit with the typed text, while the table keeps the other
    // station's value.
    EXPECT_EQ(DMCadastro->CdsBairro.state(), State::Edit);
    EXPECT_EQ(form.edtBairro->text(), "DESTA ESTACAO");
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 2"), "DE OUTRA ESTACAO");
    // Cancelling shows the value the database holds, not the one read before the change.
    press(form, Qt::Key_F8);
    EXPECT_EQ(form.edtBairro->text(), "DE OUTRA ESTACAO");
}
