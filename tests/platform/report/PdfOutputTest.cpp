/*
 * Checks PDF and printer output of a fixed-position form report. The fixture writes the form
 * layout to a project file and builds the header table holding one invoice and a code-served item
 * connection. It fixes the PDF's creator and producer, records every status message, and opens the
 * Project with both connections. Tests run the report to a file or to a printer that prints into a
 * file, then read words, positions, page counts and document info back from the PDFs.
 */
#include "Fixture.h"
#include "PdfTools.h"

#include "platform/report/OutputSystem.h"
#include "platform/report/Project.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A pre-printed form: the header and the total at fixed places, a fixed area of ten item rows of
// which the program fills three.
const QByteArray FormLayout = R"~({ "name": "RpFormulario",
    "page": { "size": [216, 280], "margins": [0, 0, 0, 0] },
    "font": { "family": "DejaVu Sans Mono", "size": 9 },
    "pageHeader": { "height": 60, "top": 0, "items": [
        { "type": "field", "field": "RvCab.COD_NOTA_FISCAL", "rect": [150, 20, 40] },
        { "type": "field", "field": "RvCab.NOM_RAZAO_SOCIAL", "rect": [20, 40, 100] } ] },
    "sections": [{ "connection": "RvItem", "detail": { "height": 5, "top": 80, "items": [
        { "type": "computed", "expression": "Count()", "rect": [5, 0, 8], "align": "right" },
        { "type": "field", "field": "DES_PRODUTO", "rect": [20, 0, 90] },
        { "type": "field", "field": "VLR_TOT_ITEM", "rect": [150, 0, 30], "align": "right" } ] } }],
    "summary": { "height": 10, "top": 200, "items": [
        { "type": "field", "field": "RvCab.VLR_TOT_NOTA", "format": "#,##0.00", "rect": [150, 0, 40], "align": "right" } ] } })~";

class PdfOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        text::setFormatSettings(text::FormatSettings::brazilian());
        QFile f(dir.filePath("ZVK.rav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(projectOf(FormLayout));
        f.close();

        items.addColumn("DES_PRODUTO", CustomConnection::Text, 41);
        items.addColumn("VLR_TOT_ITEM", CustomConnection::Text, 34);
        // The connection ends only at row 10, though getRow has data for rows 0 to 2, so ten
        // detail rows are laid out and the last seven carry only their Count().
        items.endOfData = [](int row) { return row >= 10; };
        items.getRow = [](int row) {
            const QStringList names{"Arroz 5 kg", "Feijão 1 kg", "Óleo 900 ml"};
            if (row >= names.size())
                return QList<db::Value>{};
            // The amount is 12.50 times (row + 1) padded to ten characters: row 2 gives 37.50,
            // shown as "37,50" in the pt-BR format.
            return QList<db::Value>{names[row], text::format("%10.2f", {db::Decimal(1250 * (row + 1), 2)})};
        };

        output.clearSetupOptions();
        // Both strings are read back from the PDF as Creator and Producer.
        output.pdfInfo = {"Z.V.K. - Orvane", "Z.V.K. - Orvane"};
        // Every status message is kept in order, so tests can check which pages were generated and
        // printed.
        QObject::connect(&output, &OutputSystem::status, [this](const QString& s) { statuses << s; });
        rel.setFileName(dir.filePath("ZVK.rav"));
        rel.setEngine(&output);
        rel.addConnection(*header);
        rel.addConnection(items);
        // Opening loads the project file written above; a test that rewrites the file has to call
        // open again.
        rel.open();
    }

    QTemporaryDir dir;
    // Built as a member initializer, before SetUp runs, so SetUp can register it; VLR_TOT_NOTA is
    // the currency column.
    std::unique_ptr<CustomConnection> header =
        table("RvCab", {"COD_NOTA_FISCAL", "NOM_RAZAO_SOCIAL", "VLR_TOT_NOTA"},
              {{"000123", "Mercearia Boa Vista Ltda", db::Decimal(123450, 2)}}, {"VLR_TOT_NOTA"});
    CustomConnection items{"RvItem"};
    OutputSystem output;
    Project rel;
    QStringList statuses;
};

