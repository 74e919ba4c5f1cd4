// One order, one unit of work: a failure anywhere stores nothing of the order, and workstations
// invoicing at once share no number, lose no unit and store no order twice.
#include "DuasEstacoes.h"
#include "FaturamentoTeste.h"

#include "CommitWhenWaitedOn.h"

#include "comum/U_Filtro.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QSet>

namespace {

class TransacaoTest : public FaturamentoTest
{
protected:
    // Stock and reservation of the products 1 to 11, the counter and the documents stored.
    QString situacao()
    {
        return db.scalar(
            "select (select list(QTD_EST || '/' || QTD_A_FATURAR, ',') from PRODUTO where COD_EMP = 1 "
            "and COD_PRODUTO <= 11) || '|' || (select VLR_CODIGO from CONTROLE_NUM where DES_CODIGO = "
            "'COD_NOTA_FISCAL') || '|' || (select count(*) from NOTA_CAB) || '|' || "
            "(select count(*) from NOTA_ITENS) from RDB$DATABASE");
    }

    // After a refused 11-item order: nothing of it stayed, and the next good order takes the next
    // number and stores only its own documents.
    void confereTudoOuNada(const QString& Recusa, const QString& Antes)
    {
        EXPECT_EQ(situacao(), Antes);
        EXPECT_EQ(db.scalar("select SIT_FATURADO from PEDIDO_CAB where COD_PEDIDO = 660"), "N");
        EXPECT_EQ(venda().CdsNotaCab.changeCount(), 0);
        const int numero = contador("COD_NOTA_FISCAL").toInt();
        GravaPedido(cn(), {.Pedido = 661, .Itens = ItensDistintos(2, 20)});
        EXPECT_EQ(recusaNota(661), "") << Recusa.toStdString();
        EXPECT_EQ(documentos(661, "COD_NOTA_FISCAL"), QStringList{QString::number(numero + 1)});
        EXPECT_EQ(db.count("NOTA_CAB"), Antes.section('|', 2, 2).toInt() + 1);
        EXPECT_EQ(db.count("NOTA_ITENS"), Antes.section('|', 3, 3).toInt() + 2);
    }
};

} // namespace

TEST_F(TransacaoTest, AnItemWithoutTaxRowStoresNoDocumentAndTakesNoStockOfTheItemsBeforeIt)
{
    Filtro.QtdItemNota = 5; // the 8th item is in the second document, the first one built
    GravaPedido(cn(), {.Pedido = 660, .Itens = ItensDistintos(11)});
    cn().execute(
        "delete from PRODUTO_FISCAL where COD_PRODUTO = 8 and COD_UF = 'GO' and COD_TIP_OPERACAO = 4");
    const QString antes = situacao();
    const QString recusa = recusaNota(660);
    EXPECT_EQ(recusa, QString::fromUtf8("Codigo fiscal não cadastrado para este produto.\nProduto: 8\n"
                                        "Tipo de operação: 4\nUF: GO"));
    confereTudoOuNada(recusa, antes);
}

TEST_F(TransacaoTest, AStockProcedureThatFailsStopsTheOrderWithTheDatabasesMessage)
{
    Filtro.QtdItemNota = 5;
    GravaPedido(cn(), {.Pedido = 660, .Itens = ItensDistintos(11)});
    cn().execute("create exception E_ESTOQUE_TESTE 'estoque do produto bloqueado'");
    cn().execute("create trigger T_ESTOQUE_TESTE for PRODUTO before update as begin "
                 "if (new.COD_PRODUTO = 8) then exception E_ESTOQUE_TESTE; end");
    const QString antes = situacao();
    const QString recusa = recusaNota(660);
    EXPECT_TRUE(recusa.startsWith(QString::fromUtf8("Não foi possível baixar o estoque do produto 8.\n")))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("estoque do produto bloqueado")) << recusa.toStdString();
    confereTudoOuNada(recusa, antes);
}

