// A PDF of 1,000 detail rows (an in-memory dataset, grouped, with page headers, footers and totals)
// through the report project and the output system; prints the best of five runs, split into
// laying out and writing the PDF (goal: well under a second). Keeps the PDF and its first page as
// a PNG under the build folder.
#include "platform/data/ClientDataSet.h"
#include "platform/report/DataSetConnection.h"
#include "platform/report/Engine.h"
#include "platform/report/OutputSystem.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/Project.h"
#include "platform/text/Format.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

// With GRUPO set to i / 40 + 1 in fill, these 1,000 rows make 25 groups of 40 rows each.
constexpr int Rows = 1000;

// The report project, written to disk and opened from there. The section's connection "RvBench"
// must match the name given to the DataSetConnection below. GRUPO, CODIGO, PRODUTO, QTD and VALOR
// must match the fields that fill adds. Each group footer totals its own group, and the summary
// totals every row.
const char* const Layout = R"~({ "reportProject": 1, "reports": [{ "name": "RpBench",
    "pageHeader": { "height": 14, "items": [
        { "type": "label", "text": "Movimento de produtos", "rect": [0, 0, 120], "font": { "size": 14, "bold": true } },
        { "type": "computed", "expression": "'Página ' + Page", "rect": [150, 0, 40], "align": "right" },
        { "type": "line", "rect": [0, 11, 190, 0], "pen": 0.3 } ] },
    "sections": [{ "connection": "RvBench",
        "columnHeader": { "height": 6, "font": { "bold": true }, "items": [
            { "type": "label", "text": "Código", "rect": [0, 0, 20] },
            { "type": "label", "text": "Produto", "rect": [22, 0, 90] },
            { "type": "label", "text": "Quantidade", "rect": [115, 0, 30], "align": "right" },
            { "type": "label", "text": "Valor", "rect": [150, 0, 40], "align": "right" } ] },
        "groups": [{ "field": "GRUPO",
            "header": { "height": 7, "items": [
                { "type": "computed", "expression": "'Grupo ' + GRUPO", "rect": [0, 1, 80], "font": { "bold": true } } ] },
            "footer": { "height": 7, "items": [
                { "type": "computed", "expression": "Count() + ' itens'", "rect": [22, 1, 60] },
                { "type": "computed", "expression": "Sum(QTD)", "format": "#,##0.000", "rect": [115, 1, 30], "align": "right" },
                { "type": "computed", "expression": "Sum(QTD * VALOR)", "format": "#,##0.00", "rect": [150, 1, 40], "align": "right" } ] } }],
        "detail": { "height": 4.5, "items": [
            { "type": "field", "field": "CODIGO", "format": "000000", "rect": [0, 0, 20] },
            { "type": "field", "field": "PRODUTO", "rect": [22, 0, 90] },
            { "type": "field", "field": "QTD", "format": "#,##0.000", "rect": [115, 0, 30], "align": "right" },
            { "type": "field", "field": "VALOR", "format": "#,##0.00", "rect": [150, 0, 40], "align": "right" } ] } }],
    "summary": { "height": 8, "items": [
        { "type": "label", "text": "Total geral", "rect": [0, 2, 60], "font": { "bold": true } },
        { "type": "computed", "expression": "Sum(QTD * VALOR)", "format": "#,##0.00", "rect": [150, 2, 40], "align": "right" } ] },
    "pageFooter": { "height": 6, "items": [
        { "type": "computed", "expression": "'Emitido em ' + Date + ' ' + Time", "rect": [0, 1, 100], "font": { "size": 7 } } ] } }] })~";

