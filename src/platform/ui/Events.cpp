#include "Events.h"

#include "Application.h"

#include <QApplication>

namespace ui {

namespace {

bool holds(const QWidget* widget, const QWidget* w)
{
    return w && (w == widget || widget->isAncestorOf(w));
}

void onFocusMove(QWidget* widget, bool entering, std::function<void()> handler)
{
    QObject::connect(qApp, &QApplication::focusChanged, widget,
                     [widget, entering, handler = std::move(handler)](QWidget* old, QWidget* now) {
                         const bool wasIn = holds(widget, old);
                         const bool isIn = holds(widget, now);
                         if (entering ? (isIn && !wasIn) : (wasIn && !isIn))
                             Application::guard(handler);
                     });
}

class DoubleClickHandler : public QObject
{
public:
    DoubleClickHandler(QWidget* widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            Application::guard(m_handler);
        return false;
    }

private:
    std::function<void()> m_handler;
};

class KeyHandler : public QObject
{
public:
    KeyHandler(QWidget* widget, QEvent::Type type, std::function<void(QKeyEvent*)> handler)
        : QObject(widget), m_type(type), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != m_type)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        key->ignore();
        m_handler(key);
        const bool taken = key->isAccepted();
        key->accept();
        return taken;
    }

private:
    QEvent::Type m_type;
    std::function<void(QKeyEvent*)> m_handler;
};

} // namespace

void onEnter(QWidget* widget, std::function<void()> handler)
{
    onFocusMove(widget, true, std::move(handler));
}

void onExit(QWidget* widget, std::function<void()> handler)
{
    onFocusMove(widget, false, std::move(handler));
}

void onClick(QAbstractButton* button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { Application::guard(handler); });
}

void onDoubleClick(QWidget* widget, std::function<void()> handler)
{
    new DoubleClickHandler(widget, std::move(handler));
}

void onKeyPress(QWidget* widget, std::function<void(QKeyEvent*)> handler)
{
    new KeyHandler(widget, QEvent::KeyPress, std::move(handler));
}

void onKeyRelease(QWidget* widget, std::function<void(QKeyEvent*)> handler)
{
    new KeyHandler(widget, QEvent::KeyRelease, std::move(handler));
}

} // namespace ui
