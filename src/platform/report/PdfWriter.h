#pragma once

#include "Document.h"

#include <QString>
#include <functional>

namespace report {

// What a PDF file tells of its origin (the title is the report's name).
struct PdfInfo
{
    QString creator;
    QString producer; // empty: the PDF library's own
};

// Writes the document as a PDF file, fonts embedded as subsets; told the number of each page as
// it is written. Throws report::Error when the file cannot be written.
void writePdf(const Document& document, const QString& fileName, const PdfInfo& info,
              const std::function<void(int page)>& onPage = {});

} // namespace report
