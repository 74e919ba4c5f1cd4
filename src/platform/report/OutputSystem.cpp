/*
 * Sends a laid-out report to a preview, a printer or a file. run() starts from the stored settings
 * and lets the setup dialog override them when allowed. It then generates the Document through the
 * Engine while a status window shows each page, and hands the document to the preview, print() or
 * save(). Progress at every stage goes out through the status signal as a page number filled into
 * one of the Texts. Direct printing goes through directPrinter(), which shares one QPrinter while
 * the PrinterRun count is above zero and drops it when the last run ends or a print fails.
 */
#include "OutputSystem.h"

#include "Error.h"
#include "HtmlWriter.h"
#include "PreviewWindow.h"
#include "PrinterOutput.h"
#include "SetupDialog.h"
#include "StatusWindow.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

OutputSystem::OutputSystem(QObject* parent) : QObject(parent) {}

OutputSystem::~OutputSystem() = default;

OutputSystem::PrinterRun::PrinterRun(OutputSystem& output) : m_output(output)
{
    // Scopes nest; the printer is kept only while this count stays above zero.
    ++m_output.m_printerRuns;
}

OutputSystem::PrinterRun::~PrinterRun()
{
    // The last scope to end releases the shared printer, so a later report looks its printer up
    // again.
    if (--m_output.m_printerRuns == 0)
        m_output.m_keptPrinter.reset();
}

void OutputSystem::pageStatus(const QString& text, int page)
{
    // Fills in "%p": a text "page %p" at page 3 reads "page 3". It works on a copy because replace
    // changes its string in place.
    emit status(QString(text).replace(QStringLiteral("%p"), QString::number(page)));
}

Document OutputSystem::generate(const ReportLayout& report, const Engine::ConnectionLookup& connections)
{
    Engine engine(report, connections);
    // The engine reports each page as it lays it out, and the status window shows it.
    engine.onPage = [this](int page) { pageStatus(texts.generatingPage, page); };
    return engine.run();
}

bool OutputSystem::run(const ReportLayout& report, const Engine::ConnectionLookup& connections)
{
    // Works on copies, so the dialog's choices last for this run only. Copies start at one and
    // only the dialog changes them.
    Destination target = m_destination;
    QString fileName = m_outputFileName;
    FileFormat format = m_fileFormat;
    QString printer = m_printerName;
    int copies = 1;
    if (m_setupAllowed) {
        SetupDialog setup(texts, m_defaultDestination);
        setup.setFileName(fileName);
        setup.setFileFormat(format);
        setup.setPrinterName(printer);
        // Cancelling ends here, before any page is generated.
        if (setup.showModal() != ui::ModalResult::Ok)
            return false;
        target = setup.destination();
        fileName = setup.fileName();
        format = setup.fileFormat();
        printer = setup.printerName();
        copies = setup.copies();
    }
    // Checked before generating, so a missing name fails before the layout runs.
    if (target == Destination::File && fileName.isEmpty())
        throw Error(QStringLiteral("Relatório %1: falta o nome do arquivo").arg(report.name));

    StatusWindow statusWindow(texts.statusTitle);
    // The status window lives until run returns, so it shows both the generating and the printing
    // or saving.
    connect(this, &OutputSystem::status, &statusWindow, &StatusWindow::setText);
    statusWindow.show();
    const Document document = generate(report, connections);

    switch (target) {
    case Destination::Preview: {
        // Hidden first, so it does not stay over the modal preview.
        statusWindow.hide();
        PreviewWindow preview(document, *this);
        preview.showModal();
        break;
    }
    case Destination::Printer:
        print(document, copies, printer);
        break;
    case Destination::File:
        save(document, fileName, format);
        break;
    }
    return true;
}

ui::FileRequest OutputSystem::fileRequest(const Texts& texts, FileFormat format, const QString& fileName)
{
    const bool html = format == FileFormat::Html;
    ui::FileRequest request;
    request.title = html ? texts.htmlName : texts.pdfName;
    // Joins name and patterns with '|', e.g. "Web Page (HTML)|*.html;*.htm".
    request.filter = request.title + '|' + (html ? texts.htmlExtensions : texts.pdfExtensions);
    request.fileName = fileName;
    request.defaultExt = html ? QStringLiteral("html") : QStringLiteral("pdf");
    return request;
}

void OutputSystem::configurePrinter(QPrinter& printer, int copies, const QString& printerName) const
{
    // An empty name falls back to the stored printer. When both are empty, Qt's default printer
    // stays.
    const QString name = printerName.isEmpty() ? m_printerName : printerName;
    if (!name.isEmpty())
        printer.setPrinterName(name);
    // A print file turns the printer into PDF output to that file.
    if (!m_printToFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printToFile);
    }
    printer.setDocName(texts.printJobTitle);
    // Set on every call, so a printer reused inside a PrinterRun takes each report's own count.
    printer.setCopyCount(copies);
}

namespace {

// A printer of that name, or any printer for the default one: Qt takes a name it does not know, or
// no printer at all, for its default and fails only when the printing starts.
bool printerAvailable(const QString& name)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    return name.isEmpty() ? !printers.isEmpty() : printers.contains(name);
}

} // namespace

QPrinter& OutputSystem::directPrinter(const QString& printerName, std::unique_ptr<QPrinter>& own)
{
    // Reused only for the same printer and the same print file. A change in either builds a new
    // one.
    if (m_keptPrinter && m_keptPrinterName == printerName && m_keptPrintToFile == m_printToFile)
        return *m_keptPrinter;
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // With no run living, the caller's `own` holds the printer and frees it after the print.
    if (m_printerRuns == 0)
        return *own;
    // Inside a run, the new printer replaces any kept one and `own` is left empty.
    m_keptPrinter = std::move(own);
    m_keptPrinterName = printerName;
    m_keptPrintToFile = m_printToFile;
    return *m_keptPrinter;
}

void OutputSystem::print(const Document& document, int copies, const QString& printerName)
{
    const QString name = printerName.isEmpty() ? m_printerName : printerName;
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = directPrinter(name, own);
    try {
        configurePrinter(printer, copies, name);
        const bool toFile = !m_printToFile.isEmpty();
        // A print file needs no installed printer, so the availability check is skipped for it.
        if (!printer.isValid() || (!toFile && !printerAvailable(name)))
            throw Error(QStringLiteral("Nenhuma impressora disponível para imprimir o relatório %1")
                            .arg(document.title));
        print(document, printer);
    } catch (...) {
        // The error still reaches the caller.
        m_keptPrinter.reset(); // a printer that failed is looked up again
        throw;
    }
}

void OutputSystem::print(const Document& document, QPrinter& printer)
{
    printDocument(document, printer, [this](int page) { pageStatus(texts.printingPage, page); });
}

void OutputSystem::savePdf(const Document& document, const QString& fileName)
{
    writePdf(document, fileName, pdfInfo, [this](int page) { pageStatus(texts.printingPage, page); });
}

void OutputSystem::saveHtml(const Document& document, const QString& fileName)
{
    writeHtml(document, fileName, [this](int page) { pageStatus(texts.printingPage, page); });
}

void OutputSystem::save(const Document& document, const QString& fileName, FileFormat format)
{
    // Any format other than Html is written as PDF.
    if (format == FileFormat::Html)
        saveHtml(document, fileName);
    else
        savePdf(document, fileName);
}

} // namespace report
