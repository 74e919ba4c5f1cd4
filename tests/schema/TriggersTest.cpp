// What the database does on its own when orders, documents, purchases and titles are stored.
#include "SchemaFixture.h"

namespace {

// gtest builds a new fixture, and with it a new TestDatabase member, for each test, so the orders,
// documents and stock changes one test makes are not seen by the next.
class TriggersTest : public SchemaTest
{
};

} // namespace

// Order 100 comes from pedido(), which leaves the status, load and value columns out; order 101
// names them with explicit nulls. The triggers must treat both the same way.
TEST_F(TriggersTest, ANewOrderIsOpenInNoLoadAndHasItsLoadRow)
{
    // The order form may leave the columns out or send them empty: both give the same order.
    pedido(100);
    // Only company, number and client are given here, so the defaults below can come only from the
    // database.
    cn.execute(
        "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, SIT_FATURADO, STA_CANCELADO, COD_CARGA, "
        "VLR_FRETE, VLR_OUTRAS_DESP, VLR_DESCONTO_COMERCIAL) values (1, 101, 2, null, null, null, null, "
        "null, null)");
    for (int numero : {100, 101}) {
        SCOPED_TRACE(numero);
        const QList<db::Value> key = {numero};
        EXPECT_EQ(value("select SIT_FATURADO from PEDIDO_CAB where COD_PEDIDO = :P", key), "N");
        EXPECT_EQ(value("select STA_CANCELADO from PEDIDO_CAB where COD_PEDIDO = :P", key), "N");
        EXPECT_EQ(value("select COD_CARGA from PEDIDO_CAB where COD_PEDIDO = :P", key), "0");
        EXPECT_EQ(value("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = :P", key), "0.00");
        // Exactly one load row per order, in load 0 with no plate: a second load row from a
        // repeated trigger would make this 2.
        EXPECT_EQ(db.count("CARGA", QString("COD_EMP = 1 and COD_PEDIDO = %1 and COD_CARGA = 0 "
                                            "and COD_PLACA is null")
                                        .arg(numero)),
                  1);
    }
}

TEST_F(TriggersTest, OrderTotalsFollowTheItems)
{
    // Freight 10.00 and commercial discount 3.00 on the header both feed the gross total.
    pedido(100, 2, "10.00", "3.00");
    // 3 bales of rice 1 kg (10 units of 1 kg each) at 10.00, 10 % off, 5 % IPI.
    item(100, 2, 0, 3, "10.00", "10", "5");
    const auto total = [&] { return value("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = 100"); };
    // 27.00 net + 1.35 IPI + 10.00 freight - 3.00 commercial discount
    EXPECT_EQ(total(), "35.35");
    // 10 % off the 30.00 gross of the rice line is 3.00.
    EXPECT_EQ(value("select VLR_TOTAL_DESC from PEDIDO_CAB where COD_PEDIDO = 100"), "3.00");
    EXPECT_EQ(value("select VLR_IPI from PEDIDO_CAB where COD_PEDIDO = 100"), "1.35");
    // 3 bales of 10 units of 1 kg each weigh 30 kg.
    EXPECT_EQ(value("select TOT_PESO from PEDIDO_CAB where COD_PEDIDO = 100"), "30.000");
    EXPECT_EQ(value("select VLR_PEDIDO from CARGA where COD_PEDIDO = 100"), "35.35");

    // Two packages at 9.50 add 19.00: 35.35 + 19.00 = 54.35.
    item(100, 9, 1, 2, "9.50"); // two 250 g coffees, no discount, no IPI
    EXPECT_EQ(total(), "54.35");
    // COD_PROD_EMB 20 is product 2, package 0 (produto * 10 + embalagem). Only QTD_PEDIDO changes
    // and QTD_VENDA stays at 30 units, yet the rice line drops to 9.00, so the total follows
    // QTD_PEDIDO.
    cn.execute("update PEDIDO_ITEM set QTD_PEDIDO = 1 where COD_PEDIDO = 100 and COD_PROD_EMB = 20");
    EXPECT_EQ(total(), "35.45"); // 9.00 + 0.45 + 19.00 + 10.00 - 3.00
    // A header change alone also recomputes the total: 35.45 - 10.00 = 25.45.
    cn.execute("update PEDIDO_CAB set VLR_FRETE = 0 where COD_PEDIDO = 100");
    EXPECT_EQ(total(), "25.45");
    // Removing the coffee line (product 9, package 1) leaves 25.45 - 19.00 = 6.45.
    cn.execute("delete from PEDIDO_ITEM where COD_PEDIDO = 100 and COD_PROD_EMB = 91");
    EXPECT_EQ(total(), "6.45");
    EXPECT_EQ(value("select VLR_PEDIDO from CARGA where COD_PEDIDO = 100"), "6.45");
}

