/*
 * Feeds report layouts written as JSON to the engine, using in-memory connections built by the
 * fixture, and checks the Document it returns: the texts on each page, in order, and their
 * positions in millimetres. The tests cover nested groups with counts and sums, empty data, page
 * breaks that repeat headers and renumber pages, bands with fixed tops, rows served by callbacks
 * with blanks after the data, column lookup by any case, currency rounding, and the error messages
 * for connections, fields and values that do not exist.
 */
#include "Fixture.h"

#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Adds nothing to ReportFixture; it only names the tests' fixture.
class EngineTest : public ReportFixture
{
};

// Takes a value in cents as a decimal with two places, so money(550) is 5.50.
db::Value money(qint64 cents)
{
    return db::Decimal(cents, 2);
}

} // namespace

TEST_F(EngineTest, GroupFootersShowTheRowsTheyCloseWithTheirTotals)
{
    // The last argument marks VALOR as a currency column. The rows come already grouped by UF and
    // then CIDADE.
    connections.push_back(table("RvVendas", {"UF", "CIDADE", "CLIENTE", "VALOR"},
                                {{"SP", "Campinas", "Ana", money(1000)},
                                 {"SP", "Campinas", "Bia", money(550)},
                                 {"SP", "Santos", "Caio", money(125)},
                                 {"RJ", "Niterói", "Davi", money(200)}},
                                {"VALOR"}));
    const Document doc = run(R"~({ "name": "RpVendas", "sections": [{ "connection": "RvVendas",
        "groups": [
          { "field": "UF",
            "header": { "height": 5, "items": [{ "type": "computed", "expression": "'UF ' + UF", "rect": [0, 0, 50] }] },
            "footer": { "height": 5, "items": [
                { "type": "computed", "expression": "'Total ' + UF + ' (' + Count() + ')'", "rect": [0, 0, 50] },
                { "type": "computed", "expression": "Sum(VALOR)", "format": "#,##0.00", "rect": [50, 0, 30] } ] } },
          { "field": "CIDADE",
            "header": { "height": 5, "items": [{ "type": "field", "field": "CIDADE", "rect": [5, 0, 50] }] },
            "footer": { "height": 5, "items": [
                { "type": "computed", "expression": "'Subtotal ' + CIDADE", "rect": [5, 0, 45] },
                { "type": "computed", "expression": "Sum(VALOR)", "format": "#,##0.00", "rect": [50, 0, 30] } ] } } ],
        "detail": { "height": 5, "items": [
            { "type": "field", "field": "CLIENTE", "rect": [10, 0, 40] },
            { "type": "field", "field": "VALOR", "format": "#,##0.00", "rect": [50, 0, 30] } ] },
        "summary": { "height": 5, "items": [
            { "type": "label", "text": "Total geral", "rect": [0, 0, 50] },
            { "type": "computed", "expression": "Sum(VALOR)", "format": "#,##0.00", "rect": [50, 0, 30] } ] } }] })~");

    ASSERT_EQ(doc.pages.size(), 1);
    // City footers close before their state's, and each Sum covers only its own group. Campinas is
    // 10,00 + 5,50 = 15,50, SP adds Santos' 1,25 for 16,75, and the summary adds RJ's 2,00 for
    // 18,75. Count() gives 3 for SP.
    EXPECT_EQ(texts(doc.pages[0]),
              QStringList({"UF SP", "Campinas",          "Ana",   "10,00",        "Bia",
                           "5,50",  "Subtotal Campinas", "15,50", "Santos",       "Caio",
                           "1,25",  "Subtotal Santos",   "1,25",  "Total SP (3)", "16,75",
                           "UF RJ", "Niterói",           "Davi",  "2,00",         "Subtotal Niterói",
                           "2,00",  "Total RJ (1)",      "2,00",  "Total geral",  "18,75"}));
    // Bands follow each other down the page from the top margin.
    EXPECT_DOUBLE_EQ(find(doc.pages[0], "UF SP")->rect.top(), 10);
    // UF SP fills 10 to 15 and the Campinas header 15 to 20, so Ana's detail starts at 20.
    EXPECT_DOUBLE_EQ(find(doc.pages[0], "Ana")->rect.top(), 20);
    // The detail item sits 10 mm into its band and lands at 20, so the left margin is also 10 mm.
    EXPECT_DOUBLE_EQ(find(doc.pages[0], "Ana")->rect.left(), 20);
    // Fourteen 5 mm bands come before the summary: two state headers, three city headers, four
    // details, three city footers and two state footers.
    EXPECT_DOUBLE_EQ(find(doc.pages[0], "Total geral")->rect.top(), 10 + 14 * 5);
}

