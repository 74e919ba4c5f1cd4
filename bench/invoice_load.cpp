// Invoicing a load with its titles on the demo database: 200 orders of 20 items (one document each,
// three boleto installments) through GeraNotasFiscaisCarga on one copy of the database, beside the
// very rows it wrote (NOTA_CAB, NOTA_ITENS, CONTA_RECEBER, read back) inserted into a second copy
// holding the same orders, one prepared statement a table, in one transaction. Prints both times
// (thread CPU, the embedded engine works in the caller's thread, and wall time), the rows and the
// ratio of the CPU times (goal: at most 2.0). The best of five rounds, each on fresh copies.
#include "CpuTimer.h"
#include "LinhasTabela.h"
#include "PedidosTeste.h"
#include "TestDatabase.h"
#include "comum/U_Acesso.h"
#include "comum/U_Filtro.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int Pedidos = 200;
constexpr int Itens = 20;
constexpr int Carga = 900;
constexpr int Rodadas = 5;

void gravaCarga(db::Connection& cn)
{
    cn.startTransaction();
    QList<int> pedidos;
    for (int p = 0; p < Pedidos; ++p) {
        GravaPedido(cn, {.Pedido = 5000 + p,
                         .Cliente = 2 + p % 10,
                         .CondPgto = 4, // 28/42/56 days
                         .TipoDoc = 1,  // boleto
                         .Itens = ItensDistintos(Itens, 1 + p % 30, "12.34")});
        pedidos.append(5000 + p);
    }
    GravaCarga(cn, 1, Carga, pedidos);
    cn.commit();
}

struct Tempo
{
    double cpu = 0, parede = 0;
};

// One round on two fresh copies: the load run on one, its rows inserted bare into the other.
struct Rodada
{
    Tempo sistema, bare;
    qsizetype documentos = 0, itens = 0, titulos = 0;
};

Rodada rodada()
{
    TestDatabase sistema(TestDatabase::Seed::Demo), copia(TestDatabase::Seed::Demo);
    gravaCarga(sistema.connection());
    gravaCarga(copia.connection());
    Rodada r;

    // The load run, as the form runs it without its dialogs.
    {
        db::Connection cn;
        cn.open(sistema.params());
        data::SqlDataSet scratch(&cn, {}, "SdsSQL");
        TDMVenda venda(cn, scratch);
        CpuTimer cpu;
        QElapsedTimer parede;
        cpu.start();
        parede.start();
        venda.GeraNotasFiscaisCarga(1, Carga, 0, QDateTime::currentDateTime(), false);
        r.sistema = {cpu.elapsedMs(), parede.nsecsElapsed() / 1e6};
    }

    db::Connection& lido = sistema.connection();
    const LinhasTabela cab =
        LeLinhas(lido, QString("select * from NOTA_CAB where COD_CARGA = %1").arg(Carga));
    const LinhasTabela itens =
        LeLinhas(lido, QString("select i.* from NOTA_ITENS i join NOTA_CAB n on n.COD_EMP = i.COD_EMP "
                               "and n.COD_NOTA_FISCAL = i.COD_NOTA_FISCAL and n.COD_SERIE = i.COD_SERIE "
                               "where n.COD_CARGA = %1")
                           .arg(Carga));
    const LinhasTabela titulos =
        LeLinhas(lido, QString("select * from CONTA_RECEBER where COD_CARGA = %1").arg(Carga));
    r.documentos = cab.valores.size();
    r.itens = itens.valores.size();
    r.titulos = titulos.valores.size();

    // The same rows, bare.
    db::Connection cn;
    cn.open(copia.params());
    CpuTimer cpu;
    QElapsedTimer parede;
    cpu.start();
    parede.start();
    cn.startTransaction();
    InsereLinhas(cn, "NOTA_CAB", cab);
    InsereLinhas(cn, "NOTA_ITENS", itens);
    InsereLinhas(cn, "CONTA_RECEBER", titulos);
    cn.commit();
    r.bare = {cpu.elapsedMs(), parede.nsecsElapsed() / 1e6};
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    Filtro.QtdItemNota = 20;
    Filtro.PerJuroAtrazo = db::Decimal(20000, 4);

    Rodada melhor;
    for (int i = 0; i < Rodadas; ++i) { // the best of the rounds, each on fresh copies
        const Rodada r = rodada();
        if (i == 0 || r.sistema.cpu < melhor.sistema.cpu)
            melhor.sistema = r.sistema;
        if (i == 0 || r.bare.cpu < melhor.bare.cpu)
            melhor.bare = r.bare;
        melhor.documentos = r.documentos;
        melhor.itens = r.itens;
        melhor.titulos = r.titulos;
    }
    const Tempo& s = melhor.sistema;
    const Tempo& b = melhor.bare;
    std::printf("%d orders of %d items: %d documents, %d items, %d titles (best of %d rounds)\n", Pedidos,
                Itens, int(melhor.documentos), int(melhor.itens), int(melhor.titulos), Rodadas);
    std::printf("load run (documents, stock, titles): %8.1f ms CPU %8.1f ms wall\n", s.cpu, s.parede);
    std::printf("the same rows inserted bare:         %8.1f ms CPU %8.1f ms wall\n", b.cpu, b.parede);
    std::printf("ratio (CPU):                         %8.2f   (wall %.2f)\n", s.cpu / b.cpu,
                s.parede / b.parede);
    return 0;
}
