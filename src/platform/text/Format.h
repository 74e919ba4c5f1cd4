#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <concepts>
#include <optional>
#include <variant>

// Number and date texts as the system's screens and files show and read them,
// under process-wide settings that do not depend on the machine's locale.
//
// Every routine takes the settings last, defaulting to the process-wide ones (formatSettings()).
// The process starts with FormatSettings::workstation(); ConfiguraRegional installs
// FormatSettings::brazilian() after the login.
//
// Numbers come as double or as an exact decimal (Fixed, or any type with mantissa() and scale(),
// such as db::Decimal). Money should come exact: a double is taken at 18 significant digits, as the
// an extended-precision conversion does, so the double 2.675 (2.67499999999999982...)
// shows as 2,67 under "0.00" while the exact decimal 2.675 shows as 2,68.
namespace text {

// A default-constructed FormatSettings is brazilian().
struct FormatSettings
{
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:mm");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QString timeAmString;
    QString timePmString;
    QStringList shortDayNames = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"}; // Sunday first
    QStringList longDayNames = {
        "Domingo",      "Segunda-Feira", QString::fromUtf8("Terça-Feira"), "Quarta-Feira",
        "Quinta-Feira", "Sexta-Feira",   QString::fromUtf8("Sábado")};
    QStringList shortMonthNames = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                   "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    QStringList longMonthNames = {"Janeiro", "Fevereiro", QString::fromUtf8("Março"),
                                  "Abril",   "Maio",      "Junho",
                                  "Julho",   "Agosto",    "Setembro",
                                  "Outubro", "Novembro",  "Dezembro"};
    // Two-digit years read as the century that puts them at most this many years before today.
    int twoDigitYearCenturyWindow = 50;

    // The table of ConfiguraRegional; times as a Brazilian workstation shows them.
    static FormatSettings brazilian();
    // Before ConfiguraRegional: the Brazilian table with the machine's own decimal and thousands
    // separators (the new-version check reads its number with them).
    static FormatSettings workstation();
    // brazilian() with a decimal point and no thousands separator, for texts that must carry a
    // point whatever the settings ("10.989").
    static FormatSettings point();
};

const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

// An exact decimal: mantissa × 10^-scale.
struct Fixed
{
    qint64 mantissa = 0;
    int scale = 0;

    // "1234.56", "-0.5", "12": a point, no grouping (db::Decimal::toString's form).
    static std::optional<Fixed> fromString(QStringView text);
    friend bool operator==(const Fixed&, const Fixed&) = default;
};

template <class T>
concept ExactDecimal = requires(const T& d)
{
    {
        d.mantissa()
        } -> std::convertible_to<qint64>;
    {
        d.scale()
        } -> std::convertible_to<int>;
};

template <ExactDecimal D> Fixed toFixed(const D& d)
{
    return Fixed{qint64(d.mantissa()), int(d.scale())};
}

// ---- Numbers to text

// FormatFloat. Sections "positive;negative;zero"; '0' a digit always shown, '#' a digit
// shown when significant, the first '.' the decimal separator, any ',' turns on thousands grouping,
// text in quotes and any other character shown as is. Rounded half away from zero to the mask's
// decimals; a value that rounds to zero takes the zero section (the first one when there is none);
// a negative value under the first section gets a leading '-'. Exponent masks ("E+00")
// are not supported (the system uses none).
QString formatFloat(const QString& mask, double value, const FormatSettings& fs = formatSettings());
QString formatFloat(const QString& mask, Fixed value, const FormatSettings& fs = formatSettings());
template <ExactDecimal D>
QString formatFloat(const QString& mask, const D& value, const FormatSettings& fs = formatSettings())
{
    return formatFloat(mask, toFixed(value), fs);
}

// FloatToStr: the general text, 15 significant digits, no thousands separator, no
// trailing zeros ("12,5", "12", "0,1"); exponent form below 0.0001 and from 10^15 ("1E-5", "1E20").
QString floatToStr(double value, const FormatSettings& fs = formatSettings());
QString floatToStr(Fixed value, const FormatSettings& fs = formatSettings());
template <ExactDecimal D> QString floatToStr(const D& value, const FormatSettings& fs = formatSettings())
{
    return floatToStr(toFixed(value), fs);
}

// The plain text of a number as a person reads it: like floatToStr, but never in exponent form
// ("100000000000000000", "0,00001"); an exact decimal keeps every digit, a double 15 significant ones.
QString numberToStr(double value, const FormatSettings& fs = formatSettings());
QString numberToStr(Fixed value, const FormatSettings& fs = formatSettings());
template <ExactDecimal D> QString numberToStr(const D& value, const FormatSettings& fs = formatSettings())
{
    return numberToStr(toFixed(value), fs);
}

// CurrToStr: the value as the currency type holds it (4 decimals, half-even), then every
// significant digit without trailing zeros ("2,5").
QString currToStr(double value, const FormatSettings& fs = formatSettings());
QString currToStr(Fixed value, const FormatSettings& fs = formatSettings());
template <ExactDecimal D> QString currToStr(const D& value, const FormatSettings& fs = formatSettings())
{
    return currToStr(toFixed(value), fs);
}

