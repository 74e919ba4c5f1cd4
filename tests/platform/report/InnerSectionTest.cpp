// Groups that start pages and sections that run inside a master's band.
#include "Fixture.h"

#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Rows chosen by the master's value it is opened for, as a program binding a parameter would.
class DueDates : public Connection
{
public:
    // Registered as RvVenc, the name the layout's inner section asks for.
    DueDates() : Connection("RvVenc") {}
    // One entry per open, holding the master's PED at that moment, so the test can see when and
    // for which master row the engine reopened it.
    QList<db::Value> openedFor;

    void open() override
    {
        // Read before building the rows, so the record shows the master row as open saw it.
        openedFor.append(masterValue("PED"));
        m_rows.clear();
        // Order N yields N rows "N/1" to "N/N"; e.g. PED 2 gives "2/1" and "2/2". With no master
        // row the value converts to 0 and no rows are made.
        const int order = masterValue("PED").toString().toInt();
        for (int i = 1; i <= order; ++i)
            m_rows.append(QStringLiteral("%1/%2").arg(order).arg(i));
        // Reset so a reopened connection starts again from its first row.
        m_row = 0;
    }
    QStringList columns() const override { return {"PARC"}; }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_rows.size(); }
    // Past the end an empty value is returned instead of indexing beyond m_rows; the column name
    // is ignored since only PARC exists.
    db::Value value(const QString&) const override { return eof() ? db::Value() : db::Value(m_rows[m_row]); }
    QString text(const QString& c) const override { return value(c).toString(); }

private:
    QStringList m_rows;
    int m_row = 0;
};

class InnerSectionTest : public ReportFixture
{
};

// A decimal with two places: cents(2000) is 20.00, shown as "20,00" in the pt-BR format.
db::Value cents(qint64 c)
{
    return db::Decimal(c, 2);
}

} // namespace

TEST_F(InnerSectionTest, TablesStartPagesAndListTheirLinesWithTheLinesProducts)
{
    // Two price tables, each of which should start its own page through the group's newPage.
    connections.push_back(table("RvTabela", {"COD", "NOME"}, {{1, "Geral"}, {2, "Atacado"}}));
    connections.push_back(
        table("RvLinha", {"TAB", "LIN", "NOME"}, {{1, 10, "Graos"}, {1, 20, "Cafes"}, {2, 10, "Graos"}}));
    // In name order, not line order: each line picks its own.
    connections.push_back(table("RvProduto", {"TAB", "LIN", "DES", "PRECO"},
                                {{1, 10, "Arroz", cents(2000)},
                                 {1, 20, "Cafe", cents(1200)},
                                 {2, 10, "Feijao", cents(800)},
                                 {1, 10, "Milho", cents(500)},
                                 {1, 30, "Orfao", cents(100)}},
                                {"PRECO"}));
    const Document doc = run(R"~({ "name": "RpTabela", "sections": [{ "connection": "RvTabela",
        "groups": [{ "field": "COD", "newPage": true, "header": { "height": 8, "items": [
            { "type": "computed", "expression": "'Tabela ' + NOME", "rect": [0, 0, 80] }] } }],
        "detail": { "sections": [{ "connection": "RvLinha", "link": { "fields": ["TAB"], "masterFields": ["COD"] },
            "detail": { "height": 6, "items": [{ "type": "field", "field": "NOME", "rect": [0, 0, 50] }],
              "sections": [{ "connection": "RvProduto", "link": { "fields": ["TAB", "LIN"] },
                "columnHeader": { "height": 5, "items": [
                    { "type": "computed", "expression": "'Produtos de ' + RvLinha.NOME", "rect": [0, 0, 80] }] },
                "detail": { "height": 5, "items": [
                    { "type": "field", "field": "DES", "rect": [5, 0, 40] },
                    { "type": "field", "field": "PRECO", "format": "#,##0.00", "rect": [50, 0, 20] }] },
                "summary": { "height": 5, "items": [
                    { "type": "computed", "expression": "Count()", "rect": [5, 0, 10] },
                    { "type": "computed", "expression": "Sum(PRECO)", "format": "#,##0.00", "rect": [50, 0, 20] }] } }] } }] } }] })~");

    // One page per table, since the group on COD starts a new page for each change.
    ASSERT_EQ(doc.pages.size(), 2);
    // The first table does not leave an empty first page; each later one starts its own page.
    EXPECT_EQ(texts(doc.pages[0]),
              QStringList({"Tabela Geral", "Graos", "Produtos de Graos", "Arroz", "20,00", "Milho", "5,00",
                           "2", "25,00", "Cafes", "Produtos de Cafes", "Cafe", "12,00", "1", "12,00"}));
    EXPECT_EQ(texts(doc.pages[1]),
              QStringList({"Tabela Atacado", "Graos", "Produtos de Graos", "Feijao", "8,00", "1", "8,00"}));
    // The second table starts at the 10 mm top margin of its fresh page.
    EXPECT_DOUBLE_EQ(find(doc.pages[1], "Tabela Atacado")->rect.top(), 10);
    // Arroz follows the margin (10), the table's group header (8), the line "Graos" (6) and the
    // products' column header (5), i.e. 29.
    EXPECT_DOUBLE_EQ(find(doc.pages[0], "Arroz")->rect.top(), 10 + 8 + 6 + 5);
}

