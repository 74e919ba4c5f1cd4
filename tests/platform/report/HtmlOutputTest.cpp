/*
 * Tests the web-page output of the report system against the engine's own layout and against the
 * PDF of the same document. The fixture writes the clients layout into a project file in a
 * temporary directory and sorts the client dataset by name. It then registers that dataset's
 * connection with a Project whose engine is an OutputSystem, so each test only picks a destination
 * and runs the report. htmlPages reads the written page back as XML, collecting each text's
 * millimetre position and content per page block. The tests compare those texts with the Document
 * pages, the PDF's words and SQL queries over CLIENTE.
 */
#include "Fixture.h"
#include "FormTest.h"
#include "PdfTools.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Statement.h"
#include "platform/report/DataSetConnection.h"
#include "platform/report/Engine.h"
#include "platform/report/OutputSystem.h"
#include "platform/report/Project.h"
#include "platform/report/SetupDialog.h"
#include "platform/text/Format.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace report;

namespace {

// The demo company's clients by name on A5 pages: a title and the page number on every page, the
// credit limits as money and their total.
const QByteArray ClientesLayout = R"~({ "name": "RpLimiteClientes", "page": { "size": "A5" },
    "pageHeader": { "height": 12, "items": [
        { "type": "label", "text": "Limite de crédito dos clientes", "rect": [0, 0, 90], "font": { "size": 12, "bold": true } },
        { "type": "computed", "expression": "'Página ' + Page", "rect": [98, 0, 30], "align": "right" },
        { "type": "line", "rect": [0, 9, 128, 0], "pen": 0.3 } ] },
    "sections": [{ "connection": "RvClientes",
        "columnHeader": { "height": 6, "font": { "bold": true }, "items": [
            { "type": "label", "text": "Cliente", "rect": [0, 0, 80] },
            { "type": "label", "text": "Limite", "rect": [98, 0, 30], "align": "right" } ] },
        "detail": { "height": 6, "items": [
            { "type": "field", "field": "NOM_RAZAO_SOCIAL", "rect": [0, 0, 80] },
            { "type": "field", "field": "DES_UF", "rect": [82, 0, 10], "font": { "italic": true } },
            { "type": "field", "field": "VLR_LIMITE_CREDITO", "format": "#,##0.00", "rect": [98, 0, 30], "align": "right" } ] },
        "summary": { "height": 10, "items": [
            { "type": "box", "rect": [0, 1, 128, 8] },
            { "type": "label", "text": "Total", "rect": [2, 3, 40], "font": { "bold": true } },
            { "type": "computed", "expression": "Sum(VLR_LIMITE_CREDITO)", "format": "#,##0.00", "rect": [96, 3, 30], "align": "right" } ] } }] })~";

// A text of the web page: where it stands and what it says.
struct HtmlText
{
    // Millimetres read from the div's inline style; a style without them yields 0 for both, since
    // a failed match captures empty strings.
    double left, top;
    QString text;
};

// The pages of a web page the writer made, read as XML: the texts of each page block in order.
QList<QList<HtmlText>> htmlPages(const QString& fileName)
{
    QFile f(fileName);
    // An unreadable file gives no pages, so the callers' page-count assertions fail instead of
    // indexing into nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QList<HtmlText>> pages;
    QXmlStreamReader xml(&f);
    // Static so the pattern is built once; it needs left before top with no spaces, e.g.
    // "left:10mm;top:19.5mm" gives 10 and 19.5.
    static const QRegularExpression place(R"(left:([-\d.]+)mm;top:([-\d.]+)mm)");
    while (!xml.atEnd()) {
        // Only opening div tags matter; every other token, end tags included, is skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"div")
            continue;
        const QString cls = xml.attributes().value("class").toString();
        if (cls == "page") {
            // Each page block starts a new list; a "t" div seen before any page block is dropped
            // by the isEmpty check on the next branch.
            pages.append(QList<HtmlText>());
        } else if (cls == "t" && !pages.isEmpty()) {
            const auto m = place.match(xml.attributes().value("style"));
            // readElementText consumes through the div's end tag, so the text is the whole element
            // content.
            pages.last().append({m.captured(1).toDouble(), m.captured(2).toDouble(), xml.readElementText()});
        }
    }
    // A malformed file records a non-fatal failure, yet the pages read up to the error are still
    // returned and checked.
    if (xml.hasError())
        ADD_FAILURE() << "not well-formed: " << xml.errorString().toStdString();
    return pages;
}

