/*
 * Computes the values of a sale invoice item, and splits header amounts among items, without the
 * database. EscolheTributacao picks the rate, reduction, CST and CFOP from a fiscal rule, by
 * person type, final-consumer flag and states. CalculaItemNota then builds the net from price,
 * discount and quantity. From that net it derives the ICMS base, ICMS, PIS and COFINS, each
 * rounded to four places. Rateia distributes a cent-rounded amount in proportion to the item nets,
 * handing out the leftover cents one at a time.
 */
#include "CalculoNota.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int CasasCalculo = 4; // every computed value, when assigned

// A percentage of a value, exactly (dividing by 100 only moves the point), before any rounding.
db::Decimal PorcentoExato(const db::Decimal& Percentual, const db::Decimal& Valor)
{
    const db::Decimal produto = Percentual * Valor;
    // Raising the scale by 2 divides by 100 with no rounding: 12.5 × 80 is 1000.0 (mantissa 10000,
    // scale 1), which becomes 10.000. Past MaxScale it falls back to a rounded division.
    if (produto.scale() + 2 <= db::Decimal::MaxScale)
        return db::Decimal(produto.mantissa(), produto.scale() + 2);
    return produto.divided(db::Decimal::fromInt(100), db::Decimal::MaxScale);
}

} // namespace

bool MesmaUf(const QString& A, const QString& B)
{
    return A.trimmed().toLower() == B.trimmed().toLower();
}

TributacaoItem EscolheTributacao(const RegraFiscal& Regra, const QString& TipPessoa,
                                 const QString& ConsumidorFinal, const QString& UfCliente,
                                 const QString& UfEmpresa)
{
    // Only null texts default, to "F" and "N". An empty but non-null person trims to "", which
    // matches no branch, so the rate and reduction keep their defaults and the CST stays CtfNota.
    const QString pessoa = TipPessoa.isNull() ? QStringLiteral("F") : TipPessoa.trimmed().toUpper();
    const QString final =
        ConsumidorFinal.isNull() ? QStringLiteral("N") : ConsumidorFinal.trimmed().toUpper();
    TributacaoItem t;
    t.Cst = Regra.CtfNota;
    if (pessoa == QLatin1String("F")) {
        t.Aliquota = Regra.AlqFisica;
        t.Reducao = Regra.RedFisica;
    } else if (pessoa == QLatin1String("J") && final != QLatin1String("N")) {
        t.Aliquota = Regra.AlqJuridicaConsFinal;
        t.Reducao = Regra.RedJuridicaConsFinal;
        t.Cst = Regra.CstConsFinal;
    } else if (pessoa == QLatin1String("J")) {
        t.Aliquota = Regra.AlqJuridica;
        t.Reducao = Regra.RedJuridica;
    }
    t.Cfop = MesmaUf(UfCliente, UfEmpresa) ? Regra.CfopEstadual : Regra.CfopInterestadual;
    return t;
}

db::Decimal LiquidoItem(const ItemPedidoNota& Item)
{
    const db::Decimal desconto = PorcentoExato(Item.PerDesc, Item.Preco);
    return ((Item.Preco - desconto) * db::Decimal::fromInt(Item.QtdPedido)).rounded(CasasCalculo);
}

ValoresItemNota CalculaItemNota(const ItemPedidoNota& Item, const TributacaoItem& Tributacao,
                                const db::Decimal& PerPis, const db::Decimal& PerCofins)
{
    ValoresItemNota v;
    v.Desconto = PorcentoExato(Item.PerDesc, Item.Preco).rounded(CasasCalculo);
    v.Liquido = LiquidoItem(Item);
    // A positive reduction makes the base that percent of the net: net 200 with reduction 60 gives
    // 120.0000. A zero or negative reduction leaves the full net.
    v.BaseIcms = Tributacao.Reducao.sign() > 0
                     ? PorcentoExato(Tributacao.Reducao, v.Liquido).rounded(CasasCalculo)
                     : v.Liquido;
    v.Icms = PorcentoExato(Tributacao.Aliquota, v.BaseIcms).rounded(CasasCalculo);
    v.CustoTotal = (db::Decimal::fromInt(Item.QtdVenda) * Item.CustoUnitario).rounded(CasasCalculo);
    v.Pis = PorcentoExato(PerPis, v.Liquido).rounded(CasasCalculo);
    v.Cofins = PorcentoExato(PerCofins, v.Liquido).rounded(CasasCalculo);
    // The absorbed discount is set only when a discount was given. It is the gap between the table
    // percent and the given percent, applied to the gross before discount.
    if (Item.PerDesc.sign() > 0)
        v.DescontoAbsorvido = PorcentoExato(Item.PerDescTabela - Item.PerDesc,
                                            Item.Preco * db::Decimal::fromInt(Item.QtdPedido))
                                  .rounded(CasasCalculo);
    return v;
}

int QuantidadeDocumentos(int Itens, int ItensPorDocumento)
{
    // Rounds the division up: 25 items at 10 per document gives 2 + 1 = 3.
    return Itens / ItensPorDocumento + (Itens % ItensPorDocumento > 0 ? 1 : 0);
}

// Worked example: 10.00 over nets 1, 1, 1 gives 1000 cents, a total weight of 3, and 333 each with
// remainder 1. One cent is left over, and on a full tie the stable sort keeps the first, so the
// result is 3.34, 3.33, 3.33.
QList<db::Decimal> Rateia(const db::Decimal& Valor, const QList<db::Decimal>& Liquidos)
{
    const db::Decimal valor = Valor.rounded(2);
    QList<db::Decimal> partes(Liquidos.size(), db::Decimal(0, 2));
    int escala = 0;
    for (const db::Decimal& l : Liquidos)
        escala = std::max(escala, l.scale());
    // Whole numbers from here on: cents and nets at one scale, their products in 128 bits.
    QList<qint64> pesos;
    __int128 total = 0;
    for (const db::Decimal& l : Liquidos) {
        pesos.append(l.rounded(escala).mantissa());
        total += pesos.last();
    }
    // When every net is zero, the whole value goes to the last part.
    if (total == 0) {
        partes.last() = valor;
        return partes;
    }
    // The split works on the magnitude, and the sign is put back on each part at the end.
    const __int128 centavos = valor.isNegative() ? -__int128(valor.mantissa()) : valor.mantissa();
    QList<qint64> inteiros;
    QList<__int128> restos;
    __int128 sobra = centavos;
    for (qint64 peso : std::as_const(pesos)) {
        const __int128 exato = centavos * peso;
        inteiros.append(qint64(exato / total));
        restos.append(exato % total);
        sobra -= inteiros.last();
    }
    // The cents left, one each, to the largest remainders: on a tie the larger net, then the first.
    QList<qsizetype> ordem(pesos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        return restos[a] != restos[b] ? restos[a] > restos[b] : pesos[a] > pesos[b];
    });
    for (qsizetype i = 0; i < sobra; ++i)
        ++inteiros[ordem[i]];
    for (qsizetype i = 0; i < partes.size(); ++i)
        partes[i] = db::Decimal(valor.isNegative() ? -inteiros[i] : inteiros[i], 2);
    return partes;
}
