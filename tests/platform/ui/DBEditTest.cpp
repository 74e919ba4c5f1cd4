/*
 * Checks the data-aware edit, which shows one field of its data source's current record and writes
 * typing back to that field. The fixture binds an upper-cased edit to the city name and another to
 * the integer population. It also adds a navigator on the same source, so tests can insert, post
 * and cancel as a user would.
 */
#include "platform/ui/DBEdit.h"
#include "DataFormTest.h"
#include "platform/ui/DBNavigator.h"

#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct DBEditTest : DataFormTest
{
    ui::DBEdit* edtNome = new ui::DBEdit(&dsCidade, "DES_NOME", &form);
    ui::DBEdit* edtPopulacao = new ui::DBEdit(&dsCidade, "VLR_POPULACAO", &form);
    ui::DBNavigator* nav = new ui::DBNavigator(&form);

    DBEditTest()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(edtNome);
        layout->addWidget(edtPopulacao);
        layout->addWidget(nav);
        nav->setDataSource(&dsCidade);
        edtNome->setUpperCase(true);
        activate(form);
    }
};

} // namespace

TEST_F(DBEditTest, ShowsTheFieldOfTheCurrentRecord)
{
    EXPECT_EQ(edtNome->text(), "GOIÂNIA");
    cdsCidade.next();
    EXPECT_EQ(edtNome->text(), "ANÁPOLIS");
    // Insert starts an empty record, which the edit shows as empty text; Cancel brings back the
    // record it left.
    nav->click(ui::DBNavigator::Insert);
    EXPECT_EQ(edtNome->text(), "");
    nav->click(ui::DBNavigator::Cancel);
    EXPECT_EQ(edtNome->text(), "ANÁPOLIS");
}

TEST_F(DBEditTest, ARecordsTextWiderThanTheEditShowsItsBeginning)
{
    // The name edit does not have the focus while the record changes.
    edtPopulacao->setFocus(Qt::OtherFocusReason);
    // The edit is made as wide as three letters, so the next record's name cannot fit.
    edtNome->setFixedWidth(edtNome->fontMetrics().horizontalAdvance("ANÁ"));
    cdsCidade.next();
    EXPECT_EQ(edtNome->text(), "ANÁPOLIS");
    // With the cursor at 0, the text scrolls to show its start rather than its end.
    EXPECT_EQ(edtNome->cursorPosition(), 0);
}

TEST_F(DBEditTest, TypingEditsTheRecordAndThePostWritesItUpperCased)
{
    edtNome->selectAll();
    type(edtNome, "goiania velha");
    EXPECT_EQ(cdsCidade.state(), data::State::Edit) << "typing put the browsing dataset into edit";
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "GOIÂNIA") << "not written before the post";
    nav->click(ui::DBNavigator::Post);
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    // The post writes the text upper-cased, as setUpperCase asks, and changes the row in the
    // database.
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 1"), "GOIANIA VELHA");
}

TEST_F(DBEditTest, LeavingTheEditWritesTheFieldAndEscapeTakesTheTypingBack)
{
    edtPopulacao->selectAll();
    type(edtPopulacao, "12a3");
    EXPECT_EQ(edtPopulacao->text(), "123") << "a letter cannot go into an integer field";
    // Escape restores the record's value and drops the typed digits.
    press(edtPopulacao, Qt::Key_Escape);
    EXPECT_EQ(edtPopulacao->text(), "1437237");

    edtPopulacao->selectAll();
    type(edtPopulacao, "500");
    press(edtPopulacao, Qt::Key_Return); // Enter moves the focus on, and leaving writes the field
    EXPECT_NE(QApplication::focusWidget(), edtPopulacao);
    EXPECT_EQ(cdsCidade.field("VLR_POPULACAO").asInteger(), 500);
}

// Text dropped with the mouse into a browsed record is an edit of it, as typing is: it is kept.
TEST_F(DBEditTest, TextDroppedIntoTheEditEditsTheRecord)
{
    ASSERT_EQ(cdsCidade.state(), data::State::Browse);
    // The dropped text lands after the name, is upper-cased like typed text and puts the dataset
    // into edit.
    drop(edtNome, " velha");
    EXPECT_EQ(edtNome->text(), "GOIÂNIA VELHA");
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    cdsCidade.post();
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "GOIÂNIA VELHA");
}

TEST_F(DBEditTest, ARefusedValueIsShownAndTheFocusComesBack)
{
    // The handler refuses a negative population with a data error, which the edit must report and
    // then survive.
    auto guard = cdsCidade.field("VLR_POPULACAO").onValidate.install([](data::Field& f) {
        if (f.asInteger() < 0)
            throw data::Error("População inválida.");
    });
    edtPopulacao->selectAll();
    type(edtPopulacao, "-5");
    press(edtPopulacao, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastMessage(), "População inválida.");
    // Events run first because the focus comes back to the edit only after them.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edtPopulacao);
    // The refused value is not written, so the field keeps the record's 1437237.
    EXPECT_EQ(cdsCidade.field("VLR_POPULACAO").asInteger(), 1437237);
}

