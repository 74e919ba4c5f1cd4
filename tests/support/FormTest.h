#pragma once

// Form tests: a fixture with the dialog script and a test database, and the user's hands.
//
//   TEST_F(FormTest, BairroRefusesAnEmptyName)
//   {
//       TF_Bairro form;
//       form.show();
//       press(form, Qt::Key_F5);
//       type(form.edtBairro, "centro");
//       dialogs.answer(ui::ModalResult::Yes);            // the next question
//       press(form, Qt::Key_F7);
//       EXPECT_EQ(dialogs.lastMessage(), "...");
//   }
//
// A dialog the test did not answer, and an answer no dialog took, fail the test.

#include "TestDatabase.h"
#include "platform/ui/DialogScript.h"

#include <QWidget>
#include <gtest/gtest.h>

class FormTest : public ::testing::Test
{
protected:
    FormTest();
    void TearDown() override;

    ui::DialogScript dialogs;
    TestDatabase db;
};

// Shows the widget's window and makes it the active window, so that focus and keys work as on a
// screen.
void activate(QWidget* widget);
inline void activate(QWidget& widget)
{
    activate(&widget);
}

// A key pressed on the keyboard: it reaches the focused widget inside the widget given (which takes
// the focus first, as by Tab, when nothing inside it has it).
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
inline void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(&widget, key, modifiers);
}

// The text typed key by key into the widget (taking the focus as press does). As a person's typing:
// into a box that has the focus it goes where the cursor is; a box reached anew (as by Tab) selects
// what it holds, so the text replaces it.
void type(QWidget* widget, const QString& text);
// All the widget holds selected (Ctrl+A) and the text typed over it, wherever the focus was; an empty
// text erases it.
void typeOver(QWidget* widget, const QString& text);

// The widget's picture kept under the build's artifacts as the file named ("cidade.png"); true when
// it was written.
bool savePicture(QWidget& widget, const QString& fileName);

// A mouse click in the middle of a widget (or at a point of it).
void click(QWidget* widget);
void click(QWidget* widget, QPoint at);
// Text dragged from another program and dropped in the middle of the widget (its viewport for a
// scrolled widget such as a memo).
void drop(QWidget* widget, const QString& text);
