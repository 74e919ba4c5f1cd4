/*
 * Computes one purchase item's values from its stored row and the header's amounts, and
 * accumulates an entry's totals. CalculaItemEntrada refuses a zero quantity or a zero products
 * total before dividing by either. It builds the exact total of quantity times price once, and
 * derives the IPI and the freight and expense shares from that total. Each share is divided and
 * rounded at its own scale.
 */
#include "CalculoEntrada.h"

namespace {

const db::Decimal Cem = db::Decimal::fromInt(100);

} // namespace

ValoresItemEntrada CalculaItemEntrada(const ItemEntrada& Item, const RateioEntrada& Rateio, int EscalaIcms)
{
    if (Item.Quantidade.isZero())
        throw ItemEntradaRecusado(QStringLiteral("Quantidade nao pode ser nulo !"),
                                  QStringLiteral("QTD_COMPRA"));
    if (Rateio.TotalProdutos.isZero())
        throw ItemEntradaRecusado(QString::fromUtf8("Informe o Total Produtos da nota antes dos itens."),
                                  QStringLiteral("VLR_TOT_MERC"));
    const db::Decimal& q = Item.Quantidade;
    const db::Decimal t = q * Item.Preco; // exact
    ValoresItemEntrada v;
    v.Total = t.rounded(3);
    v.Ipi = (Item.PerIpi * t).divided(Cem, 2);
    v.Icms = (Item.BaseIcms * Item.AlqIcms).divided(Cem, EscalaIcms);
    const db::Decimal& m = Rateio.TotalProdutos;
    v.FreteFob = (Rateio.FreteFob * t).divided(m, 2);
    v.FreteNota = (Rateio.Frete * t).divided(m, 2);
    v.OutrasDespesas = (Rateio.OutrasDespesas * t).divided(m, 3);
    // Price + (the item's amounts as stored) / quantity + the addition per unit, with one division.
    const db::Decimal soma = v.Ipi + v.FreteFob + v.FreteNota + v.OutrasDespesas + Item.IcmsRet;
    // For example, quantity 2, price 10 and IPI 5% give t = 20 and Ipi = 1.00. With no shares, no
    // withheld ICMS and PrecoInd 0.5, the result is (20 + 1 + 1) / 2 = 11.000.
    v.Cue = (t + soma + Item.PrecoInd * q).divided(q, 3);
    return v;
}

void TotaisEntrada::Soma(const db::Decimal& Total, const db::Decimal& IpiItem, const db::Decimal& IcmsItem,
                         const db::Decimal& BaseIcmsItem)
{
    // Each item value is rounded to 4 places before it is added. MercadoriasIpi instead rounds the
    // item's total plus IPI once.
    Mercadorias += Total.rounded(4);
    Ipi += IpiItem.rounded(4);
    Icms += IcmsItem.rounded(4);
    BaseIcms += BaseIcmsItem.rounded(4);
    MercadoriasIpi += (Total + IpiItem).rounded(4);
}

db::Decimal TotaisEntrada::Geral(const db::Decimal& OutrasDespesas, const db::Decimal& Frete) const
{
    return MercadoriasIpi + OutrasDespesas.rounded(4) + Frete.rounded(4);
}

bool MesmoEstadoEntrada(const QString& UfEmpresa, const QString& UfFornecedor)
{
    return UfEmpresa.trimmed() == UfFornecedor.trimmed();
}
