/*
 * Sets up and tears down the sales test fixture and gives it helpers that write orders by
 * statement and read reservations back. SetUp applies the regional settings, opens the main
 * module's connection on the test database and then creates the sales module, and TearDown
 * releases them in reverse order before the base fixture.
 */
#include "VendasTeste.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "sales/U_DMVenda.h"

void VendasTest::SetUp()
{
    ConfiguraRegional();
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    CriaDMVenda();
}

void VendasTest::TearDown()
{
    // The sales module is released before DMPrincipal, reversing the order in which SetUp creates
    // them.
    DMVenda.reset();
    DMPrincipal.reset();
    FormTest::TearDown();
}

// The header always belongs to company 1 and client 2 and is dated today. Each item's COD_PROD_EMB
// is product times ten plus package, so product 7 in package 1 gives 71. QTD_PEDIDO is 1,
// QTD_VENDA is the given quantity and the price is 10. An empty item list leaves a header with no
// items.
void VendasTest::gravaPedido(int Pedido, int TipoVenda, const QList<Item>& Itens)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA) values (1, :P, 2, 1, 1, current_date, 1, :T)",
               {Pedido, TipoVenda});
    for (const Item& i : Itens)
        cn.execute(
            "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
            "QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, NUM_LOTE) values (1, :P, :PR, :E, :PE, 1, :Q, 10, :L)",
            {Pedido, i.Produto, i.Embalagem, i.Produto * 10 + i.Embalagem, i.Quantidade, i.Lote});
}

// The result is the stored text, so a quantity of 17 reads "17.000" and a NULL reads as an empty
// string.
QString VendasTest::reservado(int Produto)
{
    return db.scalar("select QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
}
