/*
 * Tests ui::Edit's typing rules. An edit can upper-case what is typed, and it can run a KeyFilter
 * that takes each typed character with the current text and returns the character to insert, or a
 * null QChar to drop it. The tests cover typed text, the editing, moving and Ctrl keys that never
 * reach the filter, and focus arriving by Tab or by a click selecting the old value. They also
 * cover pasted text obeying the same rules, and the value a MaskEdit gives with or without its
 * literals. The press, type, click and activate helpers come from FormTest.
 */
#include "platform/ui/Edit.h"
#include "FormTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using EditTest = FormTest;

TEST_F(EditTest, TypedKeysAreUpperCasedAndFilteredAsTheEditAsks)
{
    const ui::KeyFilter digits = [](QChar key, const QString&) {
        // Backspace arrives as character 8. It is let through so that the filter does not stop it
        // from erasing.
        return key.isDigit() || key == QChar(8) ? key : QChar();
    };
    // A decimal entry: the point types a comma, and a second comma is swallowed.
    const ui::KeyFilter decimal = [](QChar key, const QString& text) {
        if (key == '.')
            key = ',';
        // For "1.5,2x": 1 is kept, the point becomes the first comma, 5 is kept, the typed comma
        // is dropped because the text already has one, 2 is kept and x is dropped, leaving "1,52".
        return key.isDigit() || key == QChar(8) || (key == ',' && !text.contains(',')) ? key : QChar();
    };
    struct Case
    {
        const char* name;
        bool upperCase;
        ui::KeyFilter filter;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"upper case", true, {}, "rua são joão, 12", "RUA SÃO JOÃO, 12"},
        {"code-page capitals", true, {}, "strauß µg ÿ", "STRAUß µG Ÿ"},
        {"digits only", false, digits, "12a-3", "123"},
        {"decimal", false, decimal, "1.5,2x", "1,52"},
        {"both", true, [](QChar k, const QString&) { return k == 'X' ? QChar() : k; }, "axb", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Edit edit;
        edit.setUpperCase(c.upperCase);
        edit.setKeyFilter(c.filter);
        type(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown);
    }
}

