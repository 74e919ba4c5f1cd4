// The arithmetic of titles alone: installments that add up to the invoice, the daily interest rounded
// twice, and the account's last "nosso número" read as a bounded number.
#include "receivables/CalculoTitulo.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Joins each decimal's text with single spaces, so a whole list of installments is checked against
// one string; an empty list gives "".
QString Texto(const QList<db::Decimal>& Valores)
{
    QStringList t;
    for (const db::Decimal& v : Valores)
        t.append(v.toString());
    return t.join(u' ');
}

} // namespace

// The expected lists show the total divided by the count and rounded to cents, with the first
// installment taking whatever is left. For example, 100.00/3 gives 33.33 twice and 33.34 first.
// For 100.01/3, each installment rounds to 33.34, three of them make 100.02, and the first drops
// to 33.33.
TEST(CalculoTitulo, InstallmentsAddUpToTheInvoiceTheFirstTakingTheRounding)
{
    const QList<std::tuple<const char*, int, const char*>> casos = {
        {"90.00", 3, "30.00 30.00 30.00"},
        {"100.00", 3, "33.34 33.33 33.33"},
        {"100.01", 3, "33.33 33.34 33.34"},
        {"57.35", 1, "57.35"},
        {"0.05", 2, "0.03 0.02"},
        {"0.15", 2, "0.07 0.08"}, // 0.075 half-even is 0.08
        {"0.00", 4, "0.00 0.00 0.00 0.00"},
        {"-10.00", 3, "-3.34 -3.33 -3.33"},
        {"9999999999999.99", 7,
         "1428571428571.41 1428571428571.43 1428571428571.43 1428571428571.43 "
         "1428571428571.43 1428571428571.43 1428571428571.43"},
    };
    for (const auto& [total, n, esperado] : casos) {
        SCOPED_TRACE(std::string(total) + " / " + std::to_string(n));
        EXPECT_EQ(Texto(Parcelas(db::Decimal::parse(QString::fromLatin1(total)), n)), esperado);
    }
    // A count of zero yields an empty list.
    EXPECT_TRUE(Parcelas(db::Decimal::parse(u"10.00"), 0).isEmpty());
}

// The expected values agree with rate × value / 100 / 30, rounded to three decimals and then to
// two, half-even: 3.0000 × 25.00 gives 0.025, which stays at three decimals and becomes 0.02.
TEST(CalculoTitulo, DailyInterestIsRoundedToThreeDecimalsThenToTheColumnsTwo)
{
    const QList<std::tuple<const char*, const char*, const char*>> casos = {
        {"2.0000", "30.00", "0.02"},  {"2.0000", "57.35", "0.04"},   // 0.038233 -> 0.038 -> 0.04
        {"2.0000", "617.29", "0.41"}, {"3.0000", "25.00", "0.02"},   // 0.025 stays, then half-even 0.02
        {"3.0000", "35.00", "0.04"},  {"2.5000", "1234.56", "1.03"}, // 1.0288 -> 1.029 -> 1.03
        {"0.0000", "999.99", "0.00"},
    };
    for (const auto& [juro, valor, esperado] : casos) {
        SCOPED_TRACE(std::string(juro) + " x " + valor);
        EXPECT_EQ(JuroDiario(db::Decimal::parse(QString::fromLatin1(juro)),
                             db::Decimal::parse(QString::fromLatin1(valor)))
                      .toString(),
                  esperado);
    }
}

TEST(CalculoTitulo, TheLastNossoNumeroIsAWholeNumberOf64Bits)
{
    EXPECT_EQ(LeNossoNumero("41"), 41);
    EXPECT_EQ(LeNossoNumero(" 0041 "), 41);
    EXPECT_EQ(LeNossoNumero("0"), 0);
    EXPECT_EQ(LeNossoNumero("4294967295"), 4294967295LL);
    EXPECT_EQ(LeNossoNumero("9223372036854775807"), 9223372036854775807LL);
    // Blanks around the number, leading zeros and values up to the largest signed 64-bit number
    // are accepted. Empty or blank text, letters, an inner space, any sign, a decimal point, one
    // past that largest value, twenty digits and digits of another script all give nullopt.
    for (const char* ruim :
         {"", "   ", "ABC", "4 1", "-1", "+1", "1.0", "9223372036854775808", "99999999999999999999", "١٢"})
        EXPECT_EQ(LeNossoNumero(QString::fromUtf8(ruim)), std::nullopt) << ruim;
}
