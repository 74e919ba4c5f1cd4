#pragma once

// What the order lookup does to one stored order, each all or nothing in one transaction on the sales
// module's connection: cancelling it, and turning one order straight into its coupons or its invoices
// with their receivable titles.
//
//   CancelaPedido(*DMVenda, 1, 120, [](const TEstadoPedido& e) { return e.SitFaturado == "N" ? "" : "...";
//   }); const QList<int> notas = FaturaPedidoUnico(*DMVenda, TDocumentoPedido::NotaFiscal, 1, 120, verifica);
//
// The order is read with its row locked and checked again as stored (the list it was chosen from may
// be out of date): another workstation working on it meanwhile makes this one wait, and then run again
// on what the other committed, so the user is refused for the order's new state. A refusal of the
// check, of the invoicing or of the database takes everything back, and its message is shown once the
// transaction has ended (a silent ui::Abort follows).

#include <QList>
#include <QString>
#include <functional>

class TDMVenda;

// What decides what may be done with an order, as stored. Texts are null for NULL.
struct TEstadoPedido
{
    QString StaCancelado;
    QString SitFaturado;
    int CodCarga = 0;
    QString DesTipVenda; // the description of its sale type, as stored (CHAR: blanks after it)
};

// The check of the order lookup for what it is about to do: the refusal's message, or an empty text.
using TVerificaPedido = std::function<QString(const TEstadoPedido&)>;

// The order's state read with its row locked, inside the connection's transaction.
TEstadoPedido LeEstadoPedido(TDMVenda& Venda, int CodEmp, int CodPedido);

// Cancels the order when Verifica allows it: STA_CANCELADO 'S', and the reservation of its items given
// back (TDMVenda::EstornaAFaturarPedido). The order and its items stay stored.
void CancelaPedido(TDMVenda& Venda, int CodEmp, int CodPedido, const TVerificaPedido& Verifica);

enum class TDocumentoPedido
{
    CupomFiscal, // "CF" documents
    NotaFiscal   // "NF" documents and the load's receivable titles
};

// When Verifica allows it: a load of the order's own (counter "COD_CARGA"), its CARGA row on that load
// with the plate "XXX-0000", the documents of the order in that load (deliverer 1, now, no print), for
// invoices the load's titles (no bank data), then PRC_APAGA_CARGA_2. The numbers of the documents of
// the kind built for the load, in number order; none built is refused with "Ocorreu um erro no
// processamento". The counters are drawn inside the transaction: a refusal consumes no number.
QList<int> FaturaPedidoUnico(TDMVenda& Venda, TDocumentoPedido Documento, int CodEmp, int CodPedido,
                             const TVerificaPedido& Verifica);