// First word with exactly this text, or nullptr; the right-edge checks below dereference it
// without a test.
const PdfWord* wordAt(const QList<PdfWord>& words, const QString& text)
{
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

TEST_F(PdfOutputTest, FixedFormPrintsEachTextAtItsMillimetres)
{
    const QString pdf = dir.filePath("nota.pdf");
    output.setDestination(OutputSystem::Destination::File);
    output.setOutputFileName(pdf);
    ASSERT_TRUE(rel.executeReport("RpFormulario"));
    keepPageImage(pdf, 1, "report-fixed-form");

    const QList<PdfWord> words = pdfWords(pdf);
    const struct
    {
        const char* word;
        double left, top; // millimetres from the paper's corner
    } placed[] = {
        {"000123", 150, 20}, {"Mercearia", 20, 40}, {"Arroz", 20, 80}, {"Feijão", 20, 85}, {"Óleo", 20, 90}};
    for (const auto& p : placed) {
        const PdfWord* w = wordAt(words, p.word);
        ASSERT_NE(w, nullptr) << p.word;
        EXPECT_NEAR(w->box.left(), p.left, 0.5) << p.word;
        EXPECT_NEAR(w->box.top(), p.top, 0.5) << p.word;
    }
    // Right-aligned amounts end at their box's right edge.
    EXPECT_NEAR(wordAt(words, "37,50")->box.right(), 180, 0.5);
    EXPECT_NEAR(wordAt(words, "37,50")->box.top(), 90, 0.5);
    // The total's box ends at 150 + 40 = 190 mm and the summary is fixed at 200 mm.
    EXPECT_NEAR(wordAt(words, "1.234,50")->box.right(), 190, 0.5);
    EXPECT_NEAR(wordAt(words, "1.234,50")->box.top(), 200, 0.5);

    // Exactly the ten rows the program asked for, the last seven blank.
    QStringList rowNumbers;
    // Row numbers are right-aligned in 5 to 13 mm, so left < 15 picks them; top >= 79 leaves out
    // header words at 20 and 40 mm.
    for (const PdfWord& w : words)
        if (w.box.left() < 15 && w.box.top() >= 79)
            rowNumbers << w.text;
    EXPECT_EQ(rowNumbers, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(wordAt(words, "10")->page, 1);
    // The tenth row is at 80 + 9 × 5 = 125 mm, still on the one page.
    EXPECT_NEAR(wordAt(words, "10")->box.top(), 80 + 9 * 5, 0.5);

    EXPECT_EQ(pdfInfo(pdf, "Creator"), "Z.V.K. - Orvane");
    EXPECT_EQ(pdfInfo(pdf, "Producer"), "Z.V.K. - Orvane");
    EXPECT_EQ(pdfInfo(pdf, "Title"), "RpFormulario");
    // 216 × 280 mm is about 612.3 × 793.7 points at 72 per inch, reported as 612 x 794.
    EXPECT_EQ(pdfInfo(pdf, "Page size"), "612 x 794 pts");
    // One page generated and then printed, no other messages.
    EXPECT_EQ(statuses, QStringList({"Gerando página 1", "Imprimindo página 1"}));
}

TEST_F(PdfOutputTest, PrinterGetsThePagesThePdfGets)
{
    const QString pdf = dir.filePath("arquivo.pdf");
    output.setDestination(OutputSystem::Destination::File);
    output.setOutputFileName(pdf);
    ASSERT_TRUE(rel.executeReport("RpFormulario"));

    // Sent straight to a printer, without setup or preview; this printer prints into a file.
    const QString printed = dir.filePath("impressora.pdf");
    output.setDestination(OutputSystem::Destination::Printer);
    output.setPrintToFile(printed);
    // Same project and layout, now to the printer; the printed file is compared word by word with
    // the file output.
    ASSERT_TRUE(rel.executeReport("RpFormulario"));

    const QList<PdfWord> fromFile = pdfWords(pdf);
    const QList<PdfWord> fromPrinter = pdfWords(printed);
    ASSERT_EQ(fromPrinter.size(), fromFile.size());
    for (qsizetype i = 0; i < fromFile.size(); ++i) {
        EXPECT_EQ(fromPrinter[i].text, fromFile[i].text);
        EXPECT_NEAR(fromPrinter[i].box.left(), fromFile[i].box.left(), 0.2) << fromFile[i].text.toStdString();
        EXPECT_NEAR(fromPrinter[i].box.top(), fromFile[i].box.top(), 0.2) << fromFile[i].text.toStdString();
    }
    EXPECT_EQ(pdfInfo(printed, "Page size"), "612 x 794 pts");
}

TEST_F(PdfOutputTest, EachPrintOfAPrinterRunIsAJobOfItsOwnWhereverItGoes)
{
    output.setDestination(OutputSystem::Destination::Printer);
    const QString alone = dir.filePath("sozinha.pdf");
    output.setPrintToFile(alone);
    // A single job outside any PrinterRun, the reference for the jobs inside one.
    ASSERT_TRUE(rel.executeReport("RpFormulario"));
    const QList<PdfWord> expected = pdfWords(alone);
    ASSERT_FALSE(expected.isEmpty());

    const auto sameWords = [&](const QString& pdf) {
        const QList<PdfWord> words = pdfWords(pdf);
        EXPECT_EQ(words.size(), expected.size()) << pdf.toStdString();
        for (qsizetype i = 0; i < std::min(words.size(), expected.size()); ++i) {
            EXPECT_EQ(words[i].page, 1);
            EXPECT_EQ(words[i].text, expected[i].text);
            EXPECT_NEAR(words[i].box.left(), expected[i].box.left(), 0.01) << expected[i].text.toStdString();
            EXPECT_NEAR(words[i].box.top(), expected[i].box.top(), 0.01) << expected[i].text.toStdString();
        }
    };
    {
        // Jobs printed while the run is alive; it ends at the closing brace, before the status
        // count is checked.
        const OutputSystem::PrinterRun run(output);
        // The same place twice (the second job writes the file anew, nothing of the first kept),
        // then another place.
        for (const QString name : {"carga.pdf", "carga.pdf", "outra.pdf"}) {
            const QString pdf = dir.filePath(name);
            // Removing first means a job that wrote nothing would fail sameWords instead of
            // reading an older file.
            QFile::remove(pdf);
            output.setPrintToFile(pdf);
            ASSERT_TRUE(rel.executeReport("RpFormulario"));
            sameWords(pdf);
        }
    }
    // One print before the run and three within it, each a single page.
    EXPECT_EQ(statuses.count("Imprimindo página 1"), 4);
    EXPECT_EQ(statuses.count("Imprimindo página 2"), 0);
}

TEST_F(PdfOutputTest, APrinterThatIsNotThereIsSaidSoBeforeAnythingPrints)
{
    output.setDestination(OutputSystem::Destination::Printer);
    output.setPrinterName("IMPRESSORA_QUE_NAO_EXISTE");
    try {
        // The missing printer must be reported as an Error; reaching the next line means the
        // report printed.
        rel.executeReport("RpFormulario");
        ADD_FAILURE() << "printed";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Nenhuma impressora disponível para imprimir o relatório RpFormulario");
    }
    // The page was generated, but no "Imprimindo" status came before the error.
    EXPECT_EQ(statuses, QStringList({"Gerando página 1"}));
}

TEST_F(PdfOutputTest, TextsReadBackAsTheyWereWritten)
{
    QFile f(dir.filePath("ZVK.rav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(projectOf(R"~({ "name": "RpTexto", "title": { "height": 10, "items": [
        { "type": "label", "text": "Nota fiscal de saída: confirmação", "rect": [10, 10, 150] } ] } })~"));
    f.close();
    // Reopen so the rewritten project with RpTexto is the one executeReport finds.
    rel.open();
    const QString pdf = dir.filePath("texto.pdf");
    output.setDestination(OutputSystem::Destination::File);
    output.setOutputFileName(pdf);
    ASSERT_TRUE(rel.executeReport("RpTexto"));
    // No ligature glyphs: a reader searching the file finds the words as typed.
    EXPECT_EQ(pdfText(pdf).trimmed(), "Nota fiscal de saída: confirmação");
}
