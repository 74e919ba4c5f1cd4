// The lot allocation of one order: units in stock units, oldest lots first, a chosen lot kept, all
// or nothing per run, and two workstations allocating at once never beyond stock or order.
#include "CargasTeste.h"
#include "comum/U_DMPrincipal.h"
#include "platform/db/Error.h"
#include "sales/FMontaListSep.h"

namespace {

// An item as order 500 has it, and what the run gives it.
struct CasoLote
{
    const char* nome;
    QList<Lote> lotes; // of product 25 (box of 12 = package 0, unit = package 1)
    // Each item gives the product, the package, the quantity in that package, the same in units
    // and, optionally, a chosen lot, as the cases' names show.
    QList<ItemLote> itens;
    const char* alocado;  // PEDIDO_ITEM_LOTE rows, by lot
    const char* atendido; // QTD_ATENDIDA of the items in key order ("-" when empty)
    const char* montagem; // the order's SIT_MONTAGEM ("-" when empty)
    const char* livre;    // free units of each lot afterwards
};

} // namespace

TEST_F(CargasTest, EachItemTakesWhatItLacksFromTheOldestFreeLotsInUnits)
{
    // Trace of the first case: 10 units are needed, and the older L1 gives its 4, then L2 gives 6,
    // leaving L2 with 2 free. In the box-and-unit case the box item (package 0) is served first:
    // 20 from L1 and 4 from L2 make its 24 units, then the unit item takes 5 from L2, leaving L2
    // with 91 free. In the undated case L5 and L9 share a date, so L5 goes first by code and the
    // undated L0 goes last.
    const CasoLote casos[] = {
        {"10 units from lots of 4 (oldest) and 8",
         {{"L2", "2025-02-10", 8}, {"L1", "2025-01-10", 4}},
         {{25, 1, 10, 10}},
         "L1=4 L2=6",
         "10",
         "S",
         "L1=0 L2=2"},
        {"no free lot", {{"L1", "2025-01-10", 0}}, {{25, 1, 10, 10}}, "", "-", "-", "L1=0"},
        {"2 boxes of 12 take 24 units",
         {{"L1", "2025-01-10", 100}},
         {{25, 0, 2, 24}},
         "L1=24",
         "24",
         "S",
         "L1=76"},
        {"box and unit items of one product each take their own",
         {{"L1", "2025-01-10", 20}, {"L2", "2025-02-10", 100}},
         {{25, 1, 5, 5}, {25, 0, 2, 24}},
         "L1=20 L2=4 L2=5",
         "24 5",
         "S",
         "L1=0 L2=91"},
        {"a chosen lot and no other",
         {{"L1", "2025-01-10", 100}, {"L2", "2025-02-10", 100}},
         {{25, 1, 10, 10, "L2"}},
         "L2=10",
         "10",
         "S",
         "L1=100 L2=90"},
        {"undated lots after the dated ones, ties by code",
         {{"L0", "", 100}, {"L9", "2025-03-01", 3}, {"L5", "2025-03-01", 3}},
         {{25, 1, 10, 10}},
         "L0=4 L5=3 L9=3",
         "10",
         "S",
         "L0=96 L5=0 L9=0"},
        {"more than the lots hold", {{"L1", "2025-01-10", 7}}, {{25, 1, 10, 10}}, "L1=7", "7", "S", "L1=0"},
    };
    // Each case gets a fresh order number from 501 up. The free list expected after each case
    // shows only that case's lots, so lotes leaves exactly the lots given.
    int pedido = 500;
    for (const CasoLote& c : casos) {
        SCOPED_TRACE(c.nome);
        lotes(25, c.lotes);
        pedidoLotes(++pedido, c.itens);
        const TInducaoLote r = InduzLotePedido(db.connection(), 1, pedido);
        EXPECT_EQ(alocado(pedido), c.alocado);
        EXPECT_EQ(db.scalar("select list(coalesce(cast(QTD_ATENDIDA as integer), '-'), ' ') from (select "
                            "QTD_ATENDIDA from PEDIDO_ITEM where COD_EMP = 1 and COD_PEDIDO = :P order by "
                            "COD_PROD_EMB, NUM_LOTE)",
                            {pedido}),
                  c.atendido);
        EXPECT_EQ(
            db.scalar("select coalesce(SIT_MONTAGEM, '-') from PEDIDO_CAB where COD_PEDIDO = :P", {pedido}),
            c.montagem);
        // Every row of the run carries its number, and the lots' rise in reserve is what was taken.
        EXPECT_EQ(r.NumTransSai, contador("NUM_TRANS_SAI"));
        EXPECT_EQ(
            db.count("PEDIDO_ITEM_LOTE", QString("COD_PEDIDO = %1 and (NUM_TRANS_SAI <> %2 or STATUS <> "
                                                 "'M' or DATA <> current_date or COD_PRODUTO <> 25)")
                                             .arg(pedido)
                                             .arg(r.NumTransSai)),
            0);
        EXPECT_EQ(
            db.scalar("select list(COD_LOTE || '=' || cast(QTD_EST - QTD_RESERVADA as integer), ' ') from "
                      "(select * from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25 order by COD_LOTE)"),
            c.livre);
        // The rows written add up to the quantity the run reports, compared at six decimal places.
        EXPECT_EQ(
            db.scalar("select coalesce(sum(QTD), 0) from PEDIDO_ITEM_LOTE where COD_PEDIDO = :P", {pedido}),
            r.Quantidade.rounded(6).toString());
    }
}

