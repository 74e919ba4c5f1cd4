/*
 * Paints one page's elements with a QPainter, turning millimetre positions into device pixels
 * through the device's logical DPI. Font and pen are set only when they change from one element to
 * the next, and the painter's state is restored at the end.
 */
#include "PagePainter.h"

#include <QFont>
#include <QPaintDevice>

namespace report {

namespace {

QFont fontFor(const FontSpec& spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    // Without ligatures: a PDF reader finds "fiscal" as typed (an "fi" glyph reads as another letter).
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

void paintPage(QPainter& painter, const Page& page)
{
    const QPaintDevice* device = painter.device();
    // Pixels per millimetre: at 1200 dpi this is 1200 / 25.4 ≈ 47.24, so an item at 10 mm lands
    // near pixel 472.
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    auto rect = [&](const QRectF& r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };
    auto pen = [&](double width) {
        QPen p(Qt::black, width * sx);
        // Flat caps end a line exactly at its endpoints, not half the pen's width beyond them.
        p.setCapStyle(Qt::FlatCap);
        return p;
    };

    // The PDF writer paints every page with one painter, so each call hands back the state it
    // found.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // With no brush, boxes are drawn as frames only.
    painter.setBrush(Qt::NoBrush);
    const FontSpec* current = nullptr;
    bool textPen = false; // the text's pen is set: a page is mostly texts in a row
    for (const Element& element : page.elements) {
        if (const auto* t = std::get_if<TextElement>(&element)) {
            // Builds a QFont only when the spec differs from the previous text's. The pointer
            // stays valid because it points into the page being painted.
            if (!current || !(*current == t->font)) {
                painter.setFont(fontFor(t->font));
                current = &t->font;
            }
            if (!textPen) {
                painter.setPen(Qt::black);
                textPen = true;
            }
            painter.drawText(rect(t->rect), t->flags, t->text);
        } else if (const auto* l = std::get_if<LineElement>(&element)) {
            // Lines and boxes set their own pen, so the next text must set black again.
            painter.setPen(pen(l->pen));
            textPen = false;
            painter.drawLine(
                QLineF(l->line.x1() * sx, l->line.y1() * sy, l->line.x2() * sx, l->line.y2() * sy));
        } else if (const auto* b = std::get_if<BoxElement>(&element)) {
            painter.setPen(pen(b->pen));
            textPen = false;
            painter.drawRect(rect(b->rect));
        } else if (const auto* p = std::get_if<PictureElement>(&element)) {
            painter.drawImage(rect(p->rect), p->image);
        }
    }
    painter.restore();
}

} // namespace report