// Fields are added before createDataSet, and each row is appended, set and posted. GRUPO only
// grows with i, so each group's rows lie together: i = 39 is in group 1 and i = 40 starts group 2.
void fill(data::ClientDataSet& cds)
{
    cds.addField("CODIGO", data::FieldType::Integer);
    cds.addField("GRUPO", data::FieldType::Integer);
    cds.addField("PRODUTO", data::FieldType::String, 40);
    cds.addField("QTD", data::FieldType::Decimal, 0, data::FieldKind::Data, 3);
    cds.addField("VALOR", data::FieldType::Decimal, 0, data::FieldKind::Data, 2);
    cds.createDataSet();
    for (int i = 0; i < Rows; ++i) {
        cds.append();
        cds.field("CODIGO").setValue(i + 1);
        cds.field("GRUPO").setValue(i / 40 + 1);
        cds.field("PRODUTO").setValue(QStringLiteral("Produto de teste número %1").arg(i + 1));
        // QTD has three decimals, running from 0.250 to 4.250. For example, i = 16 gives 17 * 250
        // = 4250, which is 4.250.
        cds.field("QTD").setValue(db::Decimal(qint64(i % 17 + 1) * 250, 3));
        // VALOR is in cents. For example, i = 999 gives 999 * 137 = 136863; mod 100000 that is
        // 36863, plus 99 gives 36962, which is 369.62.
        cds.field("VALOR").setValue(db::Decimal(qint64(i) * 137 % 100000 + 99, 2));
        cds.post();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller has already chosen is kept. Offscreen is only the fallback.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    text::setFormatSettings(text::FormatSettings::brazilian());
    const QString dir = QStringLiteral(ZVK_BINARY_DIR) + "/test-artifacts";
    QDir().mkpath(dir);
    const QString projectFile = dir + "/bench-report.rav";
    const QString pdf = dir + "/report-bench.pdf";
    QFile f(projectFile);
    // Without the project file there is nothing for project.open to read, so the run stops with
    // exit code 1.
    if (!f.open(QIODevice::WriteOnly) || f.write(Layout) < 0)
        return 1;
    f.close();

    data::ClientDataSet cds;
    fill(cds);
    report::DataSetConnection connection("RvBench", &cds);
    report::OutputSystem output;
    // Setup options are cleared and the destination is a file, so execute writes straight to pdf.
    output.clearSetupOptions();
    output.setDestination(report::OutputSystem::Destination::File);
    output.setOutputFileName(pdf);
    report::Project project;
    project.setFileName(projectFile);
    project.setEngine(&output);
    project.addConnection(connection);
    // The connection and the engine are both attached before open.
    project.open();

    // The whole run, then its two halves, best of five each.
    double total = 1e12, layout = 1e12, writing = 1e12;
    int pages = 0;
    project.selectReport("RpBench");
    // This reference points into project, so it stays valid only while project lives.
    const report::ReportLayout& report = *project.selectedReport();
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        // This times the whole path through the output system, layout and PDF writing together.
        project.execute();
        total = std::min(total, timer.nsecsElapsed() / 1e6);

        timer.restart();
        // The same layout runs again through a bare Engine to time its two halves. The resolver
        // hands back the one connection whatever name it is asked for.
        report::Engine engine(report, [&](const QString&) { return &connection; });
        const report::Document doc = engine.run();
        layout = std::min(layout, timer.nsecsElapsed() / 1e6);
        // Every round lays out the same rows, so the page count from the last round stands for all
        // of them.
        pages = int(doc.pages.size());
        timer.restart();
        // The split run writes to its own file, so the PDF that execute wrote to pdf is kept.
        report::writePdf(doc, dir + "/report-bench-split.pdf", output.pdfInfo);
        writing = std::min(writing, timer.nsecsElapsed() / 1e6);
    }
    // Only page 1 is rendered, at 100 dpi. With -singlefile the PNG takes the given name with no
    // page suffix. The exit status of pdftoppm is not checked.
    QProcess::execute("pdftoppm",
                      {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/report-bench"});
    std::printf("report: %d rows, %d pages to PDF in %.1f ms (layout %.1f ms, PDF %.1f ms; goal well under "
                "1000 ms)\n",
                Rows, pages, total, layout, writing);
    std::printf("report: %s and its first page as report-bench.png\n", qPrintable(pdf));
    return 0;
}
