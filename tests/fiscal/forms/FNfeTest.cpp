// The NF-e form as the user drives it: today's invoices, a click or a typed number, the file in the
// sender's folder and what the user is told.
#include "fiscal/FNfe.h"
#include "FormTest.h"
#include "SqlScript.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "fiscal/AcoesFiscal.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>

namespace {

// Each test gets a fresh database from the base seed plus notas.sql, and a temporary drive with
// the Nfe/Req folder. It also gets the two data modules, built in SetUp and freed in TearDown.
class NfeFormTest : public ::testing::Test
{
protected:
    NfeFormTest()
    {
        // A dialog with no scripted answer becomes a test failure instead of waiting for a user.
        dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    }

    void SetUp() override
    {
        runSqlScript(db.connection(), QStringLiteral(ZVK_SOURCE_DIR) + "/tests/fiscal/dados/notas.sql");
        // Today's documents: only 1001 and 1007 are invoices of series 01 still valid.
        const char* hoje[] = {
            "1001, '01', 'NF', 'N', 45, null", "1002, '01', 'NF', 'S', 45, null",
            "1003, '02', 'NF', 'N', 45, null", "1004, '01', 'CF', 'N', 46, null",
            "1005, '11', 'CF', 'N', 46, null", "1007, '01', 'NF', 'N', 46, 100",
        };
        // Each tuple gives number, series, type, returned/cancelled flag, client and NF-e status,
        // and the format adds company 1 and today's date. Only 1001 and 1007 pass the list's
        // filter: 1002 is flagged 'S', 1003 is series 02, 1004 and 1005 are 'CF'.
        for (const char* valores : hoje)
            db.connection().execute(
                QString("insert into NOTA_CAB (COD_NOTA_FISCAL, COD_SERIE, TIPO, STA_DEV_CANCEL, "
                        "COD_CLIENTE, SITUACAO_NFE, COD_EMP, DAT_EMISSAO) values (%1, 1, "
                        "current_date)")
                    .arg(valores));
        // Invoice 1006 is a valid series 01 invoice dated yesterday, so it is left out of the list
        // by date alone.
        db.connection().execute(
            "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_CLIENTE, "
            "DAT_EMISSAO) values (1, 1006, '01', 'NF', 45, current_date - 1)");
        // Generated request files go into this folder, so it must exist before any test clicks
        // Gerar.
        ASSERT_TRUE(QDir().mkpath(drive.file("Nfe/Req")));
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        // The cadastre module is built on the principal connection, so the principal is opened
        // first and freed last.
        DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    }

    void TearDown() override
    {
        DMCadastro.reset();
        DMPrincipal.reset();
        // Every scripted answer must have been taken by a dialog.
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << "scripted answers no dialog took";
    }

    QStringList requisicoes() const { return QDir(drive.file("Nfe/Req")).entryList(QDir::Files); }

    // The user clicks the grid's row of an invoice.
    static void clica(TF_GeraNFE1& form, int numero)
    {
        // The invoice's row is found by value and its cell in column 2 is clicked at its centre. A
        // number with no row records a failure instead of clicking.
        for (int linha = 0; linha < form.DBGrid1->model()->rowCount(); ++linha)
            if (form.DBGrid1->rowValue(linha, "COD_NOTA_FISCAL").toInt() == numero) {
                const QRect celula = form.DBGrid1->visualRect(form.DBGrid1->model()->index(linha, 2));
                click(form.DBGrid1->viewport(), celula.center());
                return;
            }
        ADD_FAILURE() << "no row of " << numero;
    }

    ui::DialogScript dialogs;
    TestDatabase db{TestDatabase::Seed::Base};
    TemporaryDrive drive;
};

} // namespace

TEST_F(NfeFormTest, TheGridListsTodaysValidInvoicesOfSeries01AndAClickCopiesTheNumber)
{
    TF_GeraNFE1 form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Z.V.K - [Gera Nota Fiscal Eletrônica]"));
    EXPECT_EQ(form.PageControl1->tabText(0), QString::fromUtf8("Gerar Nota Fiscal Eletrônica"));
    EXPECT_EQ(form.EdtSerieNfe->text(), "01");
    EXPECT_FALSE(form.ImgNfe->picture().isNull());
    QStringList titulos, linhas;
    for (int c = 0; c < form.DBGrid1->gridColumnCount(); ++c)
        titulos.append(form.DBGrid1->columnTitle(c));
    EXPECT_EQ(titulos, QStringList({QString::fromUtf8("Núm. Nota"), QString::fromUtf8("Cód. Cliente"),
                                    QString::fromUtf8("Razão Social do Cliente"), "Sit. NFE"}));
    for (int linha = 0; linha < form.DBGrid1->model()->rowCount(); ++linha)
        linhas.append(form.DBGrid1->rowValue(linha, "COD_NOTA_FISCAL").toString() + "/" +
                      form.DBGrid1->rowValue(linha, "NOM_RAZAO_SOCIAL").toString() + "/" +
                      form.DBGrid1->rowValue(linha, "SITUACAO_NFE").toString());
    // Only 1001 and 1007 are listed. An empty status shows as an empty string, and the clients'
    // names keep their stored spacing.
    EXPECT_EQ(linhas, QStringList({"1001/SUPERMERCADO  BOM   PRECO LTDA/", "1007/CONSUMIDOR  FINAL/100"}));

    clica(form, 1007);
    EXPECT_EQ(form.EdtNumNfe->text(), "1007");
    // A click copies the row's status into SituacaoNfe, and 1001's empty status becomes 0.
    EXPECT_EQ(form.SituacaoNfe, 100);
    clica(form, 1001);
    EXPECT_EQ(form.EdtNumNfe->text(), "1001");
    EXPECT_EQ(form.SituacaoNfe, 0); // an empty status is 0

    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/nfe.png"));
}

