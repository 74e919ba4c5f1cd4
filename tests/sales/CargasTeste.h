#pragma once

// The sales routines of loads and picking lists on the demo database, with orders of the test's own
// (see PedidosCarga).

#include "PedidosCarga.h"
#include "VendasTeste.h"

#include <functional>

class CargasTest : public VendasTest, protected PedidosCarga
{
protected:
    CargasTest() : PedidosCarga(db) {}
    void SetUp() override;

    // The last number counter key Nome of company 1 gave.
    int contador(const QString& Nome);
    // Two workstations, each on a connection of its own, run Rodadas rounds of Trabalho in step: a
    // round starts when both have ended the one before and EntreRodadas has run. What either raises
    // fails the test.
    void duasEstacoes(int Rodadas,
                      const std::function<void(db::Connection&, int Estacao, int Rodada)>& Trabalho,
                      const std::function<void()>& EntreRodadas = {});
};
