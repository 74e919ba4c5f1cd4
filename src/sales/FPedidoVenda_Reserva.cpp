/*
 * Keeps, per product, the units an order holds in stock and moves each product to a new target by
 * writing only the difference through TComandosReserva. Inicia seeds the held map, Ajusta moves
 * one product and updates the map only when the move went through, and AjustaTodos runs Ajusta for
 * every product held or wanted. Inicia and Ajusta store no zero, so a missing key and a zero hold
 * read the same.
 */
#include "FPedidoVenda_Reserva.h"

#include "platform/text/Format.h"

TReservaPedido::TReservaPedido(db::Connection& Conexao, int CodEmp) : m_comandos(Conexao), m_codEmp(CodEmp) {}

void TReservaPedido::Inicia(const QHash<int, qint64>& Retido)
{
    // Zero entries are dropped here as well, so a zero hold is never stored.
    m_retido.clear();
    for (auto i = Retido.cbegin(); i != Retido.cend(); ++i)
        if (i.value() != 0)
            m_retido.insert(i.key(), i.value());
}

TReservaPedido::TAjuste TReservaPedido::Ajusta(int CodProduto, qint64 Necessario, bool Verifica)
{
    // Example: 10 held and 36 needed gives a difference of 26; 36 held and 0 needed gives -36, a
    // release.
    const qint64 diferenca = Necessario - Retido(CodProduto);
    // With nothing to move, nothing is written and the result stays Reservado.
    if (diferenca == 0)
        return {};
    const db::Decimal unidades = db::Decimal::fromInt(diferenca);
    TAjuste ajuste;
    // Only a raise is checked against free stock. A release, or any move without Verifica, goes
    // through Soma, and a zero return from Soma is read as no such product.
    if (Verifica && diferenca > 0)
        ajuste.Resultado = m_comandos.Reserva(m_codEmp, CodProduto, unidades);
    else if (m_comandos.Soma(m_codEmp, CodProduto, unidades) == 0)
        ajuste.Resultado = TReservaAFaturar::SemProduto;
    if (ajuste.Resultado == TReservaAFaturar::Insuficiente) {
        ajuste.Livre = m_comandos.Livre(m_codEmp, CodProduto);
        return ajuste;
    }
    if (ajuste.Resultado == TReservaAFaturar::SemProduto)
        return ajuste;
    if (Necessario == 0)
        m_retido.remove(CodProduto);
    else
        m_retido.insert(CodProduto, Necessario);
    return ajuste;
}

void TReservaPedido::AjustaTodos(const QHash<int, qint64>& Alvo)
{
    QList<int> produtos = m_retido.keys();
    for (auto i = Alvo.cbegin(); i != Alvo.cend(); ++i)
        if (!produtos.contains(i.key()))
            produtos << i.key();
    for (int p : std::as_const(produtos))
        Ajusta(p, Alvo.value(p), false);
}

QString MensagemSemEstoque(const db::Decimal& Pacotes, const QString& DesEmbalagem)
{
    return QString::fromUtf8("Não existe produto suficiente para atender este pedido.\rQuantidade atual : ") +
           text::currToStr(Pacotes) + "  " + DesEmbalagem +
           "\rDigite o proximo item!!!  ou cancele o pedido...";
}

QString MensagemSemEstoqueLote(const db::Decimal& Disponivel, const QString& DesEmbalagem,
                               const QString& Lote)
{
    return QString::fromUtf8("Não existe produto suficiente neste lote para atender este pedido.\r"
                             "Quantidade atual : ") +
           text::currToStr(Disponivel) + "  " + DesEmbalagem + "   Lote: " + Lote +
           "\rDigite o proximo item!!!  ou cancele o pedido...";
}