TEST_F(EngineTest, EmptyDataPrintsItsHeaderAndZeroTotals)
{
    // The table has no rows at all.
    connections.push_back(table("RvVazio", {"UF", "VALOR"}, {}, {"VALOR"}));
    const Document doc = run(R"~({ "name": "RpVazio", "sections": [{ "connection": "RvVazio",
        "columnHeader": { "height": 5, "items": [{ "type": "label", "text": "Valor", "rect": [0, 0, 30] }] },
        "groups": [{ "field": "UF", "footer": { "height": 5, "items": [
            { "type": "computed", "expression": "'Total ' + UF", "rect": [0, 0, 30] }] } }],
        "detail": { "height": 5, "items": [{ "type": "field", "field": "VALOR", "rect": [0, 0, 30] }] },
        "summary": { "height": 5, "items": [
            { "type": "computed", "expression": "Sum(VALOR)", "format": "#,##0.00", "rect": [0, 0, 30] }] } }] })~");
    ASSERT_EQ(doc.pages.size(), 1);
    // The empty Sum shows as zero formatted, and the column header still prints.
    EXPECT_EQ(texts(doc.pages[0]), QStringList({"Valor", "0,00"})); // no group was opened, so none closes
}

TEST_F(EngineTest, PageBreaksRepeatTheHeadersAndNumberThePages)
{
    // Twenty one-column rows, enough to fill three small pages.
    QList<QList<db::Value>> rows;
    for (int i = 1; i <= 20; ++i)
        rows.append({QStringLiteral("Linha %1").arg(i)});
    connections.push_back(table("RvLinhas", {"DES"}, rows));
    // 100 mm square page, 5 mm margins: the body runs from below the headers down to 85 mm.
    const Document doc = run(R"~({ "name": "RpLinhas",
        "page": { "size": [100, 100], "margins": [5, 5, 5, 5] },
        "pageHeader": { "height": 10, "items": [{ "type": "label", "text": "Cabeçalho", "rect": [0, 0, 50] }] },
        "title": { "height": 10, "items": [{ "type": "label", "text": "Título", "rect": [0, 0, 50] }] },
        "sections": [{ "connection": "RvLinhas",
            "columnHeader": { "height": 5, "items": [{ "type": "label", "text": "Descrição", "rect": [0, 0, 50] }] },
            "detail": { "height": 10, "items": [{ "type": "field", "field": "DES", "rect": [0, 0, 50] }] } }],
        "pageFooter": { "height": 5, "items": [
            { "type": "computed", "expression": "'Página ' + Page + ', ' + Count() + ' linhas'", "rect": [0, 0, 90] }] } })~");

    // On later pages the header fills 5 to 15 and the column header 15 to 20, so seven 10 mm rows
    // fill 20 to 90, where the footer begins. On the first page the 10 mm title leaves room for
    // six, and 6 + 7 + 7 makes the 20 rows.
    ASSERT_EQ(doc.pages.size(), 3);
    const int perPage[] = {6, 7, 7}; // the title takes a row's room on the first page
    int row = 0;
    for (int p = 0; p < 3; ++p) {
        const QStringList t = texts(doc.pages[p]);
        QStringList expected{"Cabeçalho"};
        if (p == 0)
            expected << "Título";
        expected << "Descrição";
        for (int i = 0; i < perPage[p]; ++i)
            expected << QStringLiteral("Linha %1").arg(++row);
        // Count() in the page footer counts only that page's rows, so it starts again on each
        // page.
        expected << QStringLiteral("Página %1, %2 linhas").arg(p + 1).arg(perPage[p]);
        EXPECT_EQ(t, expected) << "page " << p + 1;
        EXPECT_DOUBLE_EQ(find(doc.pages[p], expected.last())->rect.top(), 90); // bottom of the content
    }
    // The page header and column header repeat on page 2, but the title does not.
    EXPECT_DOUBLE_EQ(find(doc.pages[1], "Linha 7")->rect.top(), 20); // under the repeated headers
}

