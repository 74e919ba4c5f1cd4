// The purchase-entry lookup over 1,000 and 100,000 entries and the stock-movement list over 1,000 and
// 100,000 product packages: the time from showing the form to its first screen painted (goal:
// 0.3 s), beside fetching the first 50 rows of the same statement raw. Best of 5 runs each.
#include "TestDatabase.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMPrincipal.h"
#include "fiscal/FConEntradaNotaFiscal.h"
#include "fiscal/FConMovimentoEstoque.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

// Elapsed time in milliseconds from the nanosecond count; 1,500,000 ns gives 1.5.
double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// 1..N as a derived table (N up to 100,000).
const char* const Numeros =
    "(with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union "
    "all select 2 from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 "
    "from RDB$DATABASE union all select 5 from RDB$DATABASE union all select 6 from "
    "RDB$DATABASE union all select 7 from RDB$DATABASE union all select 8 from RDB$DATABASE "
    "union all select 9 from RDB$DATABASE) select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + "
    "10000 * e.N + 1 as I from D a, D b, D c, D d, D e)";

// Entries and product packages numbered De..Ate (two packages a product).
void fill(db::Connection& cn, int De, int Ate)
{
    // Entries take the numbers De..Ate directly, so filling 1..1000 and then 1001..100000 adds
    // rows without repeating a key.
    const QString faixa = QString(" where I between %1 and %2").arg(De).arg(Ate);
    cn.execute(
        QString("insert into NOTA_CAB_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, DAT_EMISSAO, "
                "DAT_ENTRADA, COD_TIP_VENDA, VLR_TOT_NOTA, VLR_TOT_MERC) select 1, I, '1', mod(I, 40) + 1, "
                "dateadd(-mod(I, 300) day to current_date), dateadd(-mod(I, 300) day to current_date), 1, "
                "I * 1.5, I * 1.5 from ") +
        Numeros + " n" + faixa);
    // Two packages a product means products (De+1)/2 to Ate/2. For 1..1000 that is 1..500, and for
    // 1001..100000 it is 501..50000, so successive ranges meet with no overlap and no gap.
    const QString produtos = QString(" where I between %1 and %2").arg((De + 1) / 2).arg(Ate / 2);
    cn.execute(
        QString(
            "insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, ESTOQUEPORLOTE, TIPO_PROD, QTD_EST, "
            "QTD_A_FATURAR, VLR_CUE) select 1, I, 'PRODUTO ' || I, 'N', 'PA', mod(I, 500), 0, 2.5 from ") +
        Numeros + " n" + produtos);
    // Package 0 is the 12-unit box and package 1 the single unit, each inserted for every product
    // in the range.
    for (int embalagem : {0, 1})
        cn.execute(QString("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, "
                           "QTD_A_RETIRAR) select 1, I, %1, '%2', %3 from ")
                       .arg(embalagem)
                       .arg(embalagem == 0 ? "CX 12UN" : "UN")
                       .arg(embalagem == 0 ? 12 : 1) +
                   Numeros + " n" + produtos);
}

double fetchRaw(db::Connection& cn, const QString& sql, const QList<db::Value>& valores)
{
    QElapsedTimer t;
    t.start();
    std::vector<QList<db::Value>> rows;
    db::Statement st(cn, sql);
    st.bindAll(valores);
    st.execute();
    // Stops after 50 rows, so the raw figure leaves out fetching the rest of the result.
    while (rows.size() < 50 && st.next())
        rows.push_back(st.row());
    st.close();
    return ms(t);
}

template <class TForm> double firstScreen(int* loaded, QString* consulta)
{
    TForm form;
    QElapsedTimer t;
    t.start();
    form.show();
    form.grab(); // painted: the first screen as the user sees it
    // The clock stops right after the paint; reading the record count and the form's query is not
    // timed.
    const double elapsed = ms(t);
    *loaded = form.cdsConsulta.recordCount();
    *consulta = form.ConsultaInicial;
    return elapsed;
}

template <class TForm> void measure(const char* nome, int linhas, const QList<db::Value>& valores)
{
    // Both start far above any real timing, so the first round's values replace them under
    // std::min.
    double screen = 1e12, raw = 1e12;
    int loaded = 0;
    QString consulta;
    for (int round = 0; round < 5; ++round) {
        screen = std::min(screen, firstScreen<TForm>(&loaded, &consulta));
        // The raw fetch runs the very query the form reported, with the same parameters, on the
        // principal connection. It runs after firstScreen, which is where consulta comes from.
        raw = std::min(raw, fetchRaw(DMPrincipal->SQLCnctnPrincipal, consulta, valores));
    }
    std::printf(
        "%s: %d rows  first screen %.1f ms (%d rows read, goal 300 ms)  first 50 rows fetched raw %.1f ms  "
        "ratio %.1f\n",
        nome, linhas, screen, loaded, raw, screen / raw);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    TestDatabase db(TestDatabase::Seed::Base);
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    CriaDMEntrada();

    int feitas = 0;
    // feitas remembers the last number filled, so the second pass inserts only 1001..100000,
    // bringing the total to 100,000.
    for (int linhas : {1000, 100000}) {
        fill(db.connection(), feitas + 1, linhas);
        feitas = linhas;
        measure<TF_ConEntradaNotaFiscal>("entry lookup", linhas, {});
        // The stock movement list's query takes one parameter, bound as 1; the entry lookup's
        // takes none.
        measure<TF_ConMovimentoEstoque>("stock movement list", linhas, {1});
    }
    // The modules are released in the reverse order of their creation, the principal, which holds
    // the connection, last.
    DMEntrada.reset();
    DMCadastro.reset();
    DMPrincipal.reset();
    return 0;
}
