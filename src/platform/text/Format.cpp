/*
 * Converts numbers, dates and times to and from text under a FormatSettings passed by the caller
 * or kept in one shared copy first read from the system locale. Numbers go through Num, an exact
 * decimal of digits and exponent built from a double by printf's %e, from a Fixed mantissa and
 * scale, or by parsing text; each writer (general, fixed, exponent, masks, format) rounds its own
 * copy and prints the digits with the settings' separators, and toFixed turns a Num back into a
 * Fixed when it fits 64 bits. Dates are written by a recursive pattern interpreter and read by a
 * Scanner following the order of the short date format. try* functions return an empty optional on
 * bad text, the others throw ConvertError.
 */
#include "Format.h"

#include "Error.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace text {

// ---- Settings

FormatSettings FormatSettings::brazilian()
{
    // The member initializers are the Brazilian values, so a default-constructed object is
    // returned.
    return FormatSettings();
}

FormatSettings FormatSettings::workstation()
{
    // Only the first character of the system's decimal and group separators is taken; an empty one
    // keeps the default.
    FormatSettings fs = brazilian();
    const QLocale system = QLocale::system();
    if (!system.decimalPoint().isEmpty())
        fs.decimalSeparator = system.decimalPoint().front();
    if (!system.groupSeparator().isEmpty())
        fs.thousandSeparator = system.groupSeparator().front();
    return fs;
}

FormatSettings FormatSettings::point()
{
    FormatSettings fs = brazilian();
    fs.decimalSeparator = u'.';
    // A null thousand separator turns grouping off in grouped and applyMask.
    fs.thousandSeparator = QChar();
    return fs;
}

namespace {

FormatSettings& current()
{
    // A function-local static: the system locale is read once, on first use, and setFormatSettings
    // overwrites this same object, so references from formatSettings see the change.
    static FormatSettings settings = FormatSettings::workstation();
    return settings;
}

} // namespace

const FormatSettings& formatSettings()
{
    return current();
}

void setFormatSettings(const FormatSettings& settings)
{
    current() = settings;
}

// ---- Decimal digits

namespace {

// A decimal as a float record holds it: value = 0.d1d2d3... × 10^exponent; no leading or
// trailing zero digits; zero has no digits.
struct Num
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
    int typedScale = 0; // digits after the point as the text wrote them (parsing only)

    bool isZero() const { return digits.empty(); }

    void normalize()
    {
        // Leading zeros lower the exponent by their count ("0125", 3 becomes "125", 2, still
        // 12.5); trailing zeros are dropped with no change; all zeros become zero with exponent 0.
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        exponent -= int(lead);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty())
            exponent = 0;
    }

    // Keeps `keep` leading digits, rounding the rest away.
    void roundDigits(int keep, bool halfEven)
    {
        if (keep >= int(digits.size()))
            return;
        // keep < 0 puts the first digit past the rounding place, so the value is under half a unit
        // and becomes zero: 0.06 at 0 decimals is digits "6", exponent -1, keep -1.
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        const char next = digits[keep];
        bool up = next > '5';
        // A 5 with any nonzero digit after it is above half and goes up. An exact half goes up
        // unless halfEven, which keeps the last digit even: 2.5 gives 2, 3.5 gives 4; with keep 0
        // there is no kept digit, so 0.5 gives 0.
        if (next == '5') {
            const bool more = digits.find_first_not_of('0', keep + 1) != std::string::npos;
            if (!halfEven || more)
                up = true;
            else
                up = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
        }
        digits.resize(keep);
        // The carry runs through 9s: 9.96 at one decimal keeps "99", carries to "100" with
        // exponent 2, and normalizes to 10.
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
        normalize();
    }

    // exponent + decimals counts the digits down to the wanted place: 12.345 (exponent 2) at 2
    // decimals keeps 4 digits.
    void roundDecimals(int decimals, bool halfEven) { roundDigits(exponent + decimals, halfEven); }

    // Digits before the point, "" for none.
    std::string intPart() const
    {
        // Zeros fill the places past the stored digits: digits "12" with exponent 4 give "1200"; a
        // value below 1 gives "".
        if (exponent <= 0)
            return {};
        std::string s = digits.substr(0, std::min<size_t>(exponent, digits.size()));
        s.append(exponent - s.size(), '0');
        return s;
    }

    // Exactly n digits after the point.
    std::string fracPart(int n) const
    {
        std::string s;
        for (int i = 0; i < n; ++i) {
            // A negative index is a zero before the first digit: 0.05 with n = 3 reads indices -1,
            // 0, 1 and gives "050".
            const int index = exponent + i;
            s += (index >= 0 && index < int(digits.size())) ? digits[index] : '0';
        }
        return s;
    }
};

// By default 18 significant digits of the exact binary value, as an extended-precision conversion
// gives; 767 digits are every digit a double can have.
Num fromDouble(double v, int significantDigits = 18)
{
    Num n;
    // signbit keeps -0.0 negative while fabs prints the magnitude; a zero prints only zeros, which
    // normalize turns into zero.
    n.negative = std::signbit(v);
    std::string s(significantDigits + 16, '\0');
    // "%.*e" prints one digit, a point, significantDigits - 1 digits and an exponent, so
    // significantDigits + 16 characters leave room for the point and exponent.
    s.resize(std::snprintf(s.data(), s.size(), "%.*e", significantDigits - 1, std::fabs(v)));
    const size_t e = s.find('e');
    // The digits skip the point at index 1; printf's exponent is raised by one because Num puts
    // the point before the first digit: 12.5 prints as 1.25...e+01, giving exponent 2.
    n.digits = s.substr(0, 1) + s.substr(2, e - 2);
    n.exponent = std::stoi(s.substr(e + 1)) + 1;
    n.normalize();
    return n;
}

