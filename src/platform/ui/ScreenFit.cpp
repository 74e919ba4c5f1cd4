#include "ScreenFit.h"

#include "Application.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ui {

namespace {

// A window manager's title bar, taken before any frame of the program is known.
constexpr int UsualTitleBar = 32;
// Fonts scaled to the screen stay readable: below this a form scrolls instead.
constexpr double SmallestPointSize = 7.0;

QMargins framed(const QWidget* window)
{
    return window && window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// What a scrolled area's contents ask for: the size they prefer, or the least they need.
using Measure = QSize (QWidget::*)() const;

// How much larger the window must be for each of its scrolled form areas to show its contents at
// the size they prefer (or at least, with their minimum) without scrolling, within the room's
// height: contents taller than that scroll down and want the scroll bar's width beside them (or
// they would scroll sideways too). Negative where they have room to spare, none when the window has
// no such area.
std::optional<QSize> scrollRoomMissing(const QWidget& window, QSize room,
                                       Measure measure = &QWidget::sizeHint)
{
    std::optional<QSize> missing;
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        // A document to scroll (a report page) keeps its own size: only laid-out contents count.
        if (!area->widgetResizable() || !area->widget() || !area->isVisibleTo(&window))
            continue;
        const int frame = 2 * area->frameWidth();
        QSize need = (area->widget()->*measure)() + QSize(frame, frame);
        if (need.height() > area->height() + room.height() - window.height())
            need.rwidth() += area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        need -= area->size();
        missing = missing ? missing->expandedTo(need) : need;
    }
    return missing;
}

// The free area of the window's screen for its client area: the screen's available geometry less
// the window's frame.
QRect clientRoom(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry().marginsRemoved(frameMargins(window)) : QRect();
}

int scaled(int pixels, double factor)
{
    return int(std::lround(pixels * factor));
}

// Scales a font given its own size, as the window's.
void scaleFont(QWidget& widget, double factor)
{
    QFont font = widget.font();
    font.setPointSizeF(font.pointSizeF() * factor);
    widget.setFont(font);
}

// Scales the window's layout by the factor: its fonts, the sizes its code fixed on its controls and
// its layouts' margins and spacings.
void scaleLayout(QWidget& window, double factor)
{
    scaleFont(window, factor);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow())
            continue;
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pointSizeF() > 0 &&
            (w->font().resolveMask() & QFont::SizeResolved))
            scaleFont(*w, factor);
        if (w->minimumWidth() > 0 || w->minimumHeight() > 0)
            w->setMinimumSize(scaled(w->minimumWidth(), factor), scaled(w->minimumHeight(), factor));
        const QSize most = w->maximumSize();
        w->setMaximumSize(most.width() < QWIDGETSIZE_MAX ? scaled(most.width(), factor) : QWIDGETSIZE_MAX,
                          most.height() < QWIDGETSIZE_MAX ? scaled(most.height(), factor) : QWIDGETSIZE_MAX);
    }
    for (QLayout* layout : window.findChildren<QLayout*>()) {
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(scaled(m.left(), factor), scaled(m.top(), factor),
                                   scaled(m.right(), factor), scaled(m.bottom(), factor));
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            form->setHorizontalSpacing(scaled(form->horizontalSpacing(), factor));
            form->setVerticalSpacing(scaled(form->verticalSpacing(), factor));
        } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing(), factor));
            grid->setVerticalSpacing(scaled(grid->verticalSpacing(), factor));
        } else if (layout->spacing() > 0) {
            layout->setSpacing(scaled(layout->spacing(), factor));
        }
    }
}

