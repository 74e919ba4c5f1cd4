// The items of an entry: found with F3 or typed, checked in order, computed as stored, once each.
#include "EntradasTeste.h"

#include "fiscal/FEntradaNotaFiscal.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/FConProduto.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"

#include <QApplication>
#include <QComboBox>

TEST_F(EntradasTest, F3FillsTheItemAsTheLookupAnswersAndNoChoiceLeavesItAsItWas)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    form->DBGrid1->setFocus();
    // A quantity typed before F3, to show that choosing a product resets it.
    digitaCelula(*form, "QTD_COMPRA", "7");
    // The scripted lookup runs an empty search, moves to product 26 and chooses it with Return.
    dialogs.answerForm([](ui::Form& f) {
        auto& consulta = static_cast<TF_ConProduto&>(f);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PRODUTO", {26}));
        press(consulta.dbgrdConsulta, Qt::Key_Return);
    });
    // F3 is pressed with the product code column current.
    form->DBGrid1->setCurrentColumn(0);
    press(form->DBGrid1, Qt::Key_F3);
    data::ClientDataSet& itens = DMEntrada->CdsNotaItensEnt;
    auto item = [&] {
        QStringList v;
        for (const char* campo : {"COD_PRODUTO", "COD_PROD_EMB", "QTD_A_RETIRAR", "DES_PRODUTO", "PROGRAMA",
                                  "QTD_COMPRA", "VLR_PRC_TABELA", "VLR_BASE_ICMS", "ALQ_ICMS", "PER_IPI"})
            v << itens.field(campo).asString();
        return v.join('|');
    };
    // The chosen product fills its packaging code, QTD_A_RETIRAR 12, its description from PRODUTO
    // and the program name, and sets quantity, price, ICMS base, rate and IPI to zero.
    const QString escolhido = "26|26|12|" +
                              db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = 26") +
                              "|ENTRADANOTA|0|0|0|0|0";
    EXPECT_EQ(item(), escolhido); // the quantity typed before is zeroed, as the search does

    // The lookup closed before any search, or after a search that found nothing.
    for (const QString& procurado : {QString(), QStringLiteral("nenhum produto")}) {
        SCOPED_TRACE(procurado.toStdString());
        dialogs.answerForm([procurado](ui::Form& f) {
            auto& consulta = static_cast<TF_ConProduto&>(f);
            if (!procurado.isEmpty()) {
                consulta.cbbFiltro->setCurrentIndex(0); // the description
                type(consulta.EdtPesquisa, procurado);
                click(consulta.btnBusca);
                EXPECT_TRUE(consulta.cdsConsulta.isEmpty());
            }
            f.close();
        });
        press(form->DBGrid1, Qt::Key_F3);
        // The lookup opens each time, yet the item filled before stays exactly as it was.
        EXPECT_EQ(dialogs.last()->caption, "TF_ConProduto");
        EXPECT_EQ(item(), escolhido);
    }

    // F3 outside an item does nothing.
    press(form->DBGrid1, Qt::Key_Escape);
    ASSERT_FALSE(itens.isEditing());
    dialogs.clear();
    press(form->DBGrid1, Qt::Key_F3);
    // F3 outside an item opens no lookup and shows no dialog at all.
    EXPECT_EQ(dialogs.last(), nullptr);
}