TEST_F(DBEditTest, TheFieldCallsOneEditToTheFocusTheFirstThatCanTakeItBringingItsPageForward)
{
    // Bound to the same field, in this order: on a disabled source, disabled, hidden, on a page at
    // the back, on the page in front.
    data::DataSource desligada(&cdsCidade);
    desligada.setEnabled(false);
    QTabWidget tabs;
    auto* fundo = new QWidget;
    auto* frente = new QWidget;
    auto* layout = new QVBoxLayout(fundo);
    auto* semFonte = new ui::DBEdit(&desligada, "COD_UF");
    auto* inativa = new ui::DBEdit(&dsCidade, "COD_UF");
    auto* oculta = new ui::DBEdit(&dsCidade, "COD_UF");
    auto* atras = new ui::DBEdit(&dsCidade, "COD_UF");
    for (ui::DBEdit* w : {semFonte, inativa, oculta, atras})
        layout->addWidget(w);
    auto* naFrente = new ui::DBEdit(&dsCidade, "COD_UF", frente);
    inativa->setEnabled(false);
    oculta->hide();
    tabs.addTab(fundo, "Cadastro");
    tabs.addTab(frente, "Consulta");
    tabs.setCurrentWidget(frente);
    activate(tabs);
    // focusControl passes over the edit on the disabled source, the disabled edit and the hidden
    // one, takes atras and switches the tab widget to its page.
    cdsCidade.field("COD_UF").focusControl();
    EXPECT_EQ(tabs.currentWidget(), fundo);
    EXPECT_EQ(QApplication::focusWidget(), atras);

    // On a page whose tab is hidden it cannot: the next one takes it.
    tabs.setTabVisible(0, false);
    // Clearing the focus first shows that focusControl itself gave it to naFrente.
    naFrente->clearFocus();
    cdsCidade.field("COD_UF").focusControl();
    EXPECT_EQ(QApplication::focusWidget(), naFrente);
}

TEST_F(DBEditTest, ADisabledDataSourcesControlsShowNothingAndTakeNothing)
{
    dsCidade.setEnabled(false);
    // Disabling the source makes the dataset look inactive to its controls, although the dataset
    // stays open, as the next() below shows.
    EXPECT_EQ(dsCidade.state(), data::State::Inactive);
    EXPECT_EQ(edtNome->text(), "");
    EXPECT_FALSE(nav->button(ui::DBNavigator::Insert)->isEnabled());
    edtNome->setFocus();
    type(edtNome, "x");
    press(edtNome, Qt::Key_Tab);
    // The dataset still moves while its source is disabled; the controls must not follow it.
    cdsCidade.next();
    EXPECT_EQ(cdsCidade.state(), data::State::Browse) << "typing put nothing into edit";
    EXPECT_EQ(edtNome->text(), "") << "nor into the edit";
    cdsCidade.field("DES_NOME").focusControl();
    EXPECT_NE(QApplication::focusWidget(), edtNome);

    dsCidade.setEnabled(true);
    EXPECT_EQ(dsCidade.state(), data::State::Browse);
    EXPECT_EQ(edtNome->text(), "ANÁPOLIS") << "the row the dataset moved to meanwhile";
    EXPECT_TRUE(nav->button(ui::DBNavigator::Insert)->isEnabled());
}

// The first key also puts the browsing dataset into edit, which shows the record again.
TEST_F(DBEditTest, ANewEditMaskOfTheFieldIsTypedThroughAtOnce)
{
    data::Field& nome = cdsCidade.field("DES_NOME");
    // The format is mask, then 1 to keep the literals in the stored value, then the blank
    // character; the expected 45.218.736/0001-79 shows the literals kept.
    nome.setEditMask("999\\.999\\.999\\-99;1;");
    edtNome->setFocus(Qt::OtherFocusReason);
    nome.setEditMask("99\\.999\\.999\\/9999\\-99;1;"); // while the edit has the focus
    edtNome->selectAll();
    // Fourteen digits fit the new mask, while the old one holds eleven, so the stored text shows
    // which mask the edit used.
    type(edtNome, "45218736000179");
    press(edtNome, Qt::Key_Return);
    EXPECT_EQ(nome.asString(), "45.218.736/0001-79");
}

TEST_F(DBEditTest, AMaskedEditReachedByTheKeyboardIsTypedOverFromItsFirstPosition)
{
    data::Field& nome = cdsCidade.field("DES_NOME");
    nome.setEditMask("!99/99/9999;1;_");
    cdsCidade.edit();
    nome.setAsString("14/03/1982"); // a full text leaves the cursor after its end
    cdsCidade.post();
    edtPopulacao->setFocus(Qt::OtherFocusReason);
    // The insert leaves the name empty under the mask the edit last showed filled.
    nav->click(ui::DBNavigator::Insert);
    type(edtNome, "05031990");
    // Typing starts at the mask's first place, not where the earlier full text left the cursor.
    EXPECT_EQ(edtNome->displayText(), "05/03/1990");
}

TEST_F(DBEditTest, AClickIntoAnEmptyMaskedTextTypesFromItsFirstPosition)
{
    cdsCidade.field("DES_NOME").setEditMask("99.999-999;1;_");
    nav->click(ui::DBNavigator::Insert);
    // The click lands near the right end of the empty masked text; typing must still begin at its
    // first place.
    click(edtNome, QPoint(edtNome->width() - 4, edtNome->height() / 2)); // far right
    type(edtNome, "74000200");
    EXPECT_EQ(edtNome->displayText(), "74.000-200");
}

TEST_F(DBEditTest, ANewEditMaskOfTheFieldShowsAtOnce)
{
    data::Field& nome = cdsCidade.field("DES_NOME");
    cdsCidade.edit();
    nome.setValue("12345678901");
    nome.setEditMask("999.999.999-99;1;");
    // A new mask reaches the shown text at once, with no move of the record.
    EXPECT_EQ(edtNome->text(), "123.456.789-01");
    nome.setEditMask({});
    EXPECT_EQ(edtNome->text(), "12345678901");
    // cancel drops the value set above, so the record stays as it was loaded.
    cdsCidade.cancel();
}
