#include "platform/ui/Edit.h"
#include "FormTest.h"
#include "platform/ui/MaskEdit.h"

#include <QTest>

using EditTest = FormTest;

TEST_F(EditTest, TypedKeysAreUpperCasedAndFilteredAsTheEditAsks)
{
    const ui::KeyFilter digits = [](QChar key, const QString&) {
        return key.isDigit() || key == QChar(8) ? key : QChar();
    };
    // A decimal entry: the point types a comma, and a second comma is swallowed.
    const ui::KeyFilter decimal = [](QChar key, const QString& text) {
        if (key == '.')
            key = ',';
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

TEST_F(EditTest, BackspaceGoesThroughTheFilter)
{
    ui::Edit edit;
    QList<QChar> seen;
    edit.setKeyFilter([&](QChar key, const QString&) {
        seen << key;
        return key;
    });
    type(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1");
    EXPECT_EQ(seen.last(), QChar(8));
}

TEST_F(EditTest, AMaskedEditGivesItsTextAsTheMaskKeepsIt)
{
    struct Case
    {
        const char* mask;
        QString typed;
        QString value;
    };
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
        edit.setCursorPosition(0);
        type(&edit, c.typed);
        EXPECT_EQ(edit.value(), c.value);
    }
}
