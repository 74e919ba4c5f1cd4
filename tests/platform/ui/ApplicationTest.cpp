/*
 * Checks application-wide behaviour of the UI layer: what becomes of exceptions thrown from click
 * handlers, how Enter moves the focus, the skin style sheet, hint texts and their hide pause, Qt's
 * own dialog texts, and ending the program on termination signals. The tests drive real widgets
 * through the FormTest fixture's helpers. They read what would have been shown from its dialogs
 * record rather than from windows on screen. The style sheet belongs to the whole application, so
 * the skin test clears it before it ends.
 */
#include "platform/ui/Application.h"
#include "FormTest.h"
#include "platform/db/Error.h"
#include "platform/ui/Abort.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Events.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hint.h"
#include "platform/ui/Tag.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <csignal>
#include <functional>

using ApplicationTest = FormTest;

// What escapes a click handler: an abort is silent, anything else shows its message, and the rest
// of the handler does not run either way.
TEST_F(ApplicationTest, ExceptionsLeavingAHandlerAreReportedOnlyWhenNotAnAbort)
{
    // The title is set first because every message box checked below must carry it as its caption.
    ui::Application::setTitle("Z.V.K - Faturamento");
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        QString shown; // "" = nothing shown
    };
    const Case cases[] = {
        {"abort", [] { throw ui::Abort(); }, ""},
        {"data error", [] { throw data::Error("Registro não encontrado."); }, "Registro não encontrado."},
        {"database error", [] { throw db::Error("violation of FOREIGN KEY constraint"); },
         "violation of FOREIGN KEY constraint"},
        {"other", [] { throw std::runtime_error("falhou"); }, "falhou"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is cleared for each case, so shown() holds only what this case's exception
        // produced.
        dialogs.clear();
        ui::Form form;
        auto* button = new ui::Button("&Gravar", &form);
        bool finished = false;
        QObject::connect(button, &QPushButton::clicked, [&] {
            c.raise();
            finished = true;
        });
        click(button);
        EXPECT_FALSE(finished);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last()->text, c.shown);
            EXPECT_EQ(dialogs.last()->caption, "Z.V.K - Faturamento");
            EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
        }
        EXPECT_TRUE(form.isVisible()); // the operation ended, not the program
    }
}

// A form with the widgets Enter treats differently, in tab order.
struct EnterForm : ui::Form
{
    // The children are created in declaration order, which Qt takes as their default tab order, so
    // Enter from first reaches second and Enter from last wraps round to first.
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QTableView* grid = new QTableView(this);
    ui::BitBtn* glyph = new ui::BitBtn("&Sair", this);
    QLineEdit* last = new QLineEdit(this);
    QStandardItemModel model{2, 2};

    EnterForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid, glyph, last})
            layout->addWidget(w);
        grid->setModel(&model);
    }
};