TEST_F(EntradasTest, ATypedCodeIsCompletedAsASearchAnswerAndAnUnknownOneIsRefused)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {.TotalProdutos = "96,00", .BaseIcms = "0", .Icms = "0"});
    digitaItem(*form, {.Produto = 26, .PelaConsulta = false, .Quantidade = "2", .Base = "", .Aliquota = ""});
    // A typed code is completed with the same fields F3 fills. VLR_TOTAL 96.000 is quantity 2 at
    // the item's price, matching the header's 96,00.
    EXPECT_EQ(celulas(*form, 0, "COD_PROD_EMB;QTD_A_RETIRAR;DES_PRODUTO;PROGRAMA;VLR_TOTAL"),
              "26|12.00|" + db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = 26") +
                  "|ENTRADANOTA|96.000");

    digitaCelula(*form, "COD_PRODUTO", "999");
    // An unknown code clears the description at once, but it is refused only when the row is
    // posted.
    EXPECT_EQ(DMEntrada->CdsNotaItensEnt.field("DES_PRODUTO").asString(), "");
    for (const char* campo : {"COD_CFOP", "QTD_COMPRA", "VLR_PRC_TABELA"})
        digitaCelula(*form, campo, "1");
    dialogs.clear();
    // Moving down posts the row; the refusal keeps it in insert, with no second row added.
    press(form->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Produto 999 não cadastrado."));
    EXPECT_EQ(DMEntrada->CdsNotaItensEnt.state(), data::State::Insert);
    EXPECT_EQ(DMEntrada->CdsNotaItensEnt.recordCount(), 1);
}

