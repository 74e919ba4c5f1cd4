// The client search over 10,000 and over 100,000 clients: the time from "Pesquisar" to the first screen
// painted, with every edit empty and with a name fragment one client in 3,331 has, each beside the
// time the raw statement takes to give its first 50 rows with the same parameters (goal: at most
// 0.3 s, the same at both sizes). Best of 5 runs each.
#include "TestDatabase.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/FConCadCliente_C.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Edit.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// Names in no order of their codes; one in 3,331 holds "RARO".
void fill(db::Connection& cn, int Clientes)
{
    cn.execute("delete from CLIENTE");
    cn.execute(
        "insert into CLIENTE (COD_EMP, COD_CLIENTE, COD_CNPJ_CIC, NOM_RAZAO_SOCIAL, NOM_FANTASIA, COD_SETOR, "
        "COD_CIDADE, COD_TIPO_CLIENTE, COD_TIP_DOC, DES_FONE, NOM_CONTATO) "
        "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
        "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union "
        "all select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from "
        "RDB$DATABASE union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), C as "
        "(select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 as I from D a, D b, D c, D d, D "
        "e) "
        "select 1, I, lpad(I, 14, '0'), "
        "case when mod(I, 3331) = 0 then 'MERCADO RARO ' || I "
        "else 'CLIENTE ' || lpad(mod(I * 7919, 100003), 6, '0') end, "
        "'FANTASIA ' || I, 1, 1, 1, 1, '(62)3200-' || lpad(mod(I, 10000), 4, '0'), 'CONTATO' from C "
        "where I <= " +
        QString::number(Clientes));
}

double firstRawRows(db::Connection& cn, const QString& razao)
{
    QElapsedTimer t;
    t.start();
    db::Statement st(cn, TDMCadastro::ConsultaClienteSql());
    st.bindAll({"", "", razao, "", "", "", ""});
    st.execute();
    int rows = 0;
    while (rows < 50 && st.next())
        ++rows;
    return ms(t);
}

double firstScreen(const QString& razao, int* loaded)
{
    TF_ConCadCliente_C form;
    form.show();
    form.edtRazao->setText(razao);
    QElapsedTimer t;
    t.start();
    form.btnPesquisarClick();
    form.grab(); // painted: the first screen as the user sees it
    const double elapsed = ms(t);
    *loaded = DMCadastro->cdsConCadCliente.recordCount();
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // A message box would wait for a user: each is printed instead.
    ui::DialogScript dialogos;
    dialogos.onUnexpected = [](const QString& what) { std::printf("client search: %s\n", qPrintable(what)); };
    TestDatabase db(TestDatabase::Seed::Demo);
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);

    for (const int Clientes : {10000, 100000}) {
        fill(DMPrincipal->SQLCnctnPrincipal, Clientes);
        for (const char* razao : {"", "RARO"}) {
            double raw = 1e12, screen = 1e12;
            int loaded = 0;
            for (int round = 0; round < 5; ++round) {
                raw = std::min(raw, firstRawRows(DMPrincipal->SQLCnctnPrincipal, razao));
                screen = std::min(screen, firstScreen(razao, &loaded));
            }
            std::printf(
                "client search: %d clients, name \"%s\"  first screen %.1f ms (%d rows read, goal 300 "
                "ms)  raw statement's first 50 rows %.1f ms  ratio %.2f\n",
                Clientes, razao, screen, loaded, raw, screen / raw);
        }
    }
    DMCadastro.reset();
    DMPrincipal.reset();
    return 0;
}
