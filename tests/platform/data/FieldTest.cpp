// Field values: conversions, sizes, masks, formats, ranges.
#include "DataTestSupport.h"
#include "platform/data/EditMask.h"
#include "platform/data/Error.h"

#include <gtest/gtest.h>

using data::ClientDataSet;
using data::EditMask;
using data::FieldKind;
using data::FieldType;
using db::Decimal;

namespace {

// Each test gets a fresh dataset with one appended row, so every value a test sets lands on that
// single row.
class FieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size 13 is what the truncation test counts against.
        cds.addField("DES_FAX", FieldType::String, 13);
        cds.addField("COD_CNPJ", FieldType::FixedChar, 18);
        // The last argument gives VLR a scale of 2, which is why its values read back with two
        // decimals, as in "0.30" and "1234.50".
        cds.addField("VLR", FieldType::Decimal, 0, FieldKind::Data, 2);
        cds.addField("PERC", FieldType::Currency);
        cds.addField("QTD", FieldType::Integer);
        cds.addField("CUSTO", FieldType::Float);
        cds.addField("DATA", FieldType::Date);
        // The range is inclusive: 99 is taken, while 99.01 and -1 are refused.
        cds.addField("PER_DESC", FieldType::Decimal, 0, FieldKind::Data, 2).setRange(0, 99);
        // The fields are declared before createDataSet, and append then gives the tests a row to
        // write into.
        cds.createDataSet();
        cds.append();
    }
    // Returns a reference to the field, so calls chain straight onto it.
    data::Field& f(const char* name) { return cds.field(name); }
    ClientDataSet cds;
};

} // namespace

TEST_F(FieldTest, TextLongerThanTheFieldIsCutAndEmptyTextIsNull)
{
    // Only the first 13 characters are kept, so the final '5' is dropped.
    f("DES_FAX").setValue("(62)3333-44445"); // 14 characters into 13
    EXPECT_EQ(f("DES_FAX").asString(), "(62)3333-4444");
    // Empty text does not become an empty string: the field reads back as null.
    f("DES_FAX").setValue("");
    EXPECT_TRUE(f("DES_FAX").isNull());
}

TEST_F(FieldTest, CurrencyRoundsHalfEvenToFourPlacesAndDecimalsToTheirScale)
{
    // The digit before the dropped 5 decides the result. In 1.23445 it is an even 4, so the value
    // stays 1.2344. In 1.23455 it is an odd 5, so the value goes up to 1.2346.
    f("PERC").setAsCurrency(Decimal::parse(u"1.23445"));
    EXPECT_EQ(f("PERC").asCurrency().toString(), "1.2344");
    f("PERC").setAsCurrency(Decimal::parse(u"1.23455"));
    EXPECT_EQ(f("PERC").asCurrency().toString(), "1.2346");
    // The 2.675 case ends on an odd 7, so it rounds up to 2.68.
    f("VLR").setValue(Decimal::parse(u"2.675"));
    EXPECT_EQ(f("VLR").asDecimal().toString(), "2.68");
    // As a double, 0.1 + 0.2 is slightly above 0.3. Rounding to scale 2 removes the excess, so the
    // field holds 0.30.
    f("VLR").setValue(0.1 + 0.2); // a double lands at the field's scale
    EXPECT_EQ(f("VLR").asDecimal().toString(), "0.30");
}

TEST_F(FieldTest, ConversionsBetweenTypes)
{
    // 2.5 goes to the even neighbour 2, where rounding half up would give 3.
    f("QTD").setValue(Decimal::parse(u"2.5")); // whole numbers round half-even
    EXPECT_EQ(f("QTD").asInteger(), 2);
    f("QTD").setAsString("12");
    EXPECT_EQ(f("QTD").asInteger(), 12);
    f("VLR").setValue(Decimal::parse(u"7.99"));
    // asInteger cuts the fraction off rather than rounding, so 7.99 reads as 7. asString uses a
    // comma as the decimal separator.
    EXPECT_EQ(f("VLR").asInteger(), 7); // decimals dropped
    EXPECT_EQ(f("VLR").asString(), "7,99");
    // Text is read in Brazilian form, with '.' grouping thousands and ',' marking decimals, and it
    // is stored at the field's scale of 2.
    f("VLR").setAsString("1.234,5");
    EXPECT_EQ(f("VLR").asDecimal().toString(), "1234.50");
    f("CUSTO").setValue("3,25");
    EXPECT_DOUBLE_EQ(f("CUSTO").asFloat(), 3.25);
    // The day comes first, so "05/03/2024" is 5 March.
    f("DATA").setAsString("05/03/2024");
    EXPECT_EQ(f("DATA").asDate(), QDate(2024, 3, 5));
    // Text that is not a number, or a date that does not exist, throws instead of storing null.
    EXPECT_THROW(f("QTD").setAsString("doze"), data::Error);
    EXPECT_THROW(f("DATA").setAsString("31/02/2024"), data::Error);
    // Text made only of blanks counts as empty, so the field becomes null.
    f("QTD").setAsString("  ");
    EXPECT_TRUE(f("QTD").isNull());
}

