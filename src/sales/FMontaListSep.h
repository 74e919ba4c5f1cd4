#pragma once

// The picking list: orders are listed and saved as a load the way the load assembly does it, and as
// soon as an order is marked its items take their units from the product's lots, oldest first,
// recorded per lot (InduzLotePedido). "Imprimir Lista" prints the day's allocations.

#include "FMontaPadrao.h"
#include "platform/db/Decimal.h"

#include <memory>

namespace db {
class Connection;
}

// What one allocation run did.
struct TInducaoLote
{
    int NumTransSai = 0;    // the run's number (counter NUM_TRANS_SAI of company 1)
    db::Decimal Quantidade; // units taken from lots; 0 when nothing was outstanding or free
};

// Allocates lots to order CodPedido of company CodEmp in one transaction of its own: each item, in
// key order, takes what it still lacks (QTD_VENDA - QTD_ATENDIDA, in stock units) from the free
// quantity of its product's lots (QTD_EST - QTD_RESERVADA - QTD_UTILIZADA), oldest production date
// first, undated lots last, ties by lot code; an item with a chosen lot takes from that lot only. Each
// take raises the item's QTD_ATENDIDA and the lot's QTD_RESERVADA and writes one PEDIDO_ITEM_LOTE row
// (status 'M', the server's date, the run's number); an order that took something gets SIT_MONTAGEM
// 'S'. Never beyond a lot's free stock nor beyond the order: when another workstation changed the
// rows meanwhile the run starts again on fresh data, and after a few tries it gives up. Raises
// db::Error with the message when the run could not be done; nothing of it stays then.
TInducaoLote InduzLotePedido(db::Connection& Conexao, int CodEmp, int CodPedido);

// The reads of the allocation (the order's items, a product's free lots), prepared once and run by
// every allocation made through it: the picking list keeps one while it is open. Its writes are
// prepared by each run, so they fire the tables' triggers as they are then (a kept write goes on
// without a trigger made after it was prepared).
class TInducaoPreparada
{
public:
    explicit TInducaoPreparada(db::Connection& Conexao);
    ~TInducaoPreparada();
    TInducaoPreparada(const TInducaoPreparada&) = delete;
    TInducaoPreparada& operator=(const TInducaoPreparada&) = delete;

    db::Connection& Conexao() const { return m_conexao; }
    struct Comandos;
    Comandos& comandos(); // prepared again when the connection closed meanwhile

private:
    db::Connection& m_conexao;
    std::unique_ptr<Comandos> m_comandos;
};

// As InduzLotePedido, through the statements kept by Preparada (on its connection).
TInducaoLote InduzLotePedido(TInducaoPreparada& Preparada, int CodEmp, int CodPedido);

class TF_MontaListSep : public TF_MontaPadrao
{
    Q_OBJECT

public:
    explicit TF_MontaListSep(QWidget* parent = nullptr);

    ui::BitBtn* btnImprimir;
    QMenu* Manutencao;

    void btnImprimirClick();
    // The lots of the current order allocated, when it is marked.
    void InduzLote();

private:
    std::unique_ptr<TInducaoPreparada> m_inducao; // made at the first allocation
};
