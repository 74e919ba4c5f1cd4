/*
 * Cancels a purchase entry inside one stock transaction, in this order: the items, then the
 * payables unless another series of the same number and supplier still has a header, then the
 * header itself. When negative stock is not allowed, the units the entry added are read per
 * product and lot before the items go. After the header is deleted, the products and lots left
 * below zero are listed and the cancellation is refused with EstoqueRecusado. A header already
 * gone raises the local EntradaJaCancelada, which CancelaEntrada turns into JaCancelada.
 */
#include "CancelaEntrada.h"

#include "TransacaoEstoque.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"

#include <QList>
#include <QTimeZone>

namespace {

// The header was no longer there: whatever the statements found is put back.
struct EntradaJaCancelada
{
};

// The four parameters are bound by position in the order company, number, series, supplier, so
// each list bound to this text keeps that order; the same text serves the items and the header.
const QString ChaveItens = QStringLiteral("COD_EMP = :COD_EMP and COD_NOTA_FISCAL = :NOTA and COD_SERIE = "
                                          ":SERIE and COD_FORNECEDOR = :FORNECEDOR");

// The units an entry's items put into one product, or into one of its lots (as the database's
// trigger counts them).
struct TUnidadesEntrada
{
    int Produto = 0;
    QString Lote;
    db::Decimal Unidades;
};

// Rows are grouped by product and lot and sorted by product, so one product's rows sit next to
// each other, which EstoqueNegativo relies on. A package quantity of 0 or NULL counts as 1 unit: 3
// packages of 12 and 5 packages of 0 give 3 x 12 + 5 x 1 = 41 units.
QList<TUnidadesEntrada> UnidadesDaEntrada(db::Connection& Cn, const TChaveEntrada& Chave)
{
    db::Statement st(Cn, "select coalesce(COD_PRODUTO, COD_PROD_EMB), NUM_LOTE, "
                         "sum(coalesce(QTD_COMPRA, 0) * coalesce(nullif(QTD_A_RETIRAR, 0), 1)) "
                         "from NOTA_ITENS_ENT where " +
                             ChaveItens + " group by 1, 2 order by 1, 2");
    st.bindAll({Chave.CodEmp, Chave.CodNotaFiscal, Chave.Serie, Chave.CodFornecedor});
    st.execute();
    QList<TUnidadesEntrada> unidades;
    while (st.next())
        unidades.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toDecimal()});
    return unidades;
}

QString LinhaEstoque(int Produto, const QString& Descricao, const QString& Lote, const db::Decimal& Depois,
                     const db::Decimal& Unidades)
{
    // The stock shown is the stock before the cancellation, the value read after the deletes plus
    // what they took out: -4 read with 10 to take out shows "estoque 6, a retirar 10". Each line
    // begins with \r, so the lines follow the refusal's first sentence.
    return QString::fromUtf8("\rProduto %1 %2%3: estoque %4, a retirar %5.")
        .arg(Produto)
        .arg(Descricao.trimmed(), Lote.isEmpty() ? QString() : ", lote " + Lote,
             text::floatToStr(Depois + Unidades), text::floatToStr(Unidades));
}

// The products and lots left below zero, one line each; read after the deletes, on the rows the
// trigger's updates hold.
QString EstoqueNegativo(db::Connection& Cn, int CodEmp, const QList<TUnidadesEntrada>& Unidades)
{
    QString linhas;
    // The inner loop moves i on to fim, the first row of the next product, so each product is read
    // once, with all its lots' units added into total.
    for (qsizetype i = 0; i < Unidades.size();) {
        const int produto = Unidades[i].Produto;
        db::Decimal total;
        qsizetype fim = i;
        for (; fim < Unidades.size() && Unidades[fim].Produto == produto; ++fim)
            total = total + Unidades[fim].Unidades;
        db::Statement st(Cn, "select coalesce(QTD_EST, 0), DES_PRODUTO from PRODUTO where COD_EMP = :COD_EMP "
                             "and COD_PRODUTO = :PRODUTO");
        st.bindAll({CodEmp, produto});
        st.execute();
        QString descricao;
        if (st.next()) {
            descricao = st.value(1).toString();
            const db::Decimal depois = st.value(0).toDecimal();
            if (depois.isNegative())
                linhas += LinhaEstoque(produto, descricao, {}, depois, total);
        }
        st.close();
        for (; i < fim; ++i) {
            if (Unidades[i].Lote.isEmpty())
                continue;
            const db::Value lote = Cn.scalar(
                "select coalesce(QTD_EST, 0) from ESTOQUE_LOTE_VENDA where COD_PRODUTO = :PRODUTO and "
                "COD_LOTE = :LOTE",
                {produto, Unidades[i].Lote});
            // A lot with no row in ESTOQUE_LOTE_VENDA gives no line.
            if (!lote.isNull() && lote.toDecimal().isNegative())
                linhas += LinhaEstoque(produto, descricao, Unidades[i].Lote, lote.toDecimal(),
                                       Unidades[i].Unidades);
        }
    }
    return linhas;
}

