/*
 * Checks the control grid, which repeats one panel per record of its data source and edits only in
 * the panel of the current record. The fixture lays the grid out 2 by 2. Its panel maker puts a
 * label and a name edit bound to the source in each panel, and the helpers read every panel's edit
 * to see which records are shown.
 */
#include "platform/ui/DBCtrlGrid.h"
#include "DataFormTest.h"
#include "platform/ui/DBEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

namespace {

struct DBCtrlGridTest : DataFormTest
{
    ui::DBCtrlGrid* grid = new ui::DBCtrlGrid(&form);

    DBCtrlGridTest()
    {
        (new QHBoxLayout(&form))->addWidget(grid);
        grid->setLayout(2, 2);
        // The maker receives a panel and the data source and fills the panel; edit() below finds
        // the one DBEdit it adds.
        grid->setPanelMaker([](QWidget* panel, data::DataSource* ds) {
            auto* row = new QHBoxLayout(panel);
            row->addWidget(new QLabel("Cidade:"));
            row->addWidget(new ui::DBEdit(ds, "DES_NOME"));
        });
        grid->setDataSource(&dsCidade);
        activate(form);
    }

    ui::DBEdit* edit(int panel) { return grid->panel(panel)->findChild<ui::DBEdit*>(); }
    QStringList shown()
    {
        QStringList names;
        for (int i = 0; i < grid->panelCount(); ++i)
            names << edit(i)->text();
        return names;
    }
};

} // namespace

TEST_F(DBCtrlGridTest, EachPanelShowsARecordAndOnlyTheCurrentOneEdits)
{
    EXPECT_EQ(shown().mid(0, 3), QStringList({"GOIÂNIA", "ANÁPOLIS", "APARECIDA DE GOIÂNIA"}));
    EXPECT_EQ(shown()[3], cdsCidade.viewValue(3, cdsCidade.field("DES_NOME")).toString());
    EXPECT_EQ(grid->activePanel(), 0);
    // Typing into a panel that is not the active one must leave the dataset browsing.
    type(edit(1), "x");
    EXPECT_EQ(cdsCidade.state(), data::State::Browse) << "another record's panel is read-only";

    QTest::mouseClick(edit(2), Qt::LeftButton);
    // The click moves the dataset's cursor to the third record, whose code is 3, and makes its
    // panel the active one.
    EXPECT_EQ(cdsCidade.field("COD_CIDADE").asInteger(), 3);
    EXPECT_EQ(grid->activePanel(), 2);
    edit(2)->selectAll();
    type(edit(2), "APARECIDA");
    press(edit(2), Qt::Key_Down); // the record is left: posted
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 3"), "APARECIDA");
    EXPECT_EQ(grid->activePanel(), 3);
}

TEST_F(DBCtrlGridTest, PagesFollowTheCursorAndCtrlDeleteDeletesOnlyWhenAllowed)
{
    // With four panels to a page, PageDown from record 1 lands on record 5. The first panel then
    // shows that record, at row index 4, as the active one.
    press(edit(0), Qt::Key_PageDown);
    EXPECT_EQ(cdsCidade.recNo(), 5);
    EXPECT_EQ(grid->panelRow(0), 4);
    EXPECT_EQ(grid->activePanel(), 0);

    const int rows = cdsCidade.recordCount();
    // With deleting off, Ctrl+Delete leaves the record count alone; with it on, exactly one record
    // goes.
    grid->setAllowDelete(false);
    press(edit(0), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cdsCidade.recordCount(), rows);
    grid->setAllowDelete(true);
    press(edit(0), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cdsCidade.recordCount(), rows - 1);
}

TEST_F(DBCtrlGridTest, EscapeTakesBackTheEditsTextThenGivesUpTheRecord)
{
    const QString name = edit(0)->text();
    edit(0)->setFocus();
    edit(0)->selectAll();
    type(edit(0), "trindade");
    ASSERT_EQ(cdsCidade.state(), data::State::Edit);
    press(edit(0), Qt::Key_Escape); // the edit's text back; the record still edited
    EXPECT_EQ(edit(0)->text(), name);
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    press(edit(0), Qt::Key_Escape); // and given up
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(edit(0)->text(), name);
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 1"), name);
}
