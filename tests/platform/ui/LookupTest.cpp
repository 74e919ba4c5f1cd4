#include "DataFormTest.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBLookupListBox.h"
#include "platform/ui/Events.h"

#include <QTableView>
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
