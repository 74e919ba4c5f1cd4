/*
 * One filter on the application object sees every key press and release, but acts only on an
 * event's first delivery, to the focused widget. It remembers that event so the copies offered to
 * the widget's ancestors are skipped. For Enter it may first move the focus along the tab chain.
 * It then hands the key to the window's Form when that form previews keys, and the widget still
 * receives the key unless the form accepted it.
 */
#include "KeyHook.h"

#include "BitBtn.h"
#include "Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTextEdit>

namespace ui {

KeyHook& KeyHook::instance()
{
    // Created once and parented to the application, so it goes when the application does.
    static KeyHook* hook = [] {
        auto* h = new KeyHook;
        h->setParent(qApp);
        qApp->installEventFilter(h);
        return h;
    }();
    return *hook;
}

bool KeyHook::enterMovesFocus(const QWidget* focus)
{
    if (!focus || focus->isWindow() || qobject_cast<const BitBtn*>(focus) ||
        qobject_cast<const QProgressBar*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
        qobject_cast<const QTextEdit*>(focus))
        return false;
    // A table view anywhere among the ancestors means a grid or a cell editor open in it.
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (qobject_cast<const QTableView*>(w))
            return false;
    if (qobject_cast<const QMessageBox*>(focus->window()) || QApplication::activePopupWidget() ||
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return false;
    return true;
}

void KeyHook::focusNext(QWidget* from)
{
    QWidget* window = from->window();
    // The chain is walked at most once round. Widgets of other windows and those that are proxied,
    // disabled, hidden or without tab focus are passed over, and the focus stays put when none
    // qualifies.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == window && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(window) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool KeyHook::isPropagation(QObject* watched, QEvent* event) const
{
    auto* receiver = qobject_cast<QWidget*>(m_lastReceiver.data());
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A matching address alone is not enough: the type, key and timestamp must also match, and the
    // watched widget must be an ancestor of the first receiver.
    return event == m_lastEvent && event->type() == m_lastType && key->key() == m_lastKey &&
           key->timestamp() == m_lastTimestamp && receiver && widget && widget != receiver &&
           widget->isAncestorOf(receiver);
}

void KeyHook::delivered(const QEvent* event)
{
    if (event == m_lastEvent)
        m_lastEvent = nullptr;
}

bool KeyHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key event is offered to every parent when a widget ignores it; only its first receiver,
    // the focused widget, counts.
    if (!widget || widget != QApplication::focusWidget() || isPropagation(watched, event))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    m_lastEvent = event;
    m_lastType = event->type();
    m_lastKey = key->key();
    m_lastTimestamp = key->timestamp();
    m_lastReceiver = watched;

    if (m_enterAsTab && event->type() == QEvent::KeyPress &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && enterMovesFocus(widget))
        focusNext(widget);

    auto* form = qobject_cast<Form*>(widget->window());
    if (!form || form == widget || !form->keyPreview())
        return false;
    return form->previewKey(key);
}

} // namespace ui
