#pragma once

// A form of the system: a dialog with the form events the system's forms use.
//
//   class TF_Sobre : public ui::Form
//   {
//       void showEvent(QShowEvent* e) override;        // set-up; call the base last
//       bool canClose() override;                      // close query: false keeps the form open
//       void aboutToClose() override;                  // close step
//       void formKeyPressEvent(QKeyEvent* e) override; // with keyPreview, before the widgets
//   };
//   TF_Sobre form;
//   if (form.showModal() == ui::ModalResult::Ok) ...
//
// showModal disables the main window while the form is up and enables it again however the form
// ends; a form opened from a modal form leaves it disabled until the outer form ends. Setting a
// modal result closes the form (through canClose), as does close() or the window's close box
// (Cancel). Enter clicks the default button and Escape the cancel button (Button). No exit or enter
// handler of a form's widgets runs while the form is being destroyed.
//
// Every form opens wholly inside its screen's free area (ScreenFit): once its show step has run, it
// is given the room its scrolled areas ask for, bounded by the screen and moved inside it.

#include "ModalResult.h"

#include <QDialog>
#include <QKeyEvent>

namespace ui {

class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Whether the form of a widget is being destroyed: its widgets' exit and enter handlers no
    // longer run (the focus leaves them as the form goes, after the subclass that set them is gone).
    static bool isDestroying(const QWidget* widget);

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    // Moves the form to the middle of its screen's free area (a form "centred on the screen").
    void centerOnScreen();
    // A form "scaled to the screen": when its contents do not fit the screen, its fonts and layout
    // are scaled down as it is shown.
    void setScaledToScreen(bool on) { m_scaledToScreen = on; }

    ModalResult showModal();
    ModalResult modalResult() const { return ModalResult(result()); }
    // Ends the form with this result when canClose agrees; None does nothing.
    void setModalResult(ModalResult result);

    // A key of a widget of this form, before the widget sees it (KeyHook). True when the form
    // accepted it.
    bool previewKey(QKeyEvent* event);

    void done(int result) override;

protected:
    virtual bool canClose() { return true; }
    virtual void aboutToClose() {}
    // Keys of the form: before its widgets with keyPreview, otherwise only while the form itself
    // has the focus. Accept the event to keep it from the widget.
    virtual void formKeyPressEvent(QKeyEvent*) {}
    virtual void formKeyReleaseEvent(QKeyEvent*) {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool focusInside() const;
    bool clickButton(bool isDefault);

    bool m_keyPreview = false;
    bool m_closing = false;
    bool m_scaledToScreen = false;
};

} // namespace ui
