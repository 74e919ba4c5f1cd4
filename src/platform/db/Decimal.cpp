/*
 * Implements Decimal's fixed-point arithmetic by widening each 64-bit mantissa to a 128-bit
 * intermediate and scaling it with a table of powers of ten. Results are narrowed back with a
 * range check. Any step that drops digits goes through divideHalfEven. Addition and comparison
 * first align both operands to the larger scale. Parsing builds the mantissa one digit at a time
 * and rejects the text as soon as the scale or the mantissa leaves its range.
 */
#include "Decimal.h"

#include "Error.h"

#include <array>
#include <cmath>
#include <limits>

namespace db {

namespace {

using Wide = __int128;

// Holds 10^0 through 10^38; 10^38 still fits in a signed 128-bit value, whose maximum is about
// 1.7e38, so every index passed to pow10 must lie in 0..38.
constexpr auto Powers = [] {
    std::array<Wide, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

constexpr Wide pow10(int n)
{
    return Powers[size_t(n)];
}

// The bound is symmetric, so narrow refuses the qint64 minimum even though it would fit.
constexpr Wide MaxMantissa = std::numeric_limits<qint64>::max();

qint64 narrow(Wide v)
{
    if (v > MaxMantissa || v < -MaxMantissa)
        throw Error(QStringLiteral("Valor numérico fora do limite"));
    return qint64(v);
}

// n / d rounded half to even.
Wide divideHalfEven(Wide n, Wide d)
{
    Wide q = n / d;
    Wide r = n % d;
    if (r == 0)
        return q;
    // Comparing twice the remainder with the divisor avoids a fractional half. 25/10 gives q=2,
    // r=5, twice=10 equal to the divisor, and q is even, so it stays 2; 35/10 gives an odd q=3 and
    // becomes 4. Division truncates toward zero, so a negative quotient is stepped by -1.
    const Wide twice = (r < 0 ? -r : r) * 2;
    const Wide absD = d < 0 ? -d : d;
    const bool negative = (n < 0) != (d < 0);
    if (twice > absD || (twice == absD && (q % 2 != 0)))
        q += negative ? -1 : 1;
    return q;
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::MaxScale)
        throw Error(QStringLiteral("Escala decimal inválida: %1").arg(scale));
}

} // namespace

Decimal::Decimal(qint64 mantissa, int scale) : m_mantissa(mantissa), m_scale(scale)
{
    checkScale(scale);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    checkScale(scale);
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Valor numérico inválido"));
    const double scaled = std::nearbyint(value * double(pow10(scale))); // ties to even
    // 9.2e18 lies just below the qint64 maximum of about 9.22e18, so the cast below cannot
    // overflow.
    if (std::fabs(scaled) >= 9.2e18)
        throw Error(QStringLiteral("Valor numérico fora do limite"));
    return Decimal(qint64(scaled), scale);
}

std::optional<Decimal> Decimal::tryParse(QStringView text)
{
    // A sign may be followed by blanks: "- 5" reads as -5.
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1).trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;

    const bool hasComma = text.contains(u',');
    // A point is decimal only when there is no comma and exactly one point. "1.234,56" skips the
    // dots and starts the fraction at the comma, giving mantissa 123456 at scale 2.
    const bool pointIsDecimal = !hasComma && text.count(u'.') == 1;
    const QChar decimalMark = hasComma ? u',' : u'.';
    if (hasComma && text.count(u',') > 1)
        return std::nullopt;

