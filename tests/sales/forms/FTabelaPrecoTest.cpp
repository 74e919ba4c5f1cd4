// The price table of a sale table and its price and promotion dialogs.
#include "sales/FTabelaPreco.h"
#include "TabelasTeste.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "masterdata/FConProduto.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "sales/FTabelaPrecoItem.h"
#include "sales/FTabelaPrecoItemPromocao.h"

#include <QDir>
#include <QTest>

namespace {

// What one package of the dialog shows.
QString linhaDialogo(TF_TabelaPrecoProduto& d, int linha, const QString& campos)
{
    // setRecNo counts from 1, so row 0 of the dialog is record 1. The call moves the dialog's
    // cursor.
    d.CdsLocal.setRecNo(linha + 1);
    QStringList valores;
    // The names are separated by ';' and read through displayText, so the numbers come back as
    // shown, with decimal commas ("10,00").
    for (data::Field* f : d.CdsLocal.fieldList(campos))
        valores << f->displayText();
    return valores.join(u'|');
}

class TabelaPrecoTest : public TabelasTest
{
protected:
    // Table 5 starts with a single row, for the bale (package 0, COD_PROD_EMB 10): price 10 with a
    // 2% discount. The filter points each form built later at table 5.
    void SetUp() override
    {
        TabelasTest::SetUp();
        // A new table where only the bale of product 1 is priced.
        db.connection().execute("insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) "
                                "values (1, 5, 'TABELA NOVA', 'S')");
        db.connection().execute(
            "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, "
            "COD_PROD_EMB, VLR_PRECO_AVISTA, PER_DESC, TIP_STA) values (1, 5, 1, 0, 10, 10, 2, 'S')");
        Filtro.CodTabelaVenda = 5;
    }

    // Product 1 is typed and OK clicked; the dialog that opens is handed to f.
    void precifica(TF_TabelaPreco& form, std::function<void(TF_TabelaPrecoProduto&)> f)
    {
        // The answer is queued before the click, because the dialog opens during the click. The
        // dynamic_cast throws if another kind of form opens.
        dialogs.answerForm([f](ui::Form& dialogo) { f(dynamic_cast<TF_TabelaPrecoProduto&>(dialogo)); });
        type(form.edtCodigo, "1");
        click(form.btnOk);
    }
    // Sets the dialog's modal result to Ok, which the tests below take as confirming what was
    // typed.
    static void confirma(TF_TabelaPrecoProduto& d) { d.setModalResult(ui::ModalResult::Ok); }
};

} // namespace

TEST_F(TabelaPrecoTest, ThePriceDialogShowsEveryPackageAndANewPriceInsertsItsRow)
{
    TF_TabelaPreco form;
    // A fixed size so the screenshot saved at the end is always the same size.
    form.resize(900, 600);
    form.show();
    EXPECT_EQ(form.CdsTabelaPreco.recordCount(), 1);
    EXPECT_EQ(form.dbtTabela->text(), "TABELA NOVA");
    precifica(form, [](TF_TabelaPrecoProduto& d) {
        EXPECT_NE(qobject_cast<TF_TabelaPrecoItem*>(&d), nullptr);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Z.V.K - [Cadastro de preço do produto]"));
        ASSERT_EQ(d.CdsLocal.recordCount(), 2);
        const QString campos = "DESPRODUTO;DESEMBALAGEM;QTDRETIRAR;VALORCUSTO;PER_DESC;VLR_PRECO_AVISTA";
        // Row 0 is the bale with table 5's price and discount. Row 1 is the unit, which has no
        // price yet, so its discount and price are blank.
        EXPECT_EQ(linhaDialogo(d, 0, campos), "ARROZ TIPO 1 AGULHINHA 5KG|FD 6UN|6|135,000|2,000|10,00");
        EXPECT_EQ(linhaDialogo(d, 1, campos), "ARROZ TIPO 1 AGULHINHA 5KG|UN|1|22,500||");
        digitaCelula(d.dbgrdEdicao, 1, "VLR_PRECO_AVISTA", "23,9");
        confirma(d);
    });
    // Pricing the unit inserts its row: COD_PROD_EMB 11, status S, price 23.90 and discount 0.000.
    EXPECT_EQ(
        db.scalar("select COD_PROD_EMB || '/' || TIP_STA || '/' || VLR_PRECO_AVISTA || '/' || PER_DESC from "
                  "TABELA_PRECO where COD_TABELA_VENDA = 5 and COD_PRODUTO = 1 and COD_EMBALAGEM = 1"),
        "11/S/23.90/0.000");
    // The bale was not retyped, so its price stays 10.00 and no history is written.
    EXPECT_EQ(preco(5, 1, 0, "VLR_PRECO_AVISTA || '/' || coalesce(VLR_PRC_ENTEPENULTIMO, '')"), "10.00/");
    EXPECT_EQ(form.CdsTabelaPreco.recordCount(), 2);
    EXPECT_EQ(form.edtCodigo->text(), "");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The artifacts folder is created first, since the save fails if the folder does not exist.
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/tabela_preco.png"));
}

