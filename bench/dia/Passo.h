#pragma once

// One step of the day: what it did, its time, and the time of its raw floor (the same rows written or
// read by bare prepared statements in one transaction, or the same bytes written), both as the CPU
// time of the whole process (the embedded engine's threads too) and as wall time.
//
//   Passo p{"Pedidos", "200 pedidos de 20 itens pelo formulário"};
//   p.Mede([&] { ... the step ... });
//   p.MedePiso("as mesmas linhas por comandos preparados", [&] { ... the floor ... });

#include "CpuTimer.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

struct Tempo
{
    double Cpu = 0, Parede = 0; // ms
};

inline Tempo Cronometra(const std::function<void()>& Trabalho)
{
    CpuTimer cpu(CpuTimer::Process);
    QElapsedTimer parede;
    cpu.start();
    parede.start();
    Trabalho();
    return {cpu.elapsedMs(), parede.nsecsElapsed() / 1e6};
}

struct Passo
{
    QString Nome;
    QString Descricao;
    Tempo Sistema, Piso;
    QString DescricaoPiso;

    void Mede(const std::function<void()>& Trabalho) { Sistema = Cronometra(Trabalho); }
    void MedePiso(const QString& Descricao_, const std::function<void()>& Trabalho)
    {
        DescricaoPiso = Descricao_;
        Piso = Cronometra(Trabalho);
    }
    double Razao() const { return Piso.Cpu > 0 ? Sistema.Cpu / Piso.Cpu : 0; }
};