TEST_F(EngineTest, FixedBandsPrintAtTheirPositionsWhateverCameBefore)
{
    QList<QList<db::Value>> items, taxes;
    for (int i = 1; i <= 35; ++i)
        items.append({QStringLiteral("I%1").arg(i)});
    taxes.append({"T1"});
    taxes.append({"T2"});
    connections.push_back(table("RvItens", {"DES"}, items));
    connections.push_back(table("RvImpostos", {"DES"}, taxes));
    // Content from (0, 0) to (210, 297); items from 100 mm down, taxes beside them from 60 mm.
    const Document doc = run(R"~({ "name": "RpFormulario", "page": { "margins": [0, 0, 0, 0] },
        "pageHeader": { "height": 30, "top": 20, "items": [{ "type": "label", "text": "CABEC", "rect": [150, 5, 40] }] },
        "sections": [
          { "connection": "RvItens", "detail": { "height": 6, "top": 100, "items": [
              { "type": "field", "field": "DES", "rect": [10, 0, 30] }] } },
          { "connection": "RvImpostos", "detail": { "height": 6, "top": 60, "items": [
              { "type": "field", "field": "DES", "rect": [120, 0, 30] }] } } ],
        "summary": { "height": 10, "top": 280, "items": [{ "type": "label", "text": "TOTAL", "rect": [20, 0, 40] }] } })~");

    ASSERT_EQ(doc.pages.size(), 2);
    // The header band is placed at 20 and its item sits 5 mm inside it, which puts CABEC at 25.
    EXPECT_EQ(find(doc.pages[0], "CABEC")->rect.topLeft(), QPointF(150, 25));
    EXPECT_EQ(find(doc.pages[0], "I1")->rect.topLeft(), QPointF(10, 100));
    EXPECT_EQ(find(doc.pages[0], "I2")->rect.topLeft(), QPointF(10, 106));
    // (297 - 100) / 6: 32 rows fit; the rest go to the same place on the next form.
    EXPECT_EQ(find(doc.pages[0], "I32")->rect.top(), 100 + 31 * 6);
    // I32 starts at 286 and ends at 292. A 33rd row would end at 298, past the 297 mm page, so it
    // moves to the next form.
    EXPECT_EQ(find(doc.pages[0], "I33"), nullptr);
    EXPECT_EQ(find(doc.pages[1], "CABEC")->rect.topLeft(), QPointF(150, 25));
    EXPECT_EQ(find(doc.pages[1], "I33")->rect.topLeft(), QPointF(10, 100));
    // The taxes section follows the items, so it prints on the second page, at its own top of 60
    // mm, even though items also fill that page from 100 down.
    EXPECT_EQ(find(doc.pages[1], "T1")->rect.topLeft(), QPointF(120, 60));
    EXPECT_EQ(find(doc.pages[1], "T2")->rect.topLeft(), QPointF(120, 66));
    // The summary goes to 280 wherever the last item row ended.
    EXPECT_EQ(find(doc.pages[1], "TOTAL")->rect.topLeft(), QPointF(20, 280));
}

TEST_F(EngineTest, CodeServedRowsAreExactlyThoseAskedForWithBlanksAfterTheData)
{
    // Served by callbacks: endOfData tells when the rows stop, and getRow gives a row's values.
    auto items = std::make_unique<CustomConnection>("RvNotaItem");
    items->addColumn("DES_PRODUTO", CustomConnection::Text, 5);
    items->addColumn("VOLUME", CustomConnection::Currency);
    QList<int> asked;
    // endOfData alone decides the count of eight rows. getRow gives data for rows 0 to 2 and an
    // empty list for rows 3 to 7, and an empty list prints as a blank row.
    items->endOfData = [](int row) { return row >= 8; };
    items->getRow = [&asked](int row) {
        asked.append(row);
        // Width 5 cuts "Produto 1" to "Produ". On the blank rows, Count() still prints but VOLUME
        // prints nothing, not even 0,00.
        return row < 3 ? QList<db::Value>{QStringLiteral("Produto %1").arg(row + 1), db::Decimal(row + 1, 0)}
                       : QList<db::Value>{};
    };
    connections.push_back(std::move(items));
    const Document doc = run(R"~({ "name": "RpNota", "sections": [{ "connection": "RvNotaItem",
        "detail": { "height": 5, "items": [
            { "type": "computed", "expression": "Count()", "rect": [0, 0, 10] },
            { "type": "field", "field": "DES_PRODUTO", "rect": [10, 0, 40] },
            { "type": "field", "field": "VOLUME", "format": "#,##0.00", "rect": [50, 0, 20] } ] } }] })~");

    // Eight rows, the last five blank; texts cut to the column's width.
    EXPECT_EQ(texts(doc.pages[0]), QStringList({"1", "Produ", "1,00", "2", "Produ", "2,00", "3", "Produ",
                                                "3,00", "4", "5", "6", "7", "8"}));
    // getRow is never asked for row 8, the one endOfData ends on.
    EXPECT_EQ(asked.last(), 7);
}

