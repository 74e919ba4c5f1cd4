// The order form's items: the checks before a row is posted, the same package twice and the totals.
#include "PedidoTeste.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "sales/U_DMVenda.h"

#include <QApplication>
#include <QLabel>

namespace {

// Reaches the data module's item dataset directly, to read the row being typed and its state.
data::ClientDataSet& itensDoPedido()
{
    return DMVenda->CdsPedidoItem;
}

} // namespace

TEST_F(PedidoTest, TheDiscountIsTheItemsOwnPriceRowsWithItsRunningPromotion)
{
    db::Connection& cn = db.connection();
    // Product 1234 sells at 10,00, and the cases show that its table row allows 5 percent.
    produtoNovo(1234, 0, "10.00");
    struct Caso
    {
        int diasPromocao; // the promotion's last day from today
        const char* promocao;
        const char* digitado;
        const char* permitido; // "" when the discount passes
    };
    // The limit is the larger of the table's 5 and a promotion still running: one ending today
    // counts (8 allows 8 and refuses 10), one that ended yesterday falls back to 5, and a running
    // 3 still allows 5 but refuses 6.
    const Caso casos[] = {
        {0, "8", "8", ""}, {-1, "8", "8", "5"}, {30, "3", "5", ""}, {30, "3", "6", "5"}, {0, "8", "10", "8"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.promocao) + "/" + c.digitado);
        // Each case rewrites the promotion's end date and percentage before starting a new order.
        cn.execute(
            "update TABELA_PRECO set DAT_PROMOCAO = :D, PER_DESC_PROMOCAO = :P where COD_PRODUTO = 1234",
            {QDate::currentDate().addDays(c.diasPromocao), QString(c.promocao)});
        dialogs.clear();
        novo();
        cabecalho(4, 1, 1, 5, 1);
        produto("12340");
        celula("PER_DESC", c.digitado);
        posta();
        data::ClientDataSet& itens = itensDoPedido();
        // An empty permitido means the typed discount must pass.
        if (!*c.permitido) {
            EXPECT_EQ(dialogs.messages(), QStringList());
            EXPECT_EQ(linha(12340, "PER_DESC"), QString(c.digitado) + ",00");
            EXPECT_EQ(itens.state(), data::State::Insert); // posted, a new row begun
            descarta();
            // Discarding the order leaves nothing reserved.
            EXPECT_EQ(reservado(1234), "0.000");
            continue;
        }
        EXPECT_EQ(
            dialogs.lastMessage(),
            QString::fromUtf8("Valor do desconto maior que o valor permitido pela tabela de preço!!!!\rO "
                              "Valor permitido é ") +
                c.permitido);
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
        // A refused discount is replaced in the row by the permitted one, and the row stays
        // unposted.
        EXPECT_EQ(itens.field("PER_DESC").asDecimal(), db::Decimal::parse(QString(c.permitido)));
        EXPECT_EQ(itens.state(), data::State::Insert);
        EXPECT_EQ(itens.viewCount(), 1); // nothing posted
        // The refused row reserves nothing.
        EXPECT_EQ(reservado(1234), "0.000");
        descarta();
    }
}

TEST_F(PedidoTest, ADiscountCorrectedToTheTablesThreeDecimalsIsCutToTheItemsTwoAndThenAccepted)
{
    produtoNovo(1234, 0, "10.00");
    const struct
    {
        const char* permitido; // the table's PER_DESC, 3 decimals
        const char* mostrado;
        const char* corrigido; // the item's PER_DESC, 2 decimals
    } casos[] = {{"6.667", "6,667", "6,66"},
                 {"7.135", "7,135", "7,13"},
                 {"7.136", "7,136", "7,13"},
                 {"0.005", "0,005", "0,00"}};
    // The message keeps the table's three decimals, while the row takes the limit cut, not
    // rounded, to two: 6.667 becomes 6,66, 7.136 becomes 7,13 and 0.005 becomes 0,00.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.permitido);
        db.connection().execute("update TABELA_PRECO set PER_DESC = :D where COD_PRODUTO = 1234",
                                {QString(c.permitido)});
        dialogs.clear();
        novo();
        cabecalho(4, 1, 1, 5, 1);
        produto("12340");
        // 9 exceeds every limit in the cases, so the first post is refused each time.
        celula("PER_DESC", "9");
        posta();
        EXPECT_EQ(
            dialogs.messages(),
            QStringList{QString::fromUtf8("Valor do desconto maior que o valor permitido pela tabela de "
                                          "preço!!!!\rO Valor permitido é ") +
                        c.mostrado});
        EXPECT_EQ(itensDoPedido().viewCount(), 1); // refused
        // The corrected row goes through as it stands.
        dialogs.clear();
        // The cut value is never above the limit, so the second post passes.
        posta();
        EXPECT_EQ(dialogs.messages(), QStringList());
        // PER_DESC_TABELA keeps the table's three decimals beside the item's two.
        EXPECT_EQ(linha(12340, "PER_DESC;PER_DESC_TABELA"), QString(c.corrigido) + "|" + c.mostrado);
        EXPECT_EQ(itensDoPedido().state(), data::State::Insert); // posted, a new row begun
        descarta();
    }
}

