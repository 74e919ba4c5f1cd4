#pragma once

#include "Document.h"

#include <QString>
#include <functional>

namespace report {

// Writes the document as one web page (UTF-8, well-formed XHTML): a block a page, the paper's size,
// each text, line, box and picture at its millimetres, with the same texts the PDF shows; pictures
// are kept inside the file. Told the number of each page as it is written. Throws report::Error when
// the file cannot be written.
void writeHtml(const Document& document, const QString& fileName,
               const std::function<void(int page)>& onPage = {});

} // namespace report
