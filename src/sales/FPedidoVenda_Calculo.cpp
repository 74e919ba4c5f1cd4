/*
 * Decimal arithmetic of the sales order, free of datasets. Null values count as zero, percentages
 * become fractions through Centesimo, and results are rounded to Moeda.
 */
#include "FPedidoVenda_Calculo.h"

namespace PedidoVenda {

namespace {

const db::Decimal Cem = db::Decimal::fromInt(100);
const db::Decimal Centesimo{1, 2};

} // namespace

db::Decimal Valor(const db::Value& Valor)
{
    return Valor.isNull() ? db::Decimal() : Valor.toDecimal();
}

db::Decimal FatorPrazo(const db::Value& PerJuro)
{
    // A PER_JURO of 2 gives 1 + 2 × 0.01 = 1.02. A null interest gives 1.
    return (db::Decimal::fromInt(1) + Valor(PerJuro) * Centesimo).rounded(Moeda);
}

db::Decimal PrecoTabela(const db::Decimal& PrecoAvista, const db::Decimal& Fator)
{
    return db::Decimal::product({PrecoAvista, Fator}, Moeda);
}

TValoresItem ValoresItem(qint64 QtdPedido, const db::Decimal& Preco, const db::Value& PerDesc,
                         const db::Value& PerIpi)
{
    const db::Decimal qtd = db::Decimal::fromInt(QtdPedido);
    const db::Decimal desconto = Valor(PerDesc);
    const db::Decimal liquido = Cem - desconto;
    // Three at 10.00, with 5% discount and 10% IPI, give net 3 × 10 × 95 × 0.01 = 28.50, discount
    // 1.50, and IPI 2.85 on the net.
    return {db::Decimal::product({qtd, Preco, liquido, Centesimo}, Moeda),
            db::Decimal::product({qtd, Preco, desconto, Centesimo}, Moeda),
            db::Decimal::product({qtd, Preco, liquido, Centesimo, Valor(PerIpi), Centesimo}, Moeda)};
}

qint64 QuantidadeVenda(qint64 QtdPedido, const db::Value& QtdARetirar)
{
    const db::Decimal unidades = Valor(QtdARetirar);
    // Without a positive package size the ordered quantity is already in units. With one, 4
    // packages of 12 give 48.
    if (unidades.sign() <= 0)
        return QtdPedido;
    return db::Decimal::product({db::Decimal::fromInt(QtdPedido), unidades}, 0).toInt64();
}

db::Decimal EmPacotes(const db::Decimal& Unidades, const db::Value& QtdARetirar)
{
    const db::Decimal unidades = Valor(QtdARetirar);
    // 30 units in packages of 12 give 2.5 packages.
    return unidades.sign() > 0 ? Unidades.divided(unidades, Moeda) : Unidades;
}

db::Decimal DescontoPermitido(const db::Value& PerDesc, const db::Value& DatPromocao,
                              const db::Value& PerDescPromocao, const QDate& Hoje)
{
    db::Decimal permitido = Valor(PerDesc);
    // A promotion counts through its date, and only when it is above the normal discount.
    // Discounts of 5 and 8 give 8 until that date, and 5 after it.
    if (!DatPromocao.isNull() && Hoje <= DatPromocao.toDate() && !PerDescPromocao.isNull()) {
        const db::Decimal promocao = PerDescPromocao.toDecimal();
        if (promocao.sign() > 0 && promocao > permitido)
            permitido = promocao;
    }
    return permitido;
}

std::optional<db::Decimal> DescontoImplicito(const db::Decimal& VlrPreco, const db::Decimal& Preco)
{
    // This is the percent below the table price: 10.00 typed as 9.00 gives 10. A price above the
    // table gives a negative result.
    if (VlrPreco.sign() <= 0)
        return std::nullopt;
    return ((VlrPreco - Preco) * Cem).divided(VlrPreco, Moeda);
}

db::Decimal TotalPedido(const db::Value& Produtos, const db::Value& Frete, const db::Value& Despesas,
                        const db::Value& DescontoComercial)
{
    return Valor(Produtos) + Valor(Frete) + Valor(Despesas) - Valor(DescontoComercial);
}

} // namespace PedidoVenda
