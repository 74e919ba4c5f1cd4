// The lot entry's item grid as a clerk types it: keys pressed on whatever has the focus and clicks on
// the grid, never a post or a value set by the test.
#include "EntradasTeste.h"
#include "Keys.h"

#include "fiscal/FEntradaNotaFiscal.h"
#include "fiscal/U_DMEntrada.h"
#include "platform/ui/DBGrid.h"

namespace {

// Return through a lot item from its product to the last column and past it: product, the columns to
// the CFOP, quantity, price, "Preço Ind.", lot, ICMS base, the computed two, rate, IPI rate, withheld
// ICMS and the total.
QString itemComLote(const QString& Produto, const QString& Quantidade, const QString& Lote)
{
    return Produto + "{Return}{Return}{Return}1102{Return}" + Quantidade + "{Return}48,00{Return}{Return}" +
           Lote + "{Return}480,00{Return}{Return}{Return}12{Return}{Return}{Return}{Return}";
}

} // namespace

TEST_F(EntradasTest, TheLotEntrysGridIsTypedLineAfterLineWithReturn)
{
    auto form = abreEntrada(true);
    digitaCabecalho(*form, {.TotalProdutos = "960,00", .BaseIcms = "960,00", .Icms = "115,20"});
    ui::DBGrid* grade = form->DBGrid1;
    data::ClientDataSet& itens = DMEntrada->CdsNotaItensEntLote;
    click(grade->viewport(), {10, 10}); // entering the grid starts an item
    ASSERT_TRUE(hasKeys(grade));
    EXPECT_EQ(onScreen(grade), (GridScreen{0, "COD_PRODUTO", "", 1}));

    dialogs.clear();
    keys(itemComLote("25", "10", "A1"));
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(itens.recordCount(), 1); // posted, and a new line after it
    EXPECT_EQ(itens.state(), data::State::Insert);
    EXPECT_EQ(onScreen(grade), (GridScreen{1, "COD_PRODUTO", "", 2}));
    EXPECT_EQ(highlightedRows(grade), QList<int>{1});

    // A line without its lot: refused once, open, the keys on its lot; typed, it goes on.
    keys(itemComLote("26", "10", ""));
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Número do lote é obrigatório !")});
    EXPECT_EQ(itens.state(), data::State::Insert);
    EXPECT_EQ(itens.recordCount(), 1);
    EXPECT_EQ(onScreen(grade), (GridScreen{1, "NUM_LOTE", "", 2}));
    EXPECT_EQ(highlightedRows(grade), QList<int>{1});
    keys("B2{Down}");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(itens.recordCount(), 2);
    EXPECT_EQ(celulas(*form, 1, "COD_PRODUTO;NUM_LOTE;VLR_TOTAL"), "26|B2|480.000");

    // Escape gives up a new line, untouched or typed into.
    keys("{Esc}");
    EXPECT_EQ(itens.state(), data::State::Browse);
    EXPECT_EQ(grade->model()->rowCount(), 2);
    keys("{Insert}26{Return}{Return}{Return}5102{Return}");
    ASSERT_EQ(itens.state(), data::State::Insert);
    keys("{Esc}");
    EXPECT_EQ(itens.state(), data::State::Browse);
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(dialogs.messages().size(), 1);
    dialogs.answer(ui::ModalResult::No);
    form->close();
}
