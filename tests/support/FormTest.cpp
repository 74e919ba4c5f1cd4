#include "FormTest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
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

namespace {

// Where the keyboard's keys go for a widget: the focused widget inside it, after giving it the
// focus when none of it has it, as a person tabbing to it does (a box then selects what it holds; a
// window keeps its own focus).
QWidget* keyTarget(QWidget* widget)
{
    activate(widget);
    auto inside = [widget](QWidget* w) { return w && (w == widget || widget->isAncestorOf(w)); };
    if (!inside(QApplication::focusWidget()) && !widget->isWindow())
        widget->setFocus(Qt::TabFocusReason);
    QWidget* focus = QApplication::focusWidget();
    return inside(focus) ? focus : widget;
}

} // namespace

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyTarget(widget), Qt::Key(key), modifiers);
    // What the key posted runs before the next key, as between two keystrokes.
    QCoreApplication::processEvents();
}

void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Each key goes where the focus is by then (a grid's first key opens its cell editor).
        QWidget* target = keyTarget(widget);
        // The key of a Latin-1 character is its upper-case code (Qt::Key_A, Qt::Key_Atilde, ...).
        const QChar upper = c.toUpper();
        const Qt::Key key = upper.unicode() < 256 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

void typeOver(QWidget* widget, const QString& text)
{
    activate(widget);
    widget->setFocus(Qt::OtherFocusReason);
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    if (text.isEmpty())
        press(widget, Qt::Key_Backspace);
    else
        type(widget, text);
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

void drop(QWidget* widget, const QString& text)
{
    activate(widget);
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* target = scrolled ? scrolled->viewport() : widget;
    QMimeData dragged;
    dragged.setText(text);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

bool savePicture(QWidget& widget, const QString& fileName)
{
    const QString folder = QStringLiteral(ZVK_BINARY_DIR) + "/artifacts";
    return QDir().mkpath(folder) && widget.grab().save(folder + "/" + fileName);
}
