// The daily maintenance over 100,000 order rows of 5,000 clients (nine in ten invoiced, sale types 3,
// 4 and 5, a few cancelled): the routine the first start of a server day runs (its checks, the lock on
// the day's rows, the history rebuilt, the day recorded, one transaction), beside the floor: the same
// rebuild statements sent alone through one connection in one transaction. Best of 5 runs each,
// alternated; each run finds the day not yet done.
#include "TestDatabase.h"
#include "app/ManutencaoDiaria.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Clientes = 5000;
constexpr int Pedidos = 100000;
constexpr int Rodadas = 5;

const char* const Numeros = NumerosAte100000;

void preenche(db::Connection& cn)
{
    cn.execute(QString("insert into CLIENTE (COD_EMP, COD_CLIENTE, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, "
                       "DES_UF, COD_TIPO_CLIENTE, COD_TIP_DOC) ") +
               Numeros + "select 1, 1000 + I, 'CLIENTE ' || I, 1, 1, 'GO', 1, 1 from C where I <= " +
               QString::number(Clientes));
    cn.execute(
        QString("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
                "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, SIT_FATURADO, STA_CANCELADO) ") +
        Numeros + "select 1, 100000 + I, 1000 + mod(I * 7919, " + QString::number(Clientes) +
        ") + 1, 1, 2, dateadd(-mod(I, 730) day to current_date), 1, 3 + mod(I, 3), "
        "iif(mod(I, 10) = 0, 'N', 'S'), iif(mod(I, 50) = 0, 'S', 'N') from C where I <= " +
        QString::number(Pedidos));
}

// What the routine sends, alone.
double piso(db::Connection& cn)
{
    QElapsedTimer t;
    t.start();
    cn.startTransaction();
    cn.execute("delete from PEDIDO_HIST");
    cn.execute(TManutencaoDiaria::ReconstroiHistorico);
    cn.execute("insert into ATUALIZACAO_DIARIA (DATA_ULTIMA) values (current_date)");
    cn.commit();
    return t.nsecsElapsed() / 1e6;
}

double rotina(db::Connection& cn)
{
    TManutencaoDiaria manutencao(cn);
    QElapsedTimer t;
    t.start();
    if (!manutencao.Executa()) {
        std::fprintf(stderr, "the maintenance found the day done\n");
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase db;
    db::Connection& cn = db.connection();
    preenche(cn);
    const int historico = [&] {
        piso(cn);
        return db.count("PEDIDO_HIST");
    }();
    std::vector<double> rotinaMs, pisoMs;
    for (int i = 0; i < Rodadas; ++i) {
        cn.execute("delete from ATUALIZACAO_DIARIA");
        rotinaMs.push_back(rotina(cn));
        if (db.count("PEDIDO_HIST") != historico) {
            std::fprintf(stderr, "the routine and the floor rebuilt different histories\n");
            return 1;
        }
        cn.execute("delete from ATUALIZACAO_DIARIA");
        pisoMs.push_back(piso(cn));
    }
    const double r = *std::min_element(rotinaMs.begin(), rotinaMs.end());
    const double p = *std::min_element(pisoMs.begin(), pisoMs.end());
    std::printf("daily maintenance: %d orders of %d clients, %d history rows  routine %.0f ms  floor (its "
                "statements alone) %.0f ms  ratio %.2f\n",
                db.count("PEDIDO_CAB"), Clientes, historico, r, p, r / p);
    return 0;
}