Num fromFixed(Fixed f)
{
    Num n;
    n.negative = f.mantissa < 0;
    // The magnitude is negated in unsigned arithmetic, so the lowest qint64 has one too. Mantissa
    // 12345 with scale 4 gives "12345", exponent 1, that is 1.2345.
    const quint64 magnitude = f.mantissa < 0 ? quint64(0) - quint64(f.mantissa) : quint64(f.mantissa);
    n.digits = std::to_string(magnitude);
    n.exponent = int(n.digits.size()) - f.scale;
    n.normalize();
    return n;
}

// The value at the given scale, when it fits in a qint64.
std::optional<Fixed> toFixed(const Num& n, int scale)
{
    // Digits past the scale are dropped, not rounded: 1.2345 at scale 2 gives "123". currencyUnits
    // and tryStrToCurr round to the scale first, and tryStrToDecimal picks a scale that holds
    // every digit.
    std::string all = n.intPart() + n.fracPart(scale);
    // Empty only for a value below 1 at scale 0, which is then 0.
    if (all.empty())
        return Fixed{0, scale};
    quint64 m = 0;
    const auto [end, ec] = std::from_chars(all.data(), all.data() + all.size(), m);
    if (ec != std::errc() || end != all.data() + all.size())
        return std::nullopt;
    // A negative value may reach one past the qint64 maximum, so the lowest qint64 fits.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (n.negative ? 1 : 0);
    if (m > limit)
        return std::nullopt;
    return Fixed{n.negative ? qint64(quint64(0) - m) : qint64(m), scale};
}

QString latin(const std::string& s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Groups of three from the right.
QString grouped(const std::string& digits, QChar separator)
{
    QString out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out += QLatin1Char(digits[i]);
        const size_t remaining = digits.size() - 1 - i;
        // A separator follows a digit when a nonzero multiple of three digits remain: "1234567"
        // with '.' gives "1.234.567".
        if (!separator.isNull() && remaining > 0 && remaining % 3 == 0)
            out += separator;
    }
    return out;
}

QString specialText(double v)
{
    // Used only for values that are not finite.
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The general format.
QString general(Num n, int precision, const FormatSettings& fs, bool exponentForm = true)
{
    // precision counts significant digits, and halves round away from zero.
    n.roundDigits(precision, false);
    if (n.isZero())
        return QStringLiteral("0");
    QString out = n.negative ? QStringLiteral("-") : QString();
    // Exponent form when the integer part has more digits than precision or the value is below
    // 0.0001: 0.0001 (exponent -3) prints plainly, 0.00001 prints "1E-5", and 1e15 at precision 15
    // prints "1E15", with no '+' and no padding.
    if (exponentForm && (n.exponent > precision || n.exponent < -3)) {
        out += QLatin1Char(n.digits[0]);
        if (n.digits.size() > 1)
            out += fs.decimalSeparator + latin(n.digits.substr(1));
        out += u'E' + QString::number(n.exponent - 1);
        return out;
    }
    const std::string ip = n.intPart();
    out += ip.empty() ? QStringLiteral("0") : latin(ip);
    // The digits past the point: 1234.5 is "12345" with exponent 4, one decimal.
    const int decimals = int(n.digits.size()) - n.exponent;
    if (decimals > 0)
        out += fs.decimalSeparator + latin(n.fracPart(decimals));
    return out;
}

// The fixed and number formats.
QString fixed(Num n, int decimals, bool thousands, const FormatSettings& fs)
{
    n.roundDecimals(decimals, false);
    // A negative value that rounds to zero loses its minus: -0.001 at 2 decimals gives "0.00".
    QString out = (n.negative && !n.isZero()) ? QStringLiteral("-") : QString();
    std::string ip = n.intPart();
    if (ip.empty())
        ip = "0";
    out += thousands ? grouped(ip, fs.thousandSeparator) : latin(ip);
    if (decimals > 0)
        out += fs.decimalSeparator + latin(n.fracPart(decimals));
    return out;
}

// The exponent format: "-d.ddddE+ddd".
QString exponent(Num n, int precision, const FormatSettings& fs)
{
    n.roundDigits(precision, false);
    QString out = (n.negative && !n.isZero()) ? QStringLiteral("-") : QString();
    std::string d = n.digits;
    // The digits are padded to precision, at least one: 1.5 at precision 4 gives "1.500E+000", and
    // zero gives "0.000E+000".
    d.resize(std::max(precision, 1), '0');
    out += QLatin1Char(d[0]);
    if (d.size() > 1)
        out += fs.decimalSeparator + latin(d.substr(1));
    const int e = n.isZero() ? 0 : n.exponent - 1;
    out += (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
           QString::number(std::abs(e)).rightJustified(3, u'0');
    return out;
}

QList<QStringView> sections(QStringView mask)
{
    QList<QStringView> out;
    qsizetype start = 0;
    QChar quote;
    // A ';' inside single or double quotes does not split, and the last section is always added,
    // so there is at least one, possibly empty.
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << mask.sliced(start, i - start);
            start = i + 1;
        }
    }
    out << mask.sliced(start);
    return out;
}

