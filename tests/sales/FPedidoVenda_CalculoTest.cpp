// The order form's arithmetic: term factor, item price, line values, units, discounts and total.
#include "sales/FPedidoVenda_Calculo.h"

#include <gtest/gtest.h>

namespace {

// Empty text gives a null value, which the cases use for a field left blank; any other text is
// parsed as a decimal.
db::Value dec(const char* texto)
{
    return *texto ? db::Value(db::Decimal::parse(QString::fromUtf8(texto))) : db::Value();
}

// The text keeps the value's scale, so the cases check the number of decimal places too: "30" and
// "30.0000" differ.
QString txt(const db::Decimal& d)
{
    return d.toString();
}

} // namespace

using namespace PedidoVenda;

TEST(PedidoVendaCalculo, TheTermRaisesTheCashPriceAsCurrency)
{
    struct Caso
    {
        const char* juro; // "" for no term
        const char* avista;
        const char* fator;
        const char* preco;
    };
    // Worked case: 3.25% gives factor 1.0325, and 10.10 × 1.0325 = 10.428250, which rounds to four
    // places half-even as 10.4282. A null rate gives factor 1.0000, so the price is the cash price
    // at four places.
    const Caso casos[] = {{"3", "10.00", "1.0300", "10.3000"},
                          {"3.25", "10.10", "1.0325", "10.4282"}, // 10.42825, half-even
                          {"2", "182.25", "1.0200", "185.8950"},
                          {"", "182.25", "1.0000", "182.2500"},
                          {"0", "0.01", "1.0000", "0.0100"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.juro);
        const db::Decimal fator = FatorPrazo(dec(c.juro));
        EXPECT_EQ(txt(fator), c.fator);
        EXPECT_EQ(txt(PrecoTabela(db::Decimal::parse(QString::fromUtf8(c.avista)), fator)), c.preco);
    }
}

TEST(PedidoVendaCalculo, ALineIsComputedExactlyAndRoundedOnce)
{
    struct Caso
    {
        qint64 qtd;
        const char* preco;
        const char* desconto;
        const char* ipi;
        const char* total;
        const char* descontoTotal;
        const char* ipiTotal;
    };
    // First case: 3 × 10.00 = 30, 10% off is 3.0000, leaving 27.0000, and 5% IPI on 27 is 1.3500.
    // Third case: 7 × 10.4282 = 72.9974, 2.5% off is 1.824935, and the net is 71.172465. The IPI
    // is 12% of that unrounded net, 8.5406958, and each of the three is rounded to four places
    // only at the end.
    const Caso casos[] = {
        {3, "10.00", "10", "5", "27.0000", "3.0000", "1.3500"},
        {3, "10.00", "", "", "30.0000", "0.0000", "0.0000"},
        {7, "10.4282", "2.5", "12", "71.1725", "1.8249", "8.5407"}, // 71.172465, 1.824935, 8.5406958
        // A large line: the digits on the way exceed 64 bits.
        {9999, "999999.999999", "33.33", "17.5", "6666333299.9933", "3332666699.9967", "1166608327.4988"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preco);
        const TValoresItem v =
            ValoresItem(c.qtd, db::Decimal::parse(QString::fromUtf8(c.preco)), dec(c.desconto), dec(c.ipi));
        EXPECT_EQ(txt(v.Total), c.total);
        EXPECT_EQ(txt(v.Desconto), c.descontoTotal);
        EXPECT_EQ(txt(v.Ipi), c.ipiTotal);
    }
}