TEST_F(TabelaPrecoTest, ThePriceHistoryMovesOnlyWhenThePriceChanges)
{
    struct Caso
    {
        const char* digitado;
        const char* historico; // ENTEPENULTIMO / PENULTIMO / ULTIMO
    };
    // Each new price pushes the old ones down one place. Typing 12 over 10 gives 10 as
    // ENTEPENULTIMO; 13 gives 12 and 10; 14 gives 13, 12 and 10; typing 14 again leaves the
    // history as it was.
    const Caso casos[] = {
        {"12", "10.00//"},
        {"13", "12.00/10.00/"},
        {"14", "13.00/12.00/10.00"},
        {"14", "13.00/12.00/10.00"}, // confirmed unchanged
    };
    TF_TabelaPreco form;
    form.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        precifica(form, [&](TF_TabelaPrecoProduto& d) {
            digitaCelula(d.dbgrdEdicao, 0, "VLR_PRECO_AVISTA", c.digitado);
            confirma(d);
        });
        EXPECT_EQ(preco(5, 1, 0, "VLR_PRECO_AVISTA"), QString(c.digitado) + ".00");
        EXPECT_EQ(
            preco(5, 1, 0,
                  "coalesce(VLR_PRC_ENTEPENULTIMO, '') || '/' || coalesce(VLR_PRC_PENULTIMO, '') || '/' || "
                  "coalesce(VLR_PRC_ULTIMO, '')"),
            c.historico);
    }
}

TEST_F(TabelaPrecoTest, EmptyZeroAndNegativePrices)
{
    TF_TabelaPreco form;
    form.show();
    // A cleared price leaves its row as it is, discount included; an empty package gets no row.
    precifica(form, [](TF_TabelaPrecoProduto& d) {
        digitaCelula(d.dbgrdEdicao, 0, "VLR_PRECO_AVISTA", "");
        digitaCelula(d.dbgrdEdicao, 0, "PER_DESC", "5");
        confirma(d);
    });
    // The discount of 5 typed next to a cleared price is not written: the row keeps 10.00 and
    // 2.000, and the unit gets no row.
    EXPECT_EQ(preco(5, 1, 0, "VLR_PRECO_AVISTA || '/' || PER_DESC"), "10.00/2.000");
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_TABELA_VENDA = 5"), 1);

    // A negative price is refused when the cell is left; nothing is written on cancel.
    precifica(form, [this](TF_TabelaPrecoProduto& d) {
        digitaCelula(d.dbgrdEdicao, 0, "VLR_PRECO_AVISTA", "-1");
        EXPECT_TRUE(dialogs.lastMessage().contains(
            QString::fromUtf8("não é um valor válido para o campo 'Valor preco avista'")))
            << dialogs.lastMessage().toStdString();
        d.close();
    });
    EXPECT_EQ(preco(5, 1, 0, "VLR_PRECO_AVISTA"), "10.00");

    // A zero price is a price.
    precifica(form, [](TF_TabelaPrecoProduto& d) {
        digitaCelula(d.dbgrdEdicao, 1, "VLR_PRECO_AVISTA", "0");
        confirma(d);
    });
    EXPECT_EQ(preco(5, 1, 1, "VLR_PRECO_AVISTA"), "0.00");
}

