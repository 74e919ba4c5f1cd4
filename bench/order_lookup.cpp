// The order lookup over the orders of two years (100,000, then 10,000), a tenth of them still to
// invoice: the time from opening the form, which lists the current month's orders "A Faturar", to the
// grid's first 50 rows painted, and the search button doing it again; beside the same statement's
// first 50 rows read raw in the same run. Goal: 0.3 s, about the same at both sizes. Best of 5 runs.
#include "TestDatabase.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "receivables/FConPedidoVenda.h"
#include "sales/U_DMVenda.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rodadas = 5;

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// Orders 1001 on, one a day back from today over two years, of the demo's 30 clients; every tenth
// one still to invoice.
void pedidos(db::Connection& cn, int Quantos)
{
    cn.execute("delete from CARGA where COD_PEDIDO > 1000");
    cn.execute("delete from PEDIDO_CAB where COD_PEDIDO > 1000");
    cn.execute(
        "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
        "DAT_CADASTRO, "
        "COD_TIP_DOC, COD_TIP_VENDA, SIT_FATURADO, VLR_TOTAL_BRUTO) "
        "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
        "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union "
        "all "
        "select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from "
        "RDB$DATABASE "
        "union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), "
        "N as (select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 as I from D a, D b, D c, D "
        "d, D e) "
        "select 1, 1000 + I, mod(I, 30) + 1, 1, 1, current_date - mod(I * 7, 730), 1, 4, "
        "iif(mod(I, 10) = 0, 'N', 'S'), I * 1.5 from N where I <= :Q",
        {Quantos});
}

// The form opened: the current month "A Faturar" listed and painted; then the search button again.
std::pair<double, double> abre(int* Listados)
{
    TF_ConPedidoVenda form;
    QElapsedTimer t;
    t.start();
    form.show();
    form.grab();
    const double abertura = ms(t);
    t.restart();
    form.btnPesquisarClick();
    form.grab();
    const double pesquisa = ms(t);
    *Listados = form.cdsConsulta.recordCount();
    return {abertura, pesquisa};
}

// The same statement's first 50 rows read raw.
double cru(db::Connection& cn)
{
    QElapsedTimer t;
    t.start();
    const QDate hoje = QDate::currentDate();
    db::Statement st(cn, " select * from vwpedidovenda WHERE dat_cadastro between :d1 and :d2 and "
                         "sit_faturado = 'N'");
    st.bindAll({QDate(hoje.year(), hoje.month(), 1), QDate(hoje.year(), hoje.month(), hoje.daysInMonth())});
    st.execute();
    std::vector<QList<db::Value>> linhas;
    while (linhas.size() < 50 && st.next())
        linhas.push_back(st.row());
    st.close();
    return ms(t);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ConfiguraRegional();
    TestDatabase db(TestDatabase::Seed::Demo);
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    CriaDMVenda();

    for (int quantos : {100000, 10000}) {
        pedidos(db.connection(), quantos);
        double abertura = 1e12, pesquisa = 1e12, raw = 1e12;
        int listados = 0;
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            const auto [a, p] = abre(&listados);
            abertura = std::min(abertura, a);
            pesquisa = std::min(pesquisa, p);
            raw = std::min(raw, cru(DMPrincipal->SQLCnctnPrincipal));
        }
        std::printf("order lookup: %d orders, %d of this month to invoice  opened %.1f ms  searched %.1f ms  "
                    "first 50 rows raw %.1f ms  ratio %.1f (goal: 0.3 s)\n",
                    quantos, listados, abertura, pesquisa, raw, abertura / raw);
    }
    DMVenda.reset();
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    return 0;
}