TEST_F(EntradasTest, TheItemsChecksRefuseItsPostInOrderWithTheirMessages)
{
    auto form = abreEntrada(true);
    digitaCabecalho(*form, {});
    digitaItem(*form, {.Lote = "L1"});
    data::ClientDataSet& itens = DMEntrada->CdsNotaItensEntLote;
    // Drops the empty row opened after the lot item and puts the typed item back into edit.
    itens.cancel(); // the new row after it dropped: back on the item typed
    itens.edit();
    // Listed in the order the post checks them. For COD_EMP the test expects exactly one message
    // whose text is empty.
    const QList<std::pair<const char*, QString>> campos = {
        {"COD_PRODUTO", QString::fromUtf8("Cód. Produto é obrigatório")},
        {"COD_EMP", ""},
        {"COD_NOTA_FISCAL", "Preencher o número da nota"},
        {"NUM_LOTE", QString::fromUtf8("Número do lote é obrigatório !")},
        {"COD_SERIE", QString::fromUtf8("Preencher a série da nota !")},
        {"COD_CFOP", QString::fromUtf8("CFOP não pode ser nulo ! ")},
        {"QTD_COMPRA", "Quantidade nao pode ser nulo !"},
        {"VLR_PRC_TABELA", QString::fromUtf8("Preço de compra não pode ser nulo !")}};
    QList<db::Value> valores;
    // Every field is emptied first, so each post attempt can report only the first field still
    // empty.
    for (const auto& [campo, mensagem] : campos) {
        valores << itens.field(campo).value();
        itens.field(campo).clear();
    }
    for (int i = 0; i < campos.size(); ++i) {
        SCOPED_TRACE(campos[i].first);
        dialogs.clear();
        press(form->DBGrid1, Qt::Key_Down);
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('|').toStdString();
        EXPECT_EQ(dialogs.lastMessage(), campos[i].second);
        EXPECT_EQ(itens.state(), data::State::Edit);
        itens.field(campos[i].first).setValue(valores[i]);
    }
    // A zero quantity is refused as an empty one; so is a zero products total, naming it.
    itens.field("QTD_COMPRA").setValue(0);
    dialogs.clear();
    press(form->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(dialogs.lastMessage(), "Quantidade nao pode ser nulo !");
    itens.field("QTD_COMPRA").setValue(10);
    // The products total lives on the header, and clearing it makes the item post refuse, move the
    // focus to that box and keep the item in edit.
    DMEntrada->CdsNotaCabEntLote.field("VLR_TOT_MERC").setValue(0);
    dialogs.clear();
    press(form->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(dialogs.lastMessage(), "Informe o Total Produtos da nota antes dos itens.");
    EXPECT_EQ(QApplication::focusWidget(), form->edtTotalProdutos);
    EXPECT_EQ(itens.state(), data::State::Edit);
}

TEST_F(EntradasTest, AProductIsTakenOnceAnEntryAndOncePerLotOnTheLotForm)
{
    auto simples = abreEntrada(false);
    digitaCabecalho(*simples, {.TotalProdutos = "960,00", .BaseIcms = "960,00", .Icms = "115,20"});
    digitaItem(*simples, {});
    dialogs.clear();
    // Typing the default product a second time is refused, and only one item remains.
    digitaItem(*simples, {});
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Produto 25 já informado nesta nota."));
    EXPECT_EQ(DMEntrada->CdsNotaItensEnt.recordCount(), 1);
    // Answers the question that closing a pending entry raises.
    dialogs.answer(ui::ModalResult::No);
    simples->close();

    auto lote = abreEntrada(true);
    digitaCabecalho(*lote, {.TotalProdutos = "960,00", .BaseIcms = "960,00", .Icms = "115,20"});
    digitaItem(*lote, {.Lote = "L1"});
    dialogs.clear();
    digitaItem(*lote, {.Lote = "L1"});
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Produto 25, lote L1, já informado nesta nota."));
    // The same product on another lot is accepted, giving two rows.
    digitaCelula(*lote, "NUM_LOTE", "L2");
    dialogs.clear();
    press(lote->DBGrid1, Qt::Key_Down);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMEntrada->CdsNotaItensEntLote.recordCount(), 2);
}

TEST_F(EntradasTest, EachFormStoresTheItemsValuesAtItsScaleAndSharesTheHeadersAmounts)
{
    // Freight on the invoice 12,00, FOB freight 6,00, expenses 3,00 over products of 100,00; an
    // item of 4 at 12,345678 with ICMS 7,5 % on 49,38, IPI 10 %, 1,00 withheld and 0,05 a unit.
    for (bool comLote : {false, true}) {
        SCOPED_TRACE(comLote ? "lot form" : "form without lots");
        dialogs.clear();
        auto form = abreEntrada(comLote);
        digitaCabecalho(
            *form,
            {.TotalProdutos = "100,00", .OutrasDespesas = "3,00", .Frete = "12,00", .FreteFob = "6,00"});
        digitaItem(*form, {.Produto = 26,
                           .Quantidade = "4",
                           .Preco = "12,345678",
                           .Base = "49,38",
                           .Aliquota = "7,5",
                           .Lote = comLote ? "A" : "",
                           .Ipi = "10",
                           .PrecoInd = "0,05",
                           .IcmsRet = "1,00"});
        EXPECT_EQ(dialogs.messages(), QStringList());
        // Price and ICMS kept at 3 decimals without lots, 6 with; every share and the cost once.
        EXPECT_EQ(celulas(*form, 0,
                          "VLR_PRC_TABELA;VLR_TOTAL;VLR_IPI;VLR_ICMS;VLR_FRETE_FOB;VLR_FRETE_NOTA;"
                          "VLR_OUTRAS_DESPESAS;VLR_CUE"),
                  comLote ? "12.345678|49.383|4.94|3.703500|2.96|5.93|1.481|16.473"
                          : "12.346000|49.384|4.94|3.704000|2.96|5.93|1.482|16.474");
        dialogs.answer(ui::ModalResult::No);
        form->close();
    }
}

TEST_F(EntradasTest, EnteringAColumnOfTheBrowsingGridStartsAnItemAtTheFirstRow)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {.TotalProdutos = "960,00", .BaseIcms = "960,00", .Icms = "115,20"});
    digitaItem(*form, {});
    digitaItem(*form, {.Produto = 26});
    data::ClientDataSet& itens = DMEntrada->CdsNotaItensEnt;
    // Drops the empty row left open after the second item, so the grid is only browsing.
    itens.cancel(); // the new row after the last item dropped
    ASSERT_EQ(itens.state(), data::State::Browse);
    // Moving into a column while browsing is what starts the new item.
    form->DBGrid1->setCurrentColumn(form->DBGrid1->columnOfField("QTD_COMPRA"));
    QApplication::processEvents();
    // The new item is inserted at the first row, and the cursor is taken back to the first column.
    EXPECT_EQ(itens.state(), data::State::Insert);
    EXPECT_EQ(itens.viewIndex(), 0);
    EXPECT_EQ(form->DBGrid1->currentColumn(), 0);
    // Enter goes to the next column.
    press(form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form->DBGrid1->currentColumn(), form->DBGrid1->columnOfField("DES_PRODUTO"));
}