TEST_F(TransacaoTest, ADocumentTheDatabaseRefusesStopsTheOrderWithItsMessage)
{
    Filtro.QtdItemNota = 5;
    GravaPedido(cn(), {.Pedido = 660, .Itens = ItensDistintos(11)});
    // The number the second document will draw is taken already.
    const int tomado = contador("COD_NOTA_FISCAL").toInt() + 2;
    cn().execute("insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_CARGA, COD_CFOP) "
                 "values (1, :N, '01', 'NF', 0, '5102')",
                 {tomado});
    const QString antes = situacao();
    const QString recusa = recusaNota(660);
    EXPECT_EQ(recusa,
              QString::fromUtf8(
                  "Já existe um registro com esta chave: COD_EMP 1, COD_NOTA_FISCAL %1, COD_SERIE 01.")
                  .arg(tomado));
    EXPECT_EQ(situacao(), antes);
    EXPECT_EQ(db.scalar("select SIT_FATURADO from PEDIDO_CAB where COD_PEDIDO = 660"), "N");
    EXPECT_EQ(venda().CdsNotaCab.changeCount(), 0);
}

TEST_F(TransacaoTest, InsideTheCallersTransactionARefusalTakesBackOnlyTheOrdersPart)
{
    GravaPedido(cn(), {.Pedido = 662, .Itens = ItensDistintos(3)});
    GravaPedido(cn(), {.Pedido = 663, .Itens = ItensDistintos(3, 4)});
    cn().execute(
        "delete from PRODUTO_FISCAL where COD_PRODUTO = 6 and COD_UF = 'GO' and COD_TIP_OPERACAO = 4");
    const QString produto4 = estoque(4);
    db::Connection& principal = venda().Conexao();
    principal.startTransaction();
    principal.execute("update CARGA set COD_CARGA = 90 where COD_PEDIDO = 662");
    venda().GeraNotaFiscalPedido(1, 662, 90, 0, QDateTime::currentDateTime(), false);
    EXPECT_THROW(venda().GeraNotaFiscalPedido(1, 663, 90, 0, QDateTime::currentDateTime(), false),
                 FaturamentoRecusado);
    EXPECT_TRUE(principal.inTransaction());                 // the caller ends it
    EXPECT_EQ(db.count("NOTA_CAB", "COD_PEDIDO = 662"), 0); // nothing committed yet
    principal.commit();
    EXPECT_EQ(db.count("NOTA_CAB", "COD_PEDIDO = 662"), 1);
    EXPECT_EQ(db.count("NOTA_CAB", "COD_PEDIDO = 663"), 0);
    EXPECT_EQ(db.scalar("select COD_CARGA from CARGA where COD_PEDIDO = 662"), "90");
    EXPECT_EQ(estoque(4), produto4); // taken out by the refused order, then given back with its part
}