class HtmlOutputTest : public FormTest
{
protected:
    void SetUp() override
    {
        // Brazilian settings make money read like "1.234,50", which the expected totals rely on.
        text::setFormatSettings(text::FormatSettings::brazilian());
        // The project must be on disk before rel points at it, because executeReport looks the
        // layout up by the name "RpLimiteClientes".
        QFile f(dir.filePath("ZVK.rav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(projectOf(ClientesLayout));
        f.close();
        // Name order here is what lets the collected names equal the query with "order by
        // NOM_RAZAO_SOCIAL".
        cdsClientes.setIndexFieldNames("NOM_RAZAO_SOCIAL");
        rel.setFileName(dir.filePath("ZVK.rav"));
        // Reports run through output, so tests steer destination and format on output, not on rel.
        rel.setEngine(&output);
        rel.addConnection(RvClientes);
    }

    // First column of each row of a query, as text, in the query's order.
    QStringList column(const QString& sql)
    {
        QStringList values;
        db::Statement st(db.connection(), sql);
        st.execute();
        while (st.next())
            values << st.value(0).toString();
        return values;
    }

    QTemporaryDir dir;
    // Members are built in declaration order: SQL dataset, provider, client dataset, then the
    // connection named RvClientes that the layout's section asks for; each takes a pointer to the
    // one before, so they must stay in this order.
    data::SqlDataSet sdsClientes{&db.connection(),
                                 "select NOM_RAZAO_SOCIAL, DES_UF, VLR_LIMITE_CREDITO from CLIENTE"};
    data::Provider dspClientes{&sdsClientes};
    data::ClientDataSet cdsClientes{&dspClientes};
    DataSetConnection RvClientes{"RvClientes", &cdsClientes};
    OutputSystem output;
    Project rel;
};

} // namespace

TEST_F(HtmlOutputTest, TheSetupDialogSavesTheDemoClientsAsAWebPageWithThePdfsTextsAtTheirPlaces)
{
    const QString html = dir.filePath("clientes.html");
    // With setup allowed, executeReport shows the SetupDialog, which the scripted handler below
    // answers.
    output.setSetupAllowed(true);
    dialogs.answerForm([&](ui::Form& form) {
        auto* setup = dynamic_cast<SetupDialog*>(&form);
        ASSERT_NE(setup, nullptr);
        setup->setDestination(OutputSystem::Destination::File);
        // The formats are listed by their names; the user picks the web page.
        QComboBox* formats = nullptr;
        // The format box is found by the item it lists, not by name; if several matched, the last
        // one would win.
        for (QComboBox* box : setup->findChildren<QComboBox*>())
            if (box->findText("Web Page (HTML)") >= 0)
                formats = box;
        ASSERT_NE(formats, nullptr);
        EXPECT_EQ(formats->itemText(0), "Adobe Acrobat (PDF)");
        formats->setCurrentText("Web Page (HTML)");
        setup->setFileName(html);
        // Ok accepts the chosen destination, format and file name, so the report is written as
        // HTML to html.
        form.setModalResult(ui::ModalResult::Ok);
    });
    ASSERT_TRUE(rel.executeReport("RpLimiteClientes"));

    // The same report as the engine lays it out and as a PDF.
    const Document document =
        Engine(layoutOf(ClientesLayout), [this](const QString&) { return &RvClientes; }).run();
    const QString pdf = dir.filePath("clientes.pdf");
    output.savePdf(document, pdf);

    const QList<QList<HtmlText>> pages = htmlPages(html);
    // Thirty 6 mm detail rows do not fit on one A5 page under the header and column header, so the
    // list spills onto a second page.
    ASSERT_EQ(pages.size(), 2); // thirty clients on A5
    ASSERT_EQ(pages.size(), document.pages.size());
    EXPECT_EQ(pdfPages(pdf).size(), 2);
    QStringList names;
    for (int p = 0; p < pages.size(); ++p) {
        QStringList shown;
        for (const HtmlText& t : pages[p])
            shown << t.text;
        EXPECT_EQ(shown, texts(document.pages[p])) << "page " << p + 1;
        EXPECT_EQ(shown.first(), "Limite de crédito dos clientes");
        EXPECT_TRUE(shown.contains(QStringLiteral("Página %1").arg(p + 1)));
        for (const HtmlText& t : pages[p])
            if (qFuzzyCompare(t.left, 10.0) && t.top > 25 && t.text != "Total") // below the column header
                names << t.text;
    }
    // Every client once, by name, and the money as the PDF shows it.
    EXPECT_EQ(names, column("select NOM_RAZAO_SOCIAL from CLIENTE order by NOM_RAZAO_SOCIAL"));
    // Formatted with the same mask as the summary's computed total, from the exact decimal sum, so
    // both the web page and the PDF can be matched as text.
    const QString total = text::formatFloat(
        "#,##0.00", db::Decimal::parse(db.scalar("select sum(VLR_LIMITE_CREDITO) from CLIENTE")));
    EXPECT_EQ(pages[1].last().text, total);
    EXPECT_TRUE(pdfPages(pdf)[1].contains(total));

    // Each left-aligned text of the first page starts where the PDF's first word of it does.
    const QList<PdfWord> words = pdfWords(pdf);
    int compared = 0;
    for (const HtmlText& t : pages[0]) {
        // Right-aligned texts start at 108 mm, but the word's ink starts further right, so their
        // left edges cannot be compared.
        if (t.left >= 100)
            continue; // the right-aligned column
        // Only the first word, since the PDF's words are split at spaces.
        const QString first = t.text.section(' ', 0, 0);
        bool placed = false;
        for (const PdfWord& w : words)
            placed = placed || (w.page == 1 && w.text == first && qAbs(w.box.left() - t.left) < 1 &&
                                w.box.top() >= t.top - 0.5 && w.box.top() < t.top + 3);
        EXPECT_TRUE(placed) << t.text.toStdString() << " at " << t.left << "," << t.top;
        ++compared;
    }
    // Guards against the loop passing without checking anything, e.g. if the page's texts were all
    // skipped.
    EXPECT_GT(compared, 25);
}

TEST_F(HtmlOutputTest, TheFileRequestAndTheLinesAndBoxesOfAWebPage)
{
    const ui::FileRequest request =
        OutputSystem::fileRequest(output.texts, OutputSystem::FileFormat::Html, "x");
    EXPECT_EQ(request.filter, "Web Page (HTML)|*.html;*.htm");
    EXPECT_EQ(request.defaultExt, "html");

    // Without setup options no dialog appears; destination, format and file name are set directly.
    output.clearSetupOptions();
    output.setDestination(OutputSystem::Destination::File);
    output.setFileFormat(OutputSystem::FileFormat::Html);
    output.setOutputFileName(dir.filePath("linhas.html"));
    ASSERT_TRUE(rel.executeReport("RpLimiteClientes"));
    QFile f(dir.filePath("linhas.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    // The page header's rule on both pages, 0.3 mm wide across the content; the summary's box once.
    EXPECT_EQ(page.count(R"(<line x1="10" y1="19" x2="138" y2="19" stroke-width="0.3"/>)"), 2)
        << page.toStdString();
    // The box's y depends on where the summary lands, so only its x, size and default 0.2 pen are
    // fixed; the summary occurs once.
    EXPECT_EQ(page.count(QRegularExpression(
                  R"(<rect x="10" y="[\d.]+" width="128" height="8" stroke-width="0.2"/>)")),
              1);
    // A5 is 148 by 210 mm.
    EXPECT_TRUE(page.contains(R"(<div class="page" style="width:148mm;height:210mm">)"));
    EXPECT_TRUE(page.contains("<title>RpLimiteClientes</title>"));
}
