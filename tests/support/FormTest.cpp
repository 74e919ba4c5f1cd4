#include "FormTest.h"

#include <QApplication>
#include <QTest>

FormTest::FormTest()
{
    dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
}

void FormTest::TearDown()
{
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "scripted answers no dialog took";
}

void activate(QWidget* widget)
{
    QWidget* window = widget->window();
    if (!window->isVisible())
        window->show();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    activate(widget);
    QWidget* target = widget;
    if (widget->isWindow()) {
        QWidget* focus = QApplication::focusWidget();
        target = focus && focus->window() == widget ? focus : widget;
    } else {
        widget->setFocus(Qt::OtherFocusReason);
    }
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void type(QWidget* widget, const QString& text)
{
    activate(widget);
    widget->setFocus(Qt::OtherFocusReason);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    for (const QChar c : text) {
        // The key of a Latin-1 character is its upper-case code (Qt::Key_A, Qt::Key_Atilde, ...).
        const QChar upper = c.toUpper();
        const Qt::Key key = upper.unicode() < 256 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

void click(QWidget* widget, QPoint at)
{
    activate(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}