TEST_F(TriggersTest, TheCommercialDiscountIsSharedOverTheItemsToTheCent)
{
    // A 10.00 commercial discount is spread over three items worth 5.00 each.
    pedido(100, 2, "0", "10.00");
    item(100, 2, 1, 1, "5.00");
    item(100, 3, 1, 1, "5.00");
    item(100, 4, 1, 1, "5.00");
    // Each item gets 10.00 / 3 = 3.33, and the leftover cent goes to the second item by
    // COD_PROD_EMB (21, 31, 41), so the shares add back to exactly 10.00.
    EXPECT_EQ(
        value("select list(VLR_DESCONTO_COMERCIAL, ' ') from (select VLR_DESCONTO_COMERCIAL from PEDIDO_ITEM "
              "where COD_PEDIDO = 100 order by COD_PROD_EMB)"),
        "3.33 3.34 3.33");
    // A new header discount spreads again, still adding to the cent.
    cn.execute("update PEDIDO_CAB set VLR_DESCONTO_COMERCIAL = 1.00 where COD_PEDIDO = 100");
    EXPECT_EQ(value("select sum(VLR_DESCONTO_COMERCIAL) from PEDIDO_ITEM where COD_PEDIDO = 100"), "1.00");
}

TEST_F(TriggersTest, AnItemCarriesItsIpiWeightPackageCostAndTheOrdersLoad)
{
    pedido(100);
    // 2 x 180.00 = 360.00, less 5 % is 342.00. Cost per package is 6 x 22.50 = 135.00, and weight
    // is 2 x 6 x 5 kg = 60 kg.
    item(100, 1, 0, 2, "180.00", "5", "10"); // 2 bales of 6 x 5 kg rice, cost 22.50 a unit
    const QString where = " from PEDIDO_ITEM where COD_PEDIDO = 100";
    EXPECT_EQ(value("select VLR_IPI" + where), "34.20000000"); // 10 % of 342.00
    EXPECT_EQ(value("select VLR_PESO_TOTAL" + where), "60.000");
    EXPECT_EQ(value("select VLR_CUSTO_EMB" + where), "135.00");
    // The item takes the order's load, 0 until one is assigned.
    EXPECT_EQ(value("select COD_CARGA" + where), "0");
    EXPECT_EQ(value("select NUM_LOTE" + where), ""); // stored without lot: ''
    // The fixture passes a null lot. This count tells an empty string from a null, which value()
    // alone cannot do.
    EXPECT_EQ(db.count("PEDIDO_ITEM", "COD_PEDIDO = 100 and NUM_LOTE = ''"), 1);

    // Assigning load 7 to the header carries it down to the order's items.
    cn.execute("update PEDIDO_CAB set COD_CARGA = 7, COD_PLACA = 'KDJ-4521' where COD_PEDIDO = 100");
    EXPECT_EQ(value("select COD_CARGA" + where), "7");
}

