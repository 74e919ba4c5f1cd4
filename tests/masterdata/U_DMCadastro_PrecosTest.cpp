// The priced-product list and the lists of the bulk price change.
#include "TestDatabase.h"
#include "masterdata/U_DMCadastro.h"

#include <gtest/gtest.h>

namespace {

// Closing before opening makes the dataset read the table again, so the list shows the current
// rows. The codes are sorted so the dataset's own order does not matter.
QList<qint64> produtos(data::ClientDataSet& cds)
{
    cds.close();
    cds.open();
    QList<qint64> codigos;
    for (cds.first(); !cds.eof(); cds.next())
        codigos << cds.field("COD_PRODUTO").asInteger();
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

} // namespace

// The module is built on the fixture's connection, and the first list must hold every product.
TEST(DMCadastroPrecosTest, OnlyProductsTaxedForTheThreeSaleOperationsInTheHomeStateArePriced)
{
    TestDatabase db;
    db::Connection& cn = db.connection();
    TDMCadastro dm(cn);
    const QList<qint64> todos = produtos(dm.cdsProdutoTab);
    ASSERT_EQ(todos.size(), db.count("PRODUTO"));

    // Product 2 loses its bonus row in Goiás, product 3 its sale row elsewhere only.
    cn.execute("delete from PRODUTO_FISCAL where COD_PRODUTO = 2 and COD_UF = 'GO' and COD_TIP_OPERACAO = 2");
    // Product 2 leaves the list, while product 3, which lost only a row outside the home state,
    // stays priced.
    cn.execute("delete from PRODUTO_FISCAL where COD_PRODUTO = 3 and COD_UF = 'SP' and COD_TIP_OPERACAO = 4");
    QList<qint64> esperados = todos;
    esperados.removeOne(2);
    EXPECT_EQ(produtos(dm.cdsProdutoTab), esperados);

    // A product's row is found by its key alone.
    ASSERT_TRUE(dm.cdsProdutoTab.locate("COD_EMP;COD_PRODUTO", {1, 3}));
    // The other station's change to QTD_A_FATURAR survives: the update matches on the key alone,
    // so it writes VLR_CUE without failing.
    cn.execute("update PRODUTO set QTD_A_FATURAR = 4 where COD_EMP = 1 and COD_PRODUTO = 3");
    dm.cdsProdutoTab.edit();
    dm.cdsProdutoTab.field("VLR_CUE").setValue(db::Decimal::parse(u"1.5"));
    dm.cdsProdutoTab.post();
    EXPECT_EQ(dm.cdsProdutoTab.applyUpdates(-1), 0);
    EXPECT_EQ(db.scalar("select VLR_CUE || '/' || QTD_A_FATURAR from PRODUTO where COD_PRODUTO = 3"),
              "1.500/4.000");
}

// Marking every product of group 8 as 'MP' drops that group alone from the lines, one fewer than
// GRUPO_PRODUTO.
TEST(DMCadastroPrecosTest, TheLinesAreThoseOfFinishedProductsWithTheirSupplier)
{
    TestDatabase db;
    db::Connection& cn = db.connection();
    cn.execute("update PRODUTO set TIPO_PROD = 'MP' where COD_GRUPO_PRODUTO = 8"); // drinks: raw material now
    TDMCadastro dm(cn);
    dm.cdsLinhaProduto.open();
    // Each line carries its supplier's name, which for group 1 is supplier 1's.
    EXPECT_EQ(dm.cdsLinhaProduto.recordCount(), db.count("GRUPO_PRODUTO") - 1);
    EXPECT_FALSE(dm.cdsLinhaProduto.locate("COD_GRUPO_PRODUTO", {8}));
    ASSERT_TRUE(dm.cdsLinhaProduto.locate("COD_GRUPO_PRODUTO", {1}));
    EXPECT_EQ(dm.cdsLinhaProduto.field("DES_NOM").asString(), "GRAOS");
    EXPECT_EQ(dm.cdsLinhaProduto.field("NOM_RAZAO_SOCIAL").asString(),
              db.scalar("select NOM_RAZAO_SOCIAL from FORNECEDOR where COD_FORNECEDOR = 1"));
}
