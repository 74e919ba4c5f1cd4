#include "PageControl.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace ui {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {}

PageControl::Layout PageControl::current() const
{
    Layout l;
    l.size = size();
    l.barVisible = tabBar()->isVisibleTo(this);
    l.barHint = tabBar()->sizeHint();
    l.barMinimum = tabBar()->minimumSizeHint();
    if (const auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        l.pagesHint = pages->sizeHint();
        l.pagesMinimum = pages->minimumSizeHint();
    }
    return l;
}

bool PageControl::event(QEvent* e)
{
    // Corner widgets change the layout too: with one, every request is passed on.
    if (e->type() == QEvent::LayoutRequest && isVisible() && !cornerWidget(Qt::TopRightCorner) &&
        !cornerWidget(Qt::TopLeftCorner)) {
        const Layout now = current();
        if (m_hasLayout && now == m_laidOut)
            return true;
        m_laidOut = now;
        m_hasLayout = true;
    }
    const bool done = QTabWidget::event(e);
    // Shown or resized, it has just laid itself out.
    if (e->type() == QEvent::Show || e->type() == QEvent::Resize) {
        m_laidOut = current();
        m_hasLayout = true;
    }
    return done;
}

} // namespace ui