TEST_F(TriggersTest, APackageStandsOncePerLotInAnOrder)
{
    pedido(100);
    item(100, 2, 0, 1, "49.00");
    // The exception from cn.execute leaves item() before the row is stored. The same package
    // without a lot twice is a key violation.
    EXPECT_THROW(item(100, 2, 0, 2, "49.00"), db::KeyViolation);
    // One package under two different lots is allowed, but repeating a lot is refused.
    item(100, 25, 0, 1, "66.42", "0", "0", "L250312A");
    item(100, 25, 0, 1, "66.42", "0", "0", "L250407B");
    EXPECT_THROW(item(100, 25, 0, 1, "66.42", "0", "0", "L250407B"), db::KeyViolation);
    EXPECT_EQ(db.count("PEDIDO_ITEM", "COD_PEDIDO = 100"), 3);
}

TEST_F(TriggersTest, StoringADocumentInvoicesTheOrderAndTakesItOffTheInvoicingView)
{
    pedido(100);
    item(100, 2, 0, 1, "49.00");
    // Before any document, the order waits in the invoicing view.
    EXPECT_EQ(db.count("VW_CAB_NOTA", "COD_EMP = 1 and COD_PEDIDO = 100"), 1);

    // The header insert alone marks the order invoiced and gives the document STA_DEV_CANCEL 'N'.
    nota(5001, 100);
    EXPECT_EQ(value("select SIT_FATURADO from PEDIDO_CAB where COD_PEDIDO = 100"), "S");
    EXPECT_EQ(value("select STA_DEV_CANCEL from NOTA_CAB where COD_NOTA_FISCAL = 5001"), "N");
    EXPECT_EQ(db.count("VW_CAB_NOTA", "COD_EMP = 1 and COD_PEDIDO = 100"), 0);
}

