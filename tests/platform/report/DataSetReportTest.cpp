/*
 * Runs a report project, written to a temporary file, against a real table that it reaches through
 * an SQL dataset, a provider and a client dataset. The output goes to a PDF, whose text is then
 * read back to check row order, group headers and footers, totals and page furniture. SetUp
 * creates and fills the table, writes the project file, points the output system at the PDF and
 * registers the dataset connection. Each test adjusts the client dataset or the connection before
 * executeReport.
 */
#include "Fixture.h"
#include "PdfTools.h"
#include "TestDatabase.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Statement.h"
#include "platform/report/DataSetConnection.h"
#include "platform/report/OutputSystem.h"
#include "platform/report/Project.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A list of sales by state: page header with the page number, a column header, a group a state
// with its total and count, and the grand total.
const QByteArray SalesLayout = R"~({ "name": "RpVendasEstado",
    "pageHeader": { "height": 14, "items": [
        { "type": "label", "text": "Vendas por estado", "rect": [0, 0, 120], "font": { "size": 14, "bold": true } },
        { "type": "computed", "expression": "'Página ' + Page", "rect": [150, 0, 40], "align": "right" },
        { "type": "line", "rect": [0, 11, 190, 0], "pen": 0.3 } ] },
    "sections": [{ "connection": "RvVendas",
        "columnHeader": { "height": 6, "font": { "bold": true }, "items": [
            { "type": "label", "text": "Nome do cliente", "rect": [10, 0, 80] },
            { "type": "label", "text": "Valor", "rect": [150, 0, 40], "align": "right" } ] },
        "groups": [{ "field": "UF",
            "header": { "height": 7, "items": [
                { "type": "computed", "expression": "'Estado: ' + UF", "rect": [0, 1, 80], "font": { "bold": true } } ] },
            "footer": { "height": 8, "items": [
                { "type": "computed", "expression": "'Total ' + UF + ' (' + Count() + ' clientes)'", "rect": [10, 1, 100] },
                { "type": "computed", "expression": "Sum(VALOR)", "format": "#,##0.00", "rect": [150, 1, 40], "align": "right" },
                { "type": "line", "rect": [150, 0.5, 40, 0] } ] } }],
        "detail": { "height": 5, "items": [
            { "type": "field", "field": "CLIENTE", "rect": [10, 0, 80] },
            { "type": "field", "field": "CIDADE", "rect": [90, 0, 50] },
            { "type": "field", "field": "VALOR", "format": "#,##0.00", "rect": [150, 0, 40], "align": "right" } ] } }],
    "summary": { "height": 10, "items": [
        { "type": "box", "rect": [0, 1, 190, 8] },
        { "type": "label", "text": "Total geral", "rect": [2, 3, 80], "font": { "bold": true } },
        { "type": "computed", "expression": "Sum(VALOR)", "format": "#,##0.00", "rect": [148, 3, 40], "align": "right" } ] },
    "pageFooter": { "height": 6, "items": [
        { "type": "computed", "expression": "'Emitido em ' + Date", "rect": [0, 1, 80], "font": { "size": 7 } } ] } })~";

// Rows pick their state by n % 3, and 1 to 90 holds 30 numbers of each remainder, so each state
// gets 30 clients.
const char* const States[] = {"GO", "MG", "DF"};

class DataSetReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Brazilian settings make the report and sum() format amounts the same way, with a comma
        // for decimals, so the strings can be compared.
        text::setFormatSettings(text::FormatSettings::brazilian());
        db::Connection& cn = db.connection();
        cn.execute("create table AMOSTRA_VENDA (UF char(2), CIDADE varchar(30), CLIENTE varchar(40), VALOR "
                   "numeric(15,2))");
        // Inserted out of order: the dataset's index gives the order.
        for (int i = 0; i < 90; ++i) {
            // 37 and 90 share no factor, so n runs over 1 to 90 exactly once, scrambled: i = 0, 1,
            // 2, 3 give n = 1, 38, 75, 22.
            const int n = (i * 37) % 90 + 1;
            // Client n is zero-padded to three digits, so text order matches number order. Its
            // VALOR is n × 10.37, so client 45 has 466.65.
            cn.execute("insert into AMOSTRA_VENDA values (?, ?, ?, ?)",
                       {States[n % 3], QStringLiteral("Cidade %1").arg(n % 4),
                        QStringLiteral("Cliente %1").arg(n, 3, 10, QChar('0')), db::Decimal(n * 1037, 2)});
        }

        QFile f(dir.filePath("ZVK.rav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // projectOf wraps the single layout into a project holding it.
        f.write(projectOf(SalesLayout));
        f.close();
        // The output is sent to the PDF file, the project is loaded from the file just written,
        // and the connection is registered under the name the layout's section asks for.
        output.clearSetupOptions();
        output.setDestination(OutputSystem::Destination::File);
        output.setOutputFileName(pdf);
        rel.setFileName(dir.filePath("ZVK.rav"));
        rel.setEngine(&output);
        rel.addConnection(RvVendas);
    }

    // Computes an expected total from the database itself, with an optional where clause, and
    // formats it with the report's "#,##0.00" pattern.
    QString sum(const QString& where)
    {
        return text::formatFloat(
            "#,##0.00", db::Decimal::parse(db.scalar("select sum(VALOR) from AMOSTRA_VENDA " + where)));
    }

    // Members are built in declaration order, and that order matters: dir exists before pdf is
    // named inside it, and each dataset is given a pointer to the one declared before it.
    TestDatabase db;
    QTemporaryDir dir;
    QString pdf = dir.filePath("vendas.pdf");
    data::SqlDataSet sdsVendas{&db.connection(), "select * from AMOSTRA_VENDA"};
    data::Provider dspVendas{&sdsVendas};
    data::ClientDataSet cdsVendas{&dspVendas};
    DataSetConnection RvVendas{"RvVendas", &cdsVendas};
    OutputSystem output;
    Project rel;
};

} // namespace

TEST_F(DataSetReportTest, ListsTheDatasetInItsOrderWithGroupsTotalsAndPages)
{
    // The table was filled out of order, so only this index can put the rows in state-then-client
    // order.
    cdsVendas.setIndexFieldNames("UF;CLIENTE");
    int opened = 0;
    // The handler counts the dataset's opens; its installation result is held in g while the
    // report runs.
    auto g = cdsVendas.beforeOpen.install([&] { ++opened; });
    ASSERT_FALSE(cdsVendas.isActive());

    // The client dataset is still closed here, so executeReport must open it.
    ASSERT_TRUE(rel.executeReport("RpVendasEstado"));
    EXPECT_EQ(opened, 1); // the report opened the closed dataset
    keepPageImage(pdf, 1, "report-sample-list");

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains("Cliente 0"));
    EXPECT_TRUE(pages[2].contains("Total geral"));
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains("Vendas por estado")) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1").arg(p + 1))) << p;
        // The column header repeats on every page the rows go on to (the last holds the grand total).
        EXPECT_EQ(pages[p].contains("Nome do cliente"), pages[p].contains("Cliente 0")) << p;
        EXPECT_TRUE(pages[p].contains("Emitido em " + QDate::currentDate().toString("dd/MM/yyyy"))) << p;
    }

    // Every row once, in the index's order (state, then client).
    const QString all = pages.join('\n');
    QStringList printed;
    // Collects every client as it appears across the pages. The SQL below gives the order they
    // should have, and any repeat or missing row makes the lists differ.
    for (const auto& m : QRegularExpression(R"(Cliente (\d{3}))").globalMatch(all))
        printed << m.captured(0);
    QStringList expected;
    {
        db::Statement st(db.connection(), "select CLIENTE from AMOSTRA_VENDA order by UF, CLIENTE");
        st.execute();
        while (st.next())
            expected << st.value(0).toString();
    }
    EXPECT_EQ(printed, expected);

    // Each state opens with its header and closes with its own total, in the same order.
    QStringList groups;
    // The pattern matches both group headers and footers, in page order, but not "Total geral",
    // whose "ge" is not followed by a space. simplified collapses the gap between a footer and its
    // amount to one space so the result compares with "%1 %2".
    for (const auto& m :
         QRegularExpression(R"((Estado: \w\w|Total \w\w \(\d+ clientes\)\s+[\d.,]+))").globalMatch(all))
        groups << m.captured(0).simplified();
    QStringList expectedGroups;
    // DF, GO, MG is the index's alphabetical order. Each footer should count 30 clients and show
    // that state's sum from the database.
    for (const char* uf : {"DF", "GO", "MG"})
        expectedGroups << QStringLiteral("Estado: %1").arg(uf)
                       << QStringLiteral("Total %1 (30 clientes) %2")
                              .arg(uf, sum(QStringLiteral("where UF = '%1'").arg(uf)));
    EXPECT_EQ(groups, expectedGroups);
    // The grand total is escaped because its formatted text holds dots and a comma.
    EXPECT_TRUE(
        QRegularExpression("Total geral\\s+" + QRegularExpression::escape(sum(""))).match(all).hasMatch());
}