struct MaskShape
{
    // Positions count placeholders ('0' and '#') only: "#,##0.00" gives digitCount 6, decimalIndex
    // 4, firstZero 3, lastZero 5 and thousands set.
    int digitCount = 0;
    int decimalIndex = -1; // placeholders before the decimal point, -1 without one
    int firstZero = -1;
    int lastZero = -1;
    bool thousands = false;

    int intPlaceholders() const { return decimalIndex >= 0 ? decimalIndex : digitCount; }
    int decimals() const { return decimalIndex >= 0 ? digitCount - decimalIndex : 0; }
};

MaskShape scan(QStringView section)
{
    MaskShape m;
    QChar quote;
    // Quoted text is skipped, a second '.' is ignored, and a ',' anywhere turns grouping on.
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        switch (c.unicode()) {
        case '"':
        case '\'':
            quote = c;
            break;
        case '0':
            if (m.firstZero < 0)
                m.firstZero = m.digitCount;
            m.lastZero = m.digitCount;
            ++m.digitCount;
            break;
        case '#':
            ++m.digitCount;
            break;
        case '.':
            if (m.decimalIndex < 0)
                m.decimalIndex = m.digitCount;
            break;
        case ',':
            m.thousands = true;
            break;
        default:
            break;
        }
    }
    return m;
}