// The currency type's value of a double: ten-thousandths, half-even.
qint64 currencyUnits(double value);
// Round: to the nearest integer, halves to the even one (12.5 -> 12, 17.5 -> 18).
qint64 roundHalfEven(double value);

// One argument of format(): integers, doubles, exact decimals and texts.
class FormatArg
{
public:
    FormatArg(int v) : m_value(qint64(v)) {}
    FormatArg(qint64 v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(Fixed v) : m_value(v) {}
    template <ExactDecimal D> FormatArg(const D& v) : m_value(toFixed(v)) {}
    FormatArg(const QString& v) : m_value(v) {}
    FormatArg(const char* v) : m_value(QString::fromUtf8(v)) {}

    const std::variant<qint64, double, Fixed, QString>& value() const { return m_value; }

private:
    std::variant<qint64, double, Fixed, QString> m_value;
};

// Format: "%[index:][-][width][.precision]type" with the types d, u, x (integers),
// f (fixed, 2 decimals unless given), n (fixed with thousands), g (general), e (exponent),
// s (text) and "%%". "%10.2f" gives "   1234,50"; a width is a minimum, '-' aligns left.
// A type that does not fit its argument raises ConvertError.
QString format(const QString& pattern, const QList<FormatArg>& args,
               const FormatSettings& fs = formatSettings());

// ---- Dates and times to text

// FormatDateTime: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an h),
// yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, '/' and ':' as the settings'
// separators, quoted text as is. An empty pattern means "c". A null date or time (QDate(), QTime())
// is the zero of the date-time type, 30/12/1899 00:00:00, as an empty date column reads.
QString formatDateTime(const QString& pattern, const QDateTime& value,
                       const FormatSettings& fs = formatSettings());
QString formatDateTime(const QString& pattern, const QDate& value,
                       const FormatSettings& fs = formatSettings());
QString formatDateTime(const QString& pattern, const QTime& value,
                       const FormatSettings& fs = formatSettings());
QString dateToStr(const QDate& value, const FormatSettings& fs = formatSettings());         // short date
QString timeToStr(const QTime& value, const FormatSettings& fs = formatSettings());         // long time
QString dateTimeToStr(const QDateTime& value, const FormatSettings& fs = formatSettings()); // "c"
// The date in words of DataPorExtenso after its prefix: "5 de Março de 2024".
QString dateInWords(const QDate& value, const FormatSettings& fs = formatSettings());

// ---- Text to numbers and dates

// StrToInt: blanks before, an optional sign, decimal digits or '$' / "0x" and hexadecimal
// digits, nothing after. ConvertError "'abc' não é um número inteiro válido" otherwise.
int strToInt(QStringView text);
qint64 strToInt64(QStringView text);
std::optional<int> tryStrToInt(QStringView text);
std::optional<qint64> tryStrToInt64(QStringView text);
int strToIntDef(QStringView text, int defaultValue);

// StrToFloat: blanks around, an optional sign, digits with the settings' decimal
// separator (no thousands separators), an optional exponent. ConvertError
// "'1.234,5' não é um valor numérico válido" otherwise.
double strToFloat(QStringView text, const FormatSettings& fs = formatSettings());
std::optional<double> tryStrToFloat(QStringView text, const FormatSettings& fs = formatSettings());
// The same text read exactly (its own scale; an exponent moves the point).
std::optional<Fixed> tryStrToDecimal(QStringView text, const FormatSettings& fs = formatSettings());
// StrToCurr: read exactly, then 4 decimals half-even; the result has scale 4.
Fixed strToCurr(QStringView text, const FormatSettings& fs = formatSettings());
std::optional<Fixed> tryStrToCurr(QStringView text, const FormatSettings& fs = formatSettings());

// StrToDate: numbers in the order of the short date format, separated by the date
// separator; a missing year is this year's, a two-digit year follows twoDigitYearCenturyWindow.
// ConvertError "'31/02/2024' não é uma data válida" otherwise.
QDate strToDate(QStringView text, const FormatSettings& fs = formatSettings());
std::optional<QDate> tryStrToDate(QStringView text, const FormatSettings& fs = formatSettings());
// StrToTime ("hh:mm[:ss[,zzz]]", an AM/PM mark allowed) and StrToDateTime (a date, a
// time, or a date followed by a time). ConvertError "'x' não é uma hora válida" / "... data e hora válida".
QTime strToTime(QStringView text, const FormatSettings& fs = formatSettings());
std::optional<QTime> tryStrToTime(QStringView text, const FormatSettings& fs = formatSettings());
QDateTime strToDateTime(QStringView text, const FormatSettings& fs = formatSettings());
std::optional<QDateTime> tryStrToDateTime(QStringView text, const FormatSettings& fs = formatSettings());

} // namespace text
