/*
 * Sets up the load fixture, reads a company's number counter, and runs two workstations in
 * lock-step rounds. duasEstacoes gives each workstation its own thread and connection, and a
 * two-party barrier makes each round wait for both. The barrier's completion step runs
 * EntreRodadas before each round, including the first. Each thread's failure text, and the hook's,
 * goes into its own slot, and every slot is checked empty after both threads join.
 */
#include "CargasTeste.h"

#include <barrier>
#include <thread>

void CargasTest::SetUp()
{
    VendasTest::SetUp();
    preparaPedidos();
}

int CargasTest::contador(const QString& Nome)
{
    return db.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = :N", {Nome})
        .toInt();
}

void CargasTest::duasEstacoes(int Rodadas,
                              const std::function<void(db::Connection&, int Estacao, int Rodada)>& Trabalho,
                              const std::function<void()>& EntreRodadas)
{
    // Slots 0 and 1 are the workstations' and slot 2 the between-rounds hook's, so no two threads
    // ever write one slot.
    QString falha[3];
    // std::barrier needs a completion step that cannot throw, so the hook's exception is caught
    // and kept here.
    auto entre = [&]() noexcept {
        try {
            if (EntreRodadas)
                EntreRodadas();
        } catch (const std::exception& e) {
            falha[2] = QString::fromUtf8(e.what());
        }
    };
    std::barrier juntos(2, entre);
    auto estacao = [&](int e) {
        try {
            db::Connection cn;
            cn.open(db.params());
            for (int r = 0; r < Rodadas; ++r) {
                juntos.arrive_and_wait();
                Trabalho(cn, e, r);
            }
        } catch (const std::exception& ex) { // reported below, not left to end the test program
            falha[e] = QString::fromUtf8(ex.what());
            // Dropping out lowers the barrier's count to one, so the other workstation keeps
            // running its rounds instead of waiting forever.
            juntos.arrive_and_drop();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    for (const QString& f : falha)
        EXPECT_EQ(f, "");
}