TEST_F(PedidoTest, AnEarlierItemAndAStoredOrdersItemKeepTheirOwnDiscounts)
{
    db::Connection& cn = db.connection();
    produtoNovo(1234, 0, "10.00");
    produtoNovo(1235, 0, "10.00");
    // Product 1235's table allows only 2, so the two rows carry different limits.
    cn.execute("update TABELA_PRECO set PER_DESC = 2 where COD_PRODUTO = 1235");
    novo();
    cabecalho(4, 1, 1, 5, 1);
    item("12340", "1", "5");
    item("12350", "1", "2");
    // The first item again: its own row allows 5 (the last product's allows 2).
    altera(12340, "PER_DESC", "4");
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(linha(12340, "PER_DESC;PER_DESC_TABELA"), "4,00|5");

    // A fresh form and data module let the stored order be read with nothing left from the typed
    // one.
    form.reset();
    DMVenda.reset();
    CriaDMVenda();
    // Stored order 950 holds one package of product 1234, and raising its discount to the table's
    // 5 on edit passes.
    pedidoGravado(950, 4, {{1234, 0, 1, 1}});
    abre(950);
    altera(12340, "PER_DESC", "5");
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(linha(12340, "PER_DESC"), "5,00");
}

TEST_F(PedidoTest, ATypedPriceMayNotImplyMoreDiscountThanTheTableAllows)
{
    // With DIGITA_PRECO_VENDA set, the price column can be edited.
    empresa("DIGITA_PRECO_VENDA", "S");
    produtoNovo(1237, 0, "100.00");
    novo();
    EXPECT_FALSE(
        form->dbgrdItensPedido->column(form->dbgrdItensPedido->columnOfField("VLR_PRC_TABELA")).readOnly);
    cabecalho(4, 1, 1, 5, 1);
    produto("12370");
    // 90 against the table's 100 implies 10 percent, over the 5 allowed.
    celula("VLR_PRC_TABELA", "90");
    posta();
    EXPECT_EQ(dialogs.lastMessage(),
              "Percentual de desconto maior que o permitido.\r\rPercentual permitido: 5 "
              "%\r\rPercentual Calculado: 10 %");
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    // The refused price is put back to the table's 100.
    EXPECT_EQ(itensDoPedido().field("VLR_PRC_TABELA").asDecimal().toString(), "100.000000");
    EXPECT_EQ(itensDoPedido().state(), data::State::Insert);
    dialogs.clear();
    // 105 is above the table price, so it implies no discount and passes.
    celula("VLR_PRC_TABELA", "105");
    posta();
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(linha(12370, "VLR_PRC_TABELA"), "105,00");
}

TEST_F(PedidoTest, QuantityZeroBecomesOne)
{
    const int antes = unidades(1);
    novo();
    cabecalho();
    produto("10");
    // A zero quantity is refused and set to 1, which leaves the row unposted and reserves no
    // units.
    celula("QTD_PEDIDO", "0");
    posta();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Quantidade do pedido e inválida.")});
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_EQ(itensDoPedido().field("QTD_PEDIDO").asInteger(), 1);
    EXPECT_EQ(itensDoPedido().state(), data::State::Insert);
    EXPECT_EQ(unidades(1), antes);
}

