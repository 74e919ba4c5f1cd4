#pragma once

// The arithmetic of a purchase entry, without the database: an item's taxes, its shares of the
// invoice's freight and expenses and its unit cost; the entry's totals; which CFOP of the entry type
// the header takes.
//
//   ValoresItemEntrada v = CalculaItemEntrada(item, rateio, 6);   // the lot form's ICMS scale
//   TotaisEntrada t;  t.Soma(v1);  t.Soma(v2);  t.Geral(outras, frete);
//
// Every value is computed exactly and rounded once, half-even, at its column's scale.

#include "platform/db/Decimal.h"
#include "platform/text/UserError.h"

#include <QString>

// An item as stored in its row (an empty value reads as 0).
struct ItemEntrada
{
    db::Decimal Quantidade; // QTD_COMPRA
    db::Decimal Preco;      // VLR_PRC_TABELA, per unit bought
    db::Decimal PrecoInd;   // VLR_PRECO_IND, added to the cost of each unit
    db::Decimal BaseIcms;   // VLR_BASE_ICMS
    db::Decimal AlqIcms;    // ALQ_ICMS, percent
    db::Decimal PerIpi;     // PER_IPI, percent
    db::Decimal IcmsRet;    // VLR_ICMS_RET, the item's whole withheld ICMS
};

// What the header's amounts are shared by: each item takes amount x its total / the products total.
struct RateioEntrada
{
    db::Decimal TotalProdutos;  // VLR_TOT_MERC
    db::Decimal FreteFob;       // VLR_FRETE_FOB
    db::Decimal Frete;          // VLR_FRETE
    db::Decimal OutrasDespesas; // VLR_OUTRAS_DESPESAS
};

struct ValoresItemEntrada
{
    db::Decimal Total;          // VLR_TOTAL (3): quantity x price
    db::Decimal Ipi;            // VLR_IPI (2)
    db::Decimal Icms;           // VLR_ICMS, at the scale asked for
    db::Decimal FreteFob;       // VLR_FRETE_FOB (2)
    db::Decimal FreteNota;      // VLR_FRETE_NOTA (2)
    db::Decimal OutrasDespesas; // VLR_OUTRAS_DESPESAS (3)
    db::Decimal Cue; // VLR_CUE (3): price + (IPI + shares + withheld ICMS) / quantity + "Preço Ind."
};

// An item the computation refuses: the message, and the column (of the item or of the header)
// to put right.
class ItemEntradaRecusado : public text::UserError
{
public:
    ItemEntradaRecusado(const QString& Mensagem, const QString& Campo) : UserError(Mensagem), m_campo(Campo)
    {}
    const QString& Campo() const { return m_campo; }

private:
    QString m_campo;
};

// Refuses a zero quantity ("QTD_COMPRA") and a zero products total ("VLR_TOT_MERC").
ValoresItemEntrada CalculaItemEntrada(const ItemEntrada& Item, const RateioEntrada& Rateio, int EscalaIcms);

// The sums of "Totalizar Entrada", each item's value taken at 4 decimals.
struct TotaisEntrada
{
    db::Decimal Mercadorias{0, 4}, Ipi{0, 4}, Icms{0, 4}, BaseIcms{0, 4}, MercadoriasIpi{0, 4};
    void Soma(const db::Decimal& Total, const db::Decimal& Ipi, const db::Decimal& Icms,
              const db::Decimal& BaseIcms);
    // "Total Geral": products and IPI, with the header's other expenses and invoice freight.
    db::Decimal Geral(const db::Decimal& OutrasDespesas, const db::Decimal& Frete) const;
};

// Whether the supplier is in the company's state: the two texts trimmed and equal, case counting
// ("GO" and "go" differ; an empty state differs from any other).
bool MesmoEstadoEntrada(const QString& UfEmpresa, const QString& UfFornecedor);