TEST_F(CargasTest, ASecondRunTakesOnlyWhatIsStillOutstandingAndAlwaysDrawsANumber)
{
    lotes(25, {{"L1", "2025-01-10", 4}});
    pedidoLotes(501, {{25, 1, 10, 10}});
    // The first run finds only L1's 4 units. After L2 arrives, the second run takes the 6 still
    // outstanding and draws the next number. The third run finds nothing outstanding, writes no
    // row and still draws a number (+2).
    const TInducaoLote primeira = InduzLotePedido(db.connection(), 1, 501);
    EXPECT_EQ(primeira.Quantidade, db::Decimal::fromInt(4));
    db.connection().execute(
        "insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST) values "
        "(25, 'L2', '2025-02-01', 100)");
    const TInducaoLote segunda = InduzLotePedido(db.connection(), 1, 501);
    EXPECT_EQ(segunda.Quantidade, db::Decimal::fromInt(6));
    EXPECT_EQ(segunda.NumTransSai, primeira.NumTransSai + 1);
    EXPECT_EQ(alocado(501), "L1=4 L2=6");
    EXPECT_EQ(db.scalar("select QTD_ATENDIDA from PEDIDO_ITEM where COD_PEDIDO = 501"), "10.000000");
    EXPECT_EQ(db.scalar("select QTD_RESERVADA from ESTOQUE_LOTE_VENDA where COD_LOTE = 'L2'"), "6.000000");

    const TInducaoLote terceira = InduzLotePedido(db.connection(), 1, 501);
    EXPECT_TRUE(terceira.Quantidade.isZero());
    EXPECT_EQ(terceira.NumTransSai, primeira.NumTransSai + 2);
    EXPECT_EQ(db.count("PEDIDO_ITEM_LOTE", "COD_PEDIDO = 501"), 2);
}

TEST_F(CargasTest, RunsThroughOneKeptPreparationReadWhatEarlierRunsLeftEvenAfterTheConnectionOpensAgain)
{
    lotes(25, {{"L1", "2025-01-10", 12}, {"L2", "2025-02-10", 100}});
    pedidoLotes(510, {{25, 1, 10, 10}});
    pedidoLotes(511, {{25, 1, 5, 5, "L2"}});
    pedidoLotes(512, {{25, 1, 5, 5}});
    db::Connection& cn = db.connection();
    // One prepared object serves three runs, and the connection is reopened between the second and
    // third. Order 510 takes 10 of L1's 12, order 511 takes its chosen L2, and order 512 sees L1's
    // remaining 2 and takes 3 more from L2.
    TInducaoPreparada preparada(cn);
    InduzLotePedido(preparada, 1, 510);
    InduzLotePedido(preparada, 1, 511);
    cn.close();
    cn.open(db.params());
    InduzLotePedido(preparada, 1, 512);
    EXPECT_EQ(alocado(510), "L1=10");
    EXPECT_EQ(alocado(511), "L2=5");
    EXPECT_EQ(alocado(512), "L1=2 L2=3");
}

TEST_F(CargasTest, AFailingRunLeavesNothingNotEvenItsNumber)
{
    lotes(25, {{"L1", "2025-01-10", 4}, {"L2", "2025-02-10", 8}});
    pedidoLotes(502, {{25, 1, 10, 10}});
    // A number is drawn beforehand so the counter's row exists and its value can be compared after
    // the failed run.
    DMPrincipal->GeraCodigo(1, "NUM_TRANS_SAI");
    const int numero = contador("NUM_TRANS_SAI");
    db::Connection& cn = db.connection();
    cn.execute("create exception E_TESTE 'lote bloqueado'");
    // The run needs L1's 4 and then 6 from L2. The trigger refuses the L2 row, so the failure
    // comes after L1's row was already written, and that row must be undone too.
    cn.execute("create trigger TESTE_SEGUNDO_LOTE for PEDIDO_ITEM_LOTE before insert as begin "
               "if (new.NUM_LOTE = 'L2') then exception E_TESTE; end");
    try {
        InduzLotePedido(cn, 1, 502);
        ADD_FAILURE() << "the run went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("lote bloqueado")) << e.message().toStdString();
    }
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(db.count("PEDIDO_ITEM_LOTE"), 0);
    EXPECT_EQ(db.scalar("select QTD_ATENDIDA from PEDIDO_ITEM where COD_PEDIDO = 502"), "");
    EXPECT_EQ(db.scalar("select sum(QTD_RESERVADA) from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25"),
              "0.000000");
    EXPECT_EQ(db.scalar("select coalesce(SIT_MONTAGEM, '-') from PEDIDO_CAB where COD_PEDIDO = 502"), "-");
    EXPECT_EQ(contador("NUM_TRANS_SAI"), numero);
}

