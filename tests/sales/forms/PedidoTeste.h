#pragma once

// The order form on the demo database (see TabelasTest): a form opened as its openers open it, and
// the user's hands on its boxes and grid.

#include "TabelasTeste.h"

#include "sales/FPedidoVenda.h"

#include <memory>

class PedidoTest : public TabelasTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new order / a stored order of company 1, shown (not modally).
    TF_PedidoVenda& novo();
    TF_PedidoVenda& abre(int Pedido);
    // The user types a code into a box and leaves its group (for "  Outras Informações  ").
    void digita(QWidget* Edit, const QString& Texto);
    // The user puts the focus on another box.
    static void saiPara(QWidget* Caixa);
    // The header as the user fills it, box after box: sale type, document type, seller, client and
    // payment condition (ALIANCA CAMPINAS, seller 1 of sale table 1, condition 2 of term "28 DD").
    void cabecalho(int Tipo = 4, int Documento = 1, int Vendedor = 1, int Cliente = 5, int Condicao = 2);
    // The user enters the grid (a new row opens) and types the code into "Produto".
    void produto(const QString& Codigo);
    // The user types into a cell of the current row and presses Enter; an empty text clears it.
    void celula(const QString& Campo, const QString& Texto);
    // A new item: code, quantity and (when given) discount, then the row is left (Down).
    void item(const QString& Codigo, const QString& Quantidade, const QString& Desconto = {});
    void posta(); // the user leaves the row (Down)
    // The user changes a cell of an item already posted and leaves the row. (Entering another column
    // of a row not being edited starts a new item: the row is put into edit first, as typing in its
    // own column does.)
    void altera(int CodProdEmb, const QString& Campo, const QString& Texto);
    // The user abandons the order (F8).
    void descarta();
    // Fields of the item of a product package, as shown ("" when there is none).
    QString linha(int CodProdEmb, const QString& Campos);
    // A product's stock columns.
    void estoque(int Produto, int Est, int AFaturar);
    // A product of the test's own: one package (its units) priced in sale table 1 (table discount 5),
    // taxed for sale type 4 in GO, cost 1, normal situation, 1000 units in stock, IPI as given.
    void produtoNovo(int Produto, int Embalagem, const char* Preco, int Unidades = 1,
                     const char* PerIpi = "0");
    // The product is kept by lot, with these lots and their free units.
    void lotes(int Produto, const QList<std::pair<QString, int>>& Lotes);
    // A client of the test's own in GO ("CLIENTE <code>"): credit situation, limit, document type.
    void clienteNovo(int Cliente, int Situacao, const db::Value& Limite, int Documento);
    // A stored open order of company 1 (BOM PRECO, seller 1, condition 1), written by statement; when its
    // sale type moves stock, the products' counters hold its units, as the form leaves them.
    struct Item
    {
        int Produto;
        int Embalagem;
        int Pedido;                  // packages
        int Venda;                   // units
        const char* Preco = nullptr; // the sale table's
        QString Lote = {};
    };
    void pedidoGravado(int Pedido, int Tipo, const QList<Item>& Itens);
    // A company switch of EMPRESA, read by the next form.
    void empresa(const QString& Coluna, const db::Value& Valor);
    // Σ QTD_VENDA of the stored open orders of stock-moving sale types, per product.
    QString reservaGravada(int Produto);
    QString reservado(int Produto);
    int unidades(int Produto) { return reservado(Produto).toDouble(); } // the counter, whole

    void pedidoAbaixoDoMinimo(); // (FPedidoVenda_GravaTest.cpp)

    std::unique_ptr<TF_PedidoVenda> form;
};