QString applyMask(QStringView section, const MaskShape& m, const Num& n, bool minus, const FormatSettings& fs)
{
    const int intPlaces = m.intPlaceholders();
    std::string intText = n.intPart();
    // Integer zeros run from the first '0' to the point: "#,##0.00" forces 4 - 3 = 1 digit, so 0.5
    // shows "0" before the point.
    const int minInt = (m.firstZero >= 0 && m.firstZero < intPlaces) ? intPlaces - m.firstZero : 0;
    if (int(intText.size()) < minInt)
        intText.insert(0, minInt - intText.size(), '0');
    std::string fracText = n.fracPart(m.decimals());
    // Fraction digits up to the last '0' stay and trailing zeros past it go: with "0.0#", 1.50
    // gives "1.5" and 1.25 gives "1.25".
    const int minFrac = m.lastZero >= intPlaces ? m.lastZero - intPlaces + 1 : 0;
    while (int(fracText.size()) > minFrac && fracText.back() == '0')
        fracText.pop_back();

    const int length = int(intText.size());
    const QChar groupSep = m.thousands ? fs.thousandSeparator : QChar();
    QString out = minus ? QStringLiteral("-") : QString();
    auto emitInt = [&](int i) {
        out += QLatin1Char(intText[i]);
        const int remaining = length - 1 - i;
        if (!groupSep.isNull() && remaining > 0 && remaining % 3 == 0)
            out += groupSep;
    };
    auto emitAllInt = [&] {
        for (int i = 0; i < length; ++i)
            emitInt(i);
    };

    int place = 0;
    bool pointDone = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        switch (c.unicode()) {
        case '"':
        case '\'':
            quote = c;
            break;
        case '0':
        case '#':
            if (place < intPlaces) {
                const int extra = length - intPlaces;
                // Integer digits beyond the placeholders all go out at the first one, so mask "0"
                // shows 1234 whole.
                if (place == 0 && extra > 0) {
                    for (int i = 0; i < extra; ++i)
                        emitInt(i);
                }
                const int j = place + extra;
                // A negative j means fewer digits than placeholders; that '#' writes nothing,
                // while forced zeros have already filled the places of '0'.
                if (j >= 0)
                    emitInt(j);
            } else {
                const int q = place - intPlaces;
                // Fraction placeholders past the trimmed digits write nothing.
                if (q < int(fracText.size()))
                    out += QLatin1Char(fracText[q]);
            }
            ++place;
            break;
        case '.':
            if (!pointDone) {
                pointDone = true;
                // With no integer placeholders (".00"), the integer digits are written at the
                // point.
                if (intPlaces == 0)
                    emitAllInt();
                // The separator appears only when a fraction digit remains: "0.##" with 3 gives
                // "3".
                if (!fracText.empty())
                    out += fs.decimalSeparator;
            }
            break;
        case ',':
            // Grouping separators come from emitInt, never from the mask's commas.
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

QString formatNum(const QString& mask, Num n, const FormatSettings& fs)
{
    const QList<QStringView> secs = sections(mask);
    auto pick = [&](int index) -> QStringView {
        if (index < secs.size() && !secs[index].isEmpty())
            return secs[index];
        return secs[0];
    };
    // Section 0 is for positive values, 1 for negative and 2 for zero; a missing or empty one
    // falls back to the first, and an empty first gives general text of 15 digits.
    int index = n.isZero() ? 2 : (n.negative ? 1 : 0);
    QStringView section = pick(index);
    if (section.isEmpty())
        return general(n, 15, fs);
    MaskShape shape = scan(section);
    Num rounded = n;
    // Rounding comes before the choice: with mask 0.00;(0.00);"zero", -0.001 rounds to zero and
    // gives "zero".
    rounded.roundDecimals(shape.decimals(), false);
    // A value that rounds to zero is shown as zero by the zero section, or else the first one.
    if (rounded.isZero() && index != 2) {
        index = 2;
        section = pick(2);
        shape = scan(section);
    }
    // A minus is written only for a nonzero negative value shown by the first section, found by
    // comparing data pointers after a fallback, since a negative section carries its own marks.
    const bool usesFirst = index == 0 || section.data() == secs[0].data();
    const bool minus = n.negative && !rounded.isZero() && usesFirst;
    return applyMask(section, shape, rounded, minus, fs);
}

} // namespace

// ---- Numbers to text

QString formatFloat(const QString& mask, double value, const FormatSettings& fs)
{
    // Infinities and NaN bypass the mask.
    if (!std::isfinite(value))
        return specialText(value);
    return formatNum(mask, fromDouble(value), fs);
}

QString formatFloat(const QString& mask, Fixed value, const FormatSettings& fs)
{
    return formatNum(mask, fromFixed(value), fs);
}

QString floatToStr(double value, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialText(value);
    // 15 significant digits, switching to exponent form as general decides.
    return general(fromDouble(value), 15, fs);
}

QString floatToStr(Fixed value, const FormatSettings& fs)
{
    return general(fromFixed(value), 15, fs);
}

QString numberToStr(double value, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialText(value);
    // Never exponent form: 1e20 gives "100000000000000000000", still rounded to 15 significant
    // digits.
    return general(fromDouble(value), 15, fs, false);
}

QString numberToStr(Fixed value, const FormatSettings& fs)
{
    return general(fromFixed(value), 19, fs, false); // every digit a 64-bit mantissa holds
}

qint64 currencyUnits(double value)
{
    // The value in ten-thousandths, rounded half to even: 12.34 gives 123400.
    if (!std::isfinite(value))
        throw ConvertError(specialText(value), ValueKind::Currency);
    // Every digit, so a value only its 18-digit text puts on a half is not rounded as one.
    Num n = fromDouble(value, 767);
    n.roundDecimals(4, true);
    const auto f = toFixed(n, 4);
    // Fails when the units pass the qint64 range, that is for magnitudes of about 9.2e14 and
    // above.
    if (!f)
        throw ConvertError(QString::number(value), ValueKind::Currency);
    return f->mantissa;
}

qint64 roundHalfEven(double value)
{
    // nearbyint uses the current rounding mode, which is to nearest with ties to even by default:
    // 2.5 gives 2, 3.5 gives 4.
    return std::llrint(std::nearbyint(value));
}

QString currToStr(double value, const FormatSettings& fs)
{
    // currencyUnits fixes the double to four decimals first, and may throw.
    return currToStr(Fixed{currencyUnits(value), 4}, fs);
}

QString currToStr(Fixed value, const FormatSettings& fs)
{
    Num n = fromFixed(value);
    // A scale above 4 is rounded half to even to four decimals, and trailing zeros are not
    // printed: Fixed{15000, 4} gives "1,5" with ',' as separator.
    n.roundDecimals(4, true);
    return general(n, 19, fs);
}

// ---- Format

namespace {

[[noreturn]] void badFormat(const QString& pattern)
{
    // The message is the same for every failure and quotes the whole pattern.
    throw ConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

} // namespace

QString format(const QString& pattern, const QList<FormatArg>& args, const FormatSettings& fs)
{
    QString out;
    int argIndex = 0;
    const qsizetype size = pattern.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = pattern[i++];
        if (c != u'%') {
            out += c;
            continue;
        }
        // "%%" writes one '%'. A directive reads as %[index:][-][width][.precision]type.
        if (i < size && pattern[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        auto readNumber = [&](int& target) -> bool {
            // '*' takes the number from the next argument, which must be an integer.
            if (i < size && pattern[i] == u'*') {
                ++i;
                if (argIndex >= args.size() || !std::holds_alternative<qint64>(args[argIndex].value()))
                    badFormat(pattern);
                target = int(std::get<qint64>(args[argIndex++].value()));
                return true;
            }
            const qsizetype start = i;
            int n = 0;
            while (i < size && pattern[i].isDigit())
                n = n * 10 + pattern[i++].digitValue();
            if (i == start)
                return false;
            target = n;
            return true;
        };
        int width = -1, precision = -1;
        bool left = false;
        int number = -1;
        if (readNumber(number)) {
            // "n:" moves the argument index to n, and later directives continue from there; a
            // number without ':' is the width, as in "%5d".
            if (i < size && pattern[i] == u':') {
                ++i;
                argIndex = number;
                number = -1;
            }
        }
        if (number < 0) {
            if (i < size && pattern[i] == u'-') {
                left = true;
                ++i;
            }
            readNumber(width);
        } else {
            width = number;
        }
        if (i < size && pattern[i] == u'.') {
            ++i;
            // A '.' with no digits gives precision 0.
            if (!readNumber(precision))
                precision = 0;
        }
        if (i >= size || argIndex >= args.size())
            badFormat(pattern);
        // The type letter is read without case.
        const char16_t type = pattern[i++].toLower().unicode();
        const auto& v = args[argIndex++].value();

        auto asNum = [&]() -> Num {
            if (auto d = std::get_if<double>(&v))
                return fromDouble(*d);
            if (auto f = std::get_if<Fixed>(&v))
                return fromFixed(*f);
            if (auto n = std::get_if<qint64>(&v))
                return fromFixed(Fixed{*n, 0});
            badFormat(pattern);
        };
        QString piece;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!std::holds_alternative<qint64>(v))
                badFormat(pattern);
            qint64 n = std::get<qint64>(v);
            // 'u' of a negative value takes its low 32 bits: -1 gives 4294967295; 'x' prints all
            // 64 bits in upper case, so -1 gives 16 Fs.
            if (type == 'u' && n < 0)
                n = qint64(quint32(n));
            const bool neg = n < 0 && type == 'd';
            QString digits = type == 'x' ? QString::number(quint64(n), 16).toUpper()
                                         : QString::number(neg ? -(n + 1) + quint64(1) : quint64(n));
            // Precision pads the digits with zeros and the sign stays outside: "%.4d" with -5
            // gives "-0005".
            if (precision > digits.size())
                digits = digits.rightJustified(precision, u'0');
            piece = neg ? u'-' + digits : digits;
            break;
        }
        case 'f':
        case 'n':
            if (auto d = std::get_if<double>(&v); d && !std::isfinite(*d))
                piece = specialText(*d);
            else
                piece = fixed(asNum(), precision < 0 ? 2 : precision, type == 'n', fs);
            break;
        case 'g':
            if (auto d = std::get_if<double>(&v); d && !std::isfinite(*d))
                piece = specialText(*d);
            else
                piece = general(asNum(), precision < 0 || precision > 18 ? 15 : std::max(precision, 1), fs);
            break;
        case 'e':
            if (auto d = std::get_if<double>(&v); d && !std::isfinite(*d))
                piece = specialText(*d);
            else
                piece = exponent(asNum(), precision < 0 || precision > 18 ? 15 : std::max(precision, 1), fs);
            break;
        case 's':
            if (!std::holds_alternative<QString>(v))
                badFormat(pattern);
            piece = std::get<QString>(v);
            // Precision cuts a string: "%.3s" of "abcdef" gives "abc".
            if (precision >= 0 && piece.size() > precision)
                piece.truncate(precision);
            break;
        default:
            badFormat(pattern);
        }
        // Width pads with spaces, on the left unless '-' was given, and never cuts.
        if (width > piece.size())
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

// ---- Dates and times

namespace {

// Day zero of the date-time type; null dates and times are written as this date and midnight.
const QDate ZeroDate(1899, 12, 30);

void appendNumber(QString& out, int value, int digits)
{
    // Pads to digits but never cuts: a single 'n' writes minute 5 as "5".
    out += QString::number(value).rightJustified(digits, u'0');
}

QString name(const QStringList& names, int index)
{
    return index >= 0 && index < names.size() ? names[index] : QString();
}

// level limits nesting of ddddd, dddddd, t, tt and c to two levels, so a settings format that
// names itself cannot recurse without end.
void appendFormat(QString& out, QStringView pattern, const QDateTime& dt, const FormatSettings& fs, int level)
{
    // A null date or time is the zero of the date-time type: 30/12/1899 00:00.
    const QDate date = dt.date().isValid() ? dt.date() : ZeroDate;
    const QTime time = dt.time().isValid() ? dt.time() : QTime(0, 0);
    QChar lastToken = u' ';
    qsizetype i = 0;
    const qsizetype size = pattern.size();
    auto count = [&](QChar starter) {
        int n = 1;
        // count consumes the following letters equal to the starter without case: "yyyy" gives 4.
        while (i < size && pattern[i].toUpper() == starter.toUpper()) {
            ++n;
            ++i;
        }
        return n;
    };
    while (i < size) {
        const QChar starter = pattern[i++];
        QChar token = starter.toUpper();
        if (token >= u'A' && token <= u'Z') {
            // An 'm' after an 'h' token means minutes: in "hh:mm" lastToken is still H across the
            // ':', while in "dd/mm" it stays month.
            if (token == u'M' && lastToken == u'H')
                token = u'N';
            lastToken = token;
        }
        switch (token.unicode()) {
        case 'Y': {
            const int n = count(starter);
            // One or two y give the two-digit year, three or more the four-digit year.
            if (n <= 2)
                appendNumber(out, date.year() % 100, 2);
            else
                appendNumber(out, date.year(), 4);
            break;
        }
        case 'G': // era: none in this calendar
            count(starter);
            break;
        case 'M': {
            const int n = count(starter);
            // m and mm are numbers, mmm the short name, mmmm or more the long name; name gives ""
            // for an index the list lacks.
            if (n <= 2)
                appendNumber(out, date.month(), n);
            else if (n == 3)
                out += name(fs.shortMonthNames, date.month() - 1);
            else
                out += name(fs.longMonthNames, date.month() - 1);
            break;
        }
        case 'D': {
            const int n = count(starter);
            if (n <= 2)
                appendNumber(out, date.day(), n);
            else if (n == 3)
                out += name(fs.shortDayNames, date.dayOfWeek() % 7);
            else if (n == 4)
                out += name(fs.longDayNames, date.dayOfWeek() % 7);
            else if (level < 2)
                appendFormat(out, n == 5 ? fs.shortDateFormat : fs.longDateFormat, dt, fs, level + 1);
            break;
        }
        case 'H': {
            const int n = std::min(count(starter), 2);
            // A following AM/PM mark (outside quotes, before the next h) switches to 12 hours.
            bool twelve = false;
            QChar quote;
            for (qsizetype p = i; p < size; ++p) {
                const QChar ch = pattern[p];
                if (!quote.isNull()) {
                    if (ch == quote)
                        quote = QChar();
                    continue;
                }
                if (ch == u'"' || ch == u'\'') {
                    quote = ch;
                } else if (ch == u'h' || ch == u'H') {
                    break;
                } else if (ch == u'a' || ch == u'A') {
                    const QStringView rest = pattern.sliced(p);
                    twelve = rest.startsWith(u"am/pm", Qt::CaseInsensitive) ||
                             rest.startsWith(u"a/p", Qt::CaseInsensitive) ||
                             rest.startsWith(u"ampm", Qt::CaseInsensitive);
                    break;
                }
            }
            int h = time.hour();
            if (twelve) {
                // 12-hour clock: hour 0 shows 12 and hour 13 shows 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            appendNumber(out, h, n);
            break;
        }
        case 'N':
            appendNumber(out, time.minute(), std::min(count(starter), 2));
            break;
        case 'S':
            appendNumber(out, time.second(), std::min(count(starter), 2));
            break;
        case 'Z':
            // Milliseconds, padded up to three digits with zzz.
            appendNumber(out, time.msec(), std::min(count(starter), 3));
            break;
        case 'T':
            // t writes the short time format, tt or more the long one.
            if (count(starter) == 1) {
                if (level < 2)
                    appendFormat(out, fs.shortTimeFormat, dt, fs, level + 1);
            } else if (level < 2) {
                appendFormat(out, fs.longTimeFormat, dt, fs, level + 1);
            }
            break;
        case 'C':
            count(starter);
            if (level < 2) {
                appendFormat(out, fs.shortDateFormat, dt, fs, level + 1);
                // The time is added only when hours, minutes or seconds are nonzero; milliseconds
                // alone do not count.
                if (time.hour() || time.minute() || time.second()) {
                    out += u' ';
                    appendFormat(out, fs.longTimeFormat, dt, fs, level + 1);
                }
            }
            break;
        case 'A': {
            const QStringView rest = pattern.sliced(i - 1);
            const bool pm = time.hour() >= 12;
            // am/pm keeps the pattern's case, so "AM/PM" at 15 h gives "PM"; a/p gives the
            // pattern's own a or p; ampm uses the settings' strings; any other 'a' is copied.
            if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
                const QStringView word = pm ? rest.sliced(3, 2) : rest.sliced(0, 2);
                out += word;
                i += 4;
            } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
                out += pm ? rest[2] : rest[0];
                i += 2;
            } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
                out += pm ? fs.timePmString : fs.timeAmString;
                i += 3;
            } else {
                out += starter;
            }
            break;
        }
        case '/':
            out += fs.dateSeparator;
            break;
        case ':':
            out += fs.timeSeparator;
            break;
        case '\'':
        case '"': {
            // Quoted text is copied without its quotes; an unclosed quote runs to the end.
            while (i < size && pattern[i] != starter)
                out += pattern[i++];
            if (i < size)
                ++i;
            break;
        }
        default:
            out += starter;
            break;
        }
    }
}

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& value, const FormatSettings& fs)
{
    QString out;
    // An empty pattern means "c".
    appendFormat(out, pattern.isEmpty() ? QStringView(u"c") : QStringView(pattern), value, fs, 0);
    return out;
}

