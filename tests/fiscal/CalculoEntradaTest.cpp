// The arithmetic of a purchase entry alone: an item's taxes, shares and unit cost, the totals, the
// state comparison behind the header's CFOP.
#include "fiscal/CalculoEntrada.h"

#include <gtest/gtest.h>

namespace {

// Parses a decimal written with a point, keeping the scale written in the text.
db::Decimal valorEntrada(const char* Texto)
{
    return db::Decimal::parse(QString::fromLatin1(Texto));
}

} // namespace

TEST(CalculoEntrada, TaxesSharesAndUnitCostEachRoundedOnceAtItsColumnsScale)
{
    struct Caso
    {
        const char* nome;
        ItemEntrada item;
        RateioEntrada rateio;
        // The scale of the ICMS result: "0.000" at 3, "57.600000" at 6.
        int escalaIcms;
        // Total, IPI, ICMS, FOB share, freight share, expense share, unit cost.
        const char* esperado[7];
    };
    auto v = valorEntrada;
    // Case one: 10 × 10,00 = 100.000, IPI 5 % = 5.00, FOB share 10,00 × 100/200 = 5.00, expense
    // share 5,00 × 100/200 = 2.500; unit cost (100 + 5 + 5 + 2,5)/10 = 11.250. In case two 3,00 +
    // 10 × 0,10 adds 0,40 per unit, giving 11.650.
    const Caso casos[] = {
        {"10 units at 10,00, IPI 5 %",
         {v("10"), v("10.00"), v("0"), v("0"), v("0"), v("5"), v("0")},
         {v("200.00"), v("10.00"), v("0"), v("5.00")},
         3,
         {"100.000", "5.00", "0.000", "5.00", "0.00", "2.500", "11.250"}},
        {"the same with withheld ICMS 3,00 and 0,10 per unit",
         {v("10"), v("10.00"), v("0.10"), v("0"), v("0"), v("5"), v("3.00")},
         {v("200.00"), v("10.00"), v("0"), v("5.00")},
         3,
         {"100.000", "5.00", "0.000", "5.00", "0.00", "2.500", "11.650"}},
        {"a third of the expenses on each unit",
         {v("3"), v("10.00"), v("0"), v("0"), v("0"), v("0"), v("0")},
         {v("30.00"), v("0"), v("0"), v("1.00")},
         3,
         {"30.000", "0.00", "0.000", "0.00", "0.00", "1.000", "10.333"}},
        {"IPI 5 % of 2,50 to the even cent",
         {v("1"), v("2.50"), v("0"), v("0"), v("0"), v("5"), v("0")},
         {v("2.50"), v("0"), v("0"), v("0")},
         3,
         {"2.500", "0.12", "0.000", "0.00", "0.00", "0.000", "2.620"}},
        {"ICMS base 480,00 at 12 %",
         {v("10"), v("48.00"), v("0"), v("480.00"), v("12"), v("0"), v("0")},
         {v("480.00"), v("0"), v("0"), v("0")},
         6,
         {"480.000", "0.00", "57.600000", "0.00", "0.00", "0.000", "48.000"}},
        {"freight on the invoice shared by the item's part",
         {v("4"), v("12.345678"), v("0"), v("49.38"), v("7"), v("10"), v("0")},
         {v("98.77"), v("0"), v("12.00"), v("0")},
         6,
         {"49.383", "4.94", "3.456600", "0.00", "6.00", "0.000", "15.081"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Case six: 4 × 12,345678 = 49,382712, which becomes 49.383; IPI 10 % gives 4.94, ICMS 7 %
        // of 49,38 gives 3.456600, freight 12 × 49,38/98,77 gives 6.00; unit cost (49,383 + 4,94 +
        // 6,00)/4 = 15,08075, which becomes 15.081.
        const ValoresItemEntrada r = CalculaItemEntrada(c.item, c.rateio, c.escalaIcms);
        const db::Decimal obtido[] = {r.Total,          r.Ipi, r.Icms, r.FreteFob, r.FreteNota,
                                      r.OutrasDespesas, r.Cue};
        // Compared as text, so the scale of each value is checked as well as its amount.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(obtido[i].toString(), c.esperado[i]) << "value " << i;
    }
}

TEST(CalculoEntrada, AZeroQuantityOrProductsTotalIsRefusedNamingItsColumn)
{
    auto v = valorEntrada;
    const ItemEntrada item{v("10"), v("10"), {}, {}, {}, {}, {}};
    try {
        // A zero quantity is refused, naming column QTD_COMPRA.
        CalculaItemEntrada({v("0"), v("10"), {}, {}, {}, {}, {}}, {v("100"), {}, {}, {}}, 3);
        ADD_FAILURE() << "a zero quantity went through";
    } catch (const ItemEntradaRecusado& e) {
        EXPECT_EQ(e.message(), "Quantidade nao pode ser nulo !");
        EXPECT_EQ(e.Campo(), "QTD_COMPRA");
    }
    try {
        // A zero products total is refused even though the item itself is valid.
        CalculaItemEntrada(item, {v("0.00"), v("10"), {}, {}}, 3);
        ADD_FAILURE() << "a zero products total went through";
    } catch (const ItemEntradaRecusado& e) {
        EXPECT_EQ(e.message(), "Informe o Total Produtos da nota antes dos itens.");
        EXPECT_EQ(e.Campo(), "VLR_TOT_MERC");
    }
}

TEST(CalculoEntrada, TotalsTakeEachItemAtFourDecimalsAndTheHeadersExpensesAndFreight)
{
    auto v = valorEntrada;
    TotaisEntrada t;
    t.Soma(v("100.004"), v("5.00"), v("12.000001"), v("100.000"));
    t.Soma(v("0.0004"), v("0.01"), v("0.00005"), v("0"));
    // 100.004 + 0.0004, each kept at four decimals.
    EXPECT_EQ(t.Mercadorias.toString(), "100.0044");
    EXPECT_EQ(t.Icms.toString(), "12.0000"); // 12.000001 and 0.00005 each to 4 decimals, half to even
    EXPECT_EQ(t.MercadoriasIpi.toString(), "105.0144");
    // 105,0144 of goods with IPI, plus 2,50 and 10,00 from the header.
    EXPECT_EQ(t.Geral(v("2.50"), v("10.00")).toString(), "117.5144");
}

TEST(CalculoEntrada, TheSameStateIsTheSameTextOnceTrimmedCaseCounting)
{
    EXPECT_TRUE(MesmoEstadoEntrada("GO", "GO"));
    EXPECT_TRUE(MesmoEstadoEntrada("GO", "GO "));
    // Unlike MesmaUf, case counts here.
    EXPECT_FALSE(MesmoEstadoEntrada("GO", "go"));
    // An empty state never matches.
    EXPECT_FALSE(MesmoEstadoEntrada("GO", ""));
    EXPECT_FALSE(MesmoEstadoEntrada("GO", "MG"));
}