TEST_F(ApplicationTest, EnterMovesTheFocusOnExceptInMemosGridsAndGlyphButtons)
{
    EnterForm form;
    activate(form);
    struct Case
    {
        const char* name;
        QWidget* from;
        QWidget* to;
    };
    const Case cases[] = {
        {"edit", form.first, form.second},        {"edit before a memo", form.second, form.memo},
        {"memo", form.memo, form.memo},           {"grid", form.grid, form.grid},
        {"glyph button", form.glyph, form.glyph}, {"last widget wraps", form.last, form.first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected widget is the next one in tab order, or, for a memo, a grid or a glyph
        // button, the same widget.
        press(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
    }
}

// Key events are often built in the same place one after the other (on the stack of the code that
// sends them): one built where an earlier one stood is a new event, not the earlier one passed on to
// a parent.
TEST_F(ApplicationTest, AnEnterBuiltWhereAnEarlierOneStoodStillMovesTheFocus)
{
    EnterForm form;
    auto* box = new QWidget(&form);
    box->setFocusPolicy(Qt::StrongFocus);
    auto* inner = new QLineEdit(box);
    auto* after = new QLineEdit(&form);
    form.layout()->addWidget(box);
    form.layout()->addWidget(after);
    activate(form);

    // The buffer is aligned and sized for one QKeyEvent, so both events are built at the very same
    // address.
    alignas(QKeyEvent) unsigned char place[sizeof(QKeyEvent)];
    auto send = [&place](QWidget* to) {
        // Placement new and the explicit destructor call reuse the buffer without a heap
        // allocation; the destructor must run before the next send builds over it.
        auto* e = new (place) QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(to, e);
        e->~QKeyEvent();
    };
    inner->setFocus(Qt::OtherFocusReason);
    send(inner); // the box is its parent: the event reaches it too, ignored by the edit
    box->setFocus(Qt::OtherFocusReason);
    // From the box, the next widget in the focus chain is its child inner. Had this event been
    // taken for the first one travelling up from inner, the focus would not have moved.
    send(box);
    EXPECT_EQ(QApplication::focusWidget(), inner) << "the box's own Enter moved the focus on";
}

TEST_F(ApplicationTest, EnterWithNoControlFocusedReachesTheFormAndMovesNothing)
{
    EnterForm form;
    QWidget* focusWhenSeen = nullptr;
    activate(form);
    type(form.first, "a");
    // The form itself takes the focus, so no control has it when Enter arrives.
    form.setFocus(Qt::OtherFocusReason);
    // The handler records which widget had the focus when the form received the key, which shows
    // whether anything moved before it ran.
    ui::onKeyPress(&form, [&](QKeyEvent*) { focusWhenSeen = QApplication::focusWidget(); });
    press(form, Qt::Key_Return);
    EXPECT_EQ(focusWhenSeen, &form);
    EXPECT_EQ(QApplication::focusWidget(), &form);
}

TEST_F(ApplicationTest, EnterStillReachesTheWidgetItWasPressedIn)
{
    EnterForm form;
    activate(form);
    QWidget* focusWhenSeen = nullptr;
    ui::onKeyPress(form.first, [&](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return)
            focusWhenSeen = QApplication::focusWidget();
    });
    press(form.first, Qt::Key_Return);
    EXPECT_EQ(focusWhenSeen, form.second); // the focus moved first, then the edit saw the key

    bool clicked = false;
    QObject::connect(form.glyph, &QPushButton::clicked, [&] { clicked = true; });
    // A glyph button keeps Enter for itself, so the press clicks it instead of moving the focus
    // on.
    press(form.glyph, Qt::Key_Return);
    EXPECT_TRUE(clicked);
}

TEST_F(ApplicationTest, EnterDoesNotMoveTheFocusWhileAMessageBoxIsUp)
{
    QMessageBox box;
    auto* first = new QLineEdit(&box);
    auto* second = new QLineEdit(&box);
    QWidget* focusWhenSeen = nullptr;
    ui::onKeyPress(first, [&](QKeyEvent* e) {
        focusWhenSeen = QApplication::focusWidget();
        e->accept(); // keeps the box from taking Enter as its OK
    });
    activate(box);
    press(first, Qt::Key_Return);
    EXPECT_EQ(focusWhenSeen, first);
    // second is where Enter would have sent the focus had the message box not held it back.
    EXPECT_NE(QApplication::focusWidget(), second);
}

TEST_F(ApplicationTest, TheSkinIsAppliedWhenItsFileExistsAndCanLeaveTag99Alone)
{
    QTemporaryDir dir;
    // With no file at the path, loadSkin returns false and installs no style sheet.
    EXPECT_FALSE(ui::Application::loadSkin(dir.filePath("mxskin24.skn")));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    QFile skin(dir.filePath("mxskin24.skn"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    // Two rules: one colours every label, the other matches only labels whose tag property is
    // "99", so a skin can style those labels apart.
    skin.write("QLabel { color: rgb(0, 0, 128); } QLabel[tag=\"99\"] { color: rgb(1, 2, 3); }");
    skin.close();
    ASSERT_TRUE(ui::Application::loadSkin(skin.fileName()));
    QLabel skinned("Usuário");
    QLabel plain("Senha");
    ui::setTag(&plain, 99);
    // ensurePolished applies the style sheet now, so the palettes can be read without showing the
    // labels.
    skinned.ensurePolished();
    plain.ensurePolished();
    EXPECT_EQ(skinned.palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(plain.palette().color(QPalette::WindowText), QColor(1, 2, 3));
    // The style sheet is process-wide, so it is cleared to keep it from reaching later tests.
    qApp->setStyleSheet({});
}

TEST_F(ApplicationTest, WhatAClickHandlerThrowsEndsAtTheButtonEvenWhenCodeClicksIt)
{
    ui::Button button("&Gerar");
    ui::onClick(&button, [] { throw data::Error("Informe a carga."); });
    // click() from code runs the handler at once, and the throw must still stop at the button
    // instead of reaching the test.
    EXPECT_NO_THROW(button.click());
    EXPECT_EQ(dialogs.lastMessage(), "Informe a carga.");
}

TEST(Hint, KeepsItsTextWithLineBreaksAndAngleBrackets)
{
    QTextDocument shown;
    shown.setHtml(ui::hintText("Tecla  <F3>\r\n Busca produtos"));
    // The rendered text turns the line break into a Unicode line separator, which is mapped back
    // to '\n' here; the doubled space and the angle brackets survive as plain text.
    EXPECT_EQ(shown.toPlainText().replace(QChar::LineSeparator, '\n'), "Tecla  <F3>\n Busca produtos");
    EXPECT_EQ(ui::hintText(""), "");
}

TEST_F(ApplicationTest, TheHintHidePauseHoldsForEveryWidgetButThoseWithTheirOwn)
{
    // before exists before the pause is set, after is created later, and own has its own duration:
    // the three cases the pause must handle.
    QLineEdit before;
    QLabel own;
    own.setToolTipDuration(2000);
    ui::Application::setHintHidePause(8000);
    QLineEdit after;
    after.show();
    EXPECT_EQ(before.toolTipDuration(), 8000);
    EXPECT_EQ(after.toolTipDuration(), 8000);
    EXPECT_EQ(own.toolTipDuration(), 2000);
    ui::Application::setHintHidePause(5000);
    EXPECT_EQ(before.toolTipDuration(), 5000);
    // A later pause again reaches every widget without its own duration, while own keeps its 2000.
    EXPECT_EQ(own.toolTipDuration(), 2000);
    ui::Application::setHintHidePause(-1);
    EXPECT_EQ(after.toolTipDuration(), -1);
}

namespace {

// In a new process (a death-test child): a main window with a modal form up, as the login is at
// start-up, and the signal arriving then. Exits with 0 when the loop ended with 0 after the main
// window's close ran.
class MainWindow : public QWidget
{
public:
    // Set by closeEvent, so endedBy can tell that the window was closed and not merely that the
    // loop quit.
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closed = true;
        QWidget::closeEvent(event);
    }
};

// Never returns: _exit ends the child with the verdict as its exit code and skips destructors and
// the test framework's exit handling.
void endedBy(int signal)
{
    MainWindow main;
    ui::Application::setMainWindow(&main);
    main.show();
    ui::Application::endOnTerminationSignals();
    ui::Form login;
    // The outer timer fires once the event loop runs. It arms the signal timer before showModal
    // blocks in its modal loop, so the signal arrives 20 ms later while the login form is up.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [signal] { raise(signal); });
        login.showModal();
    });
    const int result = qApp->exec();
    // Exits with 0 only when exec returned 0, the close event ran and the window is hidden.
    _exit(result == 0 && main.closed && !main.isVisible() ? 0 : 1);
}

} // namespace

// Qt's own dialogs (message-box buttons, file and print dialogs) speak the user's language.
TEST(QtTexts, QtsOwnDialogsSpeakPortuguese)
{
    // The default locale must already be pt_BR; this check fails first when that is not so.
    EXPECT_EQ(QLocale().name(), "pt_BR");
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancelar");
    const QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), "Salvar");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), "Abrir");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
}

TEST(TerminationSignals, EndTheProgramAsClosingItsMainWindowDoes)
{
    // The threadsafe style runs the test binary again for each death test, so each child is a
    // fresh process rather than a fork of one that already has Qt running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endedBy(SIGTERM), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(endedBy(SIGINT), ::testing::ExitedWithCode(0), "");
}
