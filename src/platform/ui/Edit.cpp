#include "Edit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <utility>

namespace ui {

Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) { keepTypingRules(now); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (now == text()) // not a late signal of a text already changed again
            m_shown = now;
    });
}

void Edit::setPasswordChar(QChar c)
{
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    // The style draws the password character; this one draws the character asked for.
    setStyleSheet(c.isNull() ? QString() : QString("lineedit-password-character: %1;").arg(c.unicode()));
}

void Edit::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback typed(m_keyTyped, Typing::typesCharacter(event));
    m_typing.press(event, text(), [this](QKeyEvent* e) {
        if (acceptKey(e))
            QLineEdit::keyPressEvent(e);
        else
            e->accept();
    });
}

bool Edit::selectsAllOn(const QFocusEvent* event) const
{
    const Qt::FocusReason reason = event->reason();
    // The box a window opens on is typed over as well (a click places the cursor itself).
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason ||
           (m_openingFocus && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason);
}

void Edit::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    m_focusedSinceShown = false;
}

void Edit::focusInEvent(QFocusEvent* event)
{
    m_openingFocus = !std::exchange(m_focusedSinceShown, true);
    QLineEdit::focusInEvent(event);
    // A masked text too: Qt would put its cursor on the first blank and keep what follows.
    if (selectsAllOn(event))
        selectAll();
    m_clickedIn = event->reason() == Qt::MouseFocusReason;
}

void Edit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // The click that brought the focus selects everything, unless it dragged a selection of its own.
    if (std::exchange(m_clickedIn, false) && !hasSelectedText())
        selectAll();
}

void Edit::keepTypingRules(const QString& now)
{
    if (m_keyTyped || !inputMask().isEmpty())
        return;
    // The change is what lies between the part before and the part after that it left alone.
    const QString& was = m_shown;
    qsizetype head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const QString piece = now.mid(head, now.size() - head - tail);
    if (piece.isEmpty())
        return;
    const QString before = now.left(head), after = now.right(tail);
    const QString kept =
        m_typing.typeIn(piece, before, after, [this](QChar c) { return acceptsCharacter(c); });
    if (kept == piece)
        return;
    setText(before + kept + after);
    setCursorPosition(int(before.size() + kept.size()));
    setModified(true);
}

} // namespace ui
