// The edits of the platform as a person uses them: a text, a masked text, a number, a code and a
// date, each reached by Tab or by a click and typed over, copied, cut and pasted, left with Enter,
// taken back with Escape, and told in Portuguese when what was typed is no value of its field.
#include "FormTest.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct Kind
{
    const char* name;
    const char* field;
    QString held;      // as the edit shows it while it has the focus
    QString typed;     // the new value typed over it
    QString stored;    // the field's text after it
    QString notAValue; // typed text the field cannot read ("" when every text is one)
    QString message;   // what the user is told then
};

const Kind kinds[] = {
    {"text", "NOME", "ANTIGO", "novo nome", "NOVO NOME", "", ""},
    {"masked", "CPF", "111.111.111-11", "52998224725", "529.982.247-25", "", ""},
    {"numeric", "VALOR", "1234,5", "10,25", "10,25", "1-2", "'1-2' não é um valor numérico válido"},
    {"code", "CODIGO", "7", "12", "12", "1-2", "'1-2' não é um número inteiro válido"},
    {"date", "DATA", "01/01/2020", "15/03/2026", "15/03/2026", "31/02/2026",
     "'31/02/2026' não é uma data válida"},
};

// One record of each kind of field, and a window of three edits: before, the edit of the kind, after.
struct Window
{
    data::ClientDataSet cds;
    data::DataSource ds{&cds};
    QWidget window;
    ui::Edit* before = new ui::Edit;
    ui::DBEdit* edit;
    ui::Edit* after = new ui::Edit;

    // The window opens with the focus on `before`, or on the edit of the kind.
    explicit Window(const Kind& kind, bool opensOnTheEdit = false)
    {
        cds.addField("NOME", data::FieldType::String, 20);
        cds.addField("CPF", data::FieldType::String, 14);
        cds.addField("VALOR", data::FieldType::Decimal, 0, data::FieldKind::Data, 2);
        cds.addField("CODIGO", data::FieldType::Integer);
        cds.addField("DATA", data::FieldType::Date);
        cds.createDataSet();
        cds.field("CPF").setEditMask("999.999.999-99;1;_");
        cds.append();
        for (const Kind& k : kinds)
            cds.field(k.field).setText(k.held);
        cds.post();
        edit = new ui::DBEdit(&ds, kind.field);
        edit->setUpperCase(true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        if (opensOnTheEdit)
            edit->setFocus(Qt::OtherFocusReason); // taken as the window opens
        activate(window);
        if (!opensOnTheEdit)
            before->setFocus(Qt::OtherFocusReason);
    }

    // All the edit shows: a masked text with its literals and blanks.
    QString whole() const { return edit->inputMask().isEmpty() ? edit->text() : edit->displayText(); }
};

struct TypingAsAPersonTest : FormTest
{
    // Numbers and dates as the program writes them once the user has logged in.
    text::FormatSettings previous = text::formatSettings();
    TypingAsAPersonTest() { text::setFormatSettings(text::FormatSettings::brazilian()); }
    ~TypingAsAPersonTest() override { text::setFormatSettings(previous); }
};

// Message boxes as the screen shows them: each a modal window with its own event loop that takes the
// activation until it is closed (here as soon as it is up, as by the user's Enter).
struct BoxesOfTheirOwn : ui::Dialogs
{
    QStringList told;
    ui::Dialogs* previous = ui::Dialogs::install(this);
    ~BoxesOfTheirOwn() override { ui::Dialogs::install(previous); }

    ui::ModalResult message(const ui::Message& m) override
    {
        told << m.text;
        QDialog box;
        QTimer::singleShot(0, &box, &QDialog::accept);
        box.exec();
        return ui::ModalResult::Ok;
    }
};

} // namespace

TEST_F(TypingAsAPersonTest, ReachedByTabOrByAClickTypingReplacesTheValue)
{
    for (const Kind& k : kinds) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (byClick ? " by a click" : " by Tab"));
            Window t(k);
            if (byClick)
                click(t.edit);
            else
                press(t.before, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), t.edit);
            EXPECT_EQ(t.edit->selectedText(), t.whole());
            type(t.edit, k.typed);
            press(t.edit, Qt::Key_Tab);
            EXPECT_EQ(t.cds.field(k.field).asString(), k.stored);
        }
    }
}

