#pragma once

// The stock an order being typed holds: per product, the units the order has put in
// PRODUTO.QTD_A_FATURAR, and the moves that bring a product to what the order's rows need. Every
// move is a relative statement of the difference (never a value read and written back), committed
// at once on its own, or inside the caller's transaction when one is open.
//
//   TReservaPedido reserva(cn, 1);
//   reserva.Inicia(UnidadesDoPedidoGravado);            // a stored order of a stock-moving type
//   auto r = reserva.Ajusta(20, 36, true);               // the rows of product 20 need 36 units
//   if (r.Resultado == TReservaAFaturar::Insuficiente) ... r.Livre ...
//   reserva.AjustaTodos(UnidadesDoPedidoGravado);         // the order is abandoned

#include "U_DMVenda.h"

#include <QHash>

class TReservaPedido
{
public:
    TReservaPedido(db::Connection& Conexao, int CodEmp);

    // What the order holds to begin with: the stored units of a stored order whose sale type moves
    // stock; nothing for a new order.
    void Inicia(const QHash<int, qint64>& Retido);
    qint64 Retido(int CodProduto) const { return m_retido.value(CodProduto); }
    const QHash<int, qint64>& Retidos() const { return m_retido; }

    struct TAjuste
    {
        TReservaAFaturar Resultado = TReservaAFaturar::Reservado;
        db::Decimal Livre; // the product's QTD_EST - QTD_A_FATURAR after a refusal
    };
    // Brings the product to Necessario units. A raise with Verifica takes only units the free stock
    // holds: when it does not, nothing changes (Insuficiente, with the free stock as it stands). A
    // product that does not exist changes nothing (SemProduto).
    TAjuste Ajusta(int CodProduto, qint64 Necessario, bool Verifica);
    // Brings every product held or listed to its units in Alvo (0 when not listed), unchecked.
    void AjustaTodos(const QHash<int, qint64>& Alvo);
    // After a rollback of the caller's transaction: what the order held before it.
    void Restaura(const QHash<int, qint64>& Retido) { m_retido = Retido; }

private:
    TComandosReserva m_comandos;
    const int m_codEmp;
    QHash<int, qint64> m_retido; // products held, never 0
};

// The refusal of an item the free stock cannot hold: the free units as packages of the item.
QString MensagemSemEstoque(const db::Decimal& Pacotes, const QString& DesEmbalagem);
// The same for the lot the item names.
QString MensagemSemEstoqueLote(const db::Decimal& Disponivel, const QString& DesEmbalagem,
                               const QString& Lote);
