// The stock an order holds: the checked reservation, the ledger's moves, and workstations racing
// for the last units, each on its own attachment.
#include "VendasTeste.h"

#include "platform/db/Connection.h"
#include "sales/FPedidoVenda_Reserva.h"

#include <atomic>
#include <barrier>
#include <thread>

namespace {

// Sets a company-1 product's stock and the units already reserved for invoicing; the free stock is
// the difference.
void estoque(db::Connection& cn, int Produto, int Est, int AFaturar)
{
    cn.execute("update PRODUTO set QTD_EST = :E, QTD_A_FATURAR = :A where COD_EMP = 1 and COD_PRODUTO = :P",
               {Est, AFaturar, Produto});
}

// Runs f(i, connection) on n threads at once, each on its own attachment; the failures' texts.
QStringList estacoes(const db::ConnectionParams& params, int n, std::function<void(int, db::Connection&)> f)
{
    // Each thread writes only its own slot, and the slots are read only after every join, so no
    // lock is needed.
    std::vector<QString> falhas(static_cast<size_t>(n));
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            try {
                db::Connection cn;
                cn.open(params);
                f(i, cn);
            } catch (const std::exception& e) {
                falhas[size_t(i)] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Only non-empty texts are kept, so an empty list means every thread finished without
    // throwing.
    QStringList texto;
    for (const QString& f : falhas)
        if (!f.isEmpty())
            texto << f;
    return texto;
}

} // namespace

TEST_F(VendasTest, TheCheckedReservationTakesOnlyUnitsTheFreeStockHolds)
{
    db::Connection& cn = db.connection();
    // The free stock is 50 − 20 = 30. Asking for 31 is refused and leaves the reserve at 20, while
    // 30 raises it to 50. An unknown product, or the product under another company, gives
    // SemProduto.
    estoque(cn, 7, 50, 20);
    EXPECT_EQ(ReservaAFaturar(cn, 1, 7, unidades(31)), TReservaAFaturar::Insuficiente);
    EXPECT_EQ(reservado(7), "20.000");
    EXPECT_EQ(ReservaAFaturar(cn, 1, 7, unidades(30)), TReservaAFaturar::Reservado);
    EXPECT_EQ(reservado(7), "50.000");
    EXPECT_EQ(ReservaAFaturar(cn, 1, 999, unidades(1)), TReservaAFaturar::SemProduto);
    EXPECT_EQ(ReservaAFaturar(cn, 2, 7, unidades(1)), TReservaAFaturar::SemProduto);
    // Empty stock columns count as 0.
    cn.execute("update PRODUTO set QTD_EST = 5, QTD_A_FATURAR = null where COD_EMP = 1 and COD_PRODUTO = 8");
    EXPECT_EQ(ReservaAFaturar(cn, 1, 8, unidades(5)), TReservaAFaturar::Reservado);
    EXPECT_EQ(reservado(8), "5.000");
}

TEST_F(VendasTest, TheLedgerBringsEachProductToWhatTheRowsNeed)
{
    db::Connection& cn = db.connection();
    estoque(cn, 7, 50, 20);
    estoque(cn, 8, 10, 0);
    TReservaPedido reserva(cn, 1);
    // Inicia is given what the stored order already holds. The zero holding of product 8 is not
    // kept, so only product 7 counts as held.
    reserva.Inicia({{7, 6}, {8, 0}}); // a stored order holding 6 units of 7
    EXPECT_EQ(reserva.Retidos().size(), 1);

    // 36 units of 7: 30 more needed, 30 free.
    EXPECT_EQ(reserva.Ajusta(7, 36, true).Resultado, TReservaAFaturar::Reservado);
    // Only the difference from what is held is reserved: 36 − 6 = 30, so 20 + 30 = 50.
    EXPECT_EQ(reservado(7), "50.000");
    EXPECT_EQ(reserva.Retido(7), 36);
    // One more is refused, nothing changes, the free stock is told.
    const TReservaPedido::TAjuste recusa = reserva.Ajusta(7, 37, true);
    EXPECT_EQ(recusa.Resultado, TReservaAFaturar::Insuficiente);
    EXPECT_EQ(recusa.Livre.toString(), "0.000");
    EXPECT_EQ(reserva.Retido(7), 36);
    // Unchecked, negative stock allowed.
    EXPECT_EQ(reserva.Ajusta(7, 40, false).Resultado, TReservaAFaturar::Reservado);
    EXPECT_EQ(reservado(7), "54.000");
    // Less is given back.
    reserva.Ajusta(7, 12, true);
    EXPECT_EQ(reservado(7), "26.000");
    reserva.Ajusta(8, 4, true);
    EXPECT_EQ(reserva.Ajusta(999, 1, false).Resultado, TReservaAFaturar::SemProduto);
    EXPECT_EQ(reserva.Retido(999), 0);

    // Abandoned: back to what the stored order holds.
    reserva.AjustaTodos({{7, 6}});
    EXPECT_EQ(reservado(7), "20.000");
    EXPECT_EQ(reservado(8), "0.000");
    EXPECT_EQ(reserva.Retidos(), (QHash<int, qint64>{{7, 6}}));
}

TEST_F(VendasTest, TheRefusalsTellTheFreeUnitsAsPackages)
{
    // The quantity is written with a comma as decimal separator (2.5 as "2,5") and the lines are
    // joined by "\r".
    EXPECT_EQ(MensagemSemEstoque(db::Decimal::parse(u"2.5"), "CX 12"),
              QString::fromUtf8("Não existe produto suficiente para atender este pedido.\rQuantidade atual : "
                                "2,5  CX 12\rDigite o proximo item!!!  ou cancele o pedido..."));
    EXPECT_EQ(
        MensagemSemEstoqueLote(db::Decimal::fromInt(10), "FD", "L7"),
        QString::fromUtf8("Não existe produto suficiente neste lote para atender este pedido.\r"
                          "Quantidade atual : 10  FD   Lote: L7\rDigite o proximo item!!!  ou cancele o "
                          "pedido..."));
}

TEST_F(VendasTest, TwoWorkstationsTakingTheLastUnitsAtOnceGetThemOnce)
{
    // Only 10 units are free and each workstation asks for 10, so exactly one can have them.
    estoque(db.connection(), 7, 100, 90);
    std::barrier juntas(2);
    TReservaPedido::TAjuste ajuste[2];
    const QStringList falhas = estacoes(db.params(), 2, [&](int i, db::Connection& cn) {
        TReservaPedido reserva(cn, 1);
        // The barrier releases both threads together, so the two Ajusta calls overlap instead of
        // running one after the other.
        juntas.arrive_and_wait();
        ajuste[i] = reserva.Ajusta(7, 10, true);
    });
    EXPECT_EQ(falhas, QStringList());
    const int ganhou = ajuste[0].Resultado == TReservaAFaturar::Reservado ? 0 : 1;
    EXPECT_EQ(ajuste[ganhou].Resultado, TReservaAFaturar::Reservado);
    EXPECT_EQ(ajuste[1 - ganhou].Resultado, TReservaAFaturar::Insuficiente);
    // Nothing is free for the loser's row.
    EXPECT_TRUE(MensagemSemEstoque(ajuste[1 - ganhou].Livre, "UN").contains("Quantidade atual : 0  UN"));
    EXPECT_EQ(reservado(7), "100.000");
}

TEST_F(VendasTest, ReservationsAndGiveBacksOfTwoWorkstationsLoseNoUnit)
{
    // Each round reserves 3 and gives them back, 500 times on each workstation. A reserve back at
    // 40 shows that no concurrent update was lost.
    estoque(db.connection(), 7, 100000, 40);
    const QStringList falhas = estacoes(db.params(), 2, [](int, db::Connection& cn) {
        TReservaPedido reserva(cn, 1);
        for (int n = 0; n < 500; ++n) {
            if (reserva.Ajusta(7, 3, true).Resultado != TReservaAFaturar::Reservado)
                throw std::runtime_error("reserva recusada");
            reserva.Ajusta(7, 0, true);
        }
    });
    EXPECT_EQ(falhas, QStringList());
    EXPECT_EQ(reservado(7), "40.000");
}

TEST_F(VendasTest, ManyOrdersRacingNeverReserveBeyondTheStock)
{
    estoque(db.connection(), 7, 100, 0);
    std::atomic<int> reservas = 0;
    const QStringList falhas = estacoes(db.params(), 2, [&](int, db::Connection& cn) {
        for (int n = 0; n < 200; ++n) {
            TReservaPedido pedido(cn, 1); // a new order each time
            if (pedido.Ajusta(7, 3, true).Resultado == TReservaAFaturar::Reservado)
                ++reservas;
        }
    });
    EXPECT_EQ(falhas, QStringList());
    // With 100 free and 3 per order, 100 / 3 rounds down to 33 orders (99 units). The other 367 of
    // the 400 attempts are refused.
    EXPECT_EQ(reservas, 33);
    EXPECT_EQ(reservado(7), "99.000");
}