    Wide mantissa = 0;
    int scale = 0;
    bool inFraction = false;
    bool anyDigit = false;
    for (QChar c : text) {
        if (c.isDigit()) {
            // More than MaxScale fraction digits reject the text instead of rounding it.
            if (inFraction && ++scale > MaxScale)
                return std::nullopt;
            mantissa = mantissa * 10 + c.digitValue();
            // The mantissa is held in 128 bits, so this check runs before the value could wrap.
            if (mantissa > MaxMantissa)
                return std::nullopt;
            anyDigit = true;
        } else if (c == decimalMark && (hasComma || pointIsDecimal) && !inFraction) {
            inFraction = true;
        } else if (c == u'.' && !inFraction && !pointIsDecimal) {
            // thousands grouping
        } else {
            // Any other character, including a dot once the fraction has begun, rejects the text.
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    return Decimal(qint64(negative ? -mantissa : mantissa), scale);
}

Decimal Decimal::parse(QStringView text)
{
    if (auto d = tryParse(text))
        return *d;
    throw Error(QStringLiteral("'%1' não é um número válido").arg(text.toString()));
}

int Decimal::significantDigits() const
{
    qint64 m = m_mantissa < 0 ? -m_mantissa : m_mantissa;
    int digits = 1;
    // Zero counts as one digit; mantissa 5 ("0.05") also gives 1.
    while (m >= 10) {
        m /= 10;
        ++digits;
    }
    return digits;
}

Decimal Decimal::rounded(int scale) const
{
    checkScale(scale);
    // Raising the scale multiplies and can outgrow 64 bits, hence narrow. Lowering it only
    // divides, so the line below casts directly.
    if (scale >= m_scale)
        return Decimal(narrow(Wide(m_mantissa) * pow10(scale - m_scale)), scale);
    return Decimal(qint64(divideHalfEven(m_mantissa, pow10(m_scale - scale))), scale);
}

Decimal Decimal::truncated(int scale) const
{
    checkScale(scale);
    if (scale >= m_scale)
        return rounded(scale);
    // Division truncates toward zero: -1.25 cut to one decimal gives -1.2.
    return Decimal(qint64(Wide(m_mantissa) / pow10(m_scale - scale)), scale);
}

Decimal Decimal::toColumn(int scale, int precision) const
{
    const Decimal r = rounded(scale);
    // With precision 15, a rounded mantissa of 10^15 or more is refused; at scale 2 that means
    // magnitudes of 10^13 and above.
    if (Wide(r.m_mantissa < 0 ? -r.m_mantissa : r.m_mantissa) >= pow10(precision))
        throw ValueTooLarge(
            QStringLiteral("O valor %1 excede o limite de %2 dígitos").arg(toString()).arg(precision));
    return r;
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_mantissa, m_scale);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    // 1.5 + 0.25 aligns to s=2 as 150 + 25 = 175, giving 1.75.
    const int s = std::max(m_scale, o.m_scale);
    return Decimal(narrow(Wide(m_mantissa) * pow10(s - m_scale) + Wide(o.m_mantissa) * pow10(s - o.m_scale)),
                   s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    Wide m = Wide(m_mantissa) * Wide(o.m_mantissa);
    int s = m_scale + o.m_scale;
    // Give up trailing decimals (rounding half-even) until the result fits.
    while (s > 0 && (s > MaxScale || m > MaxMantissa || m < -MaxMantissa)) {
        // Two scale-10 factors give s=20, which is cut twice to 18. The loop stops at s=0, so a
        // product too large even with no decimals reaches narrow and throws.
        m = divideHalfEven(m, 10);
        --s;
    }
    return Decimal(narrow(m), s);
}

Decimal Decimal::product(std::initializer_list<Decimal> factors, int scale)
{
    checkScale(scale);
    // Comparing |m| with Limite / fator before multiplying keeps every running product within
    // 10^38, so the 128-bit value cannot overflow.
    constexpr Wide Limite = Powers[38];
    Wide m = 1;
    int s = 0;
    for (const Decimal& f : factors) {
        const Wide fator = f.m_mantissa < 0 ? -Wide(f.m_mantissa) : Wide(f.m_mantissa);
        if (fator != 0 && (m < 0 ? -m : m) > Limite / fator)
            throw Error(QStringLiteral("Valor numérico fora do limite"));
        m *= f.m_mantissa;
        s += f.m_scale;
    }
    // Dropping more than 38 decimals would pass the end of the power table. Since |m| is at most
    // 10^38, such a result rounds to zero anyway.
    if (s > scale)
        m = s - scale > 38 ? 0 : divideHalfEven(m, pow10(s - scale));
    else if (s < scale)
        m *= pow10(scale - s);
    return Decimal(narrow(m), scale);
}

Decimal Decimal::divided(const Decimal& o, int scale) const
{
    checkScale(scale);
    if (o.m_mantissa == 0)
        throw Error(QStringLiteral("Divisão por zero"));
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa) / b; result wanted with `scale` decimals.
    const int shift = scale + o.m_scale - m_scale;
    Wide n = m_mantissa;
    Wide d = o.m_mantissa;
    // 10 / 3 at scale 2 gives shift 2, so 1000 / 3 = 333, that is 3.33. Limiting the shift to 19
    // keeps a 9.2e18 mantissa times 10^19 below the 128-bit limit.
    if (shift >= 0) {
        if (shift > 19)
            throw Error(QStringLiteral("Valor numérico fora do limite"));
        n *= pow10(shift);
    } else {
        d *= pow10(-shift);
    }
    return Decimal(narrow(divideHalfEven(n, d)), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    // Aligning both values to the larger scale makes 1.50 equal to 1.5, so == compares values, not
    // representations.
    const Wide a = Wide(m_mantissa) * pow10(s - m_scale);
    const Wide b = Wide(o.m_mantissa) * pow10(s - o.m_scale);
    return a < b ? std::strong_ordering::less
                 : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

QString Decimal::toString() const
{
    const bool negative = m_mantissa < 0;
    // Negating via -(m+1)+1 gives the qint64 minimum a magnitude without signed overflow.
    const quint64 magnitude = negative ? quint64(-(m_mantissa + 1)) + 1 : quint64(m_mantissa);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        // Padding keeps a digit before the point: mantissa 5 at scale 2 becomes "005", then
        // "0.05".
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

double Decimal::toDouble() const
{
    // Goes through double division, so most decimal fractions come out approximated.
    return double(m_mantissa) / double(pow10(m_scale));
}

} // namespace db