// The box a window opens on is typed over too, as the first box of a filter or a prompt.
TEST_F(TypingAsAPersonTest, TheBoxAWindowOpensOnIsTypedOver)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Window t(k, true);
        ASSERT_EQ(QApplication::focusWidget(), t.edit);
        EXPECT_EQ(t.edit->selectedText(), t.whole());
        type(t.edit, k.typed);
        press(t.edit, Qt::Key_Tab);
        EXPECT_EQ(t.cds.field(k.field).asString(), k.stored);
    }
}

// Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Return, Tab and Escape are never a character the edit's filter
// judges; what Ctrl+V pastes is typed through it.
TEST_F(TypingAsAPersonTest, EditingKeysPassEveryFilter)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Window t(k);
        QString seen;
        t.edit->setKeyFilter([&seen](QChar key, const QString&) {
            seen += key;
            return key;
        });
        press(t.before, Qt::Key_Tab);
        const QString shown = t.edit->text();
        t.edit->deselect();
        press(t.edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(t.edit->selectedText(), t.whole());
        press(t.edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), t.whole());
        press(t.edit, Qt::Key_X, Qt::ControlModifier);
        EXPECT_FALSE(t.edit->text().contains(QRegularExpression("[0-9A-Z]"))) << "cut";
        EXPECT_EQ(seen, "");
        press(t.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(t.edit->text(), shown) << "pasted back";
        press(t.edit, Qt::Key_Escape);
        EXPECT_EQ(t.cds.state(), data::State::Edit) << "cutting and pasting edited the record";
        EXPECT_EQ(t.edit->text(), shown) << "Escape took the typing back";
        seen.clear();
        press(t.edit, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), t.after) << "Enter moves on";
        press(t.after, Qt::Key_Backtab, Qt::ShiftModifier);
        press(t.edit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), t.after);
        EXPECT_EQ(seen, "");
    }
}

TEST_F(TypingAsAPersonTest, ATextThatIsNoValueStaysAsTypedAndTheUserIsToldWhyInPortuguese)
{
    for (const Kind& k : kinds) {
        if (k.notAValue.isEmpty())
            continue;
        SCOPED_TRACE(k.name);
        Window t(k);
        dialogs.clear();
        press(t.before, Qt::Key_Tab);
        type(t.edit, k.notAValue);
        press(t.edit, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(dialogs.messages(), QStringList{k.message});
        EXPECT_EQ(QApplication::focusWidget(), t.edit) << "the focus came back";
        EXPECT_EQ(t.edit->text(), k.notAValue) << "what was typed is kept";
        EXPECT_EQ(t.edit->selectedText(), k.notAValue) << "ready to be typed over";
        EXPECT_EQ(t.cds.field(k.field).editText(), k.held) << "the field took nothing";
        // Mended, it is taken.
        type(t.edit, k.typed);
        press(t.edit, Qt::Key_Tab);
        EXPECT_EQ(t.cds.field(k.field).asString(), k.stored);
    }
}

// The box that tells why takes the focus for a while: the text is offered to the field once, and the
// focus comes back to it only when the box is gone.
TEST_F(TypingAsAPersonTest, ARefusalToldInABoxOfItsOwnIsToldOnceAndTheFocusComesBackAfterIt)
{
    const Kind& data = kinds[4];
    Window t(data);
    BoxesOfTheirOwn boxes;
    press(t.before, Qt::Key_Tab);
    type(t.edit, data.notAValue);
    press(t.edit, Qt::Key_Tab);
    // (waits only for the box to be gone; the bound is for a fault, never reached otherwise)
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == t.edit; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(boxes.told, QStringList{data.message});
    EXPECT_EQ(QApplication::focusWidget(), t.edit);
    EXPECT_EQ(t.edit->text(), data.notAValue);
    type(t.edit, data.typed);
    press(t.edit, Qt::Key_Tab);
    EXPECT_EQ(t.cds.field(data.field).asString(), data.stored);
}