TEST(PedidoVendaCalculo, UnitsOfAnItemAreWholeAndPackagesFollowTheUnits)
{
    // Units are the quantity times the package's units, rounded half-even to a whole number. So 3
    // × 2.5 = 7.5 gives 8, but 1 × 2.5 = 2.5 gives 2. A null or zero package size leaves the
    // quantity as it is.
    EXPECT_EQ(QuantidadeVenda(3, dec("12")), 36);
    EXPECT_EQ(QuantidadeVenda(3, dec("")), 3);
    EXPECT_EQ(QuantidadeVenda(3, dec("0")), 3);
    EXPECT_EQ(QuantidadeVenda(3, dec("2.5")), 8); // 7.5, half-even
    EXPECT_EQ(QuantidadeVenda(1, dec("2.5")), 2);
    // Units divided by the package size at four places: 10 / 12 = 0.8333, and the sign is kept.
    // With no package size the units come back unchanged, with their own scale ("30").
    EXPECT_EQ(txt(EmPacotes(db::Decimal::fromInt(30), dec("12"))), "2.5000");
    EXPECT_EQ(txt(EmPacotes(db::Decimal::fromInt(10), dec("12"))), "0.8333");
    EXPECT_EQ(txt(EmPacotes(db::Decimal::fromInt(-6), dec("12"))), "-0.5000");
    EXPECT_EQ(txt(EmPacotes(db::Decimal::fromInt(30), dec(""))), "30");
}

TEST(PedidoVendaCalculo, ARunningPromotionAllowsItsLargerDiscount)
{
    const QDate hoje(2024, 5, 10);
    struct Caso
    {
        const char* desconto;
        QDate fim;
        const char* promocao;
        const char* permitido;
    };
    // The allowed discount is the promotion's while its end date is today or later and the
    // promotion is larger. Otherwise the typed discount stands, with a null discount counting as
    // 0. A past or null end date, or a smaller promotion, keeps the typed 5.
    const Caso casos[] = {{"5", hoje, "8", "8"},
                          {"5", hoje.addDays(-1), "8", "5"},
                          {"5", hoje.addDays(30), "3", "5"},
                          {"", hoje, "", "0"},
                          {"", hoje, "2", "2"},
                          {"5", QDate(), "8", "5"},
                          {"5", hoje, "0", "5"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desconto) + "/" + c.promocao);
        const db::Value fim = c.fim.isValid() ? db::Value(c.fim) : db::Value();
        EXPECT_EQ(DescontoPermitido(dec(c.desconto), fim, dec(c.promocao), hoje),
                  db::Decimal::parse(QString::fromUtf8(c.permitido)));
    }
}

TEST(PedidoVendaCalculo, ATypedPriceImpliesADiscountOnlyAgainstAPositiveTablePrice)
{
    const db::Decimal cem = db::Decimal::fromInt(100);
    // The discount is (table − typed) / table × 100 at four places: 3.00 against 2 gives 33.3333,
    // and a price above the table gives a negative discount. A default or negative table price
    // gives no value at all.
    EXPECT_EQ(txt(*DescontoImplicito(cem, db::Decimal::fromInt(90))), "10.0000");
    EXPECT_EQ(txt(*DescontoImplicito(cem, db::Decimal::fromInt(105))), "-5.0000");
    EXPECT_EQ(txt(*DescontoImplicito(db::Decimal::parse(u"3.00"), db::Decimal::fromInt(2))), "33.3333");
    EXPECT_FALSE(DescontoImplicito(db::Decimal(), db::Decimal::fromInt(5)).has_value());
    EXPECT_FALSE(DescontoImplicito(db::Decimal::fromInt(-1), db::Decimal::fromInt(5)).has_value());
}

TEST(PedidoVendaCalculo, TheOrderTotalAddsFreightAndExpensesAndTakesTheDiscount)
{
    // 28.35 + 10 + 5.5 − 3.05 = 40.80, so the fourth argument is the one subtracted. All nulls
    // give "0", and a lone value keeps its scale.
    EXPECT_EQ(txt(TotalPedido(dec("28.35"), dec("10"), dec("5.5"), dec("3.05"))), "40.80");
    EXPECT_EQ(txt(TotalPedido(dec(""), dec(""), dec(""), dec(""))), "0");
    EXPECT_EQ(txt(TotalPedido(dec("28.35"), dec(""), dec(""), dec(""))), "28.35");
}
