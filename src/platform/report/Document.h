#pragma once

// A laid-out report: pages of texts, lines, boxes and pictures placed in millimetres from the
// paper's top-left corner. The same pages go to the preview, the printer and PDF files.

#include "Layout.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <variant>

namespace report {

struct TextElement
{
    QRectF rect;
    QString text;
    FontSpec font;
    int flags = 0; // Qt::AlignmentFlag | Qt::TextWordWrap
};

struct LineElement
{
    QLineF line;
    double pen = 0.2;
};

struct BoxElement
{
    QRectF rect;
    double pen = 0.2;
};

struct PictureElement
{
    QRectF rect;
    QImage image;
};

using Element = std::variant<TextElement, LineElement, BoxElement, PictureElement>;

struct Page
{
    QList<Element> elements;
};

struct Document
{
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Page> pages;

    // The paper as the pages are laid out on it (width and height swapped in landscape).
    QSizeF paperSize() const
    {
        const QSizeF s = pageSize.size(QPageSize::Millimeter);
        return orientation == QPageLayout::Landscape ? s.transposed() : s;
    }
    QPageLayout pageLayout() const { return QPageLayout(pageSize, orientation, QMarginsF()); }
};

} // namespace report
