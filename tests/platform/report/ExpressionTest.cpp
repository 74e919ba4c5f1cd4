/*
 * Tests report expressions against a small in-memory context that serves fields by name, a page
 * number and a fixed start time. The tests cover exact decimal arithmetic and operator precedence,
 * text joining and quoting, qualified field names in any case, and null amounts taken as zero.
 * They also cover Sum and Count, which gather values only through accumulate and restart on reset,
 * and the messages for expressions that cannot be parsed or computed.
 */
#include "platform/report/Expression.h"
#include "platform/report/Error.h"
#include "platform/text/Format.h"

#include <QHash>
#include <gtest/gtest.h>

using report::Expression;

namespace {

// Fields by "CONNECTION.COLUMN" (the connection empty for the band's own).
class Row : public report::ExpressionContext
{
public:
    // Keys are the uppercased CONNECTION.COLUMN, and a band's own field has an empty connection,
    // as in ".VLR". QHash::value gives a null db::Value for any missing key.
    QHash<QString, db::Value> values;
    int page = 1;

    db::Value field(const report::FieldRef& ref) const override
    {
        return values.value(ref.connection.toUpper() + '.' + ref.column.toUpper());
    }
    int pageNumber() const override { return page; }
    // A fixed start time keeps Date's result the same on every run.
    QDateTime started() const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); }
};

class ExpressionTest : public ::testing::Test
{
protected:
    void SetUp() override { text::setFormatSettings(text::FormatSettings::brazilian()); }
    Row row;
};

QString evaluated(const QString& text, const Row& row)
{
    // Results are compared as their toString text, so a bare number shows with a dot and its
    // scale, as in 30.30.
    return Expression(text).evaluate(row).toString();
}

} // namespace

TEST_F(ExpressionTest, ComputesTextsAndExactNumbers)
{
    row.values = {{".VLR", db::Decimal(1010, 2)}, // 10.10
                  {".QTD", qint64(3)},
                  {".TAXA", db::Decimal(1, 1)}, // 0.1
                  {".DES_NOME", "Campinas"},
                  {".COD_UF", "SP"},
                  {"RVEMPRESA.NOM", "Empresa"},
                  {".NULO", db::Value()}};
    row.page = 7;
    // VLR * QTD is 10.10 × 3 = 30.30, keeping two places. 2 + 3 * 4 gives 14, so * binds tighter
    // than +.
    const struct
    {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"VLR * QTD", "30.30"},
        {"TAXA + TAXA + TAXA", "0.3"}, // exact: a double would give 0.30000000000000004
        {"VLR - 20", "-9.90"},
        {"-QTD", "-3"},
        {"(VLR + 1) * 2", "22.20"},
        {"2 + 3 * 4", "14"},
        {"DES_NOME + ' - ' + COD_UF", "Campinas - SP"},
        {"'Página ' + Page", "Página 7"},
        {"\"Valor: \" + VLR", "Valor: 10,1"}, // a number joined to a text in the pt-BR general form
        {"'it''s'", "it's"},
        {"RvEmpresa.NOM + '!'", "Empresa!"},
        {"vlr * qtd", "30.30"}, // names are not case-sensitive
        {"NULO + 5", "5"},      // a missing amount counts as zero
        {"Date", "2024-03-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluated(c.expression, row), c.expected) << c.expression;
}

TEST_F(ExpressionTest, TotalsAddTheRowsUntilTheyStartOver)
{
    Expression sum("Sum(VLR * QTD)");
    Expression count("'Itens: ' + Count()");
    ASSERT_TRUE(sum.hasAggregates());
    EXPECT_FALSE(Expression("VLR * QTD").hasAggregates());
    // With nothing accumulated yet, Sum gives 0.
    EXPECT_EQ(sum.evaluate(row).toString(), "0"); // before any row

    // Two rows: 1.50 × 2 = 3.00 and 2.75 × 1 = 2.75, making 5.75. Count adds one per accumulate
    // call.
    for (auto [vlr, qtd] : {std::pair{150, 2}, std::pair{275, 1}}) {
        row.values = {{".VLR", db::Decimal(vlr, 2)}, {".QTD", qint64(qtd)}};
        sum.accumulate(row);
        count.accumulate(row);
    }
    EXPECT_EQ(sum.evaluate(row).toString(), "5.75");
    EXPECT_EQ(count.evaluate(row).toString(), "Itens: 2");
    // reset clears the running total back to its state before any row.
    sum.reset();
    EXPECT_EQ(sum.evaluate(row).toString(), "0");
}

TEST_F(ExpressionTest, RefusesWhatItCannotCompute)
{
    const struct
    {
        const char* expression;
        const char* message;
    } cases[] = {
        {"VLR +", "falta um valor no fim"},
        {"(VLR", "falta \")\""},
        {"'aberto", "texto sem fim"},
        {"Avg(VLR)", "função desconhecida \"Avg\""},
        {"Sum(Sum(VLR))", "total dentro de total"},
        {"VLR ; 2", "\"; 2\" inesperado"},
        {"Count(VLR)", "Count() não tem argumentos"},
        {"RvEmpresa.", "falta o campo depois de \"RvEmpresa.\""},
    };
    for (const auto& c : cases) {
        try {
            Expression e(c.expression);
            ADD_FAILURE() << c.expression << " was accepted";
        } catch (const report::Error& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
    }

    row.values = {{".NOME", "Ana"}, {".VLR", db::Decimal(100, 2)}};
    // NOME * 2 parses; the error comes only when a text meets multiplication at evaluation. Sum of
    // a text likewise fails in accumulate, not at construction.
    EXPECT_THROW(Expression("NOME * 2").evaluate(row), report::Error);
    Expression sumOfText("Sum(NOME)");
    EXPECT_THROW(sumOfText.accumulate(row), report::Error);
}
