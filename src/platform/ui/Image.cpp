/*
 * Keeps one picture and paints it from the top-left corner at its own size, or centred; setPicture
 * also asks the layout for the new size hint, which is 32×32 when there is no picture.
 */
#include "Image.h"

#include <QPainter>

namespace ui {

Image::Image(QWidget* parent) : QWidget(parent) {}

void Image::setPicture(const QImage& picture)
{
    m_picture = picture;
    updateGeometry();
    update();
}

bool Image::loadPicture(const QByteArray& bytes)
{
    QImage picture;
    const bool ok = !bytes.isEmpty() && picture.loadFromData(bytes);
    setPicture(ok ? picture : QImage());
    return ok;
}

void Image::setProportional(bool on)
{
    m_proportional = on;
    update();
}

void Image::setCenter(bool on)
{
    m_center = on;
    update();
}

QSize Image::sizeHint() const
{
    return m_picture.isNull() ? QSize(32, 32) : m_picture.size();
}

void Image::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QSize size = m_picture.size();
    // It only shrinks, never enlarges: a 400×200 picture in a 200×200 widget is drawn 200×100, and
    // a picture smaller than the widget keeps its size.
    if (m_proportional && (size.width() > width() || size.height() > height()))
        size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    if (m_center)
        target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

} // namespace ui
