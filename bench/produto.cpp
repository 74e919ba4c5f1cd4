// The product lookup and the product registration over many products.
//  - The lookup's first screen (it opens empty; the search with nothing typed reads one packet of 50
//    rows) over 10,000 and over 100,000 products, one in fifty with a 40 KB picture, beside fetching
//    the same first 50 rows raw through one statement; and when the status bar tells the products,
//    counted after the first screen.
//  - Opening the product registration over 20,000 products (its lists read and shown), beside a raw
//    read of the whole product statement.
// Best of 5 runs each.
#include "JpegDeTamanho.h"
#include "TestDatabase.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/FConProduto.h"
#include "masterdata/FProduto.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/StatusBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// Products 1..quantity of company 1, one in fifty with a 40 KB picture.
void produtos(db::Connection& cn, int quantidade)
{
    cn.execute("delete from PRODUTO_FISCAL");
    cn.execute("delete from EMBALAGEM");
    cn.execute("delete from PRODUTO");
    cn.execute(
        "insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, COD_PROD_FORN, COD_FORNECEDOR, "
        "COD_GRUPO_PRODUTO, COD_SIT_PRODUTO, QTD_UND_CX, VLR_PESO_UNITARIO, VLR_CUBAGEM_CX, NCM, COD_BARRA, "
        "PER_IPI, ORIGEM, ISENTO_PISCOFINS, CESTA_BASICA, ESTOQUEPORLOTE, TIPO_PROD, ENVIARFORCAVENDAS, "
        "QTD_EST, QTD_A_FATURAR, RUA, BLOCO, NIVEL, EST_IDEAL) "
        "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
        "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union "
        "all select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from "
        "RDB$DATABASE union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), C as "
        "(select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 as I from D a, D b, D c, D d, "
        "D e) select 1, I, 'PRODUTO ' || I, 'F-' || I, 1, 1, 3, 12, 1.5, 0.05, '10063021', '7891234567895', "
        "0, 'NC', 'N', 'N', 'N', 'PA', 'S', mod(I, 500), mod(I, 7), 1, 2, 3, 100 from C where I <= :Q",
        {quantidade});
    cn.execute("update PRODUTO set IMAGEM = :I where mod(COD_PRODUTO, 50) = 1", {jpegDe(40 * 1024)});
}

double primeiros50Crus(db::Connection& cn)
{
    QElapsedTimer t;
    t.start();
    std::vector<QList<db::Value>> linhas;
    db::Statement st(cn, "select * from PRODUTO where COD_EMP = 1");
    st.execute();
    while (linhas.size() < 50 && st.next())
        linhas.push_back(st.row());
    return ms(t);
}

// `contados`: the time until the status bar tells the products listed, counted once the first screen
// is shown.
double primeiraTelaDaConsulta(int* lidas, double* contados, int produtos)
{
    TF_ConProduto form;
    QElapsedTimer t;
    t.start();
    form.show();
    form.btnBuscaClick(); // nothing typed: the products as the grid needs them
    form.grab();          // painted: the first screen as the user sees it
    const double tempo = ms(t);
    QCoreApplication::processEvents(); // the count that follows it
    *contados = std::min(*contados, ms(t));
    *lidas = form.cdsConsulta.recordCount();
    if (form.statRegistro->panelText(0) != QString(" Quantidade de registros : %1").arg(produtos))
        std::printf("produto: the status bar says \"%s\"\n", qPrintable(form.statRegistro->panelText(0)));
    return tempo;
}

double todosCrus(db::Connection& cn, int esperadas)
{
    QElapsedTimer t;
    t.start();
    std::vector<QList<db::Value>> linhas;
    db::Statement st(cn, "Select * from PRODUTO");
    st.execute();
    while (st.next())
        linhas.push_back(st.row());
    const double tempo = ms(t);
    if (int(linhas.size()) != esperadas)
        std::printf("produto: %zu rows read, %d expected\n", linhas.size(), esperadas);
    return tempo;
}

// The registration opened as its action opens it; the product list closed first, as at the first
// opening of the day.
double abreCadastro()
{
    DMCadastro->CdsProduto.close();
    QElapsedTimer t;
    t.start();
    TF_Produto form;
    form.show();
    form.grab();
    return ms(t);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // A message box would wait for a user: each is printed instead.
    ui::DialogScript dialogos;
    dialogos.onUnexpected = [](const QString& what) { std::printf("produto: %s\n", qPrintable(what)); };
    ConfiguraRegional();
    ControleAcesso.CodEmp = 1;
    TestDatabase db(TestDatabase::Seed::Demo);
    DMPrincipal = std::make_unique<TDMPrincipal>();
    db::Connection& cn = DMPrincipal->SQLCnctnPrincipal;
    cn.open(db.params());

    // The same first screen at two sizes: it reads one packet whatever the table holds.
    for (const int naConsulta : {10000, 100000}) {
        produtos(cn, naConsulta);
        double crus = 1e12, tela = 1e12, contados = 1e12;
        int lidas = 0;
        for (int vez = 0; vez < 5; ++vez) {
            crus = std::min(crus, primeiros50Crus(cn));
            tela = std::min(tela, primeiraTelaDaConsulta(&lidas, &contados, naConsulta));
        }
        std::printf(
            "product lookup: %d products, first screen %.1f ms (%d rows read), their count shown at %.1f "
            "ms, the same 50 rows raw %.1f ms, ratio %.2f (goal: at most 300 ms)\n",
            naConsulta, tela, lidas, contados, crus, tela / crus);
    }

    const int noCadastro = 20000;
    produtos(cn, noCadastro);
    DMCadastro = std::make_unique<TDMCadastro>(cn);
    double todos = 1e12, cadastro = 1e12;
    for (int vez = 0; vez < 5; ++vez) {
        todos = std::min(todos, todosCrus(cn, noCadastro));
        cadastro = std::min(cadastro, abreCadastro());
    }
    std::printf("product registration: %d products, opened in %.1f ms, the whole statement read raw "
                "%.1f ms, ratio %.2f (goal: at most 1.5)\n",
                noCadastro, cadastro, todos, cadastro / todos);
    for (const QString& mensagem : dialogos.messages())
        std::printf("produto: message shown: %s\n", qPrintable(mensagem));
    DMCadastro.reset();
    DMPrincipal.reset();
    return dialogos.messages().isEmpty() ? 0 : 1;
}
