#pragma once

// The order lookup on the demo database, set up as the program starts (see CadastrosTest) with the
// sales module, the receivable and report actions wired, 20 items per document, the report project
// printing into a PDF file and drive C a temporary folder with the sender's request folders.
//
// The fixture's orders (company 1, demo clients, one item each unless said), by number:
//   101 30/04/2024 VENDA                          109 01/06/2024 VENDA
//   102 01/05/2024 VENDA, client 2, two items     110 16/05/2024 VENDA, cancelled
//   103 31/05/2024 VENDA SUBST TRIBUTARIA (5)     111 18/05/2024 VENDA, client 3
//   104 15/05/2024 ORCAMENTO (3)                  and company 2's order 102 of 15/04/2024
//   105 20/05/2024 sale type 6 " VENDA " (blanks)
//   106 10/05/2024 VENDA, in load 12
//   107 12/05/2024 VENDA, invoiced
//   108 14/05/2024 VENDA, SIT_FATURADO null

#include "CadastrosTeste.h"
#include "CommitWhenWaitedOn.h"
#include "FaturamentoTeste.h"
#include "PedidosTeste.h"
#include "receivables/FConPedidoVenda.h"

#include <QTemporaryDir>
#include <memory>

class ConPedidoVendaTest : public CadastrosTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture's orders.
    void pedidos();
    // An order of the fixture's kind: company 1, client 2, dated, one item of product 2 (or Itens).
    void pedido(int Numero, const QDate& Data, int TipoVenda = 4,
                const QList<ItemTeste>& Itens = {{.Produto = 2}}, int Empresa = 1, int Cliente = 2);
    // The form shown (not modally) and listing the orders of the dates in the situation given.
    TF_ConPedidoVenda& abre();
    void pesquisa(const QDate& Inicio, const QDate& Fim, int Situacao);
    // The order numbers listed, ascending.
    QList<int> listados();
    // The list on that order (of company 1).
    void seleciona(int Pedido);
    // The form shown listing May's orders in the situation, on that order.
    void abreEm(int Pedido, int Situacao = 0);
    // The order's columns, "|" between them.
    QString coluna(int Pedido, const QString& Colunas, int Empresa = 1);
    // A product's QTD_EST and QTD_A_FATURAR, "est/res".
    QString estoque(int Produto);
    // estoque() of products 2 and 3 (blank between) once the order's items are given back.
    QString devolucao(int Pedido);
    // The request files in the sender's NF-e and NFC-e folders, by name.
    QStringList arquivosNfe() const;
    QStringList arquivosNfce() const;

    std::unique_ptr<TF_ConPedidoVenda> form;
    QTemporaryDir pasta;
    TemporaryDrive drive;
    QString pdf() const { return pasta.filePath("pedido.pdf"); }
};

// The dates of the fixture.
inline QDate Dia(int Dia, int Mes)
{
    return QDate(2024, Mes, Dia);
}

// A refusal of an order of BOM PRECO (client 2): "O pedido nº ...", its client's names, the ending.
QString Recusa(int Pedido, const char* Fim);
// A question about an order of BOM PRECO: its start, the number and the client's names.
QString Pergunta(const char* Inicio, int Pedido);
