#pragma once

// Orders (through GravaPedido), loads, invoices and lots for the load assembly and the picking list,
// written by statement on a test database (the database makes the orders' CARGA rows). Mixed into the
// fixtures of the sales routines and of the sales forms:
//
//   class CargasTest : public VendasTest, protected PedidosCarga
//   {
//       CargasTest() : PedidosCarga(db) {}
//   };

#include "PedidosTeste.h"
#include "TestDatabase.h"
#include "platform/db/Decimal.h"

#include <QDate>
#include <QList>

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

class PedidosCarga
{
protected:
    explicit PedidosCarga(TestDatabase& Banco) : m_banco(Banco) {}

    // The demo's open orders taken away, so that each test lists only its own; product 7 weighs 1 g.
    void preparaPedidos()
    {
        db::Connection& cn = m_banco.connection();
        for (const char* tabela : {"PEDIDO_ITEM", "PEDIDO_CAB", "CARGA"})
            cn.execute(QString("delete from %1").arg(tabela));
        cn.execute("update PRODUTO set VLR_PESO_UNITARIO = 0.001 where COD_EMP = 1 and COD_PRODUTO = 7");
    }

    // An open order of company 1 for the client, worth Valor (one unit of product 7 at that price),
    // weighing Gramas grams and of Volume volumes (empty: none).
    void pedido(int Pedido, int Cliente, const char* Valor, int Gramas = 1000, const char* Volume = "1")
    {
        GravaPedido(m_banco.connection(),
                    {.Pedido = Pedido,
                     .Cliente = Cliente,
                     .Itens = {{.Produto = 7, .Embalagem = 1, .Unidades = Gramas, .Preco = Valor}}});
        m_banco.connection().execute(
            "update PEDIDO_CAB set TOT_VOLUME = :V where COD_EMP = 1 and COD_PEDIDO = :P",
            {*Volume ? db::Value(db::Decimal::parse(QString::fromUtf8(Volume))) : db::Value(), Pedido});
    }
    // Load and plate of the order in PEDIDO_CAB, in CARGA and in its items: "7 KDJ-4521|7 KDJ-4521|7".
    QString carga(int Pedido)
    {
        return m_banco.scalar(
            "select p.COD_CARGA || ' ' || coalesce(p.COD_PLACA, '-') || '|' || c.COD_CARGA || ' ' || "
            "coalesce(c.COD_PLACA, '-') || '|' || (select list(distinct i.COD_CARGA) from PEDIDO_ITEM i "
            "where i.COD_EMP = 1 and i.COD_PEDIDO = p.COD_PEDIDO) from PEDIDO_CAB p join CARGA c on "
            "c.COD_EMP = p.COD_EMP and c.COD_PEDIDO = p.COD_PEDIDO where p.COD_EMP = 1 and "
            "p.COD_PEDIDO = :P",
            {Pedido});
    }
    // An invoice of the order in its load, as invoicing the load writes it.
    void fatura(int Pedido, int Carga)
    {
        m_banco.connection().execute(
            "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, DAT_EMISSAO, "
            "COD_CARGA, COD_PEDIDO, COD_CLIENTE, COD_TIP_VENDA, COD_CFOP) values (1, 5000 + :P, "
            "'01', 'NF', current_date, :C, :P, 2, 4, '5102')",
            {Pedido, Carga});
    }
    // Puts the orders into a load as another workstation's load form saves it (the plate in both rows).
    void poeNaCarga(const QList<int>& Pedidos, int Carga, const QString& Placa = "KDJ-4521")
    {
        for (int p : Pedidos)
            for (const char* tabela : {"PEDIDO_CAB", "CARGA"})
                m_banco.connection().execute(
                    QString("update %1 set COD_CARGA = :N, COD_PLACA = :PL where COD_EMP = 1 "
                            "and COD_PEDIDO = :P")
                        .arg(tabela),
                    {Carga, Placa, p});
    }
    // An order of client 2 with these items.
    void pedidoLotes(int Pedido, const QList<ItemLote>& Itens)
    {
        PedidoTeste pedido{.Pedido = Pedido};
        for (const ItemLote& i : Itens)
            pedido.Itens.append({.Produto = i.Produto,
                                 .Embalagem = i.Embalagem,
                                 .Caixas = i.Pacotes,
                                 .Unidades = i.Unidades,
                                 .Lote = i.Lote});
        GravaPedido(m_banco.connection(), pedido);
    }
    // The product's lots are only these.
    void lotes(int Produto, const QList<Lote>& Lotes)
    {
        db::Connection& cn = m_banco.connection();
        cn.execute("delete from ESTOQUE_LOTE_VENDA where COD_PRODUTO = :P", {Produto});
        for (const Lote& l : Lotes)
            cn.execute("insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, "
                       "QTD_RESERVADA, "
                       "QTD_UTILIZADA) values (:P, :L, :D, :Q, 0, 0)",
                       {Produto, l.Codigo,
                        *l.Producao ? db::Value(QDate::fromString(l.Producao, Qt::ISODate)) : db::Value(),
                        l.Estoque});
    }
    // The allocations of the order, "LOTE=QTD" by lot and quantity ("" when none).
    QString alocado(int Pedido)
    {
        return m_banco.scalar(
            "select list(NUM_LOTE || '=' || cast(QTD as integer), ' ') from (select NUM_LOTE, QTD "
            "from PEDIDO_ITEM_LOTE where COD_EMP = 1 and COD_PEDIDO = :P order by NUM_LOTE, QTD)",
            {Pedido});
    }

private:
    TestDatabase& m_banco;
};
