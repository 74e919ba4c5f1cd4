// The demo company invoices a load as a new user would: a large order in Goiânia and a small one to
// another state.
#include "FaturamentoTeste.h"

#include "fiscal/ArquivoNfe.h"
#include "masterdata/U_DMCadastro.h"
#include "sales/U_DMVenda.h"

TEST_F(FaturamentoTest, TheDemoInvoicesALoadOfAGoianiaOrderAndAnotherStatesOrder)
{
    GravaPedido(cn(),
                {.Pedido = 500, .Cliente = 3, .Frete = "30.00", .Itens = ItensDistintos(25, 1, "25.00")});
    GravaPedido(cn(), {.Pedido = 501, .Cliente = 20, .Vendedor = 3, .Itens = ItensDistintos(3, 26, "40.00")});
    GravaCarga(cn(), 1, 7, {500, 501}, "KKK-1234");
    const QString vendido =
        "(select sum(i.QTD_VENDA) from PEDIDO_ITEM i where i.COD_PRODUTO = p.COD_PRODUTO and i.COD_PEDIDO in "
        "(500, 501))"; // the demo's own open orders stay
    const QString antes = db.scalar("select list((QTD_EST - " + vendido + ") || '/' || (QTD_A_FATURAR - " +
                                    vendido + "), ',') from PRODUTO p where COD_PRODUTO <= 28");
    const int numero = contador("COD_NOTA_FISCAL").toInt();

    // As the load invoicing runs them: every order of the load in the view's order.
    venda().CdsVwCabNota.params().param("COD_EMP").setValue(1);
    venda().CdsVwCabNota.params().param("COD_CARGA").setValue(7);
    venda().CdsVwCabNota.open();
    QList<int> pedidos;
    for (venda().CdsVwCabNota.first(); !venda().CdsVwCabNota.eof(); venda().CdsVwCabNota.next())
        pedidos.append(int(venda().CdsVwCabNota.field("COD_PEDIDO").asInteger()));
    std::sort(pedidos.begin(), pedidos.end());
    ASSERT_EQ(pedidos, QList<int>({500, 501}));
    for (int pedido : pedidos)
        venda().GeraNotaFiscalPedido(1, pedido, 7, 1, QDateTime::currentDateTime(), false);

    // Twenty items per document: two invoices with consecutive numbers, the freight split between them.
    EXPECT_EQ(
        documentos(500, "COD_NOTA_FISCAL || '/' || (select count(*) from NOTA_ITENS i where "
                        "i.COD_NOTA_FISCAL = NOTA_CAB.COD_NOTA_FISCAL and i.COD_SERIE = NOTA_CAB.COD_SERIE)"),
        QStringList({QString("%1/20").arg(numero + 1), QString("%1/5").arg(numero + 2)}));
    EXPECT_EQ(documentos(500, "VLR_FRETE"), QStringList({"24.00", "6.00"}));
    EXPECT_EQ(db.scalar("select sum(VLR_TOT_NOTA) from NOTA_CAB where COD_PEDIDO = 500"),
              db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = 500"));
    EXPECT_EQ(documentos(500, "distinct COD_CFOP || ' ' || COD_PLACA || ' ' || COD_CARGA"),
              QStringList{"5102 KKK-1234 7"});

    // The client in Brasília: the interstate CFOP and 12 % ICMS.
    EXPECT_EQ(documentos(501, "COD_NOTA_FISCAL || ' ' || COD_CFOP"),
              QStringList{QString("%1 6102").arg(numero + 3)});
    EXPECT_EQ(itens(501, "COD_CFOP || ' ' || ALQ_ICMS || ' ' || VLR_ICMS"),
              QStringList({"6102 12.000 4.80", "6102 12.000 4.80", "6102 12.000 4.80"}));

    // Stock and reservation fell by the units sold, and the NF-e form can send every invoice.
    EXPECT_EQ(
        db.scalar("select list(QTD_EST || '/' || QTD_A_FATURAR, ',') from PRODUTO p where COD_PRODUTO <= 28"),
        antes);
    for (int n = numero + 1; n <= numero + 3; ++n)
        EXPECT_NO_THROW(
            MontaRequisicao(TipoRequisicao::NFe, LeDadosNfe(*DMCadastro, TipoRequisicao::NFe, n, "01")))
            << n;
}
