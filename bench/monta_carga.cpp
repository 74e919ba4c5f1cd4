// The load form over 2,000 open orders: the search that lists them (with their marks and totals)
// to the screen painted, then "Selecionar todos". And the load save of 200 orders, beside the same
// updates through one prepared statement per table in one transaction (goal: at most 2 times).
// Best of 7 runs for the screen, of 15 for the save (a shared machine is noisy).
#include "TestDatabase.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBLookupComboBox.h"
#include "sales/FMontaCarga.h"
#include "sales/U_DMVenda.h"

#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Pedidos = 2000;
constexpr int NaCarga = 200;

// Wall-clock milliseconds since the timer started: nanoseconds divided by a million, so 2,500,000
// ns gives 2.5 ms.
double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// CPU time of the process (the embedded engine works in it), which other programs on a busy machine
// do not change.
double cpuMs()
{
    timespec ts;
    // CLOCK_PROCESS_CPUTIME_ID counts CPU time used by all threads of this process; seconds and
    // nanoseconds both become milliseconds, so 1 s and 500,000 ns give 1000.5.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Orders 1 to 2,000 of company 1, each with one item, for the demo's clients; the demo's own orders
// go first.
void fill(db::Connection& cn)
{
    // Items go before headers, and CARGA is emptied too, so every run starts with no orders and no
    // loads.
    for (const char* tabela : {"PEDIDO_ITEM", "PEDIDO_CAB", "CARGA"})
        cn.execute(QString("delete from %1").arg(tabela));
    const QString numeros =
        "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
        "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union "
        "all select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from "
        "RDB$DATABASE union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), P as "
        "(select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 1 as I from D a, D b, D c, D d) ";
    cn.startTransaction();
    // Clients cycle through mod(I, 29) + 2, that is 2 to 30; the volume mod(I, 7) runs from 0 to
    // 6.
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, TOT_VOLUME) " +
               numeros +
               "select 1, I, mod(I, 29) + 2, 1, 2, current_date, 1, 4, mod(I, 7) from P where I <= " +
               QString::number(Pedidos));
    // One item per order: the quantity runs from 1 to 50, and the price is 1.25 times mod(I, 97),
    // so order 97 is priced 0.
    cn.execute("insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
               "QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA) " +
               numeros + "select 1, I, 7, 1, 71, 1, mod(I, 50) + 1, 1.25 * mod(I, 97) from P where I <= " +
               QString::number(Pedidos));
    cn.commit();
}

// Orders 1 to 200 back in no load (not measured).
void libera(db::Connection& cn)
{
    // The PEDIDO_CAB and CARGA rows of orders 1 to NaCarga are both reset, so each timed save
    // starts from the same state.
    for (const char* tabela : {"PEDIDO_CAB", "CARGA"})
        cn.execute(
            QString("update %1 set COD_CARGA = 0, COD_PLACA = null where COD_EMP = 1 and COD_PEDIDO <= %2")
                .arg(tabela)
                .arg(NaCarga));
}

struct Tela
{
    double lista;
    double todos;
    int linhas;
};

Tela listaESeleciona()
{
    TF_MontaCarga form;
    form.show();
    form.cbxVeiculo->choose(form.cbxVeiculo->findText("MERCEDES-BENZ ACCELO 815"));
    QElapsedTimer t;
    t.start();
    form.btnPesquisarClick();
    // The form is painted offscreen, so the measured time includes the painting.
    form.grab();
    Tela r{ms(t), 0, form.Lista().recordCount()};
    t.restart();
    form.SelecionarTodosClick();
    form.grab();
    r.todos = ms(t);
    // Once everything is selected, the amount left should read "0,00" in the regional format; any
    // other text is printed, and the run still counts.
    if (form.edtVlrAMontar->text() != "0,00")
        std::printf("monta_carga: after Selecionar todos %s left to load\n",
                    qPrintable(form.edtVlrAMontar->text()));
    form.close();
    return r;
}

double gravaCarga(db::Connection& cn, int carga)
{
    QList<TPedidoCarga> pedidos;
    for (int p = 1; p <= NaCarga; ++p)
        pedidos.append({p, true});
    // CPU time is used here, so other programs on the machine do not skew the result.
    const double inicio = cpuMs();
    // GravaCarga returns the orders it refused; only their count is reported.
    const QList<int> recusados = GravaCarga(cn, 1, carga, "KDJ-4521", pedidos);
    const double elapsed = cpuMs() - inicio;
    if (!recusados.isEmpty())
        std::printf("monta_carga: %lld orders refused\n", qint64(recusados.size()));
    return elapsed;
}

double atualizacoesDiretas(db::Connection& cn, int carga)
{
    const double inicio = cpuMs();
    cn.startTransaction();
    db::Statement cabecalho(cn,
                            "update PEDIDO_CAB set COD_CARGA = :N, COD_PLACA = :PLACA where COD_EMP = 1 and "
                            "COD_PEDIDO = :P");
    db::Statement linha(cn, "update CARGA set COD_CARGA = :N, COD_PLACA = :PLACA where COD_EMP = 1 and "
                            "COD_PEDIDO = :P");
    // All header updates run before the CARGA updates; each bind supplies the load, the plate and
    // the order.
    for (db::Statement* st : {&cabecalho, &linha})
        for (int p = 1; p <= NaCarga; ++p) {
            st->bindAll({carga, "KDJ-4521", p});
            st->execute();
        }
    cn.commit();
    return cpuMs() - inicio;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets forms show and paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    TestDatabase db;
    // The rows are filled through the test connection before the main connection is opened.
    fill(db.connection());
    ConfiguraRegional();
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    CriaDMVenda();

    // Starting at 1e12 makes the first run's times the minimum; the row count is taken from the
    // last run.
    Tela melhor{1e12, 1e12, 0};
    for (int r = 0; r < 7; ++r) {
        const Tela t = listaESeleciona();
        melhor = {std::min(melhor.lista, t.lista), std::min(melhor.todos, t.todos), t.linhas};
    }
    std::printf(
        "load form: %d open orders listed with marks and totals, painted %.1f ms; Selecionar todos %.1f ms\n",
        melhor.linhas, melhor.lista, melhor.todos);

    db::Connection& cn = DMPrincipal->SQLCnctnPrincipal;
    double rotina = 1e12, direto = 1e12;
    // Each run uses its own load number, 100 + r or 200 + r, and libera runs before both saves so
    // each one finds the orders outside any load.
    for (int r = 0; r < 15; ++r) {
        libera(cn);
        rotina = std::min(rotina, gravaCarga(cn, 100 + r));
        libera(cn);
        direto = std::min(direto, atualizacoesDiretas(cn, 200 + r));
    }
    std::printf(
        "load save: %d orders %.1f ms, the same updates through one prepared statement per table %.1f ms, "
        "ratio %.2f (goal 2)\n",
        NaCarga, rotina, direto, rotina / direto);
    // The data modules are released in the reverse order of their creation.
    DMVenda.reset();
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    return 0;
}