QString formatDateTime(const QString& pattern, const QDate& value, const FormatSettings& fs)
{
    // A date alone stands at midnight; a time alone on ZeroDate.
    return formatDateTime(pattern, QDateTime(value, QTime(0, 0)), fs);
}

QString formatDateTime(const QString& pattern, const QTime& value, const FormatSettings& fs)
{
    return formatDateTime(pattern, QDateTime(ZeroDate, value), fs);
}

QString dateToStr(const QDate& value, const FormatSettings& fs)
{
    return formatDateTime(fs.shortDateFormat, value, fs);
}

QString timeToStr(const QTime& value, const FormatSettings& fs)
{
    return formatDateTime(fs.longTimeFormat, value, fs);
}

QString dateTimeToStr(const QDateTime& value, const FormatSettings& fs)
{
    return formatDateTime(QStringLiteral("c"), value, fs);
}

QString dateInWords(const QDate& date, const FormatSettings& fs)
{
    const QDate value = date.isValid() ? date : ZeroDate;
    // The day is not padded, the year is padded to four digits; an invalid date is written as
    // ZeroDate.
    return QString::number(value.day()) + QStringLiteral(" de ") +
           name(fs.longMonthNames, value.month() - 1) + QStringLiteral(" de ") +
           QString::number(value.year()).rightJustified(4, u'0');
}

