// Persistent fields declared on a client dataset before its first open, checked by that open.
#include "DataTestSupport.h"
#include "platform/data/Error.h"

#include <gtest/gtest.h>

using data::FieldType;

namespace {

// Each test gets a fresh base database and a chain over DT_ITEM, but the table itself exists only
// after createTable, so a test can declare fields while the statement still has nothing to read.
class DeclaredFieldsTest : public ::testing::Test
{
protected:
    void createTable()
    {
        // The columns are picked for the open's checks: QTD has a default, COD_UF is fixed
        // char(2), NUM_LOTE is varchar(20) and VLR_PRC has scale 6, and the key is the three
        // codes.
        cn.execute("create table DT_ITEM (COD_EMP integer not null, COD_PEDIDO integer not null, "
                   "COD_PROD_EMB integer not null, DES_EMBALAGEM varchar(10), COD_UF char(2), "
                   "VLR_PRC numeric(15,6), NUM_LOTE varchar(20), QTD integer default 0, "
                   "constraint PK_DT_ITEM primary key (COD_EMP, COD_PEDIDO, COD_PROD_EMB))");
        // Row 11 has every column set, and row 12 leaves price and lot null; both set QTD, so only
        // a row added later without it shows the default.
        cn.execute("insert into DT_ITEM values (1, 100, 11, 'CX 12', 'GO', 2.5, 'L1', 3)");
        cn.execute("insert into DT_ITEM values (1, 100, 12, 'UN', 'DF', null, null, 4)");
    }

    // The columns an item dataset declares: not all of the table's, not in its order.
    void declareItem(data::ClientDataSet& cds)
    {
        cds.declareField("COD_PROD_EMB", FieldType::Integer);
        cds.declareField("COD_EMP", FieldType::Integer);
        cds.declareField("COD_PEDIDO", FieldType::Integer);
        cds.declareField("DES_EMBALAGEM", FieldType::String, 10);
        cds.declareField("VLR_PRC", FieldType::Decimal, 0, 6);
        cds.declareField("NUM_LOTE", FieldType::String, 20);
    }

    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
    // With the name Item the client dataset is CdsItem, the name the open's error messages quote.
    Chain chain{cn, "select * from DT_ITEM order by COD_PROD_EMB", "Item"};
    data::ClientDataSet& cds = chain.cds;
};

} // namespace

TEST_F(DeclaredFieldsTest, TheDeclaredFieldsAreTheDatasetsOnlyOnesAndNothingIsReadBeforeTheFirstOpen)
{
    declareItem(cds); // the table does not exist yet: declaring reads nothing
    cds.addField("DES_TOTAL", FieldType::String, 30, data::FieldKind::Calculated);
    EXPECT_EQ(cds.fieldCount(), 7);
    createTable();
    // The handler builds DES_TOTAL from two declared texts; on the first row, 11, that gives 'CX
    // 12/L1'.
    auto calc = cds.onCalcFields.install([this] {
        cds.field("DES_TOTAL")
            .setValue(cds.field("DES_EMBALAGEM").asString() + "/" + cds.field("NUM_LOTE").asString());
    });
    // The calculated field counts among the fields, so six declared plus this one make 7 both
    // before and after the open.
    cds.open();
    EXPECT_EQ(cds.fieldCount(), 7);
    EXPECT_EQ(cds.findField("QTD"), nullptr);
    EXPECT_EQ(column(cds, "COD_PROD_EMB"), QStringList({"11", "12"}));
    EXPECT_EQ(column(cds, "DES_EMBALAGEM"), QStringList({"CX 12", "UN"}));
    EXPECT_EQ(cds.field("VLR_PRC").asDecimal().toString(), "2.500000");
    EXPECT_EQ(cds.field("DES_TOTAL").asString(), "CX 12/L1");
    EXPECT_TRUE(cds.field("COD_PEDIDO").providerFlags().inKey); // the table's key

    // Rows written back name the declared columns; the others keep their defaults.
    addRow(cds, {"COD_EMP", "COD_PEDIDO", "COD_PROD_EMB", "DES_EMBALAGEM"}, {1, 100, 13, "FD"});
    cds.first();
    cds.edit();
    cds.field("NUM_LOTE").setValue("L9");
    cds.post();
    // Both the insert of 13 and the edit of 11 reach the table, so the result is 0 here; in the
    // key-only test below, one row not found makes it 1.
    EXPECT_EQ(cds.applyUpdates(0), 0);
    // QTD was not declared, so the insert leaves it to the table's default 0; the text 'FD:0'
    // shows both values in one scalar.
    EXPECT_EQ(db.scalar("select DES_EMBALAGEM || ':' || QTD from DT_ITEM where COD_PROD_EMB = 13"), "FD:0");
    EXPECT_EQ(db.scalar("select NUM_LOTE from DT_ITEM where COD_PROD_EMB = 11"), "L9");

    // Closing keeps all 7 fields, and reopening reads row 13 back, giving 3 records.
    cds.close();
    EXPECT_EQ(cds.fieldCount(), 7);
    cds.open();
    EXPECT_EQ(cds.recordCount(), 3);
}

