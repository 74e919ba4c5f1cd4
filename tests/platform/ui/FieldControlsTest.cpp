/*
 * Tests data-aware controls over one in-memory record of a client dataset built in the fixture: a
 * radio group, a check box, edits with masks and number formats, a memo, and an image. Each test
 * adds its controls to the fixture's form through add(), then drives them by mouse, keys,
 * clipboard or drop, and checks the field values and the dataset's state. The Brazilian member
 * switches the global number settings for the fixture's lifetime, so a comma is the decimal
 * separator and a point separates thousands. It restores the previous settings when destroyed,
 * after the dataset and form, which are declared after it.
 */
#include "FormTest.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/text/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Form.h"

#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One in-memory client record with the kinds of columns the controls show.
struct FieldControlsTest : FormTest
{
    // Numbers as the program writes them once the user has logged in.
    struct Brazilian
    {
        // Saved before the constructor body replaces the settings, so the destructor can put them
        // back.
        text::FormatSettings previous = text::formatSettings();
        Brazilian() { text::setFormatSettings(text::FormatSettings::brazilian()); }
        ~Brazilian() { text::setFormatSettings(previous); }
    } brazilian;
    data::ClientDataSet cds;
    data::DataSource ds{&cds};
    ui::Form form;
    QVBoxLayout* layout = new QVBoxLayout(&form);

    FieldControlsTest()
    {
        cds.addField("TIP_PESSOA", data::FieldType::String, 1);
        cds.addField("TIP_STA", data::FieldType::String, 1);
        cds.addField("DES_FONE", data::FieldType::String, 13);
        cds.addField("NUM_CPF", data::FieldType::String, 11);
        cds.addField("OBSERVACAO", data::FieldType::String, 10);
        cds.addField("VLR_LIMITE", data::FieldType::Decimal, 0, data::FieldKind::Data, 2);
        cds.createDataSet();
        cds.append();
        cds.field("TIP_PESSOA").setValue("J");
        cds.field("TIP_STA").setValue("N");
        // Stored as 1234.5, which the number test edits as "1234,5".
        cds.field("VLR_LIMITE").setValue(db::Decimal(12345, 1));
        // Leaves the dataset browsing its only record.
        cds.post();
    }

    template <typename W> W* add(W* w)
    {
        layout->addWidget(w);
        return w;
    }
};

} // namespace

TEST_F(FieldControlsTest, RadioGroupShowsAndWritesTheValueOfTheItem)
{
    auto* rdg = add(new ui::DBRadioGroup("Tipo pessoa", &ds, "TIP_PESSOA"));
    rdg->setItems({"Física", "Jurídica"});
    rdg->setValues({"F", "J"});
    rdg->setColumns(2);
    activate(form);
    // The record holds "J", the second value, so the second item is selected.
    EXPECT_EQ(rdg->itemIndex(), 1);

    // A click on the first button puts the dataset into Edit and writes that item's value.
    QTest::mouseClick(rdg->findChildren<QRadioButton*>()[0], Qt::LeftButton);
    EXPECT_EQ(cds.state(), data::State::Edit);
    EXPECT_EQ(cds.field("TIP_PESSOA").asString(), "F");

    // A value that no item stands for gives index -1, and setting an index writes its value back.
    cds.field("TIP_PESSOA").setValue("X"); // no item stands for it
    EXPECT_EQ(rdg->itemIndex(), -1);
    rdg->setItemIndex(1);
    EXPECT_EQ(cds.field("TIP_PESSOA").asString(), "J");
}

TEST_F(FieldControlsTest, CheckBoxWritesItsValuesAndShowsOthersAsPartlyTicked)
{
    auto* chk = add(new ui::DBCheckBox("Ativo", &ds, "TIP_STA"));
    // The record's "N" is the unchecked value, so the box starts unticked.
    chk->setValues("S", "N");
    activate(form);
    EXPECT_EQ(chk->checkState(), Qt::Unchecked);
    // The point five pixels in at mid-height lands on the box's indicator.
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(5, chk->height() / 2));
    EXPECT_EQ(cds.field("TIP_STA").asString(), "S");
    EXPECT_EQ(chk->checkState(), Qt::Checked);
    cds.field("TIP_STA").clear();
    // A cleared field matches neither value and shows as partly ticked. A click from there writes
    // the checked value.
    EXPECT_EQ(chk->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(5, chk->height() / 2));
    EXPECT_EQ(cds.field("TIP_STA").asString(), "S");
}

