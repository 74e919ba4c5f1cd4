#pragma once

#include "Document.h"

#include <functional>

class QPrinter;

namespace report {

// Prints the document's pages (the printer's page range when one is set) on the whole paper, the
// pages' own size and orientation asked of the printer; told the number of each page as it prints.
// Throws report::Error when the printer cannot start.
void printDocument(const Document& document, QPrinter& printer,
                   const std::function<void(int page)>& onPage = {});

} // namespace report