TEST_F(TabelaPrecoTest, APromotionAfterTodayRunsOtherwiseItStopsToday)
{
    const QDate hoje = QDate::currentDate();
    // The unit's promotion ended five days ago.
    db.connection().execute("update TABELA_PRECO set PER_DESC_PROMOCAO = 3, DAT_PROMOCAO = :D, "
                            "TIP_STA_PROMOCAO = 'S' where COD_TABELA_VENDA = 5",
                            {hoje.addDays(-10)});
    db.connection().execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, "
        "COD_PROD_EMB, VLR_PRECO_AVISTA, PER_DESC_PROMOCAO, DAT_PROMOCAO, TIP_STA_PROMOCAO) "
        "values (1, 5, 1, 1, 11, 2, 4, :D, 'N')",
        {hoje.addDays(-5)});
    struct Caso
    {
        QDate digitada;
        QDate gravada;
        const char* status;
    };
    // Tomorrow is saved as typed with status S. Today is saved with status N, and so is yesterday,
    // which is moved up to today.
    const Caso casos[] = {
        {hoje.addDays(1), hoje.addDays(1), "S"},
        {hoje, hoje, "N"},
        {hoje.addDays(-1), hoje, "N"},
    };
    TF_TabelaPreco form;
    form.show();
    marca(form.rdgCadastrar, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitada.toString().toStdString());
        precifica(form, [&](TF_TabelaPrecoProduto& d) {
            EXPECT_NE(qobject_cast<TF_TabelaPrecoItemPromocao*>(&d), nullptr);
            digitaCelula(d.dbgrdEdicao, 0, "PER_DESC_PROMOCAO", "8");
            digitaCelula(d.dbgrdEdicao, 0, "DAT_PROMOCAO", c.digitada.toString("dd/MM/yyyy"));
            confirma(d);
        });
        EXPECT_EQ(preco(5, 1, 0, "PER_DESC_PROMOCAO || '/' || DAT_PROMOCAO || '/' || TIP_STA_PROMOCAO"),
                  "8.000/" + c.gravada.toString(Qt::ISODate) + "/" + c.status);
        // The unit's row was not touched: its promotion stays ended.
        EXPECT_EQ(preco(5, 1, 1, "PER_DESC_PROMOCAO || '/' || DAT_PROMOCAO || '/' || TIP_STA_PROMOCAO"),
                  "4.000/" + hoje.addDays(-5).toString(Qt::ISODate) + "/N");
    }

    // Cancelled: nothing is written.
    precifica(form, [](TF_TabelaPrecoProduto& d) {
        // A promotion typed on the unit and then closed without confirming leaves its 4.000.
        digitaCelula(d.dbgrdEdicao, 1, "PER_DESC_PROMOCAO", "9");
        d.close();
    });
    EXPECT_EQ(preco(5, 1, 1, "PER_DESC_PROMOCAO"), "4.000");
}

// Nothing typed is lost: the dialog stays open with the prices typed, to be mended or given up.
TEST_F(TabelaPrecoTest, AWriteBackTheDatabaseRefusesHalfwayWritesNothingAndKeepsTheDialogAsTyped)
{
    db.connection().execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, "
        "COD_PROD_EMB, VLR_PRECO_AVISTA, PER_DESC, TIP_STA) values (1, 5, 1, 1, 11, 2, 1, 'S')");
    TF_TabelaPreco form;
    form.show();
    precifica(form, [this](TF_TabelaPrecoProduto& d) {
        // Another workstation changes the unit's row after the dialog read it.
        db.connection().execute("update TABELA_PRECO set PER_DESC = 9 where COD_TABELA_VENDA = 5 and "
                                "COD_EMBALAGEM = 1");
        digitaCelula(d.dbgrdEdicao, 0, "VLR_PRECO_AVISTA", "11");
        digitaCelula(d.dbgrdEdicao, 1, "VLR_PRECO_AVISTA", "3");
        // Confirming fails on the unit row: the dialog stays visible with both prices as typed,
        // and Cancel then closes it.
        confirma(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(linhaDialogo(d, 0, "VLR_PRECO_AVISTA") + "/" + linhaDialogo(d, 1, "VLR_PRECO_AVISTA"),
                  "11,00/3,00");
        d.setModalResult(ui::ModalResult::Cancel);
    });
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    // Nothing is written: the bale keeps 10.00 with no history, and the unit keeps its price of 2
    // with the 9 the other update wrote.
    EXPECT_EQ(preco(5, 1, 0, "VLR_PRECO_AVISTA || '/' || coalesce(VLR_PRC_ENTEPENULTIMO, '')"), "10.00/");
    EXPECT_EQ(preco(5, 1, 1, "VLR_PRECO_AVISTA || '/' || PER_DESC"), "2.00/9.000");
}

TEST_F(TabelaPrecoTest, AProductThatCannotBeSoldOrIsNotListedOpensNothing)
{
    db.connection().execute("update PRODUTO set COD_SIT_PRODUTO = 1 where COD_PRODUTO = 2"); // blocked
    TF_TabelaPreco form;
    form.show();
    const std::pair<const char*, const char*> casos[] = {
        {"2", "Produto está desabilitado para venda."},
        {"9999", "Produto não foi encontrado."},
    };
    for (const auto& [codigo, mensagem] : casos) {
        SCOPED_TRACE(codigo);
        dialogs.clear();
        type(form.edtCodigo, codigo);
        click(form.btnOk);
        // Each code shows only its message, with no price dialog; the code box is cleared and no
        // product is kept.
        ASSERT_EQ(dialogs.shown().size(), 1); // the message, no dialog
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(mensagem));
        EXPECT_EQ(form.edtCodigo->text(), "");
        EXPECT_TRUE(form.CdsLocal.field("COD_PRODUTO").isNull());
    }
}

