#include "DataFormTest.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBLookupListBox.h"
#include "platform/ui/Events.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

struct LookupTest : DataFormTest
{
    ui::DBLookupComboBox* cbxUF = new ui::DBLookupComboBox(&form);
    ui::DBEdit* edtNomeUF = new ui::DBEdit(&dsUF, "DES_NOM", &form); // shows the list's row

    LookupTest()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(cbxUF);
        layout->addWidget(edtNomeUF);
        cbxUF->setDataSource(&dsCidade);
        cbxUF->setDataField("COD_UF");
        cbxUF->setListSource(&dsUF);
        cbxUF->setKeyField("COD_UF");
        cbxUF->setListField("DES_NOM");
        activate(form);
    }

    int rowOf(const QString& text) { return cbxUF->findText(text); }
};

} // namespace

TEST_F(LookupTest, ShowsTheRowOfTheKeyAndMovesTheListThere)
{
    EXPECT_EQ(cbxUF->currentText(), "GOIÁS");
    EXPECT_EQ(cdsUF.field("COD_UF").asString(), "GO");
    EXPECT_EQ(edtNomeUF->text(), "GOIÁS");
}

TEST_F(LookupTest, ChoosingWritesTheKeyAndPositionsTheList)
{
    cbxUF->setFocus();
    cbxUF->choose(rowOf("BAHIA"));
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    EXPECT_EQ(cdsCidade.field("COD_UF").asString(), "BA");
    EXPECT_EQ(cdsUF.field("COD_UF").asString(), "BA");
    EXPECT_EQ(edtNomeUF->text(), "BAHIA");
    cdsCidade.post();
    EXPECT_EQ(db.scalar("select COD_UF from CIDADE where COD_CIDADE = 1"), "BA");

    press(cbxUF, Qt::Key_Delete);
    EXPECT_TRUE(cdsCidade.field("COD_UF").isNull());
    EXPECT_EQ(cbxUF->currentText(), "");
}

TEST_F(LookupTest, EnterReachesTheComboAfterTheListWasPositioned)
{
    // The key-copy routine of the forms runs on Enter and reads the list's current row.
    QString keySeen;
    ui::onKeyPress(cbxUF, [&](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return)
            keySeen = cbxUF->listSource()->dataSet()->field(cbxUF->keyField()).asString();
    });
    cbxUF->choose(rowOf("PARÁ"));
    press(cbxUF, Qt::Key_Return);
    EXPECT_EQ(keySeen, "PA");
}

TEST_F(LookupTest, AComboWithoutFieldKeepsItsKeyAndSeveralListFieldsDropDownAsColumns)
{
    ui::DBLookupComboBox cbx;
    cbx.setListSource(&dsUF);
    cbx.setKeyField("COD_UF");
    cbx.setListField("COD_UF;DES_NOM");
    cbx.setKeyValue("MG");
    EXPECT_EQ(cbx.currentText(), "MG");
    EXPECT_EQ(cdsUF.field("DES_NOM").asString(), "MINAS GERAIS");
    cbx.choose(cbx.findText("SP"));
    EXPECT_EQ(cbx.keyValue().toString(), "SP");
    EXPECT_EQ(cdsUF.field("COD_UF").asString(), "SP");
    cbx.setDropDownWidth(300);
    cdsUF.close(); // the list read again keeps its drop-down's shape and width
    cdsUF.open();
    cbx.showPopup();
    auto* dropDown = qobject_cast<QTableView*>(cbx.view());
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->model()->columnCount(), 2);
    EXPECT_GE(dropDown->minimumWidth(), 300);
    cbx.hidePopup();
}

TEST_F(LookupTest, AReadOnlyComboOrFieldRefusesTheChoice)
{
    cbxUF->setReadOnly(true);
    cbxUF->choose(rowOf("BAHIA"));
    EXPECT_EQ(cdsCidade.field("COD_UF").asString(), "GO");
    EXPECT_EQ(cbxUF->currentText(), "GOIÁS");
    cbxUF->setReadOnly(false);
    cdsCidade.field("COD_UF").setReadOnly(true);
    cbxUF->choose(rowOf("BAHIA"));
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(cbxUF->currentText(), "GOIÁS");
}

TEST_F(LookupTest, ListBoxSelectsTheRowOfTheKeyAndWritesTheSelectedKey)
{
    ui::DBLookupListBox lst;
    lst.setDataSource(&dsCidade);
    lst.setDataField("COD_UF");
    lst.setListSource(&dsUF);
    lst.setKeyField("COD_UF");
    lst.setListField("DES_NOM");
    EXPECT_EQ(lst.currentIndex().data().toString(), "GOIÁS");
    const QModelIndex df =
        lst.model()->match(lst.model()->index(0, 0), Qt::DisplayRole, "DISTRITO FEDERAL").value(0);
    ASSERT_TRUE(df.isValid());
    lst.setCurrentIndex(df);
    EXPECT_EQ(cdsCidade.field("COD_UF").asString(), "DF");
}