TEST_F(FieldTest, RangeCheckRefusesOutsideValues)
{
    // After 99 is stored, the two refused values below leave it unchanged, as the final check
    // confirms.
    f("PER_DESC").setValue(99);
    EXPECT_THROW(f("PER_DESC").setValue(Decimal::parse(u"99.01")), data::Error);
    EXPECT_THROW(f("PER_DESC").setValue(-1), data::Error);
    EXPECT_EQ(f("PER_DESC").asInteger(), 99);
}

TEST_F(FieldTest, DisplayFormatsInBrazilianStyle)
{
    // Each case gives a display format, the value as decimal text, and the text expected on
    // screen.
    struct Case
    {
        const char* format;
        const char* value;
        const char* shown;
    } cases[] = {
        {",0.00", "1234567.5", "1.234.567,50"},
        {",0.000", "-1234.5", "-1.234,500"},
        {"#0.00", "0.5", "0,50"},
        {"##,#0.00", "1234", "1.234,00"},
        {"0,0.00", "12", "12,00"},
        {"0", "12.5", "13"},
        {"00000", "42", "00042"},
        {"#0.0000", "2.5", "2,5000"},
        {",0.00", "-0.001", "0,00"},
    };
    // PERC is a currency field. Setting the value before the format means each case formats the
    // value it just stored. The "-0.001" case shows "0,00" with no minus sign.
    for (const Case& c : cases) {
        f("PERC").setValue(Decimal::parse(QString(c.value)));
        f("PERC").setDisplayFormat(c.format);
        EXPECT_EQ(f("PERC").displayText(), c.shown) << c.format << " " << c.value;
    }
    f("VLR").setValue(Decimal::parse(u"1234.5"));
    // The edit format governs editText only. displayText has no format set, so it shows 1234,5
    // without the trailing zero.
    f("VLR").setEditFormat("0.00");
    EXPECT_EQ(f("VLR").editText(), "1234,50");
    EXPECT_EQ(f("VLR").displayText(), "1234,5");
    f("DATA").setValue(QDate(2024, 3, 5));
    // In this format "mm" is the month, so 5 March shows as 05/03/2024.
    f("DATA").setDisplayFormat("dd/mm/yyyy");
    EXPECT_EQ(f("DATA").displayText(), "05/03/2024");
}

// A number typed beyond fifteen digits, or a small fraction, reads as typed in every control, not in
// exponent form ("1E17" was shown for a population the database then refused).
TEST_F(FieldTest, NumbersWithoutAFormatShowEveryDigitNeverAnExponent)
{
    // The 18-digit value must come back digit for digit, in both display text and edit text.
    f("QTD").setText("100000000000000000");
    EXPECT_EQ(f("QTD").displayText(), "100000000000000000");
    EXPECT_EQ(f("QTD").editText(), "100000000000000000");
    f("VLR").setText("0,01");
    EXPECT_EQ(f("VLR").displayText(), "0,01");
    f("CUSTO").setValue(0.00001);
    EXPECT_EQ(f("CUSTO").displayText(), "0,00001");
    EXPECT_EQ(f("CUSTO").editText(), "0,00001");
    // 1e16 is a whole double and is shown with all 17 digits.
    f("CUSTO").setValue(1e16);
    EXPECT_EQ(f("CUSTO").displayText(), "10000000000000000");
}

