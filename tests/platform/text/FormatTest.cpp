/*
 * Checks the process-wide formatting and parsing routines under the pt-BR settings: mask-based and
 * general number text, currency rounding, printf-style format, date-time patterns, and the readers
 * for integers, decimals, dates and times. The fixture installs the Brazilian settings before each
 * test and restores the caller's settings afterwards, so tests that rely on formatSettings() see a
 * comma decimal separator and a dot thousands separator. The Exact and Fixed values exercise the
 * paths that format a mantissa and scale without going through a double. The last test changes the
 * settings directly to show that the routines pick them up.
 */
#include "platform/text/Format.h"
#include "QtPrinters.h"
#include "platform/text/Error.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

// Stands for db::Decimal: anything with mantissa() and scale() formats exactly.
struct Exact
{
    // Mantissa and decimal scale: Exact{12345, 4} stands for 1.2345, which the ",0.000" case turns
    // into 1,235.
    qint64 m;
    int s;
    qint64 mantissa() const { return m; }
    int scale() const { return s; }
};

// The settings are shared by the whole process, so saving and restoring them keeps one test's
// changes from leaking into the next.
class FormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before the switch; otherwise TearDown would restore the Brazilian
        // settings instead of the caller's.
        saved = formatSettings();
        setFormatSettings(FormatSettings::brazilian()); // what ConfiguraRegional does after login
    }
    void TearDown() override { setFormatSettings(saved); }
    FormatSettings saved;
};

} // namespace

