// Several workstations at once: the "nosso número" of one account given out once each and in a row,
// and one load invoiced from two workstations stored once, with one set of titles.
#include "CargaTeste.h"
#include "DuasEstacoes.h"

#include "comum/U_Filtro.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QSet>
#include <latch>

namespace {

using EstacoesTest = CargaTest;

// Runs the work of two workstations at once, each on its own connection and sales module; what one
// raised, as text.
QStringList AoMesmoTempo(const db::ConnectionParams& Parametros,
                         const std::function<void(Estacao&, int)>& Trabalho)
{
    std::latch juntas(2);
    const auto falhas = DuasEstacoes([&](int i) {
        Estacao e(Parametros);
        juntas.arrive_and_wait();
        Trabalho(e, i);
    });
    return {falhas[0], falhas[1]};
}

} // namespace

TEST_F(EstacoesTest, TwoLoadsNumberedOnOneAccountAtOnceGetOneHundredNumbersInARow)
{
    for (int carga : {91, 92})
        for (int i = 0; i < 50; ++i)
            cn().execute(
                "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CARGA, TIP_PGTO, VLR_TITULO) "
                "values (1, :D, 1, :C, '1', 10)",
                {carga * 100 + i, carga});
    const QStringList antes = conta(341, "1584", "23456").split(u'|');
    const qint64 ultimo = antes[0].toLongLong();
    int numerados[2] = {0, 0};
    EXPECT_EQ(AoMesmoTempo(db.params(),
                           [&](Estacao& e, int i) {
                               numerados[i] = e.venda->NumeraTitulosCarga(1, 91 + i, 341, "1584", "23456");
                           }),
              QStringList({"", ""}));
    EXPECT_EQ(numerados[0] + numerados[1], 100);

    QSet<qint64> todos;
    for (int carga : {91, 92}) {
        QList<qint64> numeros;
        for (const QString& n : titulos(carga, "COD_NOSSO_NUMERO"))
            numeros.append(n.toLongLong());
        ASSERT_EQ(numeros.size(), 50);
        for (int i = 1; i < 50; ++i) // one run, one block in the titles' order
            EXPECT_EQ(numeros[i], numeros[0] + i) << carga;
        todos.unite(QSet<qint64>(numeros.begin(), numeros.end()));
    }
    EXPECT_EQ(todos.size(), 100);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), ultimo + 1);
    EXPECT_EQ(*std::max_element(todos.begin(), todos.end()), ultimo + 100);
    EXPECT_EQ(conta(341, "1584", "23456"), QString("%1|%2|0").arg(ultimo + 100).arg(antes[1].toInt() + 2));
    EXPECT_EQ(
        titulos(91, "distinct COD_BANCO || '/' || COD_AGENCIA || '-' || DIGITO_AGENCIA || '/' || COD_CONTA"),
        QStringList{"341/1584-0/23456"});
}

TEST_F(EstacoesTest, ALoadInvoicedFromTwoWorkstationsAtOnceIsStoredOnceWithOneSetOfTitles)
{
    // Five orders, each selling product 1 and products of its own, in two or three installments.
    QList<int> pedidos;
    for (int p = 0; p < 5; ++p) {
        QList<ItemTeste> itens = ItensDistintos(4, 2 + 4 * p, "12.50");
        itens.prepend({.Produto = 1, .Caixas = 2});
        GravaPedido(cn(), {.Pedido = 700 + p, .CondPgto = 3 + p % 2, .Itens = itens});
        pedidos.append(700 + p);
    }
    GravaCarga(cn(), 1, 93, pedidos);
    const int primeiro = contador("COD_NOTA_FISCAL").toInt() + 1;
    const db::Decimal estoque1 = cn().scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 1").toDecimal();
    const int unidades1 = cn().scalar("select sum(QTD_VENDA) from PEDIDO_ITEM where COD_CARGA = 93 and "
                                      "COD_PRODUTO = 1")
                              .toInt();

    // Each lists the load's orders before either stores one; then both invoice at once.
    int listados[2] = {0, 0};
    std::latch listaram(2);
    EXPECT_EQ(AoMesmoTempo(db.params(),
                           [&](Estacao& e, int i) {
                               listados[i] = e.venda->GeraNotasFiscaisCarga(
                                   1, 93, 0, QDateTime::currentDateTime(), false, [&](int k, int) {
                                       if (k == 1)
                                           listaram.arrive_and_wait();
                                   });
                           }),
              QStringList({"", ""}));
    EXPECT_EQ(listados[0], 5);
    EXPECT_EQ(listados[1], 5);

    EXPECT_EQ(db.scalar("select count(*) from (select COD_PEDIDO from NOTA_CAB where COD_CARGA = 93 "
                        "group by COD_PEDIDO having count(*) = 1)"),
              "5");
    EXPECT_EQ(db.scalar("select min(COD_NOTA_FISCAL) || '-' || max(COD_NOTA_FISCAL) || '/' || count(*) "
                        "from NOTA_CAB where COD_CARGA = 93"),
              QString("%1-%2/5").arg(primeiro).arg(primeiro + 4));
    EXPECT_EQ(contador("COD_NOTA_FISCAL"), QString::number(primeiro + 4));
    EXPECT_EQ(cn().scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 1").toDecimal(),
              estoque1 - db::Decimal::fromInt(unidades1));
    // Orders 700, 702, 704 in 28/56 (2 titles), 701 and 703 in 28/42/56 (3).
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 93"), 12);
    EXPECT_EQ(db.scalar("select count(*) from CONTA_RECEBER r join NOTA_CAB n on n.COD_EMP = r.COD_EMP and "
                        "n.COD_NOTA_FISCAL = r.COD_DOC and n.COD_CARGA = 93 and r.COD_PARC = 1"),
              "5");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