TEST_F(PedidoTest, UnitsBeyondTheFreeStockAreRefusedUnlessNegativeStockIsAllowed)
{
    // Packages hold 12 units; 50 in stock with 20 reserved leaves 30 free.
    produtoNovo(1238, 0, "10.00", 12);
    estoque(1238, 50, 20);
    novo();
    cabecalho(4, 1, 1, 5, 1);
    produto("12380");
    celula("QTD_PEDIDO", "3"); // 36 units, 30 free
    posta();
    // The 30 free units are 2,5 boxes of 12, the quantity the message gives.
    EXPECT_EQ(
        dialogs.lastMessage(),
        QString::fromUtf8("Não existe produto suficiente para atender este pedido.\rQuantidade atual : 2,5  "
                          "CX\rDigite o proximo item!!!  ou cancele o pedido..."));
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    // The refused quantity is cleared and nothing is added to the 20 reserved.
    EXPECT_TRUE(itensDoPedido().field("QTD_PEDIDO").isNull());
    EXPECT_EQ(itensDoPedido().state(), data::State::Insert);
    EXPECT_EQ(reservado(1238), "20.000");

    form.reset();
    // ESTOQUE_NEGATIVO lets the same 36 units through.
    empresa("ESTOQUE_NEGATIVO", "S");
    dialogs.clear();
    novo();
    cabecalho(4, 1, 1, 5, 1);
    item("12380", "3");
    EXPECT_EQ(dialogs.messages(), QStringList());
    // 3 packages of 12 give 36 units, and with the 20 already reserved the counter reads 56.
    EXPECT_EQ(linha(12380, "QTD_VENDA"), "36");
    EXPECT_EQ(reservado(1238), "56.000"); // the order holds its units beyond the stock
}

TEST_F(PedidoTest, ALotKeptProductNeedsItsLotAndTheUnitsTheLotHasFree)
{
    db::Connection& cn = db.connection();
    empresa("EXIGE_LOTE_PED_SAIDA", "S");
    produtoNovo(1240, 0, "10.00");
    // A second package, FD, of product 1240, with its own price row.
    cn.execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR) "
               "values (1, 1240, 1, 'FD', 2)");
    cn.execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
        "VLR_PRECO_AVISTA, PER_DESC) values (1, 1, 1240, 1, 12401, 20, 5)");
    cn.execute("update PRODUTO set ESTOQUEPORLOTE = 'S' where COD_PRODUTO = 1240");
    // Lot L1 has 12 in stock and 2 reserved, so 10 are free.
    cn.execute("insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, QTD_EST, QTD_RESERVADA) "
               "values (1240, 'L1', 12, 2)");
    novo();
    EXPECT_FALSE(form->dbgrdItensPedido->isColumnHidden(form->dbgrdItensPedido->columnOfField("NUM_LOTE")));
    cabecalho(4, 1, 1, 5, 1);
    // With lots required, an item without a lot is refused.
    item("12400", "6");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Por favor informe o número do lote!!!")});
    dialogs.clear();
    celula("NUM_LOTE", "L1");
    celula("QTD_PEDIDO", "12"); // 12 units, 10 free in the lot
    posta();
    EXPECT_EQ(
        dialogs.lastMessage(),
        QString::fromUtf8("Não existe produto suficiente neste lote para atender este pedido.\rQuantidade "
                          "atual : 10  CX   Lote: L1\rDigite o proximo item!!!  ou cancele o pedido..."));
    EXPECT_TRUE(itensDoPedido().field("QTD_PEDIDO").isNull());
    dialogs.clear();
    celula("QTD_PEDIDO", "6");
    posta();
    EXPECT_EQ(dialogs.messages(), QStringList());
    // Another package of the lot: the 6 units the first row takes are not free for it.
    produto("12401");
    celula("NUM_LOTE", "L1");
    celula("QTD_PEDIDO", "3");
    posta();
    // The 10 free less the 6 the first row takes leaves the 4 the message gives.
    EXPECT_TRUE(dialogs.lastMessage().contains("Quantidade atual : 4  FD   Lote: L1"))
        << dialogs.lastMessage().toStdString();
    // The lot's units stay the picking list's to take.
    EXPECT_EQ(db.scalar("select QTD_RESERVADA from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 1240"), "2.000000");
}