// What a control that shows a field's values sizes itself by: an ordinary large value of its type.
TEST_F(FieldTest, ASampleValueIsSevenWholeDigitsWithEveryDecimalOfTheScale)
{
    // With no format, VLR's sample of seven 9s plus two decimals shows as 9999999,99. The ",0.00"
    // format then groups it as 9.999.999,99.
    EXPECT_EQ(f("VLR").formatValue(f("VLR").sampleValue()), "9999999,99");
    f("VLR").setDisplayFormat(",0.00");
    EXPECT_EQ(f("VLR").formatValue(f("VLR").sampleValue()), "9.999.999,99");
    EXPECT_EQ(f("QTD").formatValue(f("QTD").sampleValue()), "9999999");
    // A currency sample carries the four decimals of currency.
    EXPECT_EQ(f("PERC").sampleValue().toDecimal().scale(), 4);
    EXPECT_EQ(f("DATA").formatValue(f("DATA").sampleValue()), "28/12/2000");
    // Text fields get no sample value.
    EXPECT_TRUE(f("DES_FAX").sampleValue().isNull()) << "a text is sized by its display width";
}

TEST_F(FieldTest, EditMasksStoreLiteralsOnlyWhenTheyKeepThem)
{
    // Each case gives the mask, the text a control sends, and what the mask stores. The digit
    // after the first ';' decides whether literals are kept.
    struct Case
    {
        const char* mask;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"(99)9999-9999;1;", "(62)3333-4444", "(62)3333-4444"},
        {"99.999-999;1;", "74.000-100", "74.000-100"},
        {"9.9999;0;_", "5.1020", "51020"},
        {">LLL-9999;1;_", "abc-1234", "ABC-1234"},
        {">lll-9999;1;_", "xyz-0001", "XYZ-0001"},
        {"!999.999.999-99;0;", "123.456.789-01", "12345678901"},
        {"99\\.999\\.999\\/9999\\-99;1;", "12.345.678/0001-90", "12.345.678/0001-90"},
        {"!99/99/9999;1;_", "__/__/____", ""},
        // A literal ';' is the mask's, not a section's end.
        {"99\\;99", "12;34", "12;34"},
        {"99\\;99;0", "12;34", "1234"},
        {"99\\;99;1;*", "1*;34", "1 ;34"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditMask(c.mask).stored(c.typed), c.stored) << c.mask;
    // shown puts the literals back into stored text, so it undoes stored when the mask drops them:
    // 51020 becomes 5.1020.
    EXPECT_EQ(EditMask("9.9999;0;_").shown("51020"), "5.1020");
    // In the translation, '9' becomes '0', 'L' becomes 'A', the leading '!' is dropped, and ";1;_"
    // becomes ";_".
    EXPECT_EQ(EditMask("!99/99/9999;1;_").qtInputMask(), "00/00/0000;_");
    EXPECT_EQ(EditMask(">LLL-9999;1;_").qtInputMask(), ">AAA-0000;_");

    // Through a field: what a control typed lands as the mask says.
    f("COD_CNPJ").setEditMask("!99.999.999/9999-99;1;_");
    f("COD_CNPJ").setText("12.345.678/0001-90");
    EXPECT_EQ(f("COD_CNPJ").asString(), "12.345.678/0001-90");
    f("DATA").setEditMask("!99/99/9999;1;_");
    f("DATA").setText("05/03/2024");
    EXPECT_EQ(f("DATA").asDate(), QDate(2024, 3, 5));
    // Text that is only blanks of the mask stores null, yet editText still returns the mask's
    // placeholders.
    f("DATA").setText("__/__/____");
    EXPECT_TRUE(f("DATA").isNull());
    EXPECT_EQ(f("DATA").editText(), "__/__/____");
}

// Field names are matched without case. Adding a name that differs only in case throws.
TEST(FieldNames, AFieldIsFoundByItsNameInAnyCaseUntilItIsRemoved)
{
    ClientDataSet cds;
    cds.addField("COD_PRODUTO", FieldType::Integer);
    cds.addField("Des_Produto", FieldType::String, 40);
    for (const char* nome : {"COD_PRODUTO", "cod_produto", "Cod_Produto"})
        EXPECT_EQ(cds.findField(nome), &cds.fieldAt(0)) << nome;
    EXPECT_EQ(cds.findField("DES_PRODUTO"), &cds.fieldAt(1));
    EXPECT_EQ(cds.findField("COD_PROD"), nullptr);
    EXPECT_THROW(cds.addField("des_produto", FieldType::String, 40), data::Error);

    // After the removal, the remaining field moves to position 0.
    cds.removeField("cod_produto");
    EXPECT_EQ(cds.findField("COD_PRODUTO"), nullptr);
    EXPECT_EQ(cds.findField("DES_PRODUTO"), &cds.fieldAt(0));
    // A name given back to a new field finds the new one.
    cds.addField("Cod_Produto", FieldType::Integer);
    EXPECT_EQ(cds.findField("COD_PRODUTO"), &cds.fieldAt(1));
}
