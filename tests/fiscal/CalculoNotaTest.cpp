// The arithmetic of an outgoing document alone: rate choice, item values, split and shares.
#include "fiscal/CalculoNota.h"

#include <gtest/gtest.h>

namespace {

db::Decimal d(const char* Texto)
{
    return db::Decimal::parse(QString::fromLatin1(Texto));
}

RegraFiscal PorPessoa()
{
    RegraFiscal r;
    r.AlqFisica = d("17");
    r.AlqJuridica = d("12");
    r.AlqJuridicaConsFinal = d("18");
    r.RedJuridicaConsFinal = d("60");
    r.CtfNota = 0;
    r.CstConsFinal = 20;
    r.CfopEstadual = "5102";
    r.CfopInterestadual = "6102";
    return r;
}

} // namespace

TEST(CalculoNota, RateShareAndCstByPersonTypeAndFinalConsumer)
{
    struct Caso
    {
        QString Pessoa, Consumidor;
        const char* Aliquota;
        const char* Reducao;
        int Cst;
    };
    const QList<Caso> casos = {
        {"F", "S", "17", "0", 0},         {"F", "N", "17", "0", 0},       {QString(), "S", "17", "0", 0},
        {" f ", QString(), "17", "0", 0}, {"J", "S", "18", "60", 20},     {"J", " s", "18", "60", 20},
        {"J", "X", "18", "60", 20},       {"J", "", "18", "60", 20},      {"J", "N", "12", "0", 0},
        {"j ", "n", "12", "0", 0},        {"J", QString(), "12", "0", 0}, {"X", "S", "0", "0", 0},
        {"", "N", "0", "0", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(("'" + c.Pessoa + "'/'" + c.Consumidor + "'").toStdString());
        const TributacaoItem t = EscolheTributacao(PorPessoa(), c.Pessoa, c.Consumidor, "GO", "GO");
        EXPECT_EQ(t.Aliquota, d(c.Aliquota));
        EXPECT_EQ(t.Reducao, d(c.Reducao));
        EXPECT_EQ(t.Cst, c.Cst);
        EXPECT_EQ(t.Cfop, "5102");
    }
}

TEST(CalculoNota, TheInterstateCfopOnlyWhenTheStatesDifferTrimmedAndWithoutCase)
{
    EXPECT_EQ(EscolheTributacao(PorPessoa(), "J", "N", "go ", "GO").Cfop, "5102");
    EXPECT_EQ(EscolheTributacao(PorPessoa(), "J", "N", "SP", "GO").Cfop, "6102");
    EXPECT_EQ(EscolheTributacao(PorPessoa(), "J", "N", QString(), "GO").Cfop, "6102");
    EXPECT_TRUE(MesmaUf(" Df", "dF "));
    EXPECT_FALSE(MesmaUf("GO", "G O"));
}

TEST(CalculoNota, ItemValuesRoundedToFourDecimalsHalfEven)
{
    TributacaoItem reduzida{d("19"), d("36.8421"), 20, "5102"};
    // Price 10.00, discount 10 %, 3 packages of 12 units at 2.105 each, PIS 1.65 %, COFINS 7.6 %.
    ValoresItemNota v = CalculaItemNota({d("10.00"), d("10"), d("15"), 3, 36, d("2.105")},
                                        {d("19"), d("0"), 0, "5102"}, d("1.65"), d("7.60"));
    EXPECT_EQ(v.Desconto.toString(), "1.0000");
    EXPECT_EQ(v.Liquido.toString(), "27.0000");
    EXPECT_EQ(v.BaseIcms.toString(), "27.0000");
    EXPECT_EQ(v.Icms.toString(), "5.1300");
    EXPECT_EQ(v.Pis.toString(), "0.4455");
    EXPECT_EQ(v.Pis.rounded(2).toString(), "0.45");
    EXPECT_EQ(v.Cofins.toString(), "2.0520");
    EXPECT_EQ(v.CustoTotal.toString(), "75.7800"); // units, not packages
    ASSERT_TRUE(v.DescontoAbsorvido);
    EXPECT_EQ(v.DescontoAbsorvido->toString(), "1.5000"); // (15 - 10) % of 3 x 10.00

    // Base share 36.8421 of 50.00: 18.42105 to the even digit, and ICMS on that 4-decimal base.
    v = CalculaItemNota({d("12.50"), d("0"), d("0"), 4, 4, d("0")}, reduzida, d("0.65"), d("3"));
    EXPECT_EQ(v.BaseIcms.toString(), "18.4210");
    EXPECT_EQ(v.Icms.toString(), "3.5000"); // 3.49999
    EXPECT_EQ(v.Pis.toString(), "0.3250");
    EXPECT_EQ(v.Pis.rounded(2).toString(), "0.32");
    EXPECT_FALSE(v.DescontoAbsorvido); // no discount, nothing absorbed

    // Share 60 of 100.00, share 0 the whole net; a 6-decimal price is used whole.
    EXPECT_EQ(
        CalculaItemNota({d("50"), d("0"), d("0"), 2, 2, d("0")}, {d("18"), d("60"), 20, ""}, d("0"), d("0"))
            .BaseIcms.toString(),
        "60.0000");
    v = CalculaItemNota({d("1.234567"), d("0"), d("0"), 1000, 1000, d("0")}, {d("19"), d("0"), 0, ""}, d("0"),
                        d("0"));
    EXPECT_EQ(v.BaseIcms.toString(), "1234.5670");
    EXPECT_EQ(v.Icms.toString(), "234.5677");
    // A discount of a price that is not a whole cent: net from the exact discount.
    v = CalculaItemNota({d("12.34"), d("7"), d("7"), 10, 10, d("0")}, {d("0"), d("0"), 0, ""}, d("0"),
                        d("0"));
    EXPECT_EQ(v.Desconto.toString(), "0.8638");
    EXPECT_EQ(v.Liquido.toString(), "114.7620");
    EXPECT_EQ(v.DescontoAbsorvido->toString(), "0.0000");
}

TEST(CalculoNota, DocumentsOfAnOrder)
{
    const QList<std::tuple<int, int, int>> casos = {{5, 5, 1},   {6, 5, 2},  {11, 5, 3},  {3, 5, 1},
                                                    {1, 1, 1},   {4, 1, 4},  {20, 20, 1}, {25, 20, 2},
                                                    {40, 20, 2}, {41, 20, 3}};
    for (const auto& [itens, porDocumento, documentos] : casos)
        EXPECT_EQ(QuantidadeDocumentos(itens, porDocumento), documentos) << itens << "/" << porDocumento;
}

TEST(CalculoNota, SharesGoByTheLargestRemainderOverCentsAndAreNeverBelowZero)
{
    const struct
    {
        const char* valor;
        QList<const char*> liquidos;
        const char* partes;
    } casos[] = {
        {"10.00", {"50.0000", "50.0000", "20.0000"}, "4.17/4.17/1.66"},
        {"3.00", {"50.0000", "50.0000", "20.0000"}, "1.25/1.25/0.50"},
        // The same third of a cent left everywhere: the cent goes to the first of the larger nets.
        {"5.00", {"50.0000", "50.0000", "20.0000"}, "2.09/2.08/0.83"},
        {"0.01", {"50.0000", "50.0000", "20.0000"}, "0.01/0.00/0.00"},
        // 12.5 and 62.5 cents: the larger net takes the cent.
        {"1.00", {"1", "2", "5"}, "0.12/0.25/0.63"},
        // A document without goods gets nothing, the others never less than 0.
        {"10.03", {"100.00", "100.00", "0.00"}, "5.02/5.01/0.00"},
        {"10.00", {"0.00", "30.00", "0.00", "70.00"}, "0.00/3.00/0.00/7.00"},
        {"0.01", {"0.00", "100.00", "100.00"}, "0.00/0.01/0.00"},
        {"0.02", {"0.0001", "0.0000", "0.0002"}, "0.01/0.00/0.01"},
        {"30.00", {"1", "0", "0"}, "30.00/0.00/0.00"},
        {"0.00", {"1", "2"}, "0.00/0.00"},
        {"-0.05", {"1", "1"}, "-0.03/-0.02"},
        // Nothing to weigh by: all on the last.
        {"30.00", {"0", "0"}, "0.00/30.00"},
        {"7.50", {"12.3456"}, "7.50"},
        // Amount and nets near the columns' 15 digits: the products need more than 64 bits.
        {"9999999999999.99",
         {"99999999999.9999", "0.0001", "33333333333.3333"},
         "7499999999999.99/0.01/2499999999999.99"},
    };
    for (const auto& c : casos) {
        QList<db::Decimal> liquidos;
        for (const char* l : c.liquidos)
            liquidos.append(d(l));
        QStringList partes;
        for (const db::Decimal& p : Rateia(d(c.valor), liquidos))
            partes.append(p.toString());
        EXPECT_EQ(partes.join('/'), c.partes) << c.valor;
    }
}
