// The stock reservation: relative changes of PRODUTO.QTD_A_FATURAR, the give-back of an order, the
// sale types that move stock, and two workstations reserving at once.
#include "DuasEstacoes.h"
#include "VendasTeste.h"

#include "platform/db/Connection.h"
#include "platform/ui/Abort.h"
#include "sales/U_DMVenda.h"

// Each case stores a starting value and then adds or subtracts: 12 + 5 gives 17.000, 17 - 20 gives
// -3.000, so the result may go below zero, and NULL + 3 gives 3.000, so NULL counts as zero.
TEST_F(VendasTest, AReservationAddsOrTakesTheQuantityFromWhatIsStored)
{
    struct Caso
    {
        const char* antes; // "" for NULL
        int quantidade;
        bool soma;
        const char* depois;
    };
    const Caso casos[] = {{"12", 5, true, "17.000"}, {"17", 20, false, "-3.000"}, {"", 3, true, "3.000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        db.connection().execute("update PRODUTO set QTD_A_FATURAR = :Q where COD_EMP = 1 and COD_PRODUTO = 7",
                                {*c.antes ? db::Value(QString(c.antes)) : db::Value()});
        EXPECT_TRUE(DMVenda->AtualizaAFaturar(1, 7, unidades(c.quantidade), c.soma));
        EXPECT_EQ(reservado(7), c.depois);
        // The product row is left open on the product as it now stands.
        EXPECT_EQ(DMVenda->cdsConProduto.field("COD_PRODUTO").asInteger(), 7);
        EXPECT_EQ(DMVenda->cdsConProduto.field("QTD_A_FATURAR").asDecimal().toString(), c.depois);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(VendasTest, AProductThatDoesNotExistChangesNothingAndSaysSo)
{
    // The sum over all products, with NULL taken as zero, proves that no row changed.
    const QString soma = db.scalar("select sum(coalesce(QTD_A_FATURAR, 0)) from PRODUTO");
    EXPECT_THROW(DMVenda->AtualizaAFaturar(1, 999, unidades(4), true), ui::Abort);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Não foi encontrado o produto na base de dados.\rPor Favor!!! Verifique..."));
    EXPECT_EQ(db.scalar("select sum(coalesce(QTD_A_FATURAR, 0)) from PRODUTO"), soma);
    // cdsConProduto is left empty when the product is not found.
    EXPECT_TRUE(DMVenda->cdsConProduto.isEmpty());
    // Another company's product of that code is not this one.
    EXPECT_THROW(DMVenda->AtualizaAFaturar(2, 7, unidades(4), true), ui::Abort);
}

// Only an uppercase 'S' or NULL moves stock. A lowercase 's', a blank, an empty string and 'N' do
// not, and a sale type that does not exist gives false.
TEST_F(VendasTest, OnlyASaleTypeMarkedSOrLeftEmptyMovesStock)
{
    db::Connection& cn = db.connection();
    const std::pair<db::Value, bool> casos[] = {{"S", true},  {db::Value(), true}, {"N", false},
                                                {"s", false}, {" ", false},        {"", false}};
    for (const auto& [valor, move] : casos) {
        SCOPED_TRACE(valor.isNull() ? "NULL" : valor.toString().toStdString());
        cn.execute("update TIP_VENDA set MOVIMENTA_ESTOQUE = :M where COD_TIP_VENDA = 4", {valor});
        EXPECT_EQ(DMVenda->MovimentaEstoque(4), move);
    }
    EXPECT_FALSE(DMVenda->MovimentaEstoque(99)); // no such sale type
}

TEST_F(VendasTest, AnOrderGivesBackEveryStoredItemOnlyWhenItsSaleTypeMovesStock)
{
    db::Connection& cn = db.connection();
    cn.execute("update PRODUTO set QTD_A_FATURAR = 100 where COD_EMP = 1 and COD_PRODUTO in (7, 8)");
    gravaPedido(910, 4, {});
    // Order 911 takes 6 + 12 = 18 units of product 7 across two lots and 5 of product 8.
    gravaPedido(911, 4, {{7, 1, 6, "L1"}, {7, 1, 12, "L2"}, {8, 1, 5}}); // one package on two lots
    gravaPedido(912, 3, {{7, 1, 30}});                                   // ORCAMENTO: 'N'

    DMVenda->EstornaAFaturarPedido(1, 910);
    EXPECT_EQ(reservado(7), "100.000");
    DMVenda->EstornaAFaturarPedido(1, 911);
    // 100 - 18 gives 82 for product 7, and 100 - 5 gives 95 for product 8. Order 910 has no items,
    // order 912's sale type does not move stock and order 999 does not exist, so each of them
    // leaves 82.
    EXPECT_EQ(reservado(7), "82.000");
    EXPECT_EQ(reservado(8), "95.000");
    DMVenda->EstornaAFaturarPedido(1, 912);
    EXPECT_EQ(reservado(7), "82.000");
    DMVenda->EstornaAFaturarPedido(1, 999); // no such order
    EXPECT_EQ(reservado(7), "82.000");
    EXPECT_FALSE(cn.inTransaction());
}

// The trigger refuses the update of product 8, so the give-back fails after product 7 has been
// handled. Product 7 still reads 50 and no transaction remains open.
TEST_F(VendasTest, AGiveBackThatFailsOnALaterItemGivesBackNothing)
{
    db::Connection& cn = db.connection();
    cn.execute("update PRODUTO set QTD_A_FATURAR = 50 where COD_EMP = 1 and COD_PRODUTO in (7, 8)");
    cn.execute("create exception E_TESTE 'produto bloqueado'");
    cn.execute("create trigger TESTE_BLOQUEIA for PRODUTO before update as begin "
               "if (new.COD_PRODUTO = 8) then exception E_TESTE; end");
    gravaPedido(913, 4, {{7, 1, 6}, {8, 1, 5}});
    EXPECT_THROW(DMVenda->EstornaAFaturarPedido(1, 913), std::exception);
    EXPECT_EQ(reservado(7), "50.000");
    EXPECT_EQ(reservado(8), "50.000");
    EXPECT_FALSE(cn.inTransaction());
}

// When the caller already holds a transaction, the give-back runs inside it: the transaction stays
// open, cdsConProduto shows 40 - 6 = 34, and the caller's rollback brings back 40.
TEST_F(VendasTest, InsideTheCallersTransactionTheGiveBackIsUndoneWithIt)
{
    db::Connection& cn = DMVenda->Conexao();
    db.connection().execute("update PRODUTO set QTD_A_FATURAR = 40 where COD_EMP = 1 and COD_PRODUTO = 7");
    gravaPedido(914, 4, {{7, 1, 6}});
    cn.startTransaction();
    DMVenda->EstornaAFaturarPedido(1, 914);
    EXPECT_TRUE(cn.inTransaction());
    EXPECT_EQ(DMVenda->cdsConProduto.field("QTD_A_FATURAR").asDecimal().toString(), "34.000");
    cn.rollback();
    EXPECT_EQ(reservado(7), "40.000");
}

// Each station opens its own connection, scratch dataset and module, so the only thing they share
// is the product row. DuasEstacoes returns one failure text per station, which must be empty for
// both. With 300 single units per station the result must be 10 + 600 = 610.
TEST_F(VendasTest, TwoWorkstationsReservingTheSameProductLoseNoUnit)
{
    db.connection().execute("update PRODUTO set QTD_A_FATURAR = 10 where COD_EMP = 1 and COD_PRODUTO = 7");
    constexpr int PorEstacao = 300;
    const auto falha = DuasEstacoes([&](int) {
        db::Connection cn;
        cn.open(db.params());
        data::SqlDataSet scratch{&cn, {}, "SdsSQL"};
        TDMVenda venda(cn, scratch);
        for (int n = 0; n < PorEstacao; ++n)
            venda.AtualizaAFaturar(1, 7, unidades(1), true);
    });
    EXPECT_EQ(falha[0], "");
    EXPECT_EQ(falha[1], "");
    EXPECT_EQ(reservado(7), QString::number(10 + 2 * PorEstacao) + ".000");
}
