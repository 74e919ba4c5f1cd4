#pragma once

// Two workstations at once: Trabalho(0) and Trabalho(1) run on two threads. What each raised comes
// back as text ("" when it ran through), to be reported by the test rather than end the test program.
//
//   const auto falha = DuasEstacoes([&](int i) { ... });
//   EXPECT_EQ(falha[0], "");

#include <QString>
#include <array>
#include <exception>
#include <thread>

template <class Trabalho> std::array<QString, 2> DuasEstacoes(Trabalho&& Trabalha)
{
    std::array<QString, 2> falha;
    auto estacao = [&](int i) {
        try {
            Trabalha(i);
        } catch (const std::exception& e) {
            falha[i] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    return falha;
}
