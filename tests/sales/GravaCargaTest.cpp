// The load save as both forms run it: one transaction of its own, an order in one load at most,
// and two workstations saving at once.
#include "CargasTeste.h"
#include "platform/db/Error.h"
#include "sales/FMontaCarga.h"

TEST_F(CargasTest, AMarkedOrderAlreadyInALoadInvoicedOrCancelledRefusesTheWholeSave)
{
    for (int p = 1; p <= 5; ++p)
        pedido(p, 2, "10");
    poeNaCarga({2}, 40);
    db::Connection& cn = db.connection();
    cn.execute("update PEDIDO_CAB set SIT_FATURADO = 'S' where COD_PEDIDO = 3");
    cn.execute("update PEDIDO_CAB set STA_CANCELADO = 'S' where COD_PEDIDO = 4");
    // Order 2 is already in load 40, 3 is invoiced and 4 is cancelled. All three are reported in
    // ascending order, and order 1, though valid, is not written either.
    const QList<int> recusados =
        GravaCarga(cn, 1, 41, "KDJ-4521", {{1, true}, {2, true}, {3, true}, {4, true}});
    EXPECT_EQ(recusados, (QList<int>{2, 3, 4}));
    EXPECT_EQ(
        MensagemPedidosRecusados(recusados),
        "Pedido(s) 2, 3, 4 já está(ão) em outra carga ou não está(ão) mais em aberto.\rNada foi gravado.");
    // Order 1 keeps the same empty load values it had before the refused save.
    EXPECT_EQ(carga(1), "0 -|0 -|0");
    EXPECT_EQ(carga(2), "40 KDJ-4521|40 KDJ-4521|40");
    // The save leaves no transaction open, even after refusing.
    EXPECT_FALSE(cn.inTransaction());

    // An order marked false is not put into the load.
    EXPECT_EQ(GravaCarga(cn, 1, 41, "KDJ-4521", {{1, true}, {5, false}}), QList<int>{});
    EXPECT_EQ(carga(1), "41 KDJ-4521|41 KDJ-4521|41");
    EXPECT_EQ(carga(5), "0 -|0 -|0");
}

TEST_F(CargasTest, AnAlteredLoadReleasesOnlyItsOwnUnmarkedOrders)
{
    pedido(1, 2, "10");
    pedido(2, 3, "10");
    pedido(3, 8, "10");
    // Unmarked orders 1 and 2 are released only where they still carry load 41: order 1 is
    // cleared, and order 2 keeps load 42. Marked order 3 gets 41 and its plate in every place
    // carga reports, overwriting the stray 99.
    poeNaCarga({1, 2}, 41, "NFG-3390");
    // Read as in load 41, then another workstation moved order 2 into load 42; a failed single-order
    // attempt left a number of its own in order 3's CARGA row only.
    poeNaCarga({2}, 42, "OGA-1207");
    db.connection().execute("update CARGA set COD_CARGA = 99, COD_PLACA = 'XXX-0000' where COD_PEDIDO = 3");
    EXPECT_EQ(GravaCarga(db.connection(), 1, 41, "NFG-3390", {{1, false}, {2, false}, {3, true}}),
              QList<int>{});
    EXPECT_EQ(carga(1), "0 -|0 -|0");
    EXPECT_EQ(carga(2), "42 OGA-1207|42 OGA-1207|42");
    EXPECT_EQ(carga(3), "41 NFG-3390|41 NFG-3390|41");
}

TEST_F(CargasTest, ALoadWithDocumentsOrAForeignTransactionIsRefusedWithNothingWritten)
{
    pedido(1, 2, "10");
    pedido(2, 3, "10");
    poeNaCarga({1}, 41);
    db::Connection& cn = db.connection();
    // Once the load is invoiced, a save into it throws with this message, writes nothing and
    // leaves no transaction open.
    fatura(1, 41);
    try {
        GravaCarga(cn, 1, 41, "KDJ-4521", {{2, true}});
        ADD_FAILURE() << "saved into an invoiced load";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Carga já faturada não pode ser alterada.");
    }
    EXPECT_EQ(carga(2), "0 -|0 -|0");
    EXPECT_FALSE(cn.inTransaction());

    // Someone else's transaction is neither joined nor ended.
    cn.startTransaction();
    cn.execute("update PEDIDO_CAB set OBSERVACAO = 'X' where COD_PEDIDO = 2");
    // The save throws rather than join the caller's open transaction, and it leaves that
    // transaction for the caller to roll back.
    EXPECT_THROW(GravaCarga(cn, 1, 43, "KDJ-4521", {{2, true}}), db::Error);
    ASSERT_TRUE(cn.inTransaction());
    cn.rollback();
    EXPECT_EQ(carga(2), "0 -|0 -|0");
}

TEST_F(CargasTest, TwoWorkstationsSavingLoadsThatShareAnOrderPutItInExactlyOneOfThem)
{
    constexpr int Rodadas = 50;
    // Round r: workstation 0 loads orders 100+3r and 101+3r, workstation 1 orders 102+3r and 101+3r.
    db.connection().startTransaction();
    for (int r = 0; r < Rodadas; ++r)
        for (int p = 0; p < 3; ++p)
            pedido(100 + 3 * r + p, 2, "10");
    db.connection().commit();
    QList<int> recusados[2][Rodadas];
    duasEstacoes(Rodadas, [&](db::Connection& cn, int e, int r) {
        // In round r, workstation e saves load 1000 + 2r + e with its own order 100 + 3r + 2e and
        // the shared order 101 + 3r.
        recusados[e][r] = GravaCarga(cn, 1, 1000 + 2 * r + e, e == 0 ? "KDJ-4521" : "NFG-3390",
                                     {{100 + 3 * r + 2 * e, true}, {101 + 3 * r, true}});
    });
    ASSERT_FALSE(HasFailure());
    for (int r = 0; r < Rodadas; ++r) {
        SCOPED_TRACE(r);
        const int comum = 101 + 3 * r;
        // Exactly one save goes through. The other is refused with only the shared order listed.
        ASSERT_NE(recusados[0][r].isEmpty(), recusados[1][r].isEmpty());
        const int gravou = recusados[0][r].isEmpty() ? 0 : 1;
        EXPECT_EQ(recusados[1 - gravou][r], QList<int>{comum});
        const QString carga = QString::number(1000 + 2 * r + gravou);
        const QString placa = gravou == 0 ? " KDJ-4521" : " NFG-3390";
        EXPECT_EQ(this->carga(comum), carga + placa + "|" + carga + placa + "|" + carga);
        EXPECT_EQ(this->carga(100 + 3 * r + 2 * gravou), carga + placa + "|" + carga + placa + "|" + carga);
        // The refused workstation's own order stays out of any load, because a refusal writes
        // nothing.
        EXPECT_EQ(this->carga(100 + 3 * r + 2 * (1 - gravou)), "0 -|0 -|0");
    }
}
