// A query form over 100,000 rows: the time from showing the form to its first screen painted (the
// structure, then one packet of rows), beside the time to fetch all the rows raw through one
// statement. Also typing a code (the incremental search reads every row) and the condition search that
// lists one row out of the 100,000. Then the expense-account lookup over 100,000 accounts in 200
// groups: its first screen (opened, then the search with nothing typed) beside fetching the same
// first 50 rows raw (goal: 0.3 s); and when the status bar tells the list's rows, counted after the
// first screen. Best of 5 runs each.
#include "TestDatabase.h"
#include "comum/U_DMPrincipal.h"
#include "comum/forms/FConBasico.h"
#include "masterdata/FCons_contagerencial.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/StatusBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 100000;
const char* const Consulta = "select COD, DES, VLR, DAT, QTD from BENCH_CONSULTA";

class TF_ConBench : public TF_ConBasico
{
protected:
    void showEvent(QShowEvent* e) override
    {
        SdsConsulta.setCommandText(Consulta);
        ConsultaInicial = SdsConsulta.commandText();
        TF_ConBasico::showEvent(e);
    }
};

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void fill(db::Connection& cn)
{
    cn.execute("create table BENCH_CONSULTA (COD integer not null primary key, DES varchar(40), "
               "VLR numeric(15,2), DAT date, QTD integer)");
    cn.execute(
        "insert into BENCH_CONSULTA with D as (select 0 as N from RDB$DATABASE union all select 1 from "
        "RDB$DATABASE union all select 2 from RDB$DATABASE union all select 3 from RDB$DATABASE union all "
        "select 4 from RDB$DATABASE union all select 5 from RDB$DATABASE union all select 6 from "
        "RDB$DATABASE union all select 7 from RDB$DATABASE union all select 8 from RDB$DATABASE union all "
        "select 9 from RDB$DATABASE), C as (select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N "
        "+ 1 as I from D a, D b, D c, D d, D e) select I, 'PRODUTO ' || I, I * 1.25, "
        "dateadd(mod(I, 365) day to date '2026-01-01'), mod(I, 50) from C");
}

// The first `limit` rows of a statement (every row with -1), fetched raw.
double fetchRaw(db::Connection& cn, const char* sql, int limit = -1)
{
    QElapsedTimer t;
    t.start();
    std::vector<QList<db::Value>> rows;
    db::Statement st(cn, sql);
    st.execute();
    while ((limit < 0 || rows.size() < size_t(limit)) && st.next())
        rows.push_back(st.row());
    st.close();
    if (limit < 0 && rows.size() != size_t(Rows))
        std::printf("query_form: expected %d rows, fetched %zu\n", Rows, rows.size());
    return ms(t);
}

// Search: a lookup opens empty and lists its rows from the search with nothing typed. `counted`: the
// time until the status bar tells the list's rows, counted once the first screen is shown.
template <class TForm> double firstScreen(int* loaded, double* counted, bool search = false)
{
    TForm form;
    QElapsedTimer t;
    t.start();
    form.show();
    if (search)
        form.btnBuscaClick();
    form.grab(); // painted: the first screen as the user sees it
    const double elapsed = ms(t);
    QCoreApplication::processEvents(); // the count that follows it
    *counted = std::min(*counted, ms(t));
    *loaded = form.cdsConsulta.recordCount();
    if (form.statRegistro->panelText(0) != QString(" Quantidade de registros : %1").arg(Rows))
        std::printf("query_form: the status bar says \"%s\"\n", qPrintable(form.statRegistro->panelText(0)));
    return elapsed;
}

// Typing a code on the sorted first column: the nearest row, reading every row to find it.
double incrementalSearch()
{
    TF_ConBench form;
    form.show();
    QElapsedTimer t;
    t.start();
    form.EdtPesquisa->setText("77777");
    form.grab();
    const double elapsed = ms(t);
    if (form.cdsConsulta.field("COD").asInteger() != 77777)
        std::printf("query_form: typing went to %lld\n", form.cdsConsulta.field("COD").asInteger());
    return elapsed;
}

double conditionSearch()
{
    TF_ConBench form;
    form.show();
    const QSignalBlocker semBuscaAoDigitar(form.EdtPesquisa);
    form.EdtPesquisa->setText("77777"); // the first column (COD) is chosen
    QElapsedTimer t;
    t.start();
    form.btnBuscaClick();
    form.grab();
    const double elapsed = ms(t);
    if (form.cdsConsulta.recordCount() != 1)
        std::printf("query_form: the search listed %d rows\n", form.cdsConsulta.recordCount());
    return elapsed;
}

const char* const ContasDespesa =
    "select * from CONTA, GRUPO_CONTA where CONTA.COD_GRUPO=GRUPO_CONTA.COD_GRUPO "
    "and CONTA.TIPO = 'D'";

void fillAccounts(db::Connection& cn)
{
    cn.execute(
        "insert into GRUPO_CONTA (COD_GRUPO, DES_GRUPO) select COD, 'GRUPO ' || COD from BENCH_CONSULTA "
        "where COD <= 200");
    cn.execute(
        "insert into CONTA (COD_CONTA, DES_CONTA, COD_GRUPO, TIPO, INVESTIMENTO) select COD, 'CONTA ' || "
        "COD, mod(COD, 200) + 1, 'D', 'N' from BENCH_CONSULTA");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    TestDatabase db(TestDatabase::Seed::Base);
    fill(db.connection());
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());

    double raw = 1e12, screen = 1e12, counted = 1e12, typing = 1e12, search = 1e12;
    int loaded = 0;
    for (int round = 0; round < 5; ++round) {
        raw = std::min(raw, fetchRaw(DMPrincipal->SQLCnctnPrincipal, Consulta));
        screen = std::min(screen, firstScreen<TF_ConBench>(&loaded, &counted));
        typing = std::min(typing, incrementalSearch());
        search = std::min(search, conditionSearch());
    }
    std::printf("query form: %d rows  first screen %.1f ms (%d rows read), their count shown at %.1f ms  all "
                "rows fetched raw %.1f ms\n",
                Rows, screen, loaded, counted, raw);
    std::printf("query form: typing a code goes to its row, reading all %d rows  %.1f ms\n", Rows, typing);
    std::printf("query form: condition search on the key, one row of %d listed  %.1f ms\n", Rows, search);

    fillAccounts(DMPrincipal->SQLCnctnPrincipal);
    double accountsFirst = 1e12, accountsCounted = 1e12, accountsFetch = 1e12;
    int accountsLoaded = 0;
    for (int round = 0; round < 5; ++round) {
        accountsFetch = std::min(accountsFetch, fetchRaw(DMPrincipal->SQLCnctnPrincipal, ContasDespesa, 50));
        accountsFirst = std::min(
            accountsFirst, firstScreen<TF_ConsContasGerenciais>(&accountsLoaded, &accountsCounted, true));
    }
    std::printf("account lookup: %d accounts in 200 groups  first screen %.1f ms (%d rows read, goal 300 "
                "ms), their count "
                "shown at %.1f ms  first 50 rows fetched raw %.1f ms  ratio %.1f\n",
                Rows, accountsFirst, accountsLoaded, accountsCounted, accountsFetch,
                accountsFirst / accountsFetch);
    DMPrincipal.reset();
    return 0;
}
