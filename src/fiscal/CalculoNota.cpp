#include "CalculoNota.h"

namespace {

constexpr int CasasCalculo = 4; // every computed value, when assigned

// A percentage of a value, exactly (dividing by 100 only moves the point), before any rounding.
db::Decimal PorcentoExato(const db::Decimal& Percentual, const db::Decimal& Valor)
{
    const db::Decimal produto = Percentual * Valor;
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
    v.BaseIcms = Tributacao.Reducao.sign() > 0
                     ? PorcentoExato(Tributacao.Reducao, v.Liquido).rounded(CasasCalculo)
                     : v.Liquido;
    v.Icms = PorcentoExato(Tributacao.Aliquota, v.BaseIcms).rounded(CasasCalculo);
    v.CustoTotal = (db::Decimal::fromInt(Item.QtdVenda) * Item.CustoUnitario).rounded(CasasCalculo);
    v.Pis = PorcentoExato(PerPis, v.Liquido).rounded(CasasCalculo);
    v.Cofins = PorcentoExato(PerCofins, v.Liquido).rounded(CasasCalculo);
    if (Item.PerDesc.sign() > 0)
        v.DescontoAbsorvido = PorcentoExato(Item.PerDescTabela - Item.PerDesc,
                                            Item.Preco * db::Decimal::fromInt(Item.QtdPedido))
                                  .rounded(CasasCalculo);
    return v;
}

int QuantidadeDocumentos(int Itens, int ItensPorDocumento)
{
    return Itens / ItensPorDocumento + (Itens % ItensPorDocumento > 0 ? 1 : 0);
}

QList<db::Decimal> Rateia(const db::Decimal& Valor, const QList<db::Decimal>& Liquidos)
{
    db::Decimal total;
    for (const db::Decimal& l : Liquidos)
        total += l;
    QList<db::Decimal> partes;
    db::Decimal distribuido(0, 2);
    for (qsizetype i = 0; i + 1 < Liquidos.size(); ++i) {
        const db::Decimal parte =
            total.isZero() ? db::Decimal(0, 2) : (Valor * Liquidos[i]).divided(total, 2);
        partes.append(parte);
        distribuido += parte;
    }
    partes.append(Valor - distribuido);
    return partes;
}