TEST_F(FieldControlsTest, MaskedTextIsStoredWithOrWithoutItsLiteralsAsTheMaskSays)
{
    cds.field("DES_FONE").setEditMask("(99)9999-9999;1;_");
    // Going by the results, the phone's ";1" mask stores its brackets and dash, while the CPF's
    // ";0" mask stores the digits alone.
    cds.field("NUM_CPF").setEditMask("999.999.999-99;0;_");
    auto* fone = add(new ui::DBEdit(&ds, "DES_FONE"));
    auto* cpf = add(new ui::DBEdit(&ds, "NUM_CPF"));
    activate(form);
    type(fone, "6232124455");
    type(cpf, "52998224725");
    cds.post();
    EXPECT_EQ(cds.field("DES_FONE").asString(), "(62)3212-4455");
    EXPECT_EQ(cds.field("NUM_CPF").asString(), "52998224725");
    EXPECT_EQ(fone->displayText(), "(62)3212-4455");
}

TEST_F(FieldControlsTest, NumbersShowTheirDisplayFormatAndAreEditedInTheirEditFormat)
{
    cds.field("VLR_LIMITE").setDisplayFormat(",0.00");
    auto* limite = add(new ui::DBEdit(&ds, "VLR_LIMITE"));
    auto* other = add(new ui::DBText(&ds, "VLR_LIMITE"));
    activate(form);
    // Moving the focus away first makes the edit show the display format, with a thousands
    // separator and two decimals.
    other->setFocus();
    EXPECT_EQ(limite->text(), "1.234,50");
    EXPECT_EQ(other->text(), "1.234,50");
    limite->setFocus();
    // While the edit has focus, the value is shown without the thousands point or padded decimals.
    EXPECT_EQ(limite->text(), "1234,5");
    limite->selectAll();
    type(limite, "99,9");
    cds.post();
    // The stored decimal prints with a point and its two decimal places, whatever the screen
    // format.
    EXPECT_EQ(cds.field("VLR_LIMITE").asDecimal().toString(), "99.90");
}

TEST_F(FieldControlsTest, MemoTypesUpperCaseWithinTheFieldSize)
{
    auto* memo = add(new ui::DBMemo(&ds, "OBSERVACAO"));
    memo->setUpperCase(true);
    activate(form);
    type(memo, "cliente antigo");
    // The field holds 10 characters, so typing stops after "CLIENTE AN".
    EXPECT_EQ(memo->toPlainText(), "CLIENTE AN");
    cds.post();
    EXPECT_EQ(cds.field("OBSERVACAO").asString(), "CLIENTE AN");
    // What is pasted into the full memo over all it holds is typed in upper case, within the size too.
    QGuiApplication::clipboard()->setText("vip da zona sul");
    // Ctrl+A selects everything, so the paste replaces the whole memo before it is upper-cased and
    // cut to 10 characters.
    press(memo, Qt::Key_A, Qt::ControlModifier);
    press(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "VIP DA ZON");
    cds.post();
    EXPECT_EQ(cds.field("OBSERVACAO").asString(), "VIP DA ZON");
}

// Text dropped with the mouse into a browsed record is an edit of it, as typing is: it is kept.
TEST_F(FieldControlsTest, TextDroppedIntoAMemoEditsTheRecord)
{
    auto* memo = add(new ui::DBMemo(&ds, "OBSERVACAO"));
    memo->setUpperCase(true);
    activate(form);
    ASSERT_EQ(cds.state(), data::State::Browse);
    // A drop on a browsed record puts the dataset into Edit, as typing does.
    drop(memo, "vip");
    EXPECT_EQ(memo->toPlainText(), "VIP");
    EXPECT_EQ(cds.state(), data::State::Edit);
    cds.post();
    EXPECT_EQ(cds.field("OBSERVACAO").asString(), "VIP");
}

TEST_F(FieldControlsTest, ImageShowsTheJpegOfItsBlobAndNothingForAnEmptyOne)
{
    cds.close();
    cds.addField("IMG_PRODUTO", data::FieldType::Blob);
    // Recreating the dataset with the blob field leaves only the three records appended below, so
    // first() reaches the JPEG.
    cds.createDataSet();
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    red.save(&buffer, "JPG");
    // There are three records: a real JPEG, bytes that are no picture, and one whose blob is never
    // set.
    for (const QByteArray& bytes : {jpeg, QByteArray("not a picture"), QByteArray()}) {
        cds.append();
        if (!bytes.isEmpty())
            cds.field("IMG_PRODUTO").setValue(bytes);
        cds.post();
    }
    ui::DBImage img(&ds, "IMG_PRODUTO");
    cds.first();
    // The 8 by 6 red image is decoded from the blob of the current record.
    EXPECT_EQ(img.picture().size(), QSize(8, 6));
    cds.next();
    // Undecodable bytes and an unset blob both give a null picture.
    EXPECT_TRUE(img.picture().isNull());
    cds.next();
    EXPECT_TRUE(img.picture().isNull());
}
