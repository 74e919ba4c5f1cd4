#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace db {

// An exact fixed-point number: a 64-bit mantissa and a decimal scale (digits after the point).
// Money and quantities never pass through double. Rounding is half-even.
class Decimal
{
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    Decimal(qint64 mantissa, int scale);
    static Decimal fromInt(qint64 value) { return Decimal(value, 0); }
    // Nearest value at the given scale (half-even); for values that really are doubles (FLOAT columns).
    static Decimal fromDouble(double value, int scale);

    // Reads "1234.56", "-0.5", "1234" and the pt-BR "1.234,56" / "1234,56": when the text holds a comma,
    // the comma is the decimal separator and dots group thousands; without one, a single dot is the
    // decimal point and several dots group thousands. Blanks around the number are allowed.
    static std::optional<Decimal> tryParse(QStringView text);
    static Decimal parse(QStringView text); // throws db::Error on anything else

    qint64 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    bool isNegative() const { return m_mantissa < 0; }
    int sign() const { return m_mantissa < 0 ? -1 : (m_mantissa > 0 ? 1 : 0); }
    // Digits of the mantissa, leading zeros of the fraction included ("0.05" has 1; "100.00" has 5).
    int significantDigits() const;

    // Half-even rounding (or padding with zeros) to another scale.
    Decimal rounded(int scale) const;
    // Cut towards zero to another scale.
    Decimal truncated(int scale) const;
    // The same value at a column's scale, refused (db::Error) when it does not fit in `precision` digits.
    Decimal toColumn(int scale, int precision = 15) const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const; // scale: the larger of the two
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const; // scale: the sum, reduced to MaxScale when needed
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal multiplied(const Decimal& o, int scale) const { return (*this * o).rounded(scale); }
    Decimal divided(const Decimal& o, int scale) const; // half-even at the given scale; throws on 0
    // The exact product of every factor, rounded half-even once to `scale`: the digits on the way may
    // exceed what one Decimal holds (price x quantity x discount x tax). Throws beyond 38 digits.
    static Decimal product(std::initializer_list<Decimal> factors, int scale);

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

    // "1234.56": point, no grouping, every digit of the scale.
    QString toString() const;
    double toDouble() const;
    // Whole part; half-even rounding.
    qint64 toInt64() const { return rounded(0).m_mantissa; }

private:
    qint64 m_mantissa = 0;
    int m_scale = 0;
};

} // namespace db
