#pragma once

// The application-wide key hook, one event filter on the application object.
//
// Enter as Tab: an Enter pressed in a widget first moves the focus to the next widget in tab order;
// the key then still reaches the widget it was pressed in. It does not move the focus from a glyph
// button (BitBtn), a progress bar, a memo or a grid (an open cell editor counts as its grid), nor
// while a message box or a popup is up.
//
// Key preview: a key pressed in a widget of a Form whose keyPreview is set goes to the form's
// formKeyPressEvent / formKeyReleaseEvent first; the form accepts the event to keep it from the
// widget.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace ui {

class KeyHook : public QObject
{
    Q_OBJECT

public:
    // The hook, installed on the application object the first time it is asked for.
    static KeyHook& instance();

    bool enterAsTab() const { return m_enterAsTab; }
    void setEnterAsTab(bool on) { m_enterAsTab = on; }

    // Whether Enter in this focused widget moves the focus on (never from a window itself: with no
    // control focused the key goes to the form).
    static bool enterMovesFocus(const QWidget* focus);
    // Moves the focus from a widget to the next one of its window in tab order.
    static void focusNext(QWidget* from);

    // The application tells the hook when the delivery of a key event, to its parents included, is
    // over: a later event built at the same address is then a new one.
    void delivered(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyHook() = default;
    bool isPropagation(QObject* watched, QEvent* event) const;

    bool m_enterAsTab = false;
    // The last key event taken at its first receiver: its later deliveries to the parents are skipped.
    // Its type, key and time tell it from a later event at the same address.
    const QEvent* m_lastEvent = nullptr;
    int m_lastType = 0;
    int m_lastKey = 0;
    quint64 m_lastTimestamp = 0;
    QPointer<QObject> m_lastReceiver;
};

} // namespace ui