TEST_F(DataSetReportTest, ConnectionPointedAtAnotherDatasetReadsItsRows)
{
    // This is a separate dataset limited to MG and sorted by client, descending.
    data::SqlDataSet sdsMinas(&db.connection(),
                              "select * from AMOSTRA_VENDA where UF = 'MG' order by CLIENTE desc");
    // The connection is repointed, so the report never touches cdsVendas, which stays closed.
    RvVendas.setDataSet(&sdsMinas);
    // The connection's own open event may close and open the dataset again.
    int reopened = 0;
    // The handler closes and reopens the dataset it is given. The report must still read its rows
    // afterwards, and the handler runs once.
    auto g = RvVendas.onOpen.install([&](DataSetConnection& c) {
        c.dataSet()->close();
        c.dataSet()->open();
        ++reopened;
    });

    ASSERT_TRUE(rel.executeReport("RpVendasEstado"));
    EXPECT_EQ(reopened, 1);
    EXPECT_FALSE(cdsVendas.isActive());
    const QString all = pdfText(pdf);
    EXPECT_FALSE(all.contains("Estado: GO"));
    EXPECT_EQ(all.count("Estado: MG"), 1);
    // MG clients are those with n % 3 == 1, from 001 up to 088. In descending order 088 comes
    // first and 001 last.
    const qsizetype first = all.indexOf("Cliente 088"), last = all.indexOf("Cliente 001");
    EXPECT_TRUE(first >= 0 && last > first); // the dataset's own order, descending
}

TEST_F(DataSetReportTest, CalculatedFieldsShowEachRowsOwnValue)
{
    // The four table columns are declared and DOBRO is added as a calculated currency field.
    // onCalcFields then fills DOBRO from each row's VALOR.
    cdsVendas.declareField("UF", data::FieldType::FixedChar, 2);
    cdsVendas.declareField("CIDADE", data::FieldType::String, 30);
    cdsVendas.declareField("CLIENTE", data::FieldType::String, 40);
    cdsVendas.declareField("VALOR", data::FieldType::Decimal, 0, 2);
    cdsVendas.addField("DOBRO", data::FieldType::Currency, 0, data::FieldKind::Calculated);
    cdsVendas.setIndexFieldNames("CLIENTE");
    // For client 45 this gives 466.65 × 2 = 933.30, which prints as 933,30.
    auto calc = cdsVendas.onCalcFields.install([this] {
        cdsVendas.field("DOBRO").setAsCurrency(cdsVendas.field("VALOR").asDecimal() *
                                               db::Decimal::fromInt(2));
    });
    // The detail shows the client and the calculated field in place of the city.
    QFile f(dir.filePath("ZVK.rav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The CIDADE item is swapped for DOBRO with format "0.00". It keeps the rect at 90 mm, so the
    // doubled value is the next text after the client's name.
    f.write(projectOf(
        QByteArray(SalesLayout).replace(R"("field": "CIDADE")", R"("field": "DOBRO", "format": "0.00")")));
    f.close();

    ASSERT_TRUE(rel.executeReport("RpVendasEstado"));
    const QString all = pdfText(pdf);
    // Client n has the value n * 10.37; its line shows twice that.
    for (int n : {1, 45, 90}) {
        const QString client = QStringLiteral("Cliente %1").arg(n, 3, 10, QChar('0'));
        // With "0.00" there is no thousands separator, so client 90's 1866,60 still matches
        // \d+,\d\d.
        const QRegularExpression line(client + R"(\s+(\d+,\d\d))");
        const QRegularExpressionMatch m = line.match(all);
        ASSERT_TRUE(m.hasMatch()) << client.toStdString();
        EXPECT_EQ(m.captured(1), text::formatFloat("0.00", db::Decimal(2 * n * 1037, 2)))
            << client.toStdString();
    }
}
