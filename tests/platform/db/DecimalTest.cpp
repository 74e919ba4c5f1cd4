/*
 * Checks db::Decimal through its public calls: tryParse and parse read point and comma decimal
 * forms, rounded and truncated work at a given scale, arithmetic stays exact, product rounds
 * several factors once, and toColumn refuses values past its digit limit. Each table-driven test
 * loops over its cases and tags a failing expectation with the input text.
 */
#include "platform/db/Decimal.h"
#include "QtPrinters.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using db::Decimal;

TEST(Decimal, ParsesPointAndBrazilianForms)
{
    struct Case
    {
        const char* text;
        const char* expected; // toString(), or nullptr when refused
    } cases[] = {
        {"1234.56", "1234.56"}, {"1.234,56", "1234.56"},  {"1234,56", "1234.56"},
        {" -0,5 ", "-0.5"},     {"1.234.567", "1234567"}, {"12", "12"},
        {"+3.10", "3.10"},      {"0,000001", "0.000001"}, {"", nullptr},
        {"-", nullptr},         {"12a", nullptr},         {"1,2,3", nullptr},
        {"1e5", nullptr},       {"12,3.4", nullptr},
    };
    for (const Case& c : cases) {
        // Several points with no comma are grouping, as in 1.234.567, and a comma after points is
        // the decimal mark; a second comma or a point after the comma is refused.
        const auto d = Decimal::tryParse(QString::fromUtf8(c.text));
        if (c.expected) {
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(d->toString(), c.expected) << c.text;
        } else {
            EXPECT_FALSE(d.has_value()) << c.text;
        }
    }
    EXPECT_THROW(Decimal::parse(u"abc"), db::Error);
}

TEST(Decimal, RoundsHalfEvenAtEveryScale)
{
    struct Case
    {
        const char* value;
        int scale;
        const char* expected;
    } cases[] = {
        {"2.5", 0, "2"},
        {"3.5", 0, "4"},
        {"-2.5", 0, "-2"},
        {"-3.5", 0, "-4"},
        {"1.005", 2, "1.00"},
        {"1.015", 2, "1.02"},
        {"1.0051", 2, "1.01"},
        {"12.3456", 3, "12.346"},
        {"0.0000125", 6, "0.000012"},
        {"0.0000135", 6, "0.000014"},
        {"7", 8, "7.00000000"},
        {"1.23456789", 4, "1.2346"},
    };
    // Ties go to the even digit: 2.5 gives 2, 3.5 gives 4, 1.005 at scale 2 gives 1.00 and 1.015
    // gives 1.02; any digit past the tie, as in 1.0051, rounds up. A scale wider than the value
    // pads zeros, so 7 at 8 gives 7.00000000.
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::parse(QString::fromUtf8(c.value)).rounded(c.scale).toString(), c.expected)
            << c.value << " @" << c.scale;
    // Truncation drops digits without rounding: 1.999 keeps 1.99 where rounded(2) would give 2.00.
    EXPECT_EQ(Decimal::parse(u"1.999").truncated(2).toString(), "1.99");
}

TEST(Decimal, ArithmeticIsExact)
{
    const Decimal a = Decimal::parse(u"0.1"), b = Decimal::parse(u"0.2");
    EXPECT_EQ((a + b).toString(), "0.3");
    // Equality compares values, not scales: 0.3 equals 0.30.
    EXPECT_EQ((a + b), Decimal::parse(u"0.30"));
    EXPECT_EQ((Decimal::parse(u"10.00") - Decimal::parse(u"0.001")).toString(), "9.999");
    EXPECT_EQ((Decimal::parse(u"1.5") * Decimal::parse(u"2.25")).toString(), "3.375");
    EXPECT_EQ(Decimal::parse(u"100").divided(Decimal::parse(u"3"), 2).toString(), "33.33");
    EXPECT_EQ(Decimal::parse(u"2").divided(Decimal::parse(u"3"), 3).toString(), "0.667");
    // Division rounds half-even as well: 0.125 ties and goes to 0.12, and -1/8 = -0.125 goes to
    // -0.12.
    EXPECT_EQ(Decimal::parse(u"0.125").divided(Decimal::parse(u"1"), 2).toString(), "0.12");
    EXPECT_EQ(Decimal::parse(u"-1").divided(Decimal::parse(u"8"), 2).toString(), "-0.12");
    // Dividing by a default-constructed Decimal throws db::Error.
    EXPECT_THROW(Decimal::parse(u"1").divided(Decimal(), 2), db::Error);
    EXPECT_LT(Decimal::parse(u"-0.01"), Decimal());
    EXPECT_GT(Decimal::parse(u"1.10"), Decimal::parse(u"1.09"));
    // Products of long scales give up trailing decimals instead of overflowing.
    EXPECT_EQ((Decimal::parse(u"123456.12345678") * Decimal::parse(u"1000.12345678")).rounded(4).toString(),
              "123471364.9523");
}

TEST(Decimal, AProductOfSeveralFactorsIsRoundedOnce)
{
    // The digits on the way exceed 64 bits; only the result is rounded.
    EXPECT_EQ(Decimal::product({Decimal::parse(u"123456.123456"), Decimal::parse(u"98765.4321"),
                                Decimal::parse(u"1.2345"), Decimal(1, 2)},
                               4)
                  .toString(),
              "150525021.6379");
    // 2.5 × 0.5 = 1.25 ties at scale 1 and goes to the even 1.2.
    EXPECT_EQ(Decimal::product({Decimal::parse(u"2.5"), Decimal::parse(u"0.5")}, 1).toString(), "1.2");
    EXPECT_EQ(Decimal::product({Decimal::parse(u"-3.5"), Decimal::fromInt(1)}, 0).toString(), "-4");
    EXPECT_EQ(Decimal::product({Decimal::fromInt(3)}, 2).toString(), "3.00");
    // 0.000001 at scale 4 rounds to zero and still shows four decimals.
    EXPECT_EQ(Decimal::product({Decimal::parse(u"0.00001"), Decimal::parse(u"0.1")}, 4).toString(), "0.0000");
    // Three factors of eighteen nines give a result near 10^54, which throws instead of wrapping.
    EXPECT_THROW(Decimal::product({Decimal(999999999999999999, 0), Decimal(999999999999999999, 0),
                                   Decimal(999999999999999999, 0)},
                                  0),
                 db::Error);
}

TEST(Decimal, RefusesValuesBeyondFifteenDigits)
{
    // At scale 2 the column takes 13 integer digits, 15 in all; one more integer digit throws.
    EXPECT_EQ(Decimal::parse(u"9999999999999.99").toColumn(2).toString(), "9999999999999.99");
    EXPECT_THROW(Decimal::parse(u"99999999999999.99").toColumn(2), db::Error);
    EXPECT_THROW(Decimal::parse(u"9999999999999.995").toColumn(2), db::Error); // rounds up past the limit
    // Twenty integer digits throw already in parse, before any column is chosen.
    EXPECT_THROW(Decimal::parse(u"99999999999999999999"), db::Error);
}
