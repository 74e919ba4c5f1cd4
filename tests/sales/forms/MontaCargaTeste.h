#pragma once

// The load assembly and the picking list on the demo database, set up as the program starts (see
// TabelasTest), with orders of the test's own (see PedidosCarga).

#include "TabelasTeste.h"
#include "sales/PedidosCarga.h"

class TF_MontaPadrao;

class MontaCargaTest : public TabelasTest, protected PedidosCarga
{
protected:
    MontaCargaTest() : PedidosCarga(db) {}
    void SetUp() override;
    void TearDown() override;
};

// The orders the form lists, in number order, a marked one followed by '*': "1* 2 5*".
QString listados(const TF_MontaPadrao& Form);
// The user goes to the order in the grid and presses a key there (Space marks it).
void teclaNoPedido(TF_MontaPadrao& Form, int Pedido, int Tecla = Qt::Key_Space);
