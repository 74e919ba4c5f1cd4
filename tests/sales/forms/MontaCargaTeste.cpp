/*
 * Fixture and helpers for the load-assembly form. SetUp builds the base data before it adds the
 * test's orders, and TearDown releases DMVenda before the base teardown. listados reads the form's
 * list into comparable text, and teclaNoPedido moves to an order and presses a key in the grid.
 */
#include "MontaCargaTeste.h"

#include "platform/ui/DBGrid.h"
#include "sales/FMontaPadrao.h"
#include "sales/U_DMVenda.h"

#include <QMap>

void MontaCargaTest::SetUp()
{
    TabelasTest::SetUp();
    preparaPedidos();
}

void MontaCargaTest::TearDown()
{
    DMVenda.reset(); // the forms created it
    TabelasTest::TearDown();
}

QString listados(const TF_MontaPadrao& Form)
{
    data::ClientDataSet& lista = Form.Lista();
    // "-" marks a closed list, which keeps it apart from an open list that has no rows (empty
    // text).
    if (!lista.isActive())
        return "-";
    // QMap sorts by order number and keeps one entry per order. For example, rows 5 (marked), 1
    // (marked) and 2 give "1* 2 5*".
    QMap<int, bool> pedidos;
    const data::Field& pedido = lista.field("COD_PEDIDO");
    const data::Field& marcado = lista.field("Marcado");
    for (int i = 0; i < lista.viewCount(); ++i)
        pedidos.insert(lista.viewValue(i, pedido).toInt(), lista.viewValue(i, marcado).toBool());
    QStringList texto;
    for (auto p = pedidos.cbegin(); p != pedidos.cend(); ++p)
        texto << QString::number(p.key()) + (p.value() ? "*" : "");
    return texto.join(' ');
}

void teclaNoPedido(TF_MontaPadrao& Form, int Pedido, int Tecla)
{
    // The ASSERT returns only from this helper, so when the order is missing the key is not
    // pressed.
    ASSERT_TRUE(Form.Lista().locate("COD_PEDIDO", {Pedido})) << Pedido;
    press(Form.grdPedidos, Tecla);
}