TEST_F(CargasTest, AnOrderInvoicedMeanwhileGetsNoLotAndTheUserIsTold)
{
    lotes(25, {{"L1", "2025-01-10", 40}});
    pedidoLotes(503, {{25, 1, 10, 10}});
    // The order is invoiced after it was created, so the run refuses it with the order's number in
    // the message and takes nothing from L1.
    db.connection().execute("update PEDIDO_CAB set SIT_FATURADO = 'S' where COD_PEDIDO = 503");
    try {
        InduzLotePedido(db.connection(), 1, 503);
        ADD_FAILURE() << "an invoiced order took lots";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "O pedido 503 não está mais em aberto.\rNada foi gravado.");
    }
    EXPECT_EQ(alocado(503), "");
    EXPECT_EQ(db.scalar("select QTD_RESERVADA from ESTOQUE_LOTE_VENDA where COD_LOTE = 'L1'"), "0.000000");
}

TEST_F(CargasTest, TwoWorkstationsAllocatingOneProductsLotsNeverGoBeyondStockOrOrder)
{
    constexpr int Rodadas = 50;
    // Each round two orders of 100 units meet 150 new units in two lots: the lots cannot serve both.
    lotes(25, {{"L1", "2025-01-10", 0}, {"L2", "2025-02-10", 0}});
    db::Connection& cn = db.connection();
    cn.startTransaction();
    for (int r = 0; r < Rodadas; ++r)
        for (int e = 0; e < 2; ++e)
            pedidoLotes(600 + 2 * r + e, {{25, 1, 100, 100}});
    cn.commit();
    // 600 + 2 × 50 = 700 lies past the last round's orders 698 and 699, so this run touches none
    // of them.
    InduzLotePedido(cn, 1, 600 + 2 * Rodadas); // the run counter's row exists before the race
    db::Decimal tomado[2];
    duasEstacoes(
        Rodadas,
        [&](db::Connection& estacao, int e, int r) {
            // Each slot is added to by one workstation only, and it is read after duasEstacoes has
            // joined both threads.
            tomado[e] += InduzLotePedido(estacao, 1, 600 + 2 * r + e).Quantidade;
        },
        [&] {
            // This runs on the fixture's own connection at the barrier, while both workstations
            // wait, so the stock grows only between rounds, round 0 included.
            cn.execute(
                "update ESTOQUE_LOTE_VENDA set QTD_EST = QTD_EST + case COD_LOTE when 'L1' then 60 else 90 "
                "end where COD_PRODUTO = 25");
        });
    ASSERT_FALSE(HasFailure());
    // Every unit the lots received was taken, by one order or the other, and no lot went below 0.
    EXPECT_EQ(tomado[0] + tomado[1], db::Decimal::fromInt(150 * Rodadas));
    EXPECT_EQ(db.count("ESTOQUE_LOTE_VENDA", "COD_PRODUTO = 25 and QTD_EST - QTD_RESERVADA <> 0"), 0);
    EXPECT_EQ(db.count("PEDIDO_ITEM", "QTD_ATENDIDA > QTD_VENDA"), 0);
    // Each lot's reserve must equal the sum of the allocation rows on it, so no reserve was
    // counted twice or lost.
    EXPECT_EQ(
        db.count("ESTOQUE_LOTE_VENDA l",
                 "QTD_RESERVADA <> (select coalesce(sum(QTD), 0) from PEDIDO_ITEM_LOTE a where a.NUM_LOTE = "
                 "l.COD_LOTE and a.COD_PRODUTO = l.COD_PRODUTO)"),
        0);
    // Each order's served quantity must equal the sum of its allocation rows, with a null served
    // quantity counting as 0.
    EXPECT_EQ(db.count("PEDIDO_ITEM i", "coalesce(QTD_ATENDIDA, 0) <> (select coalesce(sum(QTD), 0) from "
                                        "PEDIDO_ITEM_LOTE a where a.COD_EMP = i.COD_EMP and a.COD_PEDIDO = "
                                        "i.COD_PEDIDO)"),
              0);
}