// The keys that edit, move and confirm are the user's, whatever the edit's filter.
TEST_F(EditTest, EditingKeysAndCtrlKeysNeverReachTheFilter)
{
    ui::Form form;
    auto* edit = new ui::Edit(&form);
    auto* next = new ui::Edit(&form);
    auto* cancel = new ui::Button("&Cancelar", &form);
    // With a Cancel modal result and setCancel, the button answers Escape and closes the form, as
    // the last check shows.
    cancel->setModalResult(ui::ModalResult::Cancel);
    cancel->setCancel(true);
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(next), static_cast<QWidget*>(cancel)})
        layout->addWidget(w);
    QString seen;
    edit->setKeyFilter([&seen](QChar key, const QString&) {
        seen += key;
        // Because every character is dropped, any change to the text below must come from a key
        // that bypassed the filter.
        return QChar(); // every character swallowed
    });
    edit->setText("12,50");
    activate(form);
    edit->setFocus(Qt::OtherFocusReason);
    // Puts the cursor after the fifth and last character of "12,50", so Backspace removes the
    // final 0.
    edit->setCursorPosition(5);

    press(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12,5");
    edit->setCursorPosition(0);
    // With the cursor at 0, Delete removes the leading 1.
    press(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "2,5");
    press(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "2,5");
    press(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2,5");
    // Ctrl+X cuts the whole selection made by Ctrl+A.
    press(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "");
    QSignalSpy confirmed(edit, &QLineEdit::returnPressed);
    press(edit, Qt::Key_Return);
    EXPECT_EQ(confirmed.count(), 1);
    // Enter both emits returnPressed and moves the focus to the next edit.
    EXPECT_EQ(QApplication::focusWidget(), next) << "Enter moves on";
    edit->setFocus(Qt::OtherFocusReason);
    press(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(seen, "") << "the filter saw none of these keys";
    edit->setFocus(Qt::OtherFocusReason);
    press(edit, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "Escape reached the form's cancel button";
}

// As desktop value boxes do: coming into a box that holds "0,00", the user types the new value.
TEST_F(EditTest, TheFocusComingByTabOrByAClickSelectsTheTextSoTypingReplacesIt)
{
    struct Case
    {
        const char* name;
        std::function<void(ui::Edit* before, ui::Edit* value)> reach;
        QString shown;
    };
    const Case cases[] = {
        {"Tab", [](ui::Edit* before, ui::Edit*) { press(before, Qt::Key_Tab); }, "10"},
        {"Shift+Tab from the box after",
         [](ui::Edit*, ui::Edit* value) {
             // The third edit, which follows value in the focus chain.
             QWidget* after = value->nextInFocusChain();
             after->setFocus(Qt::OtherFocusReason);
             press(after, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "10"},
        {"a click", [](ui::Edit*, ui::Edit* value) { click(value); }, "10"},
        // Inside the box already, a click puts the cursor where it falls (here before the text).
        {"a second click",
         [](ui::Edit*, ui::Edit* value) {
             click(value);
             // The first click selects the text; the second, two pixels in, puts the cursor before
             // "0,00", so the typed "10" is inserted to give "100,00".
             click(value, QPoint(2, value->height() / 2));
         },
         "100,00"},
        {"the program",
         [](ui::Edit*, ui::Edit* value) {
             value->setFocus(Qt::OtherFocusReason);
             // Focus set by code selects nothing; the cursor at 0 makes typing insert before the
             // old value.
             value->setCursorPosition(0);
         },
         "100,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new ui::Edit;
        auto* value = new ui::Edit;
        layout->addWidget(before);
        layout->addWidget(value);
        layout->addWidget(new ui::Edit);
        value->setKeyFilter([](QChar key, const QString& text) {
            return key.isDigit() || (key == ',' && !text.contains(',')) ? key : QChar();
        });
        value->setText("0,00");
        activate(window);
        before->setFocus(Qt::OtherFocusReason);
        c.reach(before, value);
        ASSERT_EQ(QApplication::focusWidget(), value);
        // When focus arrived by Tab, Shift+Tab or a first click, the selected "0,00" is replaced,
        // giving "10".
        type(value, "10");
        EXPECT_EQ(value->text(), c.shown);
    }
}

// A paste (Ctrl+V, the context menu, a drop) is typed through the same rules as the keys.
TEST_F(EditTest, PastedTextObeysTheEditsRules)
{
    const ui::KeyFilter digits = [](QChar key, const QString&) { return key.isDigit() ? key : QChar(); };
    const ui::KeyFilter decimal = [](QChar key, const QString& text) {
        if (key == '.')
            key = ',';
        return key.isDigit() || (key == ',' && !text.contains(',')) ? key : QChar();
    };
    struct Case
    {
        const char* name;
        bool upperCase;
        ui::KeyFilter filter;
        // The text already in the edit; the cursor is placed after it before the paste.
        QString held; // the cursor after it
        QString pasted;
        QString shown;
    };
    const Case cases[] = {
        {"digits only", false, digits, "", "1a2-b3\n", "123"},
        {"one comma", false, decimal, "2,5", ",75", "2,575"},
        {"a point typed as a comma", false, decimal, "", "1.5", "1,5"},
        {"upper case", true, {}, "RUA ", "são joão", "RUA SÃO JOÃO"},
        {"no rule", false, {}, "a", "b-C", "ab-C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is checked once with Ctrl+V and once with paste(), the same call the context
        // menu makes.
        for (const bool menu : {false, true}) {
            SCOPED_TRACE(menu ? "the menu's Paste" : "Ctrl+V");
            ui::Edit edit;
            edit.setUpperCase(c.upperCase);
            edit.setKeyFilter(c.filter);
            edit.setText(c.held);
            activate(edit);
            edit.setFocus(Qt::OtherFocusReason);
            // Moves the cursor to the end without selecting, so the paste appends after the held
            // text.
            edit.end(false);
            QGuiApplication::clipboard()->setText(c.pasted);
            if (menu)
                edit.paste();
            else
                press(&edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), c.shown);
            EXPECT_EQ(edit.cursorPosition(), c.shown.size()) << "the cursor after what was pasted";
            // A filtered paste still marks the edit as changed.
            EXPECT_TRUE(edit.isModified());
        }
    }
}

TEST_F(EditTest, AMaskedEditGivesItsTextAsTheMaskKeepsIt)
{
    struct Case
    {
        const char* mask;
        QString typed;
        QString value;
    };
    // Going by the results, the field after the first semicolon decides the value: 0 gives the
    // digits alone and 1 keeps the dots and dash. An empty entry gives an empty value, not the
    // bare literals.
    const Case cases[] = {
        {"!999.999.999-99;0;", "52998224725", "52998224725"},
        {"!999.999.999-99;1;_", "52998224725", "529.982.247-25"},
        {"!999.999.999-99;0;", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ui::MaskEdit edit;
        edit.setEditMask(c.mask);
        activate(edit);
        // Starts at the first mask position so that the eleven digits fill every slot.
        edit.setCursorPosition(0);
        type(&edit, c.typed);
        EXPECT_EQ(edit.value(), c.value);
    }
}