// ---- Text to numbers

namespace {

std::optional<qint64> parseInteger(QStringView s)
{
    qsizetype i = 0;
    // Spaces are allowed only before the number, so "12 " fails. After the sign, "$", "x" or "0x"
    // selects hexadecimal: "-$FF" gives -255.
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < s.size() && (s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return std::nullopt;
    quint64 value = 0;
    // A negative value may reach one past the qint64 maximum, so "-9223372036854775808" fits.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    for (; i < s.size(); ++i) {
        // Only ASCII digits count, and hex letters only in base 16.
        const int d = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0'
                      : base == 16 && s[i].toLower() >= u'a' && s[i].toLower() <= u'f'
                          ? s[i].toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= base)
            return std::nullopt;
        // Checks value * base + d <= limit without overflowing.
        if (value > (limit - quint64(d)) / quint64(base))
            return std::nullopt;
        value = value * base + d;
    }
    return negative ? qint64(quint64(0) - value) : qint64(value);
}

[[noreturn]] void invalidInteger(QStringView text)
{
    throw ConvertError(text.toString(), ValueKind::Integer);
}

// The text-to-float grammar, read into exact digits.
std::optional<Num> parseNum(QStringView s, const FormatSettings& fs)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    Num n;
    // Only the first settings decimal separator is read and no thousand separators: with ',' as
    // decimal, "1.234,5" stops at '.' and fails; ",5" gives 0.5.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        n.negative = s[i++] == u'-';
    bool anyDigit = false;
    int pointAt = -1;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            n.digits += char(c.unicode());
            anyDigit = true;
        } else if (c == fs.decimalSeparator && pointAt < 0) {
            pointAt = int(n.digits.size());
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // The digits before the point set the exponent: "12,5" gives "125" with exponent 2.
    n.exponent = pointAt < 0 ? int(n.digits.size()) : pointAt;
    const int typedDecimals = pointAt < 0 ? 0 : int(n.digits.size()) - pointAt;
    int exponentValue = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            expNegative = s[i++] == u'-';
        int e = 0;
        bool expDigit = false;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            // The exponent value stops growing at 100000 so it cannot overflow, but every digit is
            // still consumed.
            if (e < 100000)
                e = e * 10 + (s[i].unicode() - '0');
            expDigit = true;
            ++i;
        }
        if (!expDigit)
            return std::nullopt;
        exponentValue = expNegative ? -e : e;
        n.exponent += exponentValue;
    }
    // The decimals as written, less the exponent: "1,50" gives 2, "1,5E1" gives 0, "15E-3" gives
    // 3.
    n.typedScale = std::max(0, typedDecimals - exponentValue);
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i != s.size())
        return std::nullopt;
    n.normalize();
    // "-0" becomes a zero that is not negative.
    if (n.isZero())
        n.negative = false;
    return n;
}

} // namespace

