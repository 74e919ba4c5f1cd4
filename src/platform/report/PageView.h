#pragma once

#include "Document.h"

#include <QImage>
#include <QWidget>

namespace report {

// One page of a document on the screen, at a zoom where 1 is the paper's own size, with a shadow
// under it. The page is painted into an image of the screen's resolution times the zoom, so its
// text is laid out as on any other device.
class PageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Margin = 10;
    static constexpr int Shadow = 5;

    PageView(const Document& document, QWidget* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int index);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom at which the page's width, or the whole page, fits into the given size.
    double zoomToFit(QSize area, bool wholePage) const;
    const QImage& image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void renderPage();

    const Document& m_document;
    int m_page = 0;
    double m_zoom = 1;
    QImage m_image;
};

} // namespace report