TEST_F(TabelaPrecoTest, ApagarItemRemovesThePriceRowAtOnce)
{
    Filtro.CodTabelaVenda = 2;
    TF_TabelaPreco form;
    form.show();
    const int linhas = db.count("TABELA_PRECO", "COD_TABELA_VENDA = 2");
    ASSERT_EQ(form.CdsTabelaPreco.recordCount(), linhas);
    ASSERT_TRUE(form.CdsTabelaPreco.locate("COD_PROD_EMB", {21}));
    // The delete is run on column 0 of the located row, COD_PROD_EMB 21.
    form.grdPrecos->setCurrentColumn(0);
    TabelasTest::aciona(form.ApagarItem);
    // No dialog is shown, yet the row leaves both the table and the grid at once.
    EXPECT_TRUE(dialogs.shown().isEmpty()); // no question
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_TABELA_VENDA = 2"), linhas - 1);
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_TABELA_VENDA = 2 and COD_PROD_EMB = 21"), 0);
    EXPECT_EQ(form.CdsTabelaPreco.recordCount(), linhas - 1);
}

TEST_F(TabelaPrecoTest, ClosingTheWindowWorksOutTheUnitSalePrices)
{
    // The unit of product 1 becomes the cheapest per unit in the general table.
    db.connection().execute("update TABELA_PRECO set VLR_PRECO_AVISTA = 25 where COD_TABELA_VENDA = 1 and "
                            "COD_PRODUTO = 1 and COD_EMBALAGEM = 1");
    const QString unitario = "select VLR_PRC_VND_UNIT from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 1";
    // Before the form opens the product's unit sale price is 30.375; closing the window changes it
    // to the new unit price of 25.
    EXPECT_EQ(db.scalar(unitario), "30.375");
    TF_TabelaPreco form;
    form.show();
    form.close(); // the window's X
    EXPECT_EQ(db.scalar(unitario), "25.000");
}

TEST_F(TabelaPrecoTest, F3TakesTheProductTheLookupChose)
{
    TF_TabelaPreco form;
    form.show();
    dialogs.answerForm([](ui::Form& f) {
        auto& consulta = static_cast<TF_ConProduto&>(f);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PRODUTO", {3}));
        press(consulta.dbgrdConsulta, Qt::Key_Return); // Enter closes the lookup on its row
    });
    press(form.grdPrecos, Qt::Key_F3);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "TF_ConProduto");
    // Enter on the chosen row fills both the product field and the code box with 3.
    EXPECT_EQ(form.CdsLocal.field("COD_PRODUTO").asInteger(), 3);
    EXPECT_EQ(form.edtCodigo->text(), "3");

    // The lookup closed again before any search: the product stays.
    dialogs.answerForm([](ui::Form& f) { f.close(); });
    press(form.grdPrecos, Qt::Key_F3);
    EXPECT_EQ(dialogs.last()->caption, "TF_ConProduto");
    EXPECT_EQ(form.CdsLocal.field("COD_PRODUTO").asInteger(), 3);
    EXPECT_EQ(form.edtCodigo->text(), "3");
}

namespace {

// The price table on a shared server (CadastrosTest::NoServidor).
class TabelaPrecoNoServidorTest : public TabelaPrecoTest
{
protected:
    // The constructor runs before SetUp, so NoServidor applies to everything the test sets up.
    TabelaPrecoNoServidorTest() { NoServidor(); }
};

} // namespace

TEST_F(TabelaPrecoNoServidorTest, APriceDialogWhoseServerIsGoneStaysOpenAsTypedAndWritesWhenItIsBack)
{
    TF_TabelaPreco form;
    form.show();
    precifica(form, [this](TF_TabelaPrecoProduto& d) {
        digitaCelula(d.dbgrdEdicao, 0, "VLR_PRECO_AVISTA", "11");
        // The server is killed after the price is typed. OK then shows only the lost-connection
        // message and leaves the dialog open with 11,00.
        servidor->mata();
        click(d.btnOk);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QString::fromUtf8("A conexão com o banco de dados foi perdida.")});
        EXPECT_EQ(linhaDialogo(d, 0, "VLR_PRECO_AVISTA"), "11,00");
        // On failure the restart's output is printed. The second OK closes the dialog and writes
        // 11.00.
        ASSERT_TRUE(servidor->reinicia()) << servidor->saida().toStdString();
        click(d.btnOk);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(preco(5, 1, 0, "VLR_PRECO_AVISTA"), "11.00");
}