TEST_F(TransacaoTest, AnOrderThatMeetsARowAnotherWorkstationHoldsWaitsAndRunsAgain)
{
    // A sale type that moves no stock: only storing the items touches the products (their last
    // movement date, written when it is not today's already), so the wait comes in the middle of
    // the apply.
    cn().execute("update TIP_VENDA set MOVIMENTA_ESTOQUE = 'N' where COD_TIP_VENDA = 4");
    cn().execute("update PRODUTO set DAT_MOVIMENTO = dateadd(-1 day to current_date) where COD_PRODUTO = 2");
    GravaPedido(cn(), {.Pedido = 670, .Itens = ItensDistintos(2, 2)});
    const int numero = contador("COD_NOTA_FISCAL").toInt() + 1;
    db::Connection outra;
    outra.open(db.params());
    outra.startTransaction();
    outra.execute("update PRODUTO set QTD_EST = QTD_EST + 100 where COD_PRODUTO = 2");
    const QString estoque2 = db.scalar("select QTD_EST + 100 from PRODUTO where COD_PRODUTO = 2");
    CommitWhenWaitedOn confirma(outra, db.params(), "NOTA_ITENS");
    const QString recusa = recusaNota(670);
    confirma.join();
    EXPECT_EQ(confirma.failure(), "");
    EXPECT_EQ(recusa, "");
    EXPECT_EQ(documentos(670, "COD_NOTA_FISCAL"), QStringList{QString::number(numero)});
    EXPECT_EQ(itens(670, "COD_PRODUTO"), QStringList({"2", "3"}));
    EXPECT_EQ(db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 2"), estoque2);
    EXPECT_EQ(db.scalar("select DAT_MOVIMENTO from PRODUTO where COD_PRODUTO = 2"),
              QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(TransacaoTest, TwoWorkstationsInvoicingAtOnceShareNoNumberLoseNoUnitAndStoreNoOrderTwice)
{
    // Every order sells 1 box (6 units) of product 1, which both workstations take out.
    for (int p = 0; p < 40; ++p)
        GravaPedido(cn(), {.Pedido = 1000 + p, .Itens = {{.Produto = 1}, {.Produto = 2 + p % 20}}});
    for (int p = 0; p < 20; ++p)
        GravaPedido(cn(), {.Pedido = 1100 + p, .Itens = {{.Produto = 3}}});
    const int primeiro = contador("COD_NOTA_FISCAL").toInt() + 1;
    const db::Decimal estoque1 = cn().scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 1").toDecimal();
    const db::Decimal estoque3 = cn().scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 3").toDecimal();

    int faturados[2] = {0, 0}, recusados[2] = {0, 0};
    const auto falha = DuasEstacoes([&](int i) {
        Estacao e(db.params());
        // Twenty orders of its own, then the same twenty as the other one, in opposite orders.
        for (int p = 0; p < 20; ++p)
            e.venda->GeraNotaFiscalPedido(1, 1000 + 20 * i + p, 0, 0, QDateTime::currentDateTime(), false);
        for (int p = 0; p < 20; ++p) {
            try {
                e.venda->GeraNotaFiscalPedido(1, i ? 1119 - p : 1100 + p, 0, 0, QDateTime::currentDateTime(),
                                              false);
                ++faturados[i];
            } catch (const FaturamentoRecusado& r) {
                if (!r.PedidoNaoEncontrado())
                    throw;
                ++recusados[i];
            }
        }
    });
    EXPECT_EQ(falha[0], "");
    EXPECT_EQ(falha[1], "");

    QSet<int> numeros;
    db::Statement st(cn(),
                     "select COD_NOTA_FISCAL from NOTA_CAB where COD_SERIE = '01' and COD_PEDIDO >= 1000");
    st.execute();
    while (st.next())
        numeros.insert(st.value(0).toInt());
    EXPECT_EQ(numeros.size(), 60);
    EXPECT_EQ(*std::min_element(numeros.begin(), numeros.end()), primeiro);
    EXPECT_EQ(*std::max_element(numeros.begin(), numeros.end()), primeiro + 59); // no gap
    EXPECT_EQ(contador("COD_NOTA_FISCAL"), QString::number(primeiro + 59));
    EXPECT_EQ(db.scalar("select count(*) from (select COD_PEDIDO from NOTA_CAB where COD_PEDIDO >= 1000 "
                        "group by COD_PEDIDO having count(*) = 1)"),
              "60");
    EXPECT_EQ(faturados[0] + faturados[1], 20);
    EXPECT_EQ(recusados[0] + recusados[1], 20);
    EXPECT_EQ(cn().scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 1").toDecimal(),
              estoque1 - db::Decimal::fromInt(40 * 6));
    EXPECT_EQ(cn().scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 3").toDecimal(),
              estoque3 - db::Decimal::fromInt(20 * 10 + 2 * 10)); // orders 1001 and 1021 sell it too
}