TEST_F(PedidoTest, TheCreditLimitCountsTheProductsAsTheyWillBeAfterThePost)
{
    // Customer 960 has a credit limit of 100, and product 1239 carries 5 percent of IPI.
    clienteNovo(960, 1, 100, 1);
    produtoNovo(1239, 0, "10.00", 1, "5");
    produtoNovo(1236, 0, "10.00");
    novo();
    cabecalho(4, 1, 1, 960, 1);
    item("12390", "8"); // 80 + 4 of IPI
    EXPECT_EQ(dialogs.messages(), QStringList());
    // The edited row replaces its old 84 in the total rather than adding to it, so 94,50 stays
    // under 100.
    altera(12390, "QTD_PEDIDO", "9"); // 90 + 4,50: counted once
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(linha(12390, "QTD_PEDIDO"), "9");
    // The next 10,00 brings the total to 104,50 and is refused, and the row stays unposted.
    item("12360", "1"); // 104,50 > 100
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("Compra ultrapassou limite de crédito do cliente")});
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_EQ(itensDoPedido().state(), data::State::Insert);
}

TEST_F(PedidoTest, ThePackageEnteredAgainIsAddedToItsRowOrThatRowIsEdited)
{
    // Each package 10 is 6 units of product 1.
    const int antes = unidades(1);
    novo();
    cabecalho();
    item("10", "2");
    EXPECT_EQ(unidades(1), antes + 12);
    // Yes to accumulating adds 3 to the row's 2, giving 5 packages and 30 units.
    dialogs.answer(ui::ModalResult::Yes);
    item("10", "3");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(
                                      "Produto já cadastrado.\rDeseja acumular a quantidade do produto?")});
    EXPECT_EQ(itensDoPedido().recordCount(), 1);
    EXPECT_EQ(linha(10, "QTD_PEDIDO;QTD_VENDA"), "5|30");
    EXPECT_EQ(unidades(1), antes + 30);
    EXPECT_EQ(itensDoPedido().state(), data::State::Insert); // a new row, on "Produto"
    // The new row starts on the product column.
    EXPECT_EQ(form->dbgrdItensPedido->currentColumn(), form->dbgrdItensPedido->columnOfField("COD_PROD_EMB"));

    dialogs.clear();
    // No to accumulating and then Yes to editing drops the typed row and opens the existing one in
    // edit on its quantity.
    dialogs.answer(ui::ModalResult::No);
    dialogs.answer(ui::ModalResult::Yes);
    item("10", "4");
    EXPECT_EQ(dialogs.messages().last(), "Deseja alterar dados do produto?");
    EXPECT_EQ(itensDoPedido().state(), data::State::Edit);
    EXPECT_EQ(itensDoPedido().field("COD_PROD_EMB").asInteger(), 10);
    EXPECT_EQ(form->dbgrdItensPedido->currentColumn(), form->dbgrdItensPedido->columnOfField("QTD_PEDIDO"));
    EXPECT_EQ(unidades(1), antes + 30); // the refused row's units went back
}

TEST_F(PedidoTest, WithLotsOnePackageStandsOncePerLot)
{
    empresa("EXIGE_LOTE_PED_SAIDA", "S");
    produtoNovo(1240, 0, "10.00");
    // Two lots of 50 each.
    lotes(1240, {{"L1", 50}, {"L2", 50}});
    novo();
    cabecalho(4, 1, 1, 5, 1);
    // The same package goes in once per lot, with no question.
    for (const char* lote : {"L1", "L2"}) {
        produto("12400");
        celula("NUM_LOTE", lote);
        celula("QTD_PEDIDO", "3");
        posta();
    }
    EXPECT_EQ(dialogs.messages(), QStringList());
    // The same lot again adds to its own row.
    dialogs.answer(ui::ModalResult::Yes);
    produto("12400");
    celula("NUM_LOTE", "L2");
    celula("QTD_PEDIDO", "2");
    posta();
    data::ClientDataSet& itens = itensDoPedido();
    // The 2 went to L2's row alone: L1 keeps 3, L2 has 5, and 8 units are reserved in all.
    EXPECT_EQ(itens.lookup("COD_PROD_EMB;NUM_LOTE", {12400, "L1"}, "QTD_PEDIDO").toInt(), 3);
    EXPECT_EQ(itens.lookup("COD_PROD_EMB;NUM_LOTE", {12400, "L2"}, "QTD_PEDIDO").toInt(), 5);
    EXPECT_EQ(reservado(1240), "8.000");
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages().size(), 1);
    // Both lot rows are stored with their quantities.
    EXPECT_EQ(
        db.scalar("select list(NUM_LOTE || ':' || QTD_PEDIDO, ' ') from (select NUM_LOTE, QTD_PEDIDO from "
                  "PEDIDO_ITEM where COD_PRODUTO = 1240 order by NUM_LOTE)"),
        "L1:3 L2:5");
}

