#pragma once

// Orders for the load assembly and the picking list on the demo database, written by statement (the
// database makes their CARGA rows). The demo's own open orders are taken away first, so each test
// lists only its own; the sales actions are wired.

#include "VendasTeste.h"

#include <functional>

class TF_MontaPadrao;
namespace ui {
class DBLookupComboBox;
}

// An order item for the lot allocation: Pacotes packages of the product's package holding Unidades
// units, with the lot the order chose ('' for none).
struct ItemLote
{
    int Produto;
    int Embalagem;
    int Pacotes;
    int Unidades;
    QString Lote = {};
};

// A lot of a product: code, production date ("" for none), stock.
struct Lote
{
    const char* Codigo;
    const char* Producao;
    int Estoque;
};

class CargasTest : public VendasTest
{
protected:
    void SetUp() override;

    // An open order of company 1 for the client, worth Valor (one unit of product 7 at that price),
    // weighing Gramas grams (product 7 weighs 1 g a unit here) and of Volume volumes (empty: none).
    void pedido(int Pedido, int Cliente, const char* Valor, int Gramas = 1000, const char* Volume = "1");
    // Load and plate of the order in PEDIDO_CAB, in CARGA and in its items: "7 KDJ-4521|7 KDJ-4521|7".
    QString carga(int Pedido);
    // An invoice of the order in its load, as invoicing the load writes it.
    void fatura(int Pedido, int Carga);
    // Puts the orders into a load as another workstation would have.
    void poeNaCarga(const QList<int>& Pedidos, int Carga, const QString& Placa = "KDJ-4521");

    // An order of client 2 with these items.
    void pedidoLotes(int Pedido, const QList<ItemLote>& Itens);
    // The product's lots are only these.
    void lotes(int Produto, const QList<Lote>& Lotes);
    // The allocations of the order, "LOTE=QTD" by lot and quantity ("" when none).
    QString alocado(int Pedido);
    // The last number counter key Nome of company 1 gave.
    int contador(const QString& Nome);
    // Two workstations, each on a connection of its own, run Rodadas rounds of Trabalho in step: a
    // round starts when both have ended the one before and EntreRodadas has run. What either raises
    // fails the test.
    void duasEstacoes(int Rodadas,
                      const std::function<void(db::Connection&, int Estacao, int Rodada)>& Trabalho,
                      const std::function<void()>& EntreRodadas = {});
};

// The orders the form lists, in number order, a marked one followed by '*': "1* 2 5*".
QString listados(const TF_MontaPadrao& Form);
// The user goes to the order in the grid and presses a key there (Space marks it).
void teclaNoPedido(TF_MontaPadrao& Form, int Pedido, int Tecla = Qt::Key_Space);
// The user chooses the row of a lookup combo that shows the text.
void escolhe(ui::DBLookupComboBox* Combo, const QString& Texto);