// Pins down the fields that later expectations depend on. Day-name lists start at Sunday, so index
// 3 is the fourth day. Month lists start at January, so index 2 is the third month.
TEST_F(FormatTest, BrazilianSettingsAreThoseOfConfiguraRegional)
{
    const FormatSettings& fs = formatSettings();
    EXPECT_EQ(fs.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(fs.dateSeparator, u'/');
    EXPECT_EQ(fs.decimalSeparator, u',');
    EXPECT_EQ(fs.thousandSeparator, u'.');
    EXPECT_EQ(fs.shortDayNames, QStringList({"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"}));
    EXPECT_EQ(fs.longDayNames[3], "Quarta-Feira");
    EXPECT_EQ(fs.longDayNames[6], QString::fromUtf8("Sábado"));
    EXPECT_EQ(fs.shortMonthNames[1], "Fev");
    EXPECT_EQ(fs.longMonthNames[2], QString::fromUtf8("Março"));
    EXPECT_EQ(fs.longMonthNames.size(), 12);
}

// Shown by the rows: '0' forces a digit and '#' makes one optional, so "#.##" of 0.5 gives ",5". A
// ',' anywhere in the integer part turns on grouping by three, whatever its position ("##,#0.00").
// Integer digits beyond the mask are all kept ("000" of 1234). Literal text goes where the mask
// puts it ("00-00" gives 12-34). ';' separates the positive, negative and zero sections. The sign
// goes before a literal prefix, as in "-R$ 5,00". Halves round away from zero on the double's
// exact value: 0.125 is exact, so it gives 0,13, while the stored 2.675 lies below the half.
TEST_F(FormatTest, FormatFloatCoversEveryMaskTheSystemUses)
{
    struct Case
    {
        const char* mask;
        double value;
        const char* expected;
    } cases[] = {
        {"###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", 0.5, "0,50"},
        {"###,###,##0.00", -1234.5, "-1.234,50"},
        {"###,###,##0.00", 123456789012.0, "123.456.789.012,00"}, // more digits than the mask
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", 12, "12,00"},
        {"#0.00", 1234.5, "1234,50"},
        {"#0.00", 0.004, "0,00"},
        {"#0.00", -0.004, "0,00"}, // rounds to zero: no sign
        {"R$ #####0.00", 1234.5, "R$ 1234,50"},
        {"R$ #####0.00", 0, "R$ 0,00"},
        {"R$ #####0.00", -5, "-R$ 5,00"},
        {"0000000000000", 123456, "0000000123456"},
        {"0000000000000", 1234.56 * 100, "0000000123456"},
        {"0000000000000", 0.5, "0000000000001"}, // half away from zero
        {"000", 7, "007"},
        {"000", 1234, "1234"},
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", 0, "0,00"},
        {",0.000", 1234567.8916, "1.234.567,892"},
        {",0.0000", 0.12345, "0,1235"},
        {",0.00000", 1, "1,00000"},
        {",0.000000", -1.5, "-1,500000"},
        {"0,0.00", 1234567.8, "1.234.567,80"},
        {"##,#0.00", 1234.5, "1.234,50"},
        {"##,#0.00", 0.1, "0,10"},
        {"#0.0000", 2.5, "2,5000"},
        {"#0.000000", 1.0 / 3, "0,333333"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 1.5, "2"},
        {"0", 0.4, "0"},
        {"00000", 42, "00042"},
        {"0.00", 0.125, "0,13"}, // an exact half of a double: away from zero
        {"0.00", 2.675, "2,67"}, // the double 2.67499999999999982 (pass money exact)
        {"#.##", 0.5, ",5"},
        {"0.##", 1, "1"},
        {"0.0#", 1.25, "1,25"},
        {"0.0#", 1.2, "1,2"},
        {"0.00 'kg'", 1.5, "1,50 kg"},
        {"\"Total: \"#,##0.00", 1500, "Total: 1.500,00"},
        {"00-00", 1234, "12-34"},
        {"0.00;(0.00);'zero'", -5, "(5,00)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},
        {"0.00;(0.00)", 5, "5,00"},
        // A value that rounds to zero takes the zero section, or the first one when there is none.
        {"0.00;(0.00);'zero'", -0.001, "zero"},
        {"0.00;(0.00)", -0.001, "0,00"},
        {"0.00;(0.00);", -0.001, "0,00"},
        {"", 12.5, "12,5"}, // an empty mask is the general format
    };
    // The mask and value are streamed on failure so that the failing row can be found in the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.mask, c.value), QString::fromUtf8(c.expected)) << c.mask << " " << c.value;
}

TEST_F(FormatTest, FormatFloatFormatsExactDecimalsExactly)
{
    // Fixed{2675, 3} is exactly 2.675, so its half rounds away from zero to 2,68. The double
    // written 2.675 in the table above gives 2,67.
    EXPECT_EQ(formatFloat("0.00", Fixed{2675, 3}), "2,68");
    EXPECT_EQ(formatFloat("0.00", Fixed{-2675, 3}), "-2,68");
    EXPECT_EQ(formatFloat("###,###,##0.00", Fixed{123456789012345, 2}), "1.234.567.890.123,45");
    EXPECT_EQ(formatFloat("0000000000000", Fixed{123456, 0}), "0000000123456");
    EXPECT_EQ(formatFloat(",0.000", Exact{12345, 4}), "1,235");
    EXPECT_EQ(formatFloat("#0.00", Exact{-5, 0}), "-5,00");
    // The qint64 minimum has no positive counterpart in qint64, so this case checks that all of
    // its digits still come out with the sign.
    EXPECT_EQ(formatFloat("0", Fixed{std::numeric_limits<qint64>::min(), 0}), "-9223372036854775808");
    // Fixed::fromString reads point-decimal text into an exact value, and that value is then
    // rounded by the mask: 1234.565 becomes 1.234,57.
    EXPECT_EQ(formatFloat("#,##0.00", *Fixed::fromString(u"1234.565")), "1.234,57");
}

// floatToStr keeps up to 15 significant digits and drops trailing zeros. It switches to an E form,
// with no plus sign and no padded exponent, below 0.0001 and past 15 integer digits. For example,
// 0.1 + 0.2 is 0.30000000000000004, which at 15 digits is 0,3. The 16-digit 1234567890123456
// becomes 1,23456789012346E15. Negative zero prints as 0.
TEST_F(FormatTest, GeneralFloatTextHasFifteenDigitsADecimalCommaAndNoTrailingZeros)
{
    struct Case
    {
        double value;
        const char* expected;
    } cases[] = {
        {12.5, "12,5"},
        {12, "12"},
        {0.1, "0,1"},
        {1234.5, "1234,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {-7.25, "-7,25"},
        {0, "0"},
        {-0.0, "0"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1,5E-7"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1,23456789012346E15"},
        {1e20, "1E20"},
        {10.989, "10,989"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatToStr(c.value), c.expected) << c.value;

    // A Fixed goes through the same general text: Fixed{1200, 2} is 12.00, and its trailing zeros
    // are dropped.
    EXPECT_EQ(floatToStr(Fixed{1250, 2}), "12,5");
    EXPECT_EQ(floatToStr(Fixed{1200, 2}), "12");
    EXPECT_EQ(floatToStr(Fixed{5, 2}), "0,05");
    EXPECT_EQ(floatToStr(Exact{-123450, 3}), "-123,45");
    // "Shortest decimal text with a point, without changing the user's settings."
    EXPECT_EQ(floatToStr(10.989, FormatSettings::point()), "10.989");
    // Settings passed as an argument apply to that call only; the process-wide separator stays the
    // comma.
    EXPECT_EQ(formatSettings().decimalSeparator, u',');
}

// What a control shows of a number: the general text without its exponent form.
TEST_F(FormatTest, APlainNumberKeepsEveryDigitAndNeverTakesTheExponentForm)
{
    // numberToStr writes every digit of a Fixed, 18 of them here, and still drops trailing decimal
    // zeros, so Fixed{98400, 3} gives 98,4. A double keeps the 15-digit rounding but is spelled
    // out without an exponent: 1234567890123456.0 gives 1234567890123460, and 1.5e-7 gives
    // 0,00000015.
    EXPECT_EQ(numberToStr(Fixed{100000000000000000, 0}), "100000000000000000");
    EXPECT_EQ(numberToStr(Fixed{-9223372036854775807, 0}), "-9223372036854775807");
    EXPECT_EQ(numberToStr(Fixed{1, 5}), "0,00001");
    EXPECT_EQ(numberToStr(Fixed{123456789012345678, 2}), "1234567890123456,78");
    EXPECT_EQ(numberToStr(Fixed{98400, 3}), "98,4");
    EXPECT_EQ(numberToStr(Fixed{0, 4}), "0");
    EXPECT_EQ(numberToStr(1e20), "100000000000000000000");
    EXPECT_EQ(numberToStr(1.5e-7), "0,00000015");
    EXPECT_EQ(numberToStr(1234567890123456.0), "1234567890123460");
    EXPECT_EQ(numberToStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(numberToStr(-7.25), "-7,25");
}

// currToStr rounds to four decimals with ties going to the even digit, then drops trailing zeros.
// currencyUnits returns the value in ten-thousandths: 2.675 gives 26750. 1.03125 lies exactly
// halfway between 10312 and 10313 and goes to the even 10312, while 1.09375 goes to 10938.
TEST_F(FormatTest, CurrencyValuesHaveFourDecimalsRoundedHalfEven)
{
    EXPECT_EQ(currToStr(2.5), "2,5");
    EXPECT_EQ(currToStr(1234.56789), "1234,5679");
    EXPECT_EQ(currToStr(Fixed{25000, 4}), "2,5");
    EXPECT_EQ(currToStr(Fixed{123455, 5}), "1,2346"); // ...5 after an odd digit: up
    EXPECT_EQ(currToStr(Fixed{123465, 5}), "1,2346"); // ...5 after an even digit: down
    EXPECT_EQ(currToStr(Exact{-100, 2}), "-1");
    EXPECT_EQ(currencyUnits(2.675), 26750);
    EXPECT_EQ(currencyUnits(1.03125), 10312); // exact halves of a ten-thousandth: to the even one
    EXPECT_EQ(currencyUnits(1.09375), 10938);
    // The double's own value, not its 18-digit text, is rounded: ...345.59375 is ...345.5938.
    EXPECT_EQ(currencyUnits(123456789012345.59375), 1234567890123455938);
    EXPECT_EQ(currencyUnits(-123456789012345.59375), -1234567890123455938);
    // NaN, and values whose ten-thousandths do not fit in qint64 such as 1e300, are refused with
    // ConvertError.
    EXPECT_THROW(currToStr(std::numeric_limits<double>::quiet_NaN()), ConvertError);
    EXPECT_THROW(currencyUnits(1e300), ConvertError);
    // roundHalfEven rounds to a whole number: ties go to the even neighbour in either sign (12.5
    // to 12, -2.5 to -2), and other values go to the nearest.
    EXPECT_EQ(roundHalfEven(12.5), 12); // pICMS of the NF-e request
    EXPECT_EQ(roundHalfEven(17.5), 18);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
}

// Width is a minimum and never truncates a number (%3.2f of 1234.5 is 1234,50), and %f defaults to
// two decimals. %n adds grouping, %.3d pads with zeros, %x is upper-case hex and %.2s cuts the
// text. %1:s picks an argument by index, and %* takes the width from the next argument. %e writes
// 15 significant digits and a signed three-digit exponent. A wrong argument type or too few
// arguments throws ConvertError.
TEST_F(FormatTest, FormatHandlesThePatternsTheSystemUses)
{
    EXPECT_EQ(format("%10.2f", {1234.5}), "   1234,50");
    EXPECT_EQ(format("%3.2f", {1234.5}), "1234,50");
    EXPECT_EQ(format("%3.2f", {Fixed{5, 1}}), "0,50");
    EXPECT_EQ(format("%f KB", {1536.0 / 1024}), "1,50 KB");
    // %f accepts an integer argument, whereas %d refuses a double further down.
    EXPECT_EQ(format("%f", {2}), "2,00");
    EXPECT_EQ(format("%n", {1234567.891}), "1.234.567,89");
    EXPECT_EQ(format("%.0n", {1234567.5}), "1.234.568");
    EXPECT_EQ(format("%d-%s", {42, "x"}), "42-x");
    EXPECT_EQ(format("[%5d][%-5d][%.3d]", {7, 7, 7}), "[    7][7    ][007]");
    EXPECT_EQ(format("%d", {qint64(-9000000000)}), "-9000000000");
    EXPECT_EQ(format("%x", {255}), "FF");
    EXPECT_EQ(format("%.2s|%%", {"abc"}), "ab|%");
    EXPECT_EQ(format("%1:s %0:s", {"a", "b"}), "b a");
    EXPECT_EQ(format("%*d", {4, 1}), "   1");
    EXPECT_EQ(format("%g", {12.5}), "12,5");
    EXPECT_EQ(format("%e", {1234.5}), "1,23450000000000E+003");
    EXPECT_EQ(format("%.3e", {-0.00012345}), "-1,23E-004");
    EXPECT_THROW(format("%d", {1.5}), ConvertError);
    EXPECT_THROW(format("%s", {1}), ConvertError);
    EXPECT_THROW(format("%d %d", {1}), ConvertError);
}

// Pattern letters match without case ("YYYY-MM-DD"). After an hour, mm means minutes, even across
// '_' ("ddmmyyyy_hh_mm_ss"); nn is always minutes. An am/pm marker switches to the twelve-hour
// clock and keeps its own case. ddddd and dddddd give the short and long date. c, like the empty
// pattern, gives the date and the time. Quoted text is copied as written.
TEST_F(FormatTest, FormatDateTimeCoversEveryPatternTheSystemUses)
{
    // Day 5, month 3, hour 14 and 45 milliseconds are chosen so that the padded, unpadded and
    // twelve-hour forms all differ: d gives 5, dd gives 05, h with pm gives 2, and zzz gives 045.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    struct Case
    {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"dd/mm/yyyy hh:mm:ss", "05/03/2024 14:07:09"},
        {"ddmmyyyy_hh_mm_ss", "05032024_14_07_09"},
        {"hh:mm", "14:07"},
        {"hh:mm:ss", "14:07:09"},
        {"dd.mm.yyyy", "05.03.2024"},
        {"d/m/yy", "5/3/24"},
        {"ddd dddd mmm mmmm", "Ter Terça-Feira Mar Março"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "Terça-Feira, 5 de Março de 2024"},
        {"c", "05/03/2024 14:07:09"},
        {"", "05/03/2024 14:07:09"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"h:nn am/pm", "2:07 pm"},
        {"hh AM/PM", "02 PM"},
        {"h a/p", "2 p"},
        {"zzz", "045"},
        {"z", "45"},
        {"yyyy'mm'\"dd\"", "2024mmdd"},
        {"nn", "07"},
        {"YYYY-MM-DD", "2024-03-05"},
        {"mm/yyyy", "03/2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.pattern, t), QString::fromUtf8(c.expected)) << c.pattern;

    // The time part of c is left out when the time is exactly midnight.
    EXPECT_EQ(formatDateTime("c", QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", QDate(1999, 12, 31)), "31/12/1999");
    EXPECT_EQ(formatDateTime("hh:mm", QTime(9, 5)), "09:05");
    EXPECT_EQ(dateToStr(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(timeToStr(QTime(9, 5, 1)), "09:05:01");
    EXPECT_EQ(dateTimeToStr(t), "05/03/2024 14:07:09");
    EXPECT_EQ(dateInWords(QDate(2024, 3, 5)), QString::fromUtf8("5 de Março de 2024"));
    EXPECT_EQ(dateInWords(QDate(2025, 12, 25)), QString::fromUtf8("25 de Dezembro de 2025"));
    // A null date or time (an empty column) is the zero of the date-time type.
    EXPECT_EQ(dateToStr(QDate()), "30/12/1899");
    EXPECT_EQ(timeToStr(QTime()), "00:00:00");
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn", QDateTime()), "30/12/1899 00:00");
    EXPECT_EQ(dateInWords(QDate()), "30 de Dezembro de 1899");

    // In a pattern, '/' writes the dateSeparator and ':' the timeSeparator. A copy of the settings
    // therefore changes both, per call, without touching the process-wide settings.
    FormatSettings dashes = FormatSettings::brazilian();
    dashes.dateSeparator = u'-';
    dashes.timeSeparator = u'.';
    EXPECT_EQ(formatDateTime("dd/mm hh:nn", t, dashes), "05-03 14.07");
}

// strToInt accepts leading blanks, a sign, and a $ or 0x hexadecimal prefix. It refuses trailing
// blanks, a decimal separator, values outside int and a bare prefix, and throws ConvertError with
// the text quoted. tryStrToInt returns an empty optional instead, and strToIntDef returns the
// default.
TEST_F(FormatTest, IntegersParseAsStrToIntDoes)
{
    EXPECT_EQ(strToInt(u"12"), 12);
    EXPECT_EQ(strToInt(u"  12"), 12);
    EXPECT_EQ(strToInt(u"-7"), -7);
    EXPECT_EQ(strToInt(u"+3"), 3);
    EXPECT_EQ(strToInt(u"$FF"), 255);
    EXPECT_EQ(strToInt(u"0x1F"), 31);
    // The int minimum is accepted, but 2147483648, one past the int maximum, is refused by the int
    // readers and read by strToInt64.
    EXPECT_EQ(strToInt(u"-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(strToInt64(u"2147483648"), 2147483648LL);
    for (const char16_t* bad : {u"", u" ", u"12 ", u"1.0", u"1,0", u"abc", u"2147483648", u"--1", u"$"})
        EXPECT_FALSE(tryStrToInt(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    try {
        strToInt(u"abc");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'abc' não é um número inteiro válido");
    }
    EXPECT_EQ(strToIntDef(u"x", 9), 9);
}

// strToFloat reads only the current decimal separator, with no grouping, so "1.234,56" and "1.5"
// are refused. Surrounding blanks, a bare leading or trailing separator and an exponent are
// accepted. A lone separator or sign, or an exponent with no digits, is refused.
TEST_F(FormatTest, DecimalsParseThePtBrWay)
{
    EXPECT_DOUBLE_EQ(strToFloat(u"1234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(strToFloat(u" 12,5 "), 12.5);
    EXPECT_DOUBLE_EQ(strToFloat(u"-0,5"), -0.5);
    EXPECT_DOUBLE_EQ(strToFloat(u",5"), 0.5);
    EXPECT_DOUBLE_EQ(strToFloat(u"5,"), 5);
    EXPECT_DOUBLE_EQ(strToFloat(u"1,5E3"), 1500);
    EXPECT_DOUBLE_EQ(strToFloat(u"12"), 12);
    EXPECT_EQ(strToFloat(u"0,1"), 0.1); // correctly rounded
    for (const char16_t* bad : {u"", u",", u"-", u"1.234,56", u"1,2,3", u"12a", u"1E", u"1.5"})
        EXPECT_FALSE(tryStrToFloat(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    try {
        strToFloat(u"1.234,56");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'1.234,56' não é um valor numérico válido");
    }

    // The version check: "1.03" reads where the separator is the point and fails where it is the comma.
    FormatSettings pointStation = FormatSettings::brazilian();
    pointStation.decimalSeparator = u'.';
    EXPECT_DOUBLE_EQ(strToFloat(u"1.03", pointStation), 1.03);
    EXPECT_THROW(strToFloat(u"1.03"), ConvertError);

    // tryStrToDecimal keeps the scale as written, trailing zero included, so "1234,560" is
    // Fixed{1234560, 3}. The exponent is folded in, so "1,5E2" becomes 150 at scale 0.
    EXPECT_EQ(tryStrToDecimal(u"1234,560"), (Fixed{1234560, 3}));
    EXPECT_EQ(tryStrToDecimal(u"-0,05"), (Fixed{-5, 2}));
    EXPECT_EQ(tryStrToDecimal(u"1,5E2"), (Fixed{150, 0}));
    // strToCurr always yields scale 4 and rounds ties at the fifth decimal to even: 1,23455 and
    // 1,23465 both give 12346.
    EXPECT_EQ(strToCurr(u"2,5"), (Fixed{25000, 4}));
    EXPECT_EQ(strToCurr(u"1,23455"), (Fixed{12346, 4}));
    EXPECT_EQ(strToCurr(u"1,23465"), (Fixed{12346, 4}));
    EXPECT_THROW(strToCurr(u"abc"), ConvertError);
    // Fixed::fromString reads point-decimal text whatever the settings, so a comma is refused.
    EXPECT_EQ(Fixed::fromString(u"1234.56"), (Fixed{123456, 2}));
    EXPECT_EQ(Fixed::fromString(u"-3"), (Fixed{-3, 0}));
    EXPECT_FALSE(Fixed::fromString(u"1,5").has_value());
}

// strToDate follows the order and separator of shortDateFormat. Parts may lack leading zeros and
// may have blanks around them. Two-digit years 24 and 99 read as 2024 and 1999, and a missing year
// is the current one. An impossible day, another separator, trailing text or month 13 is refused,
// and the error quotes the text.
TEST_F(FormatTest, DatesAndTimesParseInTheCurrentFormat)
{
    const int year = QDate::currentDate().year();
    EXPECT_EQ(strToDate(u"05/03/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(strToDate(u"5/3/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(strToDate(u" 5 / 3 / 2024 "), QDate(2024, 3, 5));
    EXPECT_EQ(strToDate(u"5/3/24"), QDate(2024, 3, 5));
    EXPECT_EQ(strToDate(u"31/12/99"), QDate(1999, 12, 31));
    EXPECT_EQ(strToDate(u"5/3"), QDate(year, 3, 5));
    for (const char16_t* bad :
         {u"31/02/2024", u"05-03-2024", u"05/03/2024x", u"", u"abc", u"32/01/2024", u"05/13/2024"})
        EXPECT_FALSE(tryStrToDate(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    try {
        strToDate(u"31/02/2024");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'31/02/2024' não é uma data válida");
    }
    FormatSettings us = FormatSettings::brazilian();
    us.shortDateFormat = "m/d/yyyy";
    // With "m/d/yyyy" the first number is read as the month.
    EXPECT_EQ(strToDate(u"3/5/2024", us), QDate(2024, 3, 5));

    // Seconds are optional, and an am/pm marker may be in either case. 12:00 am is midnight, while
    // an hour over 12 combined with a marker is refused.
    EXPECT_EQ(strToTime(u"14:07"), QTime(14, 7));
    EXPECT_EQ(strToTime(u"14:07:09"), QTime(14, 7, 9));
    EXPECT_EQ(strToTime(u"2:07 PM"), QTime(14, 7));
    EXPECT_EQ(strToTime(u"12:00 am"), QTime(0, 0));
    EXPECT_FALSE(tryStrToTime(u"25:00").has_value());
    EXPECT_FALSE(tryStrToTime(u"13:00 PM").has_value());
    // A date alone reads as midnight, and anything after the date that is not a time makes the
    // whole text fail.
    EXPECT_EQ(strToDateTime(u"05/03/2024 14:07:09"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(strToDateTime(u"05/03/2024"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_THROW(strToDateTime(u"05/03/2024 x"), ConvertError);
}

// A plain TEST without the fixture, so it saves and restores the settings itself. None of these
// calls is given settings, yet each follows the swapped separators at once.
TEST(FormatSettingsTest, TheProcessWideSettingsAreReadByEveryRoutine)
{
    const FormatSettings saved = formatSettings();
    FormatSettings point = FormatSettings::brazilian();
    point.decimalSeparator = u'.';
    point.thousandSeparator = u',';
    setFormatSettings(point);
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_EQ(floatToStr(12.5), "12.5");
    EXPECT_DOUBLE_EQ(strToFloat(u"1.03"), 1.03);
    setFormatSettings(FormatSettings::brazilian());
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5), "1.234,50");
    setFormatSettings(saved);
}