std::optional<qint64> tryStrToInt64(QStringView text)
{
    return parseInteger(text);
}

std::optional<int> tryStrToInt(QStringView text)
{
    const auto v = parseInteger(text);
    // A 64-bit value outside int is refused, not cut.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

int strToInt(QStringView text)
{
    if (const auto v = tryStrToInt(text))
        return *v;
    invalidInteger(text);
}

qint64 strToInt64(QStringView text)
{
    if (const auto v = tryStrToInt64(text))
        return *v;
    invalidInteger(text);
}

int strToIntDef(QStringView text, int defaultValue)
{
    return tryStrToInt(text).value_or(defaultValue);
}

std::optional<double> tryStrToFloat(QStringView text, const FormatSettings& fs)
{
    const auto n = parseNum(text, fs);
    if (!n)
        return std::nullopt;
    if (n->isZero())
        return 0.0;
    // The exact digits become "0.<digits>e<exponent>" ("12,5" gives "0.125e2") for from_chars to
    // round once to the nearest double; an exponent out of range fails.
    const std::string s = (n->negative ? "-0." : "0.") + n->digits + "e" + std::to_string(n->exponent);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

double strToFloat(QStringView text, const FormatSettings& fs)
{
    if (const auto v = tryStrToFloat(text, fs))
        return *v;
    throw ConvertError(text.toString(), ValueKind::Number);
}

std::optional<Fixed> tryStrToDecimal(QStringView text, const FormatSettings& fs)
{
    const auto n = parseNum(text, fs);
    if (!n)
        return std::nullopt;
    // The scale holds every digit and at least the typed decimals: "1,50" is digits "15", exponent
    // 1, typed 2, giving Fixed{150, 2}; "1E3" gives scale 0 and 1000. Scales over 18 are refused,
    // and toFixed can still fail past 64 bits.
    const int scale = std::max({0, int(n->digits.size()) - n->exponent, n->typedScale});
    if (scale > 18)
        return std::nullopt;
    return toFixed(*n, scale);
}

std::optional<Fixed> tryStrToCurr(QStringView text, const FormatSettings& fs)
{
    auto n = parseNum(text, fs);
    if (!n)
        return std::nullopt;
    // Half to even at four decimals: "0,00015" becomes 0.0002 (2 units), while "0,00005" becomes
    // 0.
    n->roundDecimals(4, true);
    return toFixed(*n, 4);
}

Fixed strToCurr(QStringView text, const FormatSettings& fs)
{
    if (const auto v = tryStrToCurr(text, fs))
        return *v;
    throw ConvertError(text.toString(), ValueKind::Number);
}

std::optional<Fixed> Fixed::fromString(QStringView text)
{
    FormatSettings fs;
    // '.' is the separator whatever the settings, and only digits, '.' and signs are allowed after
    // trimming, so no exponent or inner blanks.
    fs.decimalSeparator = u'.';
    const QStringView t = text.trimmed();
    for (QChar c : t) {
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+'))
            return std::nullopt;
    }
    return tryStrToDecimal(t, fs);
}

// ---- Text to dates

namespace {

struct Scanner
{
    QStringView s;
    qsizetype pos = 0;

    // Only spaces count as blanks; number, character and string consume them even when the item
    // then fails.
    void blanks()
    {
        while (pos < s.size() && s[pos] == u' ')
            ++pos;
    }
    bool atEnd() const { return pos >= s.size(); }

    bool number(int& value, int& length)
    {
        blanks();
        qsizetype i = pos;
        int n = 0;
        // n stops growing once it reaches 1000, so at most four digits are read: "12345" reads
        // "1234" and leaves "5"; length counts the digits read.
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && n < 1000) {
            n = n * 10 + (s[i].unicode() - '0');
            ++i;
        }
        if (i == pos)
            return false;
        length = int(i - pos);
        value = n;
        pos = i;
        return true;
    }

    bool character(QChar c)
    {
        blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    bool string(const QString& word)
    {
        // An empty word never matches, so empty AM/PM settings do not match everywhere; matching
        // ignores case.
        if (word.isEmpty())
            return false;
        blanks();
        if (s.sliced(pos).startsWith(word, Qt::CaseInsensitive)) {
            pos += word.size();
            return true;
        }
        return false;
    }
};

enum class DateOrder
{
    MDY,
    DMY,
    YMD
};

DateOrder dateOrder(const QString& format)
{
    // The first of D, M or Y in the short date format decides: "dd/mm/yyyy" gives DMY; none gives
    // MDY.
    for (QChar c : format) {
        switch (c.toUpper().unicode()) {
        case 'D':
            return DateOrder::DMY;
        case 'M':
            return DateOrder::MDY;
        case 'Y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

std::optional<QDate> scanDate(Scanner& sc, const FormatSettings& fs)
{
    const DateOrder order = dateOrder(fs.shortDateFormat);
    int n1, n2, n3, l1, l2, l3;
    // At least two numbers joined by the settings date separator are needed.
    if (!(sc.number(n1, l1) && sc.character(fs.dateSeparator) && sc.number(n2, l2)))
        return std::nullopt;
    int y, m, d, yearLength;
    if (sc.character(fs.dateSeparator)) {
        if (!sc.number(n3, l3))
            return std::nullopt;
        switch (order) {
        case DateOrder::MDY:
            y = n3, yearLength = l3, m = n1, d = n2;
            break;
        case DateOrder::DMY:
            y = n3, yearLength = l3, m = n2, d = n1;
            break;
        case DateOrder::YMD:
            y = n1, yearLength = l1, m = n2, d = n3;
            break;
        }
        if (yearLength <= 2) {
            // A year of one or two digits is placed by the century window, with base the current
            // year less the window: when base is 1976, "05" becomes 1905, below base, so 2005,
            // while "80" stays 1980. A window of 0 only adds the current century.
            const int base = QDate::currentDate().year() - fs.twoDigitYearCenturyWindow;
            y += base / 100 * 100;
            if (fs.twoDigitYearCenturyWindow > 0 && y < base)
                y += 100;
        }
    } else {
        // Without a year the current year is used; only MDY reads month first, and DMY and YMD
        // both read the day first.
        y = QDate::currentDate().year();
        if (order == DateOrder::MDY)
            d = n2, m = n1;
        else
            d = n1, m = n2;
    }
    // One '.' after the date is accepted and dropped.
    sc.character(u'.');
    sc.blanks();
    // QDate::isValid rejects days a month lacks, such as 31/02.
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

std::optional<QTime> scanTime(Scanner& sc, const FormatSettings& fs)
{
    int baseHour = -1;
    // An AM/PM mark may come before the hour or after the time.
    if (sc.string(fs.timeAmString) || sc.string(QStringLiteral("AM")))
        baseHour = 0;
    else if (sc.string(fs.timePmString) || sc.string(QStringLiteral("PM")))
        baseHour = 12;
    if (baseHour >= 0)
        sc.blanks();
    int hour, minute = 0, second = 0, msec = 0, junk;
    if (!sc.number(hour, junk))
        return std::nullopt;
    if (sc.character(fs.timeSeparator)) {
        if (!sc.number(minute, junk))
            return std::nullopt;
        if (sc.character(fs.timeSeparator)) {
            if (!sc.number(second, junk))
                return std::nullopt;
            // The digits after the decimal separator are the millisecond count: ",250" gives 250
            // ms.
            if (sc.character(fs.decimalSeparator) && !sc.number(msec, junk))
                return std::nullopt;
        }
    }
    if (baseHour < 0) {
        if (sc.string(fs.timeAmString) || sc.string(QStringLiteral("AM")))
            baseHour = 0;
        else if (sc.string(fs.timePmString) || sc.string(QStringLiteral("PM")))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        // With a mark the hour must be 1 to 12; 12 AM gives 0, 12 PM gives 12, 1 PM gives 13.
        if (hour == 0 || hour > 12)
            return std::nullopt;
        if (hour == 12)
            hour = 0;
        hour += baseHour;
    }
    sc.blanks();
    if (!QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    return QTime(hour, minute, second, msec);
}

} // namespace

std::optional<QDate> tryStrToDate(QStringView text, const FormatSettings& fs)
{
    Scanner sc{text};
    const auto d = scanDate(sc, fs);
    // The whole text must be consumed; trailing blanks were already eaten by scanDate.
    if (!d || !sc.atEnd())
        return std::nullopt;
    return d;
}

QDate strToDate(QStringView text, const FormatSettings& fs)
{
    if (const auto d = tryStrToDate(text, fs))
        return *d;
    throw ConvertError(text.toString(), ValueKind::Date);
}

std::optional<QTime> tryStrToTime(QStringView text, const FormatSettings& fs)
{
    Scanner sc{text};
    const auto t = scanTime(sc, fs);
    if (!t || !sc.atEnd())
        return std::nullopt;
    return t;
}

QTime strToTime(QStringView text, const FormatSettings& fs)
{
    if (const auto t = tryStrToTime(text, fs))
        return *t;
    throw ConvertError(text.toString(), ValueKind::Time);
}

std::optional<QDateTime> tryStrToDateTime(QStringView text, const FormatSettings& fs)
{
    Scanner sc{text};
    // A date alone stands at midnight; a date and a time must together fill the text. Anything
    // else is read again from the start as a time alone on ZeroDate.
    if (const auto d = scanDate(sc, fs)) {
        if (sc.atEnd())
            return QDateTime(*d, QTime(0, 0));
        if (const auto t = scanTime(sc, fs); t && sc.atEnd())
            return QDateTime(*d, *t);
    }
    if (const auto t = tryStrToTime(text, fs))
        return QDateTime(ZeroDate, *t);
    return std::nullopt;
}

QDateTime strToDateTime(QStringView text, const FormatSettings& fs)
{
    if (const auto v = tryStrToDateTime(text, fs))
        return *v;
    throw ConvertError(text.toString(), ValueKind::DateTime);
}

} // namespace text
