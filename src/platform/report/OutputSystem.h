#pragma once

#include "Document.h"
#include "Engine.h"
#include "PdfWriter.h"
#include "platform/ui/Dialogs.h"

#include <QObject>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace report {

// Where reports go: a preview window, a printer or a file (PDF or a web page). With the setup allowed,
// a setup dialog lets the user choose the destination (the default one chosen first), the printer and
// the file with its format; without it the report goes straight to the current destination. The setup dialog
// and the preview are modal forms (ui::Form), run through ui::Dialogs. The texts shown are members, so the
// program can word them its own way.
class OutputSystem : public QObject
{
    Q_OBJECT
public:
    enum class Destination
    {
        Preview,
        Printer,
        File
    };
    // What a file destination writes.
    enum class FileFormat
    {
        Pdf,
        Html
    };

    struct Texts
    {
        QString setupTitle = QStringLiteral("Configuração do relatório ");
        QString statusTitle = QStringLiteral("Status do relatório");
        QString previewTitle = QStringLiteral("Prévia da impressão");
        QString generatingPage = QStringLiteral("Gerando página %p");
        QString printingPage = QStringLiteral("Imprimindo página %p");
        QString printJobTitle = QStringLiteral("Impressão de relatórios");
        QString pdfName = QStringLiteral("Adobe Acrobat (PDF)");
        QString pdfExtensions = QStringLiteral("*.pdf");
        QString htmlName = QStringLiteral("Web Page (HTML)");
        QString htmlExtensions = QStringLiteral("*.html;*.htm");
    };

    explicit OutputSystem(QObject* parent = nullptr);
    ~OutputSystem() override;

    Texts texts;
    PdfInfo pdfInfo;

    Destination defaultDestination() const { return m_defaultDestination; }
    void setDefaultDestination(Destination d) { m_defaultDestination = d; }
    Destination destination() const { return m_destination; }
    void setDestination(Destination d) { m_destination = d; }
    bool isSetupAllowed() const { return m_setupAllowed; }
    void setSetupAllowed(bool allowed) { m_setupAllowed = allowed; }
    void clearSetupOptions() { m_setupAllowed = false; }

    // The file of the File destination and what it holds.
    const QString& outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString& fileName) { m_outputFileName = fileName; }
    FileFormat fileFormat() const { return m_fileFormat; }
    void setFileFormat(FileFormat format) { m_fileFormat = format; }
    // The printer (empty: the system's default) and, when set, the file it prints into instead.
    const QString& printerName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }
    const QString& printToFile() const { return m_printToFile; }
    void setPrintToFile(const QString& fileName) { m_printToFile = fileName; }

    // Lays the report out and sends it on, before returning. False when the setup was cancelled.
    bool run(const ReportLayout& report, const Engine::ConnectionLookup& connections);

    // The outputs, also used by the preview window.
    // To the named printer (empty: printerName()).
    void print(const Document& document, int copies = 1, const QString& printer = {});
    void print(const Document& document, QPrinter& printer);
    void savePdf(const Document& document, const QString& fileName);
    void saveHtml(const Document& document, const QString& fileName);
    void save(const Document& document, const QString& fileName, FileFormat format);
    // The save dialog's request for a file of the format.
    static ui::FileRequest fileRequest(const Texts& texts, FileFormat format, const QString& fileName);
    static ui::FileRequest pdfFileRequest(const Texts& texts, const QString& fileName)
    {
        return fileRequest(texts, FileFormat::Pdf, fileName);
    }
    // The printer a report goes to without asking.
    void configurePrinter(QPrinter& printer, int copies, const QString& printerName = {}) const;

    // While one lives, reports sent straight to the same printer (or the same print file) print
    // through one printer, looked up in the print system once rather than once a report: a form
    // that prints a load's invoices one by one holds one around its run. Each report is still a
    // job of its own. Scopes nest.
    class PrinterRun
    {
    public:
        explicit PrinterRun(OutputSystem& output);
        ~PrinterRun();
        PrinterRun(const PrinterRun&) = delete;
        PrinterRun& operator=(const PrinterRun&) = delete;

    private:
        OutputSystem& m_output;
    };

signals:
    void status(const QString& text);

private:
    Document generate(const ReportLayout& report, const Engine::ConnectionLookup& connections);
    void pageStatus(const QString& text, int page);
    // The printer of a direct print: the one kept by a living PrinterRun when it goes to the same
    // place, else a new one (kept when a run lives).
    QPrinter& directPrinter(const QString& printerName, std::unique_ptr<QPrinter>& own);

    Destination m_defaultDestination = Destination::Preview;
    Destination m_destination = Destination::Preview;
    bool m_setupAllowed = true;
    QString m_outputFileName;
    FileFormat m_fileFormat = FileFormat::Pdf;
    QString m_printerName;
    QString m_printToFile;
    int m_printerRuns = 0;                   // PrinterRun scopes living
    std::unique_ptr<QPrinter> m_keptPrinter; // while one does
    QString m_keptPrinterName, m_keptPrintToFile;
};

} // namespace report
