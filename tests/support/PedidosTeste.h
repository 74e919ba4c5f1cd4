#pragma once

// Orders and loads written by statement, as the order form and the load assembly leave them, for the
// tests and benchmarks of invoicing:
//
//   PedidoTeste p{.Pedido = 500, .Cliente = 2};
//   p.Itens = {{.Produto = 1, .Caixas = 3, .Preco = "10.00", .Desconto = "10"}};
//   GravaPedido(db.connection(), p);                 // header, items, the reservation of their units
//   GravaCarga(db.connection(), 1, 70, {500, 501});  // both orders in load 70, plate "KKK-1234"
//
// Numbers are texts in the point form ("1.234567"), bound to their columns; empty means NULL.

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <optional>

struct ItemTeste
{
    int Produto = 1;
    int Embalagem = 0;             // the package: COD_PROD_EMB = product x 10 + package
    int Caixas = 1;                // QTD_PEDIDO, packages
    std::optional<int> Unidades{}; // QTD_VENDA; none: packages x the package's QTD_A_RETIRAR
    QString Preco = "10.00";       // VLR_PRC_TABELA, per package
    QString Desconto{};            // PER_DESC
    QString DescontoTabela{};      // PER_DESC_TABELA
    QString Ipi{};                 // PER_IPI (the database computes VLR_IPI)
    QString Lote{};                // NUM_LOTE
};

struct PedidoTeste
{
    int Empresa = 1;
    int Pedido = 0;
    int Cliente = 2;
    std::optional<int> TipoVenda = 4; // none: NULL
    int Vendedor = 1;
    int CondPgto = 1;
    int TipoDoc = 1;
    QString Frete{}, OutrasDespesas{}, DescontoComercial{};
    QString Observacao{};
    QString Placa{};
    QList<ItemTeste> Itens{};
};

// The order with its items. When its sale type moves stock (MOVIMENTA_ESTOQUE 'S' or NULL), each
// item's units are added to the product's QTD_A_FATURAR, as the order form reserves them.
void GravaPedido(db::Connection& Conexao, const PedidoTeste& Pedido);

// The orders in load Carga: their CARGA rows and PEDIDO_CAB.COD_CARGA.
void GravaCarga(db::Connection& Conexao, int Empresa, int Carga, const QList<int>& Pedidos,
                const QString& Placa = QStringLiteral("KKK-1234"));

// n items of distinct products, in product order from Primeiro on, each with one package of Preco.
QList<ItemTeste> ItensDistintos(int Quantos, int Primeiro = 1,
                                const QString& Preco = QStringLiteral("10.00"));
