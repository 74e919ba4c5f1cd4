/*
 * A dialog window run modally for a ModalResult, which asks canClose before closing by any route,
 * runs aboutToClose on the way out, answers Enter and Escape by clicking its default or cancel
 * button, and fits itself to the screen whenever the program shows it. While it runs modally the
 * main window is disabled and afterwards set back to its earlier state. The destructor marks the
 * window with a property that isDestroying reads, which the focus handlers in Events.cpp check so
 * that they stay silent during teardown.
 */
#include "Form.h"

#include "Application.h"
#include "Button.h"
#include "Dialogs.h"
#include "KeyHook.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopeGuard>

namespace ui {

Form::Form(QWidget* parent) : QDialog(parent)
{
    // The result is discarded; the call only makes sure the instance exists once a form does.
    KeyHook::instance();
}

namespace {

const char* const Destroying = "ui::Form::destroying";

} // namespace

Form::~Form()
{
    // Set in the destructor's body, which runs before QWidget's destructor deletes the children,
    // so focus moves during their deletion see it.
    setProperty(Destroying, true);
}

bool Form::isDestroying(const QWidget* widget)
{
    const QWidget* window = widget->window();
    return window && window->property(Destroying).toBool();
}

ModalResult Form::showModal()
{
    // A QPointer, so the restore skips a main window deleted during the modal run. The guard
    // restores the earlier enabled state, not simply true, even if runModal throws.
    QPointer<QWidget> mainWindow = Application::mainWindow();
    const bool mainWasEnabled = mainWindow && mainWindow->isEnabled();
    if (mainWindow && mainWindow != this)
        mainWindow->setEnabled(false);
    const auto restore = qScopeGuard([&] {
        if (mainWindow && mainWindow != this)
            mainWindow->setEnabled(mainWasEnabled);
    });
    // Cleared so a result from an earlier run does not remain.
    setResult(int(ModalResult::None));
    setModal(true);
    return Dialogs::current().runModal(*this);
}

void Form::setModalResult(ModalResult result)
{
    if (result != ModalResult::None)
        done(int(result));
}

void Form::done(int result)
{
    // Qt's own reject() ends a dialog with 0: for the system that is Cancel.
    if (result == int(ModalResult::None))
        result = int(ModalResult::Cancel);
    // A call made while already closing (from aboutToClose, or from the close event that
    // QDialog::done may send) or on a hidden form ends without asking canClose again.
    if (m_closing || !isVisible()) {
        QDialog::done(result);
        return;
    }
    if (!canClose())
        return;
    m_closing = true;
    // Reset even if aboutToClose throws, so the form can be closed again later.
    const auto reset = qScopeGuard([this] { m_closing = false; });
    aboutToClose();
    QDialog::done(result);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (m_closing || !isVisible()) {
        event->accept();
        return;
    }
    // Closing from the title bar goes through done with Cancel, so canClose and aboutToClose run;
    // the event is accepted only if done hid the form.
    done(int(ModalResult::Cancel));
    event->setAccepted(!isVisible());
}

void Form::centerOnScreen()
{
    ui::centerOnScreen(*this);
}

bool Form::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // After the form's own show step (which may size, fill or even close it), before it is on screen.
    if (event->type() == QEvent::Show && !event->spontaneous() && isVisible())
        fitToScreen(*this, m_scaledToScreen);
    return handled;
}

bool Form::focusInside() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The form itself holding the focus counts as outside.
    return focus && focus != this && isAncestorOf(focus);
}

bool Form::previewKey(QKeyEvent* event)
{
    // Ignored first, so only a handler that accepts takes the key; accepted again afterwards, as
    // in the key handlers of Events.cpp.
    event->ignore();
    if (event->type() == QEvent::KeyPress)
        formKeyPressEvent(event);
    else
        formKeyReleaseEvent(event);
    const bool taken = event->isAccepted();
    event->accept();
    return taken;
}

bool Form::clickButton(bool isDefault)
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        auto* button = qobject_cast<Button*>(b);
        // The default button is any QPushButton marked default, the cancel one only a Button
        // marked cancel; the first match in findChildren order wins, and buttons of nested windows
        // are passed over.
        const bool chosen = isDefault ? b->isDefault() : button && button->isCancel();
        if (chosen && b->window() == this && b->isVisible() && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // With the focus on a widget the form saw the key already (key preview) or must not see it.
    if (!focusInside() && previewKey(event))
        return;
    switch (event->key()) {
    // Return and keypad Enter both click the default button; when none is clicked the key is left
    // ignored and goes on to the parent.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->setAccepted(clickButton(true));
        break;
    case Qt::Key_Escape:
        event->setAccepted(clickButton(false));
        break;
    default:
        event->ignore();
    }
}

void Form::keyReleaseEvent(QKeyEvent* event)
{
    if (!focusInside() && previewKey(event))
        return;
    event->ignore();
}

} // namespace ui