TEST_F(EngineTest, CodeServedColumnsAreFoundInAnyCaseEachTimeTheyAreAskedFor)
{
    // The connection is used directly here, without running a report.
    CustomConnection items("RvNotaItem");
    items.addColumn("DES_PRODUTO", CustomConnection::Text);
    items.addColumn("VOLUME", CustomConnection::Currency);
    items.endOfData = [](int row) { return row >= 1; };
    items.getRow = [](int) { return QList<db::Value>{QStringLiteral("Arroz"), 2}; };
    // first() positions on row 0, so the lookups below read that row.
    items.first();
    for (int pass = 0; pass < 2; ++pass) { // the second time from what the first found
        EXPECT_EQ(items.text("des_produto"), "Arroz");
        EXPECT_EQ(items.text("DES_PRODUTO"), "Arroz");
        EXPECT_EQ(items.text("Volume"), "2");
        // PESO throws on both passes.
        EXPECT_THROW(items.value("PESO"), Error);
    }
    items.addColumn("PESO", CustomConnection::Text); // not given by the row: blank
    // The row gives only two values, so the added third column reads as null, and the lookup still
    // ignores case.
    EXPECT_TRUE(items.value("peso").isNull());
}

TEST_F(EngineTest, CurrencyColumnsKeepFourDecimals)
{
    // Each value comes in a different form: a double, a five-place decimal, pt-BR text and an
    // integer. 1/3 shows 0,3333, 1,23456 rounds to 1,2346 and 2,71828 to 2,7183. 7 shows with no
    // decimal part, since trailing zeros are dropped.
    connections.push_back(table("RvMoeda", {"V"},
                                {{1.0 / 3}, {db::Decimal(123456, 5)}, {"2,71828"}, {7}, {db::Decimal(-5, 5)}},
                                {"V"}));
    const Document doc = run(R"~({ "name": "R", "sections": [{ "connection": "RvMoeda", "detail": {
        "height": 5, "items": [{ "type": "field", "field": "V", "rect": [0, 0, 30] }] } }] })~");
    // Half-even: -0.00005 rounds to zero.
    EXPECT_EQ(texts(doc.pages[0]), QStringList({"0,3333", "1,2346", "2,7183", "7", "0"}));
}

TEST_F(EngineTest, RefusesConnectionsAndFieldsThatAreNotThere)
{
    // RvA declares one column, but its only row holds two values. RvMoeda's second row has a word
    // in a currency column, while its first row, "12,50", is accepted.
    connections.push_back(table("RvA", {"X"}, {{"1", "2"}}));
    connections.push_back(table("RvMoeda", {"V"}, {{"12,50"}, {"doze"}}, {"V"}));
    // The third case puts a bare field in the title, which lies outside any section, so the engine
    // has no connection to read that field from.
    const struct
    {
        QByteArray json;
        const char* message;
    } cases[] = {
        {R"~({ "name": "R", "sections": [{ "connection": "RvB" }] })~",
         "Relatório R: conexão de dados \"RvB\" não encontrada"},
        {R"~({ "name": "R", "sections": [{ "connection": "RvA", "detail": { "items": [
            { "type": "field", "field": "Y", "rect": [0, 0, 1] }] } }] })~",
         "Relatório R: o campo \"Y\" não existe na conexão \"RvA\""},
        {R"~({ "name": "R", "title": { "items": [{ "type": "field", "field": "X", "rect": [0, 0, 1] }] } })~",
         "o campo \"X\" não diz de que conexão vem"},
        {R"~({ "name": "R", "sections": [{ "connection": "RvA" }] })~",
         "Conexão RvA: a linha 0 tem 2 valores para 1 colunas"},
        // A number text is a currency value; a word is not, rather than a zero on the page.
        {R"~({ "name": "R", "sections": [{ "connection": "RvMoeda", "detail": { "items": [
            { "type": "field", "field": "V", "rect": [0, 0, 1] }] } }] })~",
         "Conexão RvMoeda: \"doze\" não é um valor monetário para a coluna V"},
    };
    // Each layout must throw. If run returns, the failure names the JSON. The message only has to
    // contain the expected text.
    for (const auto& c : cases) {
        try {
            run(c.json);
            ADD_FAILURE() << c.json.toStdString() << " ran";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}