TEST_F(InnerSectionTest, AFootersInnerSectionIsOpenedForTheGroupItClosesAndSeesItsRow)
{
    connections.push_back(table("RvPedido", {"PED", "ITEM"}, {{1, "a"}, {1, "b"}, {2, "c"}, {3, "d"}}));
    // The raw pointer is taken before ownership moves into connections, so openedFor can be read
    // after the run; the vector keeps it alive.
    auto venc = std::make_unique<DueDates>();
    DueDates* dueDates = venc.get();
    connections.push_back(std::move(venc));
    // With reopen the inner section is opened again for each master row, through the
    // DueDates::open that records it.
    const Document doc = run(R"~({ "name": "RpPedido", "sections": [{ "connection": "RvPedido",
        "groups": [{ "field": "PED",
            "header": { "height": 5, "items": [{ "type": "computed", "expression": "'Pedido ' + PED", "rect": [0, 0, 50] }] },
            "footer": { "height": 5, "items": [{ "type": "computed", "expression": "'Fim ' + PED", "rect": [0, 0, 50] }],
              "sections": [{ "connection": "RvVenc", "link": { "fields": ["PED"], "reopen": true },
                "detail": { "height": 5, "items": [
                    { "type": "computed", "expression": "RvPedido.ITEM + ' ' + PARC", "rect": [0, 0, 50] }] } }] } }],
        "detail": { "height": 5, "items": [{ "type": "field", "field": "ITEM", "rect": [5, 0, 20] }] },
        "summary": { "height": 5, "items": [{ "type": "computed", "expression": "'Último ' + ITEM", "rect": [0, 0, 50] }] } }] })~");

    // The due dates of an order follow its last item, read from the row the footer closes, not the
    // next group's first row.
    EXPECT_EQ(texts(doc.pages[0]),
              QStringList({"Pedido 1", "a", "b", "Fim 1", "b 1/1", "Pedido 2", "c", "Fim 2", "c 2/1", "c 2/2",
                           "Pedido 3", "d", "Fim 3", "d 3/1", "d 3/2", "d 3/3", "Último d"}));
    // Opened once with the report (no master row yet), then once for each order.
    EXPECT_EQ(dueDates->openedFor, QList<db::Value>({db::Value(), "1", "2", "3"}));
}

// Twelve items all under order 1, too many for one 100 mm page.
TEST_F(InnerSectionTest, PageBreaksInsideAnInnerSectionRepeatBothColumnHeaders)
{
    QList<QList<db::Value>> items;
    for (int i = 1; i <= 12; ++i)
        items.append({1, QStringLiteral("Item %1").arg(i)});
    connections.push_back(table("RvCab", {"COD"}, {{1}}));
    connections.push_back(table("RvItem", {"COD", "DES"}, items));
    // 100 mm page, no margins: 3 header rows of 10 mm, then 7 item rows a page.
    const Document doc = run(R"~({ "name": "R", "page": { "size": [100, 100], "margins": [0, 0, 0, 0] },
        "sections": [{ "connection": "RvCab",
          "columnHeader": { "height": 10, "items": [{ "type": "label", "text": "Cab", "rect": [0, 0, 50] }] },
          "detail": { "height": 10, "items": [{ "type": "computed", "expression": "'Pedido ' + COD", "rect": [0, 0, 50] }],
            "sections": [{ "connection": "RvItem", "link": { "fields": ["COD"] },
              "columnHeader": { "height": 10, "items": [{ "type": "label", "text": "Itens", "rect": [0, 0, 50] }] },
              "detail": { "height": 10, "items": [{ "type": "field", "field": "DES", "rect": [0, 0, 50] }] } }] } }] })~");

    // Page 1 holds Cab, Pedido 1, Itens and Item 1 to 7 (30 + 70 mm); page 2 repeats Cab and Itens
    // but not the master's detail row.
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(texts(doc.pages[0]).mid(0, 4), QStringList({"Cab", "Pedido 1", "Itens", "Item 1"}));
    EXPECT_EQ(texts(doc.pages[0]).last(), "Item 7");
    EXPECT_EQ(texts(doc.pages[1]).mid(0, 3), QStringList({"Cab", "Itens", "Item 8"}));
    // The two repeated column headers and Items 8 to 12.
    EXPECT_EQ(texts(doc.pages[1]).size(), 2 + 5);
}

TEST_F(InnerSectionTest, LinksNameColumnsThatMustExist)
{
    connections.push_back(table("RvCab", {"COD"}, {{1}}));
    connections.push_back(table("RvItem", {"COD", "DES"}, {{1, "x"}}));
    // RvItem has no CODIGO column, so the link's child side fails when the report runs.
    EXPECT_THROW(run(R"~({ "name": "R", "sections": [{ "connection": "RvCab", "detail": { "sections": [
        { "connection": "RvItem", "link": { "fields": ["CODIGO"], "masterFields": ["COD"] } }] } }] })~"),
                 Error);
    // RvCab has no CHAVE column, so the master side fails the same way.
    EXPECT_THROW(run(R"~({ "name": "R", "sections": [{ "connection": "RvCab", "detail": { "sections": [
        { "connection": "RvItem", "link": { "fields": ["COD"], "masterFields": ["CHAVE"] } }] } }] })~"),
                 Error);
}
