#pragma once

// A picture on a form: shown at its size, or scaled into the widget keeping its proportions, and
// centred when asked.
//
//   imgFundo->setPicture(QImage(logoPath));
//   imgFundo->setProportional(true);  imgFundo->setCenter(true);

#include <QImage>
#include <QWidget>

namespace ui {

class Image : public QWidget
{
    Q_OBJECT

public:
    explicit Image(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // Reads a picture from bytes (JPEG, BMP, PNG); false and no picture when they are none.
    bool loadPicture(const QByteArray& bytes);
    void clear() { setPicture({}); }
    void setProportional(bool on);
    void setCenter(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_proportional = false;
    bool m_center = false;
};

} // namespace ui
