/*
 * Sends a document's pages to a QPrinter through one QPainter, using the document's page layout on
 * the whole paper. A page range set on the printer is limited to the pages the document has. The
 * optional callback is told each page number just before that page is painted.
 */
#include "PrinterOutput.h"

#include "Error.h"
#include "PagePainter.h"

#include <QPainter>
#include <QPrinter>

namespace report {

void printDocument(const Document& document, QPrinter& printer, const std::function<void(int page)>& onPage)
{
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    const int count = int(document.pages.size());
    int from = 1, to = count;
    // Example with 5 pages: a range 3..0 prints 3 to 5, and a range 2..9 prints 2 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    // An empty document, or a range starting past the last page, prints nothing and never starts
    // the painter.
    if (from > to)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(
            QStringLiteral("Não foi possível iniciar a impressão em \"%1\"").arg(printer.printerName()));
    for (int page = from; page <= to; ++page) {
        // A new sheet is needed only between pages; the first page goes on the sheet that begin
        // opened.
        if (page > from)
            printer.newPage();
        if (onPage)
            onPage(page);
        paintPage(painter, document.pages[page - 1]);
    }
    painter.end();
}

} // namespace report
