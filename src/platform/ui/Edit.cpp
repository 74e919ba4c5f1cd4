#include "Edit.h"

#include <QKeyEvent>

#include <QStyle>

namespace ui {

Edit::Edit(QWidget* parent) : QLineEdit(parent) {}

void Edit::setPasswordChar(QChar c)
{
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    // The style draws the password character; this one draws the character asked for.
    setStyleSheet(c.isNull() ? QString() : QString("lineedit-password-character: %1;").arg(c.unicode()));
}

void Edit::keyPressEvent(QKeyEvent* event)
{
    m_typing.press(event, text(), [this](QKeyEvent* e) {
        if (acceptKey(e))
            QLineEdit::keyPressEvent(e);
        else
            e->accept();
    });
}

} // namespace ui
