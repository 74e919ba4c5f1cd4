// The order form: an order entered, priced, checked, reserved and saved whole.
#include "PedidoTeste.h"
#include "sales/U_DMVenda.h"

TEST_F(PedidoTest, AnOrderOfThreeItemsIsSavedWhole)
{
    novo();
    const int pedido = contador("COD_PEDIDO");
    EXPECT_EQ(form->dbtNumeroPedido->text(), QString::number(pedido));
    cabecalho();
    item("10", "3");
    item("20", "2");
    item("31", "5");
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(linha(10, "DES_PRODUTO;DES_EMBALAGEM;QTD_PEDIDO;QTD_VENDA;VLR_PRC_TABELA"),
              "ARROZ TIPO 1 AGULHINHA 5KG|FD 6UN|3|18|185,90");
    EXPECT_EQ(reservado(1), "18.000");
    EXPECT_EQ(reservado(2), "20.000");
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(db.count("PEDIDO_CAB", "COD_PEDIDO = " + QString::number(pedido)), 1);
    EXPECT_EQ(db.count("PEDIDO_ITEM", "COD_PEDIDO = " + QString::number(pedido)), 3);
    EXPECT_EQ(db.count("CARGA", "COD_PEDIDO = " + QString::number(pedido)), 1);
    EXPECT_EQ(reservado(1), reservaGravada(1) + ".000");
    EXPECT_EQ(reservado(3), reservaGravada(3) + ".000");
}
