// The city form as the user drives it: what the user sees, what the database holds.
#include "masterdata/FCidade.h"
#include "CadastrosTeste.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>

using data::State;

TEST_F(CadastrosTest, CidadeNumbersANewCityAndSavesItWithTheStateChosenByName)
{
    TF_Cidade form;
    // A fixed size keeps the saved picture the same from run to run.
    form.resize(640, 480);
    form.show();
    // One above the counter read before F5, which takes the next number.
    const int codigo = contador("COD_CIDADE") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    type(form.edtNome, "goianira");
    // Choosing the state by name sets the shared column, so the UF combo shows GO.
    escolhe(form.cbxEstado, "GOIÁS");
    EXPECT_EQ(form.cbxUF->currentText(), "GO"); // the other lookup of the same column follows
    type(form.edtDistancia, "30");
    type(form.edtPopulacao, "46000");
    type(form.edtIBGE, "5208806");

    // savePicture writes an image of the form and returns true when it succeeds.
    EXPECT_TRUE(savePicture(form, "cidade.png"));

    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Browse);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The columns are joined so one query checks name in capitals, UF, distance, population and
    // IBGE code.
    EXPECT_EQ(db.scalar("select DES_NOME || '/' || COD_UF || '/' || VLR_DISTANCIA_CAPITAL || '/' || "
                        "VLR_POPULACAO || '/' || COD_IBGE from CIDADE where COD_CIDADE = :C",
                        {codigo}),
              "GOIANIRA/GO/30/46000/5208806");
    EXPECT_EQ(auditados("Inserido", "DspCidade"), 1);
    EXPECT_EQ(auditados(), 1);
}

// Each case leaves out one value, in the order state, name, IBGE; the third refusal comes with the
// Error icon and names the column.
TEST_F(CadastrosTest, CidadeAsksForTheStateThenTheNameThenTheIbgeCode)
{
    struct Caso
    {
        const char* estado;
        const char* nome;
        const char* mensagem;
        ui::Icon icone;
    };
    const Caso casos[] = {
        {"", "goianira", "Por favor!!!\rSelecione o estado do cliente", ui::Icon::Information},
        {"GO", "", "Por favor!!!\rDigite a nome da cidade", ui::Icon::Information},
        {"GO", "goianira", "O campo 'COD_IBGE' deve ser preenchido", ui::Icon::Error},
    };
    const int linhas = db.count("CIDADE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        TF_Cidade form;
        form.show();
        press(form, Qt::Key_F5);
        type(form.edtNome, c.nome);
        // An empty state text means no state is chosen.
        if (*c.estado)
            escolhe(form.cbxUF, c.estado);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogs.last()->icon, c.icone);
        EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Insert);
        // The focus goes to the box of the value missing: the UF combo, the name, or the IBGE
        // code.
        QWidget* foco =
            *c.estado ? (*c.nome ? static_cast<QWidget*>(form.edtIBGE) : form.edtNome) : form.cbxUF;
        EXPECT_EQ(QApplication::focusWidget(), foco);
        // The insert is cancelled on the data set, which outlives each form, so the next case
        // starts from Browse.
        DMCadastro->CdsCidade.cancel();
    }
    EXPECT_EQ(db.count("CIDADE"), linhas);
}

// A cancelled city does not give its number back: the counter stays at the first code, and the
// next F5 gets the code after it.
TEST_F(CadastrosTest, CidadeCancelledStillUsedItsNumber)
{
    TF_Cidade form;
    form.show();
    press(form, Qt::Key_F5);
    const int primeiro = form.edtCodigo->text().toInt();
    press(form, Qt::Key_F8);
    EXPECT_EQ(contador("COD_CIDADE"), primeiro);
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text().toInt(), primeiro + 1);
}

TEST_F(CadastrosTest, CidadeCounterThatFailsLeavesNoNewCity)
{
    // The next number does not fit the integer column: the counter refuses it.
    db.connection().execute(
        "update CONTROLE_NUM set VLR_CODIGO = 2147483647 where DES_CODIGO = 'COD_CIDADE'");
    TF_Cidade form;
    form.show();
    const int linhas = DMCadastro->CdsCidade.recordCount();
    // F5 fails: the message mentions overflow, the data set stays in Browse with no row added, and
    // the counter keeps its value.
    press(form, Qt::Key_F5);
    EXPECT_TRUE(dialogs.lastMessage().contains("overflow")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Browse);
    EXPECT_EQ(DMCadastro->CdsCidade.recordCount(), linhas);
    EXPECT_EQ(contador("COD_CIDADE"), 2147483647);
}

TEST_F(CadastrosTest, CidadeEditIsStoredAndAudited)
{
    TF_Cidade form;
    form.show();
    // City 4 exists in the test data.
    ASSERT_TRUE(DMCadastro->CdsCidade.locate("COD_CIDADE", {4}));
    press(form, Qt::Key_F6);
    digitaSobre(form.edtPopulacao, "150000");
    // The UF is changed through the code combo; the query below reads 150000DF.
    escolhe(form.cbxUF, "DF");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select VLR_POPULACAO || COD_UF from CIDADE where COD_CIDADE = 4"), "150000DF");
    EXPECT_EQ(auditados("Alterado", "DspCidade"), 1);
    EXPECT_EQ(auditados(), 1);
}

// Nothing typed is lost: the database's refusal names the box as the form shows it.
TEST_F(CadastrosTest, CidadeWithAPopulationBeyondItsColumnIsToldAndKeptAsTyped)
{
    TF_Cidade form;
    form.show();
    ASSERT_TRUE(DMCadastro->CdsCidade.locate("COD_CIDADE", {4}));
    press(form, Qt::Key_F6);
    // 3000000000 is above 2147483647; the refusal names the box by its label, and the typed text
    // stays while the row remains in Edit.
    digitaSobre(form.edtPopulacao, "3000000000");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("O valor de Quant. população excede o limite da coluna.")});
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Edit);
    EXPECT_EQ(form.edtPopulacao->text(), "3000000000");
    // A value that fits saves, and the row returns to Browse.
    digitaSobre(form.edtPopulacao, "300000");
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Browse);
    EXPECT_EQ(db.scalar("select VLR_POPULACAO from CIDADE where COD_CIDADE = 4"), "300000");
}