TEST_F(LookupTest, AListReadAPacketAtATimeShowsAKeyBeyondItAndDropsDownWhole)
{
    cdsCidade.close(); // no key to show
    cdsUF.close();
    cdsUF.setPacketRecords(1);
    cdsUF.open();
    EXPECT_EQ(cbxUF->count(), 1);
    cbxUF->showPopup();
    EXPECT_EQ(cbxUF->count(), db.count("UF"));
    cbxUF->hidePopup();

    cdsUF.close();
    cdsUF.open();
    cdsCidade.open(); // GO stands beyond the first packet
    EXPECT_EQ(cbxUF->currentText(), "GOIÁS");
    EXPECT_EQ(cdsUF.field("COD_UF").asString(), "GO");
}

// A list of one row, nothing chosen yet, dropped down: below its box, its row on the list's own
// colour, as a list that can be chosen from (laid over the box in the window's grey, it looked
// disabled).
TEST_F(LookupTest, AListOfOneRowDropsDownBelowItsBoxAsAListToChooseFrom)
{
    cdsCidade.edit();
    cdsCidade.field("COD_UF").clear();
    cdsUF.setFilter("COD_UF = 'GO'");
    cdsUF.setFiltered(true);
    ASSERT_EQ(cbxUF->count(), 1);
    ASSERT_EQ(cbxUF->currentIndex(), -1);
    cbxUF->showPopup();
    QWidget* popup = cbxUF->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_GE(popup->geometry().top(), cbxUF->mapToGlobal(QPoint(0, cbxUF->height())).y() - 1)
        << "the list drops down below the box";
    const QRect row = cbxUF->view()->visualRect(cbxUF->view()->model()->index(0, 0));
    const QImage drawn = cbxUF->view()->viewport()->grab().toImage();
    const QColor background = drawn.pixelColor(row.right() - 2, row.center().y());
    EXPECT_NE(background, cbxUF->palette().color(QPalette::Window)) << background.name().toStdString();
    cbxUF->hidePopup();
    cdsUF.setFiltered(false);
    cdsCidade.cancel();
}

// The user opened a list, then clicks another box and types: the click closes the list and goes on to
// the box, so the text typed lands there (it went to the list, and Tab lost it).
TEST_F(LookupTest, AClickOutsideTheOpenListGivesTheControlClickedTheFocusAndWhatIsTyped)
{
    auto* codigo = new QLineEdit(&form);
    static_cast<QVBoxLayout*>(form.layout())->insertWidget(0, codigo); // above the box, clear of its list
    QApplication::processEvents();
    cbxUF->setFocus();
    cbxUF->showPopup();
    QWidget* popup = cbxUF->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QPoint over = popup->mapFromGlobal(codigo->mapToGlobal(codigo->rect().center()));
    QTest::mouseClick(popup, Qt::LeftButton, {}, over);
    QApplication::processEvents(); // the box clicked takes the focus
    activate(form);                // as the window system gives the window back its activation
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), codigo);
    QTest::keyClicks(QApplication::focusWidget(), "1584");
    EXPECT_EQ(codigo->text(), "1584");
    EXPECT_EQ(cdsCidade.field("COD_UF").asString(), "GO") << "the list's choice stays";
}

// A read-only box shows a value, not a choice: the window gives it the width of the name it shows.
TEST_F(LookupTest, AReadOnlyBoxIsAsWideAsTheNameItShowsAnotherShowsWhatItCutsAsItsTooltip)
{
    cdsUF.append();
    cdsUF.field("COD_UF").setValue("ZZ");
    cdsUF.field("DES_NOM").setValue("DISTRIBUIDORA SERRA DOURADA LTDA");
    cdsUF.post();
    cdsCidade.edit();
    cdsCidade.field("COD_UF").setValue("ZZ");
    // A box that may be narrower than its names, as the forms that fit many in a row have them.
    cbxUF->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxUF->setMinimumContentsLength(4);
    cbxUF->setReadOnly(true);
    form.resize(60, form.height()); // narrower than any name
    QApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(cbxUF);
    const QRect text =
        cbxUF->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, cbxUF);
    EXPECT_EQ(cbxUF->currentText(), "DISTRIBUIDORA SERRA DOURADA LTDA");
    EXPECT_GE(text.width(), cbxUF->fontMetrics().horizontalAdvance(cbxUF->currentText()));

    // A box the user chooses in keeps the width the window gives it: the name it cuts shows whole as
    // its tooltip.
    cbxUF->setReadOnly(false);
    QApplication::processEvents(); // the window's least width follows
    form.resize(60, form.height());
    QApplication::processEvents();
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, cbxUF->rect().center(), cbxUF->mapToGlobal(cbxUF->rect().center()));
    QApplication::sendEvent(cbxUF, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("DISTRIBUIDORA SERRA DOURADA LTDA"));
    QToolTip::hideText();
    cdsCidade.cancel();
    cdsUF.cancelUpdates();
}
