/*
 * Exercises a form's close check, modal run and form-level key handling through a test form that
 * logs each hook it sees. Its OK and Cancel buttons carry modal results and serve as the default
 * and cancel buttons. Both closing and setting a modal result ask canClose first, and showModal
 * returns whatever result ended the run. The scripted dialogs answer each modal form in turn
 * through answerForm, so showModal runs without a user. Key preview shows keys to
 * formKeyPressEvent before the focused widget, which still gets them unless the form accepts the
 * event.
 */
#include "FormTest.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

// A form that records its events and can refuse to close.
struct LoggingForm : ui::Form
{
    // The entries are in the order the hooks ran, and tests compare the list whole.
    QStringList log;
    // canClose returns this, so false refuses both close() and setModalResult.
    bool allowClose = true;
    QLineEdit* edit = new QLineEdit(this);
    ui::Button* ok = new ui::Button("&OK", this);
    ui::Button* cancel = new ui::Button("&Cancelar", this);

    LoggingForm()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // These results end a modal run: Enter triggers the default button and Escape triggers the
        // cancel button.
        ok->setModalResult(ui::ModalResult::Ok);
        ok->setDefault(true);
        cancel->setModalResult(ui::ModalResult::Cancel);
        cancel->setCancel(true);
    }

protected:
    bool canClose() override
    {
        log << "canClose";
        return allowClose;
    }
    void aboutToClose() override { log << "close"; }
    void formKeyPressEvent(QKeyEvent* e) override
    {
        log << "form " + QKeySequence(e->key()).toString();
        // Only F5 is accepted, so it stops at the form. Other keys go on to the focused edit,
        // which is why "form B" is logged and the edit still reads "ab".
        if (e->key() == Qt::Key_F5)
            e->accept();
    }
};

} // namespace

TEST_F(FormTest, CloseQueryCanKeepTheFormOpenAndTheCloseStepRunsOnce)
{
    LoggingForm form;
    activate(form);
    form.allowClose = false;
    // Both the close and the modal result are refused, which logs canClose twice and leaves the
    // form visible.
    form.close();
    form.setModalResult(ui::ModalResult::Ok);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.log, QStringList({"canClose", "canClose"}));

    form.allowClose = true;
    form.log.clear();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.log, QStringList({"canClose", "close"}));
    // A close that is allowed leaves the result as Cancel, the same as the close box.
    EXPECT_EQ(form.modalResult(), ui::ModalResult::Cancel);
}

TEST_F(FormTest, ShowModalGivesTheResultOfTheButtonThatEndedIt)
{
    struct Case
    {
        const char* name;
        std::function<void(LoggingForm&)> end;
        ui::ModalResult result;
    };
    const Case cases[] = {
        {"OK clicked", [](LoggingForm& f) { click(f.ok); }, ui::ModalResult::Ok},
        {"Enter in the edit: default button", [](LoggingForm& f) { press(f.edit, Qt::Key_Return); },
         ui::ModalResult::Ok},
        {"Escape: cancel button", [](LoggingForm& f) { press(f.edit, Qt::Key_Escape); },
         ui::ModalResult::Cancel},
        {"close box", [](LoggingForm& f) { f.close(); }, ui::ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingForm form;
        // The answer runs once showModal is up, and each case ends the form its own way.
        dialogs.answerForm([&](ui::Form& f) { c.end(static_cast<LoggingForm&>(f)); });
        EXPECT_EQ(form.showModal(), c.result);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(FormTest, KeyPreviewShowsKeysToTheFormBeforeItsWidgets)
{
    LoggingForm form;
    activate(form);
    type(form.edit, "a");
    // Without key preview the form sees neither the typed "a" nor the F5 sent to it.
    press(form, Qt::Key_F5);
    EXPECT_TRUE(form.log.isEmpty()) << "without key preview the widget's keys are its own";

    form.setKeyPreview(true);
    press(form, Qt::Key_F5); // the form takes it
    type(form.edit, "b");    // the form sees it and lets it through
    EXPECT_EQ(form.log, QStringList({"form F5", "form B"}));
    EXPECT_EQ(form.edit->text(), "ab");
    EXPECT_EQ(QApplication::focusWidget(), form.edit);
}

TEST_F(FormTest, TheFormSeesKeysWhenItHasTheFocusItself)
{
    LoggingForm form;
    // With no focusable child the form holds the focus itself, so keys reach formKeyPressEvent
    // even without preview.
    form.edit->setFocusPolicy(Qt::NoFocus);
    form.ok->setFocusPolicy(Qt::NoFocus);
    form.cancel->setFocusPolicy(Qt::NoFocus);
    activate(form);
    press(form, Qt::Key_F6);
    EXPECT_EQ(form.log, QStringList({"form F6"}));
}

// The main window stays disabled while any form opened through an action is up, also when an
// inner form opened from the outer one has already ended, and is enabled again when the outer ends.
TEST_F(FormTest, NestedModalFormsKeepTheMainWindowDisabledUntilTheOuterEnds)
{
    QMainWindow main;
    main.show();
    ui::Application::setMainWindow(&main);
    ui::Action inner("actInner", "Cadastro", "&Interno");
    inner.setHandler([] {
        ui::Form form;
        form.showModal();
    });
    ui::Action outer("actOuter", "Cadastro", "&Externo");
    outer.setHandler([] {
        ui::Form form;
        form.showModal();
    });

    QList<bool> mainEnabled;
    // Answers are used in order. This one answers the outer form and triggers the inner action,
    // whose form takes the next answer. The three samples come from before the inner form, inside
    // it, and after it ended.
    dialogs.answerForm([&](ui::Form& f) {
        mainEnabled << main.isEnabled();
        inner.trigger();
        mainEnabled << main.isEnabled();
        f.close();
    });
    dialogs.answerForm([&](ui::Form& f) {
        mainEnabled << main.isEnabled();
        f.close();
    });
    outer.trigger();
    EXPECT_EQ(mainEnabled, QList<bool>({false, false, false}));
    EXPECT_TRUE(main.isEnabled());

    // However the form ends: here an abort out of its script.
    dialogs.answerForm([](ui::Form&) { throw ui::Abort(); });
    // The Abort thrown by the answer comes out of execute, and the main window is still enabled
    // afterwards.
    EXPECT_THROW(outer.execute(), ui::Abort);
    EXPECT_TRUE(main.isEnabled());
    ui::Application::setMainWindow(nullptr);
}

TEST_F(FormTest, AFormThatEndsWhileBeingShownNeedsNoAnswerAndRunsNoLoop)
{
    struct ClosesAtOnce : ui::Form
    {
        void showEvent(QShowEvent* e) override
        {
            ui::Form::showEvent(e);
            setModalResult(ui::ModalResult::Ok);
        }
    };
    ClosesAtOnce scripted;
    // The result is set during showing, so showModal returns it without waiting, and no answer is
    // queued for it.
    EXPECT_EQ(scripted.showModal(), ui::ModalResult::Ok);

    // install(nullptr) removes the scripted dialogs and returns them so they can be put back
    // afterwards. A loop on the real screen would block here waiting for a user.
    ui::Dialogs* script = ui::Dialogs::install(nullptr); // the screen: a loop would wait for a user
    ClosesAtOnce onScreen;
    EXPECT_EQ(onScreen.showModal(), ui::ModalResult::Ok);
    ui::Dialogs::install(script);
}
