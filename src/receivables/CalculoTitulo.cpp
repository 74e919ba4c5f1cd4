/*
 * Computes installments, daily interest and the parsed account number with db::Decimal and plain
 * integer arithmetic, each function standing alone.
 */
#include "CalculoTitulo.h"

#include <limits>

QList<db::Decimal> Parcelas(const db::Decimal& Total, int Quantidade)
{
    QList<db::Decimal> parcelas;
    if (Quantidade < 1)
        return parcelas;
    const db::Decimal total = Total.rounded(2);
    const db::Decimal parcela = total.divided(db::Decimal::fromInt(Quantidade), 2);
    parcelas.fill(parcela, Quantidade);
    // For 100.00 in 3 installments, each is 33.33, and the first becomes 100.00 minus 66.66, which
    // is 33.34.
    parcelas[0] = total - parcela.multiplied(db::Decimal::fromInt(Quantidade - 1), 2);
    return parcelas;
}

db::Decimal JuroDiario(const db::Decimal& PerJuro, const db::Decimal& Valor)
{
    // 3000 is 100 times 30: percent to fraction, month to day.
    return (PerJuro * Valor).divided(db::Decimal::fromInt(3000), 3).rounded(2);
}

std::optional<qint64> LeNossoNumero(const QString& Texto)
{
    const QString digitos = Texto.trimmed();
    if (digitos.isEmpty())
        return std::nullopt;
    qint64 numero = 0;
    for (QChar c : digitos) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int d = c.unicode() - u'0';
        // Checked before multiplying, so numero * 10 + d cannot pass qint64's maximum.
        if (numero > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::nullopt;
        numero = numero * 10 + d;
    }
    return numero;
}
