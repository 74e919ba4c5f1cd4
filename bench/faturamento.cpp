// Invoicing a load on the demo database: 100 orders of 25 items (two invoices each), every order in
// its own transaction through GeraNotaFiscalPedido, beside the bare work the database must do for the
// same documents (counter, header, items with their stock procedures, one transaction an order,
// prepared statements). Best of 3 runs, each on a fresh copy of the database.
#include "PedidosTeste.h"
#include "TestDatabase.h"
#include "comum/U_Filtro.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Pedidos = 100;
constexpr int Itens = 25;

// Writes orders 5000..5099 in one transaction, each with Itens products starting at 1 + p % 20 and
// client 2 + p % 10. Order 5013, for example, has client 5 and products from 14. GravaCarga then
// groups them under 900, the number both measurements use.
void gravaCarga(db::Connection& cn)
{
    cn.startTransaction();
    QList<int> pedidos;
    for (int p = 0; p < Pedidos; ++p) {
        GravaPedido(cn, {.Pedido = 5000 + p,
                         .Cliente = 2 + p % 10,
                         .Frete = "30.00",
                         .Itens = ItensDistintos(Itens, 1 + p % 20, "12.34")});
        pedidos.append(5000 + p);
    }
    GravaCarga(cn, 1, 900, pedidos);
    cn.commit();
}

// Each measurement starts from a fresh demo copy, so neither run sees the other's documents.
double sistema()
{
    TestDatabase db(TestDatabase::Seed::Demo);
    gravaCarga(db.connection());
    db::Connection cn;
    cn.open(db.params());
    data::SqlDataSet scratch(&cn, {}, "SdsSQL");
    TDMVenda venda(cn, scratch);
    // At most 20 items a document, so each 25-item order splits into two documents of 20 and 5.
    Filtro.QtdItemNota = 20;
    QElapsedTimer t;
    t.start();
    for (int p = 0; p < Pedidos; ++p)
        venda.GeraNotaFiscalPedido(1, 5000 + p, 900, 1, QDateTime::currentDateTime(), false);
    const double ms = t.nsecsElapsed() / 1e6;
    // Checked after the clock: 100 × 25 = 2,500 item rows are expected; a shortfall is reported,
    // but the time is still returned.
    if (db.count("NOTA_ITENS", "COD_PEDIDO >= 5000") != Pedidos * Itens)
        std::fprintf(stderr, "documents missing\n");
    return ms;
}

double banco()
{
    TestDatabase db(TestDatabase::Seed::Demo);
    gravaCarga(db.connection());
    db::Connection cn;
    cn.open(db.params());
    QElapsedTimer t;
    t.start();
    // The statements are prepared once, inside the timed region, and reused for every order.
    db::Statement contador(cn, "update CONTROLE_NUM set VLR_CODIGO = VLR_CODIGO + 1 where COD_EMP = 1 and "
                               "DES_CODIGO = 'COD_NOTA_FISCAL' returning VLR_CODIGO");
    db::Statement cab(
        cn, "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_CARGA, COD_PEDIDO, "
            "COD_CLIENTE, COD_CFOP, VLR_FRETE) values (1, :N, '01', 'NF', 900, :P, :C, '5102', 15)");
    db::Statement item(cn,
                       "insert into NOTA_ITENS (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_PEDIDO, "
                       "COD_PRODUTO, COD_PROD_EMB, QTD_VENDA, VLR_PRC_TABELA, VLR_BASE_ICMS, ALQ_ICMS, "
                       "VLR_ICMS, COD_CFOP) values (1, :N, '01', 'NF', :P, :PR, :PE, 1, 12.34, 12.34, 19, "
                       "2.34, '5102')");
    db::Statement tiraAFaturar(cn, "execute procedure PRC_TIRA_AFATURAR (1, :P, 10)");
    db::Statement tiraEstoque(cn, "execute procedure PRC_TIRA_ESTOQUE (1, :P, 10)");
    for (int p = 0; p < Pedidos; ++p) {
        cn.startTransaction();
        int numero = 0;
        for (int i = 0; i < Itens; ++i) {
            // A new document every 20 items, as QtdItemNota sets for the system run: items 0 and
            // 20 each open a header, so each order takes two numbers from the counter.
            if (i % 20 == 0) {
                contador.execute();
                contador.next();
                numero = contador.value(0).toInt();
                // Closing the cursor lets the counter statement run again for the next document.
                contador.close();
                cab.bindAll({numero, 5000 + p, 2 + p % 10});
                cab.execute();
            }
            const int produto = 1 + p % 20 + i;
            // The package is bound as product × 10; product 7 gives 70.
            item.bindAll({numero, 5000 + p, produto, produto * 10});
            item.execute();
            for (db::Statement* st : {&tiraAFaturar, &tiraEstoque}) {
                st->bind(0, produto);
                st->execute();
            }
        }
        cn.commit();
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Best of three, the minimum of each series; sistema and banco alternate within each run.
    double s = 1e300, b = 1e300;
    for (int run = 0; run < 3; ++run) {
        s = std::min(s, sistema());
        b = std::min(b, banco());
    }
    // Pedidos × 2 documents follows from the 20-item split of 25 items.
    std::printf("%d orders of %d items (%d documents)\n", Pedidos, Itens, Pedidos * 2);
    std::printf("GeraNotaFiscalPedido: %8.1f ms (%.2f ms an order)\n", s, s / Pedidos);
    std::printf("bare statements:      %8.1f ms (%.2f ms an order)\n", b, b / Pedidos);
    std::printf("ratio:                %8.2f\n", s / b);
    return 0;
}