TEST_F(DeclaredFieldsTest, AnOpenRefusesADeclarationItsStatementDoesNotMatch)
{
    createTable();
    struct Case
    {
        const char* name;
        FieldType type;
        int size;
        int scale;
        const char* error;
    } cases[] = {
        {"DES_UNIDADE", FieldType::String, 10, 0,
         "Field 'DES_UNIDADE' of 'CdsItem' is not a column of its statement"},
        {"QTD", FieldType::Decimal, 0, 2,
         "Field 'QTD' of 'CdsItem' is declared Decimal scale 2, but its column is Integer"},
        {"COD_UF", FieldType::String, 2, 0,
         "Field 'COD_UF' of 'CdsItem' is declared String(2), but its column is FixedChar(2)"},
        {"NUM_LOTE", FieldType::String, 10, 0,
         "Field 'NUM_LOTE' of 'CdsItem' is declared String(10), but its column is String(20)"},
        {"VLR_PRC", FieldType::Decimal, 0, 2,
         "Field 'VLR_PRC' of 'CdsItem' is declared Decimal scale 2, but its column is Decimal scale 6"},
    };
    // Each case declares COD_EMP correctly plus one field the statement disagrees with: a missing
    // column, a wrong type, String against FixedChar, a smaller size or a different scale.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chain per case keeps one refused declaration from carrying into the next.
        Chain other{cn, "select * from DT_ITEM", "Item"};
        other.cds.declareField("COD_EMP", FieldType::Integer);
        other.cds.declareField(c.name, c.type, c.size, c.scale);
        try {
            other.cds.open();
            ADD_FAILURE() << "opened";
        } catch (const data::Error& e) {
            EXPECT_EQ(e.message(), c.error);
        }
        // A refused open leaves the dataset closed.
        EXPECT_FALSE(other.cds.isActive());
        EXPECT_EQ(other.cds.fieldCount(), 2) << "the declaration stays, to be mended";
    }

    // Mistakes of the declaration itself.
    cds.declareField("COD_EMP", FieldType::Integer);
    // Field names compare without regard to case, so cod_emp repeats COD_EMP.
    EXPECT_THROW(cds.declareField("cod_emp", FieldType::Integer), data::Error);
    EXPECT_THROW(cds.declareField("QTD", FieldType::Integer, 4), data::Error); // a size is a text's
    cds.open();
    // Once the dataset has opened, no more fields can be declared.
    EXPECT_THROW(cds.declareField("QTD", FieldType::Integer), data::Error);
}

TEST_F(DeclaredFieldsTest, ProviderFlagsSetBeforeTheFirstOpenAreKept)
{
    createTable();
    declareItem(cds);
    // Lots required: the lot joins the key of the rows sent to the database.
    cds.field("NUM_LOTE").setProviderFlags({.inKey = true, .inWhere = true, .inUpdate = true});
    // With DES_EMBALAGEM out of the update, an edit to it is never sent, as the last check shows.
    cds.field("DES_EMBALAGEM").setProviderFlags({.inKey = false, .inWhere = false, .inUpdate = false});
    // With KeyOnly, a row is located by its inKey fields alone, so the NUM_LOTE set above now
    // takes part in finding it.
    chain.dsp.setUpdateMode(data::UpdateMode::KeyOnly);
    cds.open();
    // Flags set before the open survive it; VLR_PRC, whose flags were never set, gets them from
    // the table, in where and update but not in key.
    const std::pair<const char*, data::ProviderFlags> expected[] = {
        {"NUM_LOTE", {.inKey = true, .inWhere = true, .inUpdate = true}},
        {"DES_EMBALAGEM", {.inKey = false, .inWhere = false, .inUpdate = false}},
        {"COD_PROD_EMB", {.inKey = true, .inWhere = true, .inUpdate = true}}, // from the table
        {"VLR_PRC", {.inKey = false, .inWhere = true, .inUpdate = true}},
    };
    for (const auto& [name, flags] : expected)
        EXPECT_EQ(cds.field(name).providerFlags(), flags) << name;

    // Another workstation moves the item to another lot: located by its lot, it is not found.
    db::Connection second;
    // The change to row 11's lot comes after the client has read L1, so the client's key for that
    // row no longer matches.
    second.open(db.params());
    second.execute("update DT_ITEM set NUM_LOTE = 'L2' where COD_PROD_EMB = 11");
    for (cds.first(); !cds.eof(); cds.next()) {
        cds.edit();
        cds.field("VLR_PRC").setValue(7);
        cds.field("DES_EMBALAGEM").setValue("CX 24");
        cds.post();
    }
    // Row 11 is not found by its three codes plus lot L1, and the result is that 1; row 12 is
    // still written, as the checks below show.
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    // Row 11 keeps the price it had.
    EXPECT_EQ(db.scalar("select VLR_PRC from DT_ITEM where COD_PROD_EMB = 11"), "2.500000");
    // The other item is written, but for the field kept out of the updates.
    EXPECT_EQ(db.scalar("select VLR_PRC || ' ' || DES_EMBALAGEM from DT_ITEM where COD_PROD_EMB = 12"),
              "7.000000 UN");
}