TEST_F(TriggersTest, ADocumentCarriesItsTotalsAndItsItemsTheirShares)
{
    pedido(100);
    nota(5001, 100, "NF", "01", "10.00", "5.00", "2.00");
    // 3 bales of rice at 10.00 less 1.00 each: 27.00; 2 bales of coffee at 20.00: 40.00; 1 coffee at 3.00.
    notaItem(5001, 2, 0, "3", "10.00", "1.00", "1.35", "4.86");
    notaItem(5001, 8, 0, "2", "20.00", "0", "0", "7.60");
    notaItem(5001, 9, 1, "1", "3.00");
    const auto header = [&](const char* column) {
        return value(QString("select %1 from NOTA_CAB where COD_NOTA_FISCAL = 5001").arg(column));
    };
    // Goods are net of item discounts: 27.00 + 40.00 + 3.00.
    EXPECT_EQ(header("VLR_TOT_MERC"), "70.00");
    EXPECT_EQ(header("VLR_DESC"), "3.00");
    EXPECT_EQ(header("VLR_IPI"), "1.35");
    // ICMS is 4.86 + 7.60. The untaxed 3.00 coffee line is what VLR_ISENTO carries.
    EXPECT_EQ(header("VLR_ICMS"), "12.46");
    EXPECT_EQ(header("VLR_ISENTO"), "3.00");
    // Volumes count packages: 3 + 2 + 1.
    EXPECT_EQ(header("VLR_TOT_VOL"), "6.00");
    EXPECT_EQ(header("VLR_TOT_PESO"), "50.25"); // 30 x 1 kg + 40 x 0.5 kg + 1 x 0.25 kg
    // 70.00 + 1.35 IPI + 10.00 freight + 5.00 other expenses - 2.00 commercial discount
    EXPECT_EQ(header("VLR_TOT_NOTA"), "84.35");

    // Each header amount is spread over the items, and the shares, rounded to cents, must sum back
    // to the header.
    for (const char* column : {"VLR_FRETE", "VLR_OUTRAS_DESP", "VLR_DESCONTO_COMERCIAL"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(
            value(
                QString("select cast(sum(%1) as numeric(15,2)) from NOTA_ITENS where COD_NOTA_FISCAL = 5001")
                    .arg(column)),
            header(column));
    }
    // Freight by net value: 27.00 / 70.00 of 10.00 and so on.
    EXPECT_EQ(
        value("select list(cast(VLR_FRETE as numeric(15,2)), ' ') from (select VLR_FRETE from NOTA_ITENS "
              "where COD_NOTA_FISCAL = 5001 order by COD_PROD_EMB)"),
        "3.86 5.71 0.43");
}

TEST_F(TriggersTest, ADocumentWithoutGoodsValueSharesItsAmountsEquallyOverItsItems)
{
    pedido(100);
    // With no goods value there is nothing to weigh by, so items share equally.
    nota(5001, 100, "NF", "01", "10.00", "0.01", "0");
    notaItem(5001, 2, 0, "1", "0");
    notaItem(5001, 8, 0, "2", "0");
    notaItem(5001, 9, 1, "1", "0");
    EXPECT_EQ(value("select VLR_TOT_MERC from NOTA_CAB where COD_NOTA_FISCAL = 5001"), "0.00");
    // Freight 10.00 splits as 3.33, 3.34 and 3.33, and the lone cent of other expenses falls on
    // the second item (COD_PROD_EMB 20, 80, 91), like the leftover cent in the commercial-discount
    // test.
    EXPECT_EQ(value("select list(cast(VLR_FRETE as numeric(15,2)) || ' ' || cast(VLR_OUTRAS_DESP as "
                    "numeric(15,2)), ' | ') from (select VLR_FRETE, VLR_OUTRAS_DESP from NOTA_ITENS where "
                    "COD_NOTA_FISCAL = 5001 order by COD_PROD_EMB)"),
              "3.33 0.00 | 3.34 0.01 | 3.33 0.00");
}

TEST_F(TriggersTest, AnInvoicedProductGetsItsMovementDateAQuotedOneDoesNot)
{
    pedido(100);
    // A product moved on an earlier day gets today's date again.
    cn.execute("update PRODUTO set DAT_MOVIMENTO = dateadd(-30 day to current_date) where COD_PRODUTO = 2");
    nota(5001, 100, "NF", "01");
    notaItem(5001, 2, 0, "1", "49.00");
    // A quote document, kind and series OC, numbered 100. Its item for product 3 must leave the
    // movement date empty.
    nota(100, 100, "OC", "OC");
    notaItem(100, 3, 0, "1", "52.00", "0", "0", "0", "OC", "OC");
    // The expected date is read from the server, so both sides are formatted the same way.
    EXPECT_EQ(value("select DAT_MOVIMENTO from PRODUTO where COD_PRODUTO = 2"),
              value("select current_date from RDB$DATABASE"));
    EXPECT_EQ(value("select DAT_MOVIMENTO from PRODUTO where COD_PRODUTO = 3"), "");
}

TEST_F(TriggersTest, AQuoteSplitOverTwoDocumentsIsRefused)
{
    pedido(100);
    nota(100, 100, "OC", "OC");
    // A second OC header repeating number 100, series OC and order 100 is refused as a key
    // violation.
    EXPECT_THROW(nota(100, 100, "OC", "OC"), db::KeyViolation);
}

TEST_F(TriggersTest, AStoredPurchaseEntryPutsItsUnitsIntoStockAndItsCostOnTheProduct)
{
    const auto estoque = [&](int produto) {
        return value("select QTD_EST from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {produto});
    };
    const auto lote = [&](const char* codigo) {
        return value("select QTD_EST from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25 and COD_LOTE = :L",
                     {codigo});
    };
    // Starting stock of the demo rows, which the cancellation at the end must restore.
    EXPECT_EQ(estoque(1), "312.000");
    EXPECT_EQ(estoque(25), "600.000");
    const QString insert =
        "insert into NOTA_ITENS_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, "
        "COD_PRODUTO, COD_PROD_EMB, QTD_A_RETIRAR, COD_CFOP, QTD_COMPRA, VLR_PRC_TABELA, "
        "VLR_CUE, NUM_LOTE) values (1, 777, '1', :F, :P, :P, :FATOR, '1102', :Q, :PRECO, :CUE, "
        ":LOTE)";
    // 10 bales of 6 rice packs, 138.00 a bale all costs included: 23.00 a pack.
    cn.execute(insert, {1, 1, dec("6"), dec("10"), dec("135.00"), dec("138.00"), db::Value()});
    // Milk by lot: a lot the table already has, and a new one.
    cn.execute(insert, {5, 25, dec("12"), dec("5"), dec("48.00"), dec("48.00"), "L250407B"});
    cn.execute(insert, {5, 25, dec("12"), dec("2"), dec("48.00"), dec("48.00"), "L250520C"});

    // 10 bales x 6 = 60 units: 312 + 60 = 372. The unit cost becomes 138.00 / 6 = 23.000, and the
    // former 22.500 moves to the penultimate cost.
    EXPECT_EQ(estoque(1), "372.000");
    EXPECT_EQ(value("select VLR_CUE from PRODUTO where COD_PRODUTO = 1"), "23.000");
    EXPECT_EQ(value("select VLR_CUE_PENULTIMO from PRODUTO where COD_PRODUTO = 1"), "22.500");
    // Milk adds 5 x 12 + 2 x 12 = 84 units: 600 + 84 = 684.
    EXPECT_EQ(estoque(25), "684.000");
    // The existing lot held 360, as its value after cancelling shows, so it becomes 360 + 60 =
    // 420.
    EXPECT_EQ(lote("L250407B"), "420.000000");
    // The lot the table did not have is created with 24 units and today's production date.
    EXPECT_EQ(lote("L250520C"), "24.000000");
    EXPECT_EQ(value("select DATA_PRODUCAO from ESTOQUE_LOTE_VENDA where COD_LOTE = 'L250520C'"),
              value("select current_date from RDB$DATABASE"));

    // Cancelling the entry deletes its items: the units leave again.
    cn.execute("delete from NOTA_ITENS_ENT where COD_EMP = 1 and COD_NOTA_FISCAL = 777");
    EXPECT_EQ(estoque(1), "312.000");
    EXPECT_EQ(estoque(25), "600.000");
    EXPECT_EQ(lote("L250407B"), "360.000000");
    // The new lot's row stays after cancelling, emptied to zero rather than deleted.
    EXPECT_EQ(lote("L250520C"), "0.000000");
}

TEST_F(TriggersTest, RowsWithoutTheValuesTheFormsLeaveOutGetThem)
{
    cn.execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, STA_CANCELADO) values (1, 5001, 1, null)");
    // A null cancellation flag on a receivable becomes 'N'.
    EXPECT_EQ(value("select STA_CANCELADO from CONTA_RECEBER where COD_DOC = 5001"), "N");

    cn.execute("insert into FUNCAO_USUARIO (COD_EMP, COD_FUNCAO, DES_FUNCAO) values (null, 2, 'VENDAS')");
    // A user function stored without a company is given company 1.
    EXPECT_EQ(value("select COD_EMP from FUNCAO_USUARIO where COD_FUNCAO = 2"), "1");

    // A promotion for a package without a price row arrives without its product-package code.
    cn.execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, PER_DESC_PROMOCAO) "
        "values (1, 1, 30, 1, 8)");
    // The missing code is derived as product * 10 + package: 30 * 10 + 1 = 301, the same rule the
    // fixture uses.
    EXPECT_EQ(value("select COD_PROD_EMB from TABELA_PRECO where COD_TABELA_VENDA = 1 and COD_PRODUTO = 30 "
                    "and COD_EMBALAGEM = 1"),
              "301");
}

TEST_F(TriggersTest, APayableWithoutItsInstallmentNumberIsRefused)
{
    // No COD_PARC is given. The insert must fail, and the count below shows no row stays behind.
    EXPECT_THROW(
        cn.execute("insert into CONTA_PAGAR (COD_EMP, COD_DOC, COD_FORNECEDOR, COD_TIP_DOC, DES_OBS) "
                   "values (1, 777, 1, 1, 'Entrada de Fornecedor')"),
        db::Error);
    EXPECT_EQ(db.count("CONTA_PAGAR"), 0);
}
