// Two workstations reserving and giving back units of one product at once, each on an attachment of
// its own, run after run on one database: a product holding far more than both ever reserve must
// never be refused, and no unit may be lost. Prints the runs, the refusals and the runs that lost
// units (goal: none of either). A stress run, not part of the tests: run it while the machine is
// busy; with TMPDIR=/dev/shm the database lives in memory and a run takes a fraction of a second.
//
//   bench_reserva_concorrente [runs]       (default 2000; ZVK_RODADAS too)
#include "DuasEstacoes.h"
#include "TestDatabase.h"
#include "sales/FPedidoVenda_Reserva.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>

namespace {

constexpr int ReservasPorEstacao = 500;
constexpr int Inicial = 40;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rodadas = qEnvironmentVariableIntValue("ZVK_RODADAS");
    if (argc > 1)
        rodadas = QByteArray(argv[1]).toInt();
    if (rodadas <= 0)
        rodadas = 2000;

    TestDatabase db;
    db::Connection& cn = db.connection();
    std::atomic<int> recusas = 0;
    int perdas = 0;
    int falhas = 0;
    for (int r = 0; r < rodadas; ++r) {
        cn.execute("update PRODUTO set QTD_EST = 100000, QTD_A_FATURAR = :A where COD_EMP = 1 and "
                   "COD_PRODUTO = 7",
                   {Inicial});
        const auto falha = DuasEstacoes([&](int) {
            db::Connection estacao;
            estacao.open(db.params());
            TReservaPedido reserva(estacao, 1);
            for (int n = 0; n < ReservasPorEstacao; ++n) {
                const TReservaPedido::TAjuste a = reserva.Ajusta(7, 3, true);
                if (a.Resultado != TReservaAFaturar::Reservado) {
                    ++recusas;
                    std::fprintf(stderr, "run %d: refused, free %s\n", r, qPrintable(a.Livre.toString()));
                    continue;
                }
                reserva.Ajusta(7, 0, true);
            }
        });
        for (const QString& f : falha)
            if (!f.isEmpty()) {
                ++falhas;
                std::fprintf(stderr, "run %d: %s\n", r, qPrintable(f));
            }
        const QString fim =
            db.scalar("select QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 7");
        if (fim != QStringLiteral("%1.000").arg(Inicial)) {
            ++perdas;
            std::fprintf(stderr, "run %d: reserved %s at the end\n", r, qPrintable(fim));
        }
        if ((r + 1) % 100 == 0)
            std::fprintf(stderr, "%d runs\n", r + 1);
    }
    std::printf("runs: %d (%d reservations and give-backs each)\nrefusals: %d\nruns losing units: %d\n"
                "failures: %d\n",
                rodadas, 2 * ReservasPorEstacao, int(recusas), perdas, falhas);
    return recusas == 0 && perdas == 0 && falhas == 0 ? 0 : 1;
}
