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
    if (!focus || qobject_cast<const BitBtn*>(focus) || qobject_cast<const QProgressBar*>(focus) ||
        qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QTextEdit*>(focus))
        return false;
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
    return event == m_lastEvent && receiver && widget && widget != receiver && widget->isAncestorOf(receiver);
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
    m_lastEvent = event;
    m_lastReceiver = watched;

    auto* key = static_cast<QKeyEvent*>(event);
    if (m_enterAsTab && event->type() == QEvent::KeyPress &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && enterMovesFocus(widget))
        focusNext(widget);

    auto* form = qobject_cast<Form*>(widget->window());
    if (!form || form == widget || !form->keyPreview())
        return false;
    return form->previewKey(key);
}

} // namespace ui