// The invoice is refused both when clicked in the list and when typed. For the typed 901,
// authorised after the list was read, SituacaoNfe is 0 yet Gerar still refuses, so the refusal
// does not rest on the list's status.
TEST_F(NfeFormTest, AnAuthorisedInvoiceClickedOrTypedIsRefused)
{
    TF_GeraNFE1 form;
    form.show();
    clica(form, 1007);
    click(form.btnGerar);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Nota já autorizada pela sefaz")});

    // Typed, and authorised after the form read its list.
    db.connection().execute("update NOTA_CAB set SITUACAO_NFE = 100 where COD_NOTA_FISCAL = 901");
    dialogs.clear();
    form.EdtNumNfe->clear();
    type(form.EdtNumNfe, "901");
    EXPECT_EQ(form.SituacaoNfe, 0);
    click(form.btnGerar);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Nota já autorizada pela sefaz")});
    // Neither refusal leaves a request file.
    EXPECT_TRUE(requisicoes().isEmpty());
}

// A number left in the box is typed over once the box is clicked again: 4 then 1001 is 1001.
TEST_F(NfeFormTest, ANumberLeftInTheBoxIsTypedOverAfterAClick)
{
    TF_GeraNFE1 form;
    form.show();
    // After "4" is typed and the focus leaves the box, clicking it again makes the next typing
    // replace the old text rather than add to it.
    type(form.EdtNumNfe, "4");
    form.EdtSerieNfe->setFocus(Qt::OtherFocusReason);
    click(form.EdtNumNfe);
    type(form.EdtNumNfe, "1001");
    EXPECT_EQ(form.EdtNumNfe->text(), "1001");
}

TEST_F(NfeFormTest, ATypedNumberWritesTheRequestNamedAfterTheNumber)
{
    TF_GeraNFE1 form;
    form.show();
    // Letters, the sign and the space are dropped as typed, and the leading zero stays in the box.
    // The file name N901.ini shows it is built from the number without that zero.
    type(form.EdtNumNfe, "0x90-1 ");
    EXPECT_EQ(form.EdtNumNfe->text(), "0901"); // only digits get in
    click(form.btnGerar);
    EXPECT_EQ(dialogs.messages(), QStringList{"Arquivo da Nota Fiscal Gerado com sucesso !"});
    EXPECT_EQ(requisicoes(), QStringList{"N901.ini"});
    QFile arquivo(drive.file("Nfe/Req/N901.ini"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The request file uses CRLF line endings and starts with the [ide] section.
    EXPECT_TRUE(arquivo.readAll().startsWith("[ide]\r\ncUF=52\r\n"));
}

TEST_F(NfeFormTest, EmptyFieldsOrANumberThatIsNoNumberWriteNothing)
{
    struct Caso
    {
        const char* numero;
        const char* serie;
        const char* mensagem;
    };
    // Cases: an empty number or an empty series; text that is no number, a zero or eleven digits;
    // and a series that has no such invoice, such as 02 or coupon series 11. None of them writes a
    // file.
    const Caso casos[] = {
        {"", "01", "É necessario que todos os campos da pesquisa estejam preenchidos ..."},
        {"901", "", "É necessario que todos os campos da pesquisa estejam preenchidos ..."},
        {"9a1", "01", "Número da Nota inválido."}, // pasted
        {"0", "01", "Número da Nota inválido."},
        {"99999999999", "01", "Número da Nota inválido."},
        {"901", "02", "Nota Fiscal não encontrada !"},
        {"902", "11", "Nota Fiscal não encontrada !"}, // a coupon is no invoice
    };
    TF_GeraNFE1 form;
    form.show();
    for (const Caso& c : casos) {
        dialogs.clear();
        // setText skips the typing filter, which is how "9a1" reaches the box as if pasted.
        form.EdtNumNfe->setText(c.numero);
        form.EdtSerieNfe->setText(c.serie);
        click(form.btnGerar);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.mensagem)})
            << c.numero << "/" << c.serie;
    }
    EXPECT_TRUE(requisicoes().isEmpty());
}

TEST_F(NfeFormTest, TheMenuActionOpensTheFormModallyAndSairClosesIt)
{
    // The action module is created and the fiscal actions hooked to it. The callback clicks
    // BitBtn4 to close the modal form, and the recorded caption names its class.
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoesFiscal(*DMAcao);
    dialogs.answerForm([](ui::Form& form) {
        auto& nfe = dynamic_cast<TF_GeraNFE1&>(form);
        click(nfe.BitBtn4);
    });
    DMAcao->actGeraNfeporNota->execute();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "TF_GeraNFE1");
    // The action module is freed so later tests do not see it.
    DMAcao.reset();
}