TEST_F(PedidoTest, TheLineValuesAndTheOrderTotalsAgreeWithWhatIsStored)
{
    // Product 1241 sells at 10,00 with 5 percent IPI and a table discount of 10.
    produtoNovo(1241, 0, "10.00", 1, "5");
    db.connection().execute("update TABELA_PRECO set PER_DESC = 10 where COD_PRODUTO = 1241");
    novo();
    cabecalho(4, 1, 1, 5, 1);
    item("12410", "3", "10");
    EXPECT_EQ(dialogs.messages(), QStringList());
    // 3 at 10,00 is 30,00, and 10 percent off is 3,00, which leaves 27,00; IPI at 5 percent of
    // 27,00 is 1,35, so the products total 28,35.
    EXPECT_EQ(linha(12410, "VLR_DESC_TOTAL;VLR_TOTAL;Vlr_tot_ipi"), "3,00|27,00|1,35");
    EXPECT_EQ(form->dbtTotProdutos->text(), "28,35");
    EXPECT_EQ(form->dbtDescItens->text(), "3,00");
    EXPECT_EQ(form->dbtQtdItens->text(), "1,00");
    EXPECT_EQ(form->dbtVlrIpi->text(), "1,35");
    EXPECT_EQ(form->lblTotPedido->text(), "28,35");
    digita(form->edtVlrFrete, "10");
    digita(form->edtVlrOutrasDesp, "5");
    digita(form->edtVlrDesc, "3");
    // 28,35 plus freight of 10 and other expenses of 5, less the discount of 3, gives 40,35.
    EXPECT_EQ(form->lblTotPedido->text(), "40,35");
    const QString pedido = QString::number(contador("COD_PEDIDO"));
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList());
    // The stored gross total matches the label.
    EXPECT_EQ(db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = " + pedido), "40.35");
}

TEST_F(PedidoTest, ElectronicCouponPresetsFillANewOrderOnly)
{
    // With GERA_NFCE set, a new order's header is filled with presets.
    empresa("GERA_NFCE", "S");
    novo();
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    EXPECT_EQ(cab.field("COD_VENDEDOR").asInteger(), 1);
    EXPECT_EQ(cab.field("COD_TIP_VENDA").asInteger(), 4);
    EXPECT_EQ(cab.field("COD_CLIENTE").asInteger(), 1); // the company's final consumer
    EXPECT_EQ(cab.field("COD_TIP_DOC").asInteger(), 3);
    EXPECT_EQ(cab.field("COD_COND_PGTO").asInteger(), 1);
    EXPECT_EQ(cab.field("COD_TAB_PRECO").asInteger(), 1);
    EXPECT_EQ(form->cbxCliente->currentText(), "CONSUMIDOR FINAL");
    EXPECT_EQ(dialogs.messages(), QStringList());

    form.reset();
    // A stored order with other values in every preset field must keep them when opened.
    pedidoGravado(951, 4, {{1, 0, 1, 6}});
    db.connection().execute("update PEDIDO_CAB set COD_VENDEDOR = 3, COD_TAB_PRECO = 2, COD_CLIENTE = 5, "
                            "COD_TIP_DOC = 2, COD_COND_PGTO = 5, COD_TIP_VENDA = 5 where COD_PEDIDO = 951");
    abre(951);
    EXPECT_EQ(cab.field("COD_VENDEDOR").asInteger(), 3);
    EXPECT_EQ(cab.field("COD_TIP_VENDA").asInteger(), 5);
    EXPECT_EQ(cab.field("COD_CLIENTE").asInteger(), 5);
    EXPECT_EQ(cab.field("COD_TIP_DOC").asInteger(), 2);
    EXPECT_EQ(cab.field("COD_COND_PGTO").asInteger(), 5);
    // Opening it changes nothing, so there is nothing to save.
    EXPECT_FALSE(cab.hasChanges());
}
