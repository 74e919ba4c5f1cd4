/*
 * Renders the current page into an image at the screen's DPI times the zoom, then paints that
 * image on a dark backdrop with a shadow. Changing the page or the zoom renders again and resizes
 * the widget to the image plus its margins.
 */
#include "PageView.h"

#include "PagePainter.h"

#include <QPainter>

namespace report {

PageView::PageView(const Document& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    renderPage();
}

void PageView::setPage(int index)
{
    // An empty document clamps to 0, and renderPage then shows a blank sheet.
    index = std::clamp(index, 0, std::max(0, int(m_document.pages.size()) - 1));
    if (index == m_page && !m_image.isNull())
        return;
    m_page = index;
    renderPage();
}

void PageView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.1, 4.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    renderPage();
}

double PageView::zoomToFit(QSize area, bool wholePage) const
{
    const QSizeF paper = m_document.paperSize() * (logicalDpiX() / 25.4);
    // Example: A4's 210 mm at 96 dpi is about 794 px, so an area 900 px wide gives (900 − 25) /
    // 794 ≈ 1.10.
    const double byWidth = (area.width() - 2 * Margin - Shadow) / paper.width();
    const double byHeight = (area.height() - 2 * Margin - Shadow) / paper.height();
    return wholePage ? std::min(byWidth, byHeight) : byWidth;
}

void PageView::renderPage()
{
    const double dpi = logicalDpiX() * m_zoom;
    const QSizeF paper = m_document.paperSize();
    m_image = QImage(QSize(qRound(paper.width() * dpi / 25.4), qRound(paper.height() * dpi / 25.4)),
                     QImage::Format_RGB32);
    // paintPage reads the image's DPI, so positions and fonts scale with the zoom: 96 dpi at zoom
    // 1.5 gives 144 dpi.
    m_image.setDotsPerMeterX(qRound(dpi / 0.0254));
    m_image.setDotsPerMeterY(qRound(dpi / 0.0254));
    m_image.fill(Qt::white);
    if (m_page < m_document.pages.size()) {
        QPainter painter(&m_image);
        paintPage(painter, m_document.pages[m_page]);
    }
    // A fixed size lets an enclosing scroll area follow the new image.
    setFixedSize(sizeHint());
    update();
}

QSize PageView::sizeHint() const
{
    return m_image.size() + QSize(2 * Margin + Shadow, 2 * Margin + Shadow);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRect page(QPoint(Margin, Margin), m_image.size());
    // The shadow is a black rectangle offset down and right behind the page.
    painter.fillRect(page.translated(Shadow, Shadow), Qt::black);
    painter.drawImage(page.topLeft(), m_image);
}

} // namespace report
