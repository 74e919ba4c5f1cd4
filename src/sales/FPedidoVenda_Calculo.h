#pragma once

// The order form's arithmetic, without a window: the term factor, the item price, the line values,
// the units of an item, the discounts a sale table allows and the order total. Money is exact
// (db::Decimal) and rounded once, as currency (4 decimals), where the form stores it.

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

#include <QDate>
#include <optional>

namespace PedidoVenda {

constexpr int Moeda = 4; // decimals of a currency value

// 1 + PER_JURO / 100 of the term; 1 when there is no term (a null interest).
db::Decimal FatorPrazo(const db::Value& PerJuro);
// The cash price of the sale table raised by the term: VLR_PRECO_AVISTA x factor, as currency.
db::Decimal PrecoTabela(const db::Decimal& PrecoAvista, const db::Decimal& Fator);

// One line: quantity x price less the discount, the discount, and the IPI over the net value; each
// computed exactly and rounded once. A null discount or IPI counts as 0.
struct TValoresItem
{
    db::Decimal Total;    // VLR_TOTAL
    db::Decimal Desconto; // VLR_DESC_TOTAL
    db::Decimal Ipi;      // Vlr_tot_ipi
};
TValoresItem ValoresItem(qint64 QtdPedido, const db::Decimal& Preco, const db::Value& PerDesc,
                         const db::Value& PerIpi);

// QTD_VENDA: the packages times the package's units (QTD_A_RETIRAR), half-even to a whole number;
// the packages themselves when the units are missing or 0.
qint64 QuantidadeVenda(qint64 QtdPedido, const db::Value& QtdARetirar);
// Units as packages of the item (4 decimals), or the units when the package has none.
db::Decimal EmPacotes(const db::Decimal& Unidades, const db::Value& QtdARetirar);

// The largest discount of a price row on the day Hoje: the table's PER_DESC (0 when null), or the
// promotion's when it is larger and still running (its last day DAT_PROMOCAO not before Hoje).
db::Decimal DescontoPermitido(const db::Value& PerDesc, const db::Value& DatPromocao,
                              const db::Value& PerDescPromocao, const QDate& Hoje);
// The discount a typed price implies against the table's price VlrPreco, in percent (currency);
// nothing when VlrPreco is not above 0. A price above the table's gives a negative discount.
std::optional<db::Decimal> DescontoImplicito(const db::Decimal& VlrPreco, const db::Decimal& Preco);

// "Tot. Pedido:": products (IPI included) + freight + other expenses - commercial discount; null
// values count as 0.
db::Decimal TotalPedido(const db::Value& Produtos, const db::Value& Frete, const db::Value& Despesas,
                        const db::Value& DescontoComercial);

// A value as a decimal, 0 when null.
db::Decimal Valor(const db::Value& Valor);

} // namespace PedidoVenda