// Scales the window's layout, and its size with it, down until its contents fit the room without
// scrolling, its fonts staying readable.
void scaleToFit(QWidget& window, QSize room)
{
    auto least = [&window, room] {
        const auto missing = scrollRoomMissing(window, room, &QWidget::minimumSizeHint);
        return (window.size() + (missing ? *missing : QSize(0, 0))).expandedTo(window.minimumSize());
    };
    const QSize designed = window.size();
    const double original = window.font().pointSizeF();
    for (int pass = 0; pass < 6 && original > 0; ++pass) {
        const QSize need = least();
        if (need.width() <= room.width() && need.height() <= room.height())
            break;
        // A font's height moves in whole pixels: each step scales by a little at least.
        const double points = window.font().pointSizeF();
        const double factor = std::max(
            std::min({double(room.width()) / need.width(), double(room.height()) / need.height(), 0.98}),
            SmallestPointSize / points);
        if (factor >= 1)
            break;
        scaleLayout(window, factor);
        window.resize(designed * (window.font().pointSizeF() / original));
        if (window.layout())
            window.layout()->activate();
    }
}

void fit(QWidget& window, bool scaleFonts, bool centre, Measure measure);

// Keeps a shown window fitted while the contents of one of its scrolled areas grow (a data label
// filled in, a row shown): Qt's scroll area does not follow its contents' new minimum by itself.
class ContentsWatch : public QObject
{
public:
    static constexpr const char* Name = "ui::ContentsWatch";

    explicit ContentsWatch(QScrollArea* area) : QObject(area), m_area(area)
    {
        setObjectName(QString::fromLatin1(Name));
        area->widget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched == m_area->widget() && !m_pending) {
            m_pending = true; // after the contents' own layout has taken the request
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void follow()
    {
        m_pending = false;
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_area, &request);
        // The window grows only as far as the contents need, not to what they would prefer (a
        // picture loaded at its full size): no window jumps to the screen's size as the user works.
        if (QWidget* window = m_area->window(); window->isVisible())
            fit(*window, false, false, &QWidget::minimumSizeHint);
    }

    QScrollArea* m_area;
    bool m_pending = false;
};

void watchContents(QWidget& window)
{
    for (QScrollArea* area : window.findChildren<QScrollArea*>())
        if (area->widgetResizable() && area->widget() &&
            !area->findChild<QObject*>(QString::fromLatin1(ContentsWatch::Name), Qt::FindDirectChildrenOnly))
            new ContentsWatch(area);
}

void fit(QWidget& window, bool scaleFonts, bool centre, Measure measure)
{
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QRect room = clientRoom(window);
    if (room.isEmpty())
        return;
    if (window.layout())
        window.layout()->activate();
    if (scaleFonts)
        scaleToFit(window, room.size());
    const std::optional<QSize> missing = scrollRoomMissing(window, room.size(), measure);
    const QSize wanted = window.size() + (missing ? missing->expandedTo(QSize(0, 0)) : QSize(0, 0));
    const QSize size = wanted.boundedTo(room.size()).expandedTo(window.minimumSize());
    QRect geometry = window.geometry();
    if (size != window.size()) {
        geometry.setSize(size);
        if (centre)
            geometry.moveCenter(room.center());
    }
    geometry.moveLeft(std::max(room.left(), std::min(geometry.left(), room.right() - size.width() + 1)));
    geometry.moveTop(std::max(room.top(), std::min(geometry.top(), room.bottom() - size.height() + 1)));
    if (geometry != window.geometry())
        window.setGeometry(geometry);
}

} // namespace

QMargins frameMargins(const QWidget& window)
{
    QMargins margins = framed(&window);
    if (margins.isNull())
        margins = framed(Application::mainWindow());
    if (margins.isNull())
        margins = QMargins(0, UsualTitleBar, 0, 0);
    return margins;
}

void centerOnScreen(QWidget& window)
{
    const QRect room = clientRoom(window);
    if (room.isEmpty())
        return;
    // The room is the free area less the frame: the frame, title bar included, in the middle.
    QRect geometry = window.geometry();
    geometry.moveCenter(room.center());
    window.setGeometry(geometry);
}

void fitToScreen(QWidget& window, bool scaleFonts)
{
    // A control's new size reaches the layouts above it one level an event at a time: the sizes are
    // asked afresh of every control now, so what the form's show step filled in counts. (Not when
    // following the contents: their request has come up by then, and asking afresh would post
    // another.)
    for (QWidget* w : window.findChildren<QWidget*>())
        w->updateGeometry();
    fit(window, scaleFonts, true, &QWidget::sizeHint);
    watchContents(window);
}

} // namespace ui