TCancelamentoEntrada CancelaNaTransacao(db::Connection& Cn, const TChaveEntrada& Chave, bool PermiteNegativo)
{
    const QList<db::Value> chave = {Chave.CodEmp, Chave.CodNotaFiscal, Chave.Serie, Chave.CodFornecedor};
    // Read before the items' delete, while they still exist; skipped when negative stock is
    // allowed, since nothing then uses it.
    const QList<TUnidadesEntrada> unidades =
        PermiteNegativo ? QList<TUnidadesEntrada>() : UnidadesDaEntrada(Cn, Chave);
    Cn.execute("delete from NOTA_ITENS_ENT where " + ChaveItens, chave);

    // Payables carry no series: while an entry of the same number and supplier under another series
    // remains they may be its own, and are kept.
    TCancelamentoEntrada resultado;
    // The lowest other series is taken; with no other header the result is empty and the payables
    // of the number and supplier are deleted.
    resultado.SerieMantida =
        Cn.scalar("select first 1 COD_SERIE from NOTA_CAB_ENT where COD_EMP = :COD_EMP and COD_NOTA_FISCAL = "
                  ":NOTA "
                  "and COD_FORNECEDOR = :FORNECEDOR and COD_SERIE <> :SERIE order by COD_SERIE",
                  {Chave.CodEmp, Chave.CodNotaFiscal, Chave.CodFornecedor, Chave.Serie})
            .toString();
    if (resultado.SerieMantida.isEmpty())
        Cn.execute("delete from CONTA_PAGAR where COD_EMP = :COD_EMP and COD_DOC = :NOTA and "
                   "COD_FORNECEDOR = :FORNECEDOR",
                   {Chave.CodEmp, Chave.CodNotaFiscal, Chave.CodFornecedor});

    // A delete of 0 rows means the header was already gone; the throw leaves TransacaoEstoque, so
    // the item and payable deletes above are not kept.
    if (Cn.execute("delete from NOTA_CAB_ENT where " + ChaveItens, chave) == 0)
        throw EntradaJaCancelada();

    if (!PermiteNegativo) {
        const QString negativos = EstoqueNegativo(Cn, Chave.CodEmp, unidades);
        if (!negativos.isEmpty())
            throw EstoqueRecusado(
                QString::fromUtf8("A nota fiscal nº %1 não pode ser cancelada: o estoque ficaria negativo.")
                    .arg(Chave.CodNotaFiscal) +
                negativos);
    }
    return resultado;
}

} // namespace

bool PrazoCancelamentoVencido(const QDate& DataEntrada, const QDateTime& Agora)
{
    if (!DataEntrada.isValid())
        return true;
    // Midnight is taken in Agora's own time zone. For an entry on the 1st, Agora on the 16th at
    // 00:00 less 15 days is the 1st at 00:00, which is refused; the 15th at 23:59 less 15 days
    // falls on the day before the 1st, which is allowed.
    return Agora.addDays(-15) >= QDateTime(DataEntrada, QTime(0, 0), Agora.timeZone());
}

TCancelamentoEntrada CancelaEntrada(db::Connection& Cn, const TChaveEntrada& Chave, bool EstoqueNegativo)
{
    try {
        // EstoqueNegativo true lets stock go below zero and skips both the unit read and the
        // check; EstoqueRecusado and database errors pass out of here unchanged.
        return TransacaoEstoque(Cn, [&] { return CancelaNaTransacao(Cn, Chave, EstoqueNegativo); });
    } catch (const EntradaJaCancelada&) {
        return {.JaCancelada = true, .SerieMantida = {}};
    }
}
