#pragma once

#include "Document.h"

#include <QPainter>

namespace report {

// Paints a page on any device at the device's own resolution: positions in millimetres become the
// device's pixels, fonts keep their point sizes against the device's DPI, so text is laid out for
// the device it lands on and a page looks the same on screen, printer and PDF. The painter's origin
// must be the paper's top-left corner.
void paintPage(QPainter& painter, const Page& page);

} // namespace report
