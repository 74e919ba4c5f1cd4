/*
 * Attaches handlers to widget events from outside the widget: focus coming into or leaving a
 * widget and everything inside it, left clicks, double clicks, key presses and key releases. Focus
 * handlers listen to the application's focusChanged signal, and each connection keeps the last
 * focus it saw inside the widget's window, so a move is judged within that window only. Mouse and
 * key handlers are QObject children of the widget that install themselves as its event filters, so
 * they are deleted with it. A widget's own exit and key-press handlers are found again by object
 * name among its direct children and only have their function replaced, while each on... call adds
 * a new object.
 */
#include "Events.h"

#include "Application.h"
#include "Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace ui {

namespace {

// True when w is the widget itself or lies inside it; a null w, as when there was no earlier
// focus, is never inside.
bool holds(const QWidget* widget, const QWidget* w)
{
    return w && (w == widget || widget->isAncestorOf(w));
}

// The handler is read each time (a handler of its own can be replaced), as context lives. The focus
// going to another window for a while (a message, a lookup form) and coming back to where it was
// moves it neither out of nor into the widget: moves are counted inside the widget's window only.
void onFocusMove(QWidget* widget, bool entering, QObject* context,
                 std::function<std::function<void()>()> handler)
{
    // Shared so every copy of the lambda sees one value; the QPointer turns null if that widget is
    // deleted, which then reads as outside.
    auto last = std::make_shared<QPointer<QWidget>>(); // the window's focus before this move
    QObject::connect(qApp, &QApplication::focusChanged, context,
                     [widget, entering, handler = std::move(handler), last](QWidget* old, QWidget* now) {
                         // Form's destructor sets the property this reads, so moves made while the
                         // window is being torn down run no handler.
                         if (Form::isDestroying(widget))
                             return;
                         const QWidget* window = widget->window();
                         // Only a focus leaving from inside the window updates last. Example: edit
                         // A inside a group has the focus, a message box opens (old is A, so last
                         // becomes A; now is in another window, so return), then the focus comes
                         // back to A (old is the message box, so last stays A): wasIn and isIn are
                         // both true, so neither enter nor exit runs.
                         if (old && old->window() == window)
                             *last = old;
                         // No focus, or a focus in another window, is not judged now; the move is
                         // judged when the focus comes back.
                         if (!now || now->window() != window)
                             return;
                         const bool wasIn = holds(widget, last->data());
                         const bool isIn = holds(widget, now);
                         *last = now;
                         // A move between two widgets inside the widget, or between two outside
                         // it, matches neither case.
                         if (entering ? (isIn && !wasIn) : (wasIn && !isIn))
                             if (const std::function<void()> run = handler()) // a copy: it may replace itself
                                 Application::guard(run);
                     });
}

// Wraps a fixed handler in a getter. The widget is the context, so the connection ends when the
// widget is destroyed.
void onFocusMove(QWidget* widget, bool entering, std::function<void()> handler)
{
    onFocusMove(widget, entering, widget, [handler = std::move(handler)] { return handler; });
}

// A widget's own exit handler.
class ExitHandler : public QObject
{
public:
    // This object is the context, and the getter reads handler on each move, so a later setOnExit
    // takes effect without reconnecting; an empty handler makes the getter return an empty
    // function, which is skipped.
    explicit ExitHandler(QWidget* widget) : QObject(widget)
    {
        setObjectName(name());
        onFocusMove(widget, false, this, [this] { return handler; });
    }
    static QString name() { return QStringLiteral("ui::setOnExit"); }
    std::function<void()> handler;
};

// Runs its handler on a click or a double click and always returns false, so the widget still gets
// every mouse event, and gets it after the handler.
class MouseHandler : public QObject
{
public:
    MouseHandler(QWidget* widget, QEvent::Type type, std::function<void()> handler)
        : QObject(widget), m_widget(widget), m_type(type), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Each press overwrites the flag, so a right press after a left press cancels the click.
        if (event->type() == QEvent::MouseButtonPress)
            m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event->type() != m_type)
            return false;
        if (m_type == QEvent::MouseButtonRelease) {
            // A click: pressed and released on the widget with the left button.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must be a left one that follows a left press seen here and must fall
            // inside the widget; a press dragged off the widget and released is no click.
            const bool clicked = m_pressed && mouse->button() == Qt::LeftButton &&
                                 m_widget->rect().contains(mouse->position().toPoint());
            m_pressed = false;
            if (!clicked)
                return false;
        }
        Application::guard(m_handler);
        return false;
    }

private:
    QWidget* m_widget;
    QEvent::Type m_type;
    std::function<void()> m_handler;
    bool m_pressed = false;
};

class KeyHandler : public QObject
{
public:
    KeyHandler(QWidget* widget, QEvent::Type type, std::function<void(QKeyEvent*)> handler)
        : QObject(widget), m_type(type), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }
    static QString ownName() { return QStringLiteral("ui::setOnKeyPress"); }
    void setHandler(std::function<void(QKeyEvent*)> handler) { m_handler = std::move(handler); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // With no handler (setOnKeyPress given nullptr, or before its first set), every key passes
        // on.
        if (event->type() != m_type || !m_handler)
            return false;
        // Kept so the handler stays alive if it calls setOnKeyPress and replaces m_handler during
        // the call.
        const std::function<void(QKeyEvent*)> handler = m_handler; // it may replace itself
        auto* key = static_cast<QKeyEvent*>(event);
        // Ignored first so that only a handler that accepts takes the key; accept afterwards gives
        // the widget the event in the accepted state events are delivered in. Returning true keeps
        // the key from the widget.
        key->ignore();
        handler(key);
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
    // The clicked signal, so a button pressed from the keyboard runs the handler too.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { Application::guard(handler); });
}

void onClick(QWidget* widget, std::function<void()> handler)
{
    // The widget owns the filter; nothing is returned, so it cannot be removed.
    new MouseHandler(widget, QEvent::MouseButtonRelease, std::move(handler));
}

void onDoubleClick(QWidget* widget, std::function<void()> handler)
{
    new MouseHandler(widget, QEvent::MouseButtonDblClick, std::move(handler));
}

void onKeyPress(QWidget* widget, std::function<void(QKeyEvent*)> handler)
{
    new KeyHandler(widget, QEvent::KeyPress, std::move(handler));
}

void setOnExit(QWidget* widget, std::function<void()> handler)
{
    // Direct children only: exit handlers of widgets inside this one are children of those widgets
    // and must not be found. Any direct child with this name is taken to be an ExitHandler.
    auto* own = widget->findChild<QObject*>(ExitHandler::name(), Qt::FindDirectChildrenOnly);
    if (!own)
        own = new ExitHandler(widget);
    static_cast<ExitHandler*>(own)->handler = std::move(handler);
}

void setOnKeyPress(QWidget* widget, std::function<void(QKeyEvent*)> handler)
{
    auto* own = widget->findChild<QObject*>(KeyHandler::ownName(), Qt::FindDirectChildrenOnly);
    if (!own) {
        // The name is set here and not in the constructor, so KeyHandlers added by onKeyPress stay
        // unnamed and are never picked up for replacement.
        own = new KeyHandler(widget, QEvent::KeyPress, nullptr);
        own->setObjectName(KeyHandler::ownName());
    }
    static_cast<KeyHandler*>(own)->setHandler(std::move(handler));
}

void onKeyRelease(QWidget* widget, std::function<void(QKeyEvent*)> handler)
{
    new KeyHandler(widget, QEvent::KeyRelease, std::move(handler));
}

} // namespace ui
