// Sort indexes, unique keys and the searches: locate, lookup, findKey, findNearest.
#include "DataTestSupport.h"
#include "platform/data/Error.h"

#include <gtest/gtest.h>

using data::FieldType;
using data::IndexOptions;

namespace {

class IndexSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cds.addField("COD_EMP", FieldType::Integer);
        cds.addField("COD", FieldType::Integer);
        cds.addField("DES_NOME", FieldType::String, 30);
        cds.addField("NUM_LOTE", FieldType::String, 10);
        cds.createDataSet();
        const QStringList names = {"COD_EMP", "COD", "DES_NOME", "NUM_LOTE"};
        addRow(cds, names, {1, 3, "banana", "L1"});
        addRow(cds, names, {1, 1, "Abacaxi", "L1"});
        addRow(cds, names, {2, 2, "CAJU", db::Value()});
        addRow(cds, names, {1, 2, "amora", "L2"});
    }
    data::ClientDataSet cds;
};

} // namespace

TEST_F(IndexSearchTest, TitleClickTogglesAscendingAndDescendingCaseInsensitive)
{
    // A first click sorts ascending without case; a second one, on the same column, descending.
    cds.addIndex("DES_NOME", "DES_NOME", {.caseInsensitive = true});
    cds.setIndexName("DES_NOME");
    EXPECT_EQ(column(cds, "DES_NOME"), QStringList({"Abacaxi", "amora", "banana", "CAJU"}));
    cds.addIndex("DES_NOMEDES", "DES_NOME", {.descending = true, .caseInsensitive = true});
    cds.setIndexName("DES_NOMEDES");
    EXPECT_EQ(column(cds, "DES_NOME"), QStringList({"CAJU", "banana", "amora", "Abacaxi"}));
    // Removing the index before a close brings back the order the rows came in.
    cds.deleteIndex("DES_NOMEDES");
    EXPECT_EQ(column(cds, "DES_NOME"), QStringList({"banana", "Abacaxi", "CAJU", "amora"}));
    cds.setIndexFieldNames("DES_NOME"); // field names sort with case
    EXPECT_EQ(column(cds, "DES_NOME"), QStringList({"Abacaxi", "CAJU", "amora", "banana"}));
    cds.setIndexFieldNames("COD_EMP;COD");
    EXPECT_EQ(column(cds, "COD"), QStringList({"1", "2", "3", "2"}));
}

TEST_F(IndexSearchTest, TheCurrentUniqueIndexRefusesDuplicates)
{
    cds.addIndex("CDS_PEDIDO_ITEM", "COD_EMP;COD", {.unique = true});
    cds.addIndex("CDS_PEDIDO_ITEM_LOTE", "COD_EMP;COD;NUM_LOTE", {.unique = true});
    cds.setIndexName("CDS_PEDIDO_ITEM_LOTE");
    addRow(cds, {"COD_EMP", "COD", "NUM_LOTE"}, {1, 3, "L2"}); // same product, another lot
    cds.append();
    cds.field("COD_EMP").setValue(1);
    cds.field("COD").setValue(3);
    cds.field("NUM_LOTE").setValue("L1");
    try {
        cds.post();
        FAIL() << "duplicate accepted";
    } catch (const data::KeyViolation& e) {
        EXPECT_EQ(e.message(), "Key violation.");
    }
    cds.cancel();
    // Switching to the index without the lot: the rows already there are not checked again, but a
    // new product 3 of company 1 is now a duplicate whatever its lot.
    cds.setIndexName("CDS_PEDIDO_ITEM");
    cds.append();
    cds.field("COD_EMP").setValue(1);
    cds.field("COD").setValue(3);
    cds.field("NUM_LOTE").setValue("L9");
    EXPECT_THROW(cds.post(), data::KeyViolation);
    cds.cancel();
    // Editing a row into itself is no duplicate.
    cds.first();
    cds.edit();
    cds.field("DES_NOME").setValue("x");
    EXPECT_NO_THROW(cds.post());
}

TEST_F(IndexSearchTest, ReplacedIndexDefinitionsPrimaryUniqueDescending)
{
    cds.clearIndexes();
    cds.addIndex("Chave", "COD_EMP;COD", {.descending = true, .unique = true, .primary = true});
    cds.setIndexName("Chave");
    EXPECT_EQ(column(cds, "COD"), QStringList({"2", "3", "2", "1"}));
    cds.append();
    cds.field("COD_EMP").setValue(2);
    cds.field("COD").setValue(2);
    EXPECT_THROW(cds.post(), data::KeyViolation);
}

TEST_F(IndexSearchTest, LocateAndLookupByOneOrSeveralFields)
{
    EXPECT_TRUE(cds.locate("COD_EMP;COD", {1, 2}));
    EXPECT_EQ(cds.field("DES_NOME").asString(), "amora");
    EXPECT_FALSE(cds.locate("COD_EMP;COD", {2, 3}));
    EXPECT_EQ(cds.field("DES_NOME").asString(), "amora"); // not found: the cursor stays
    EXPECT_TRUE(cds.locate("cod_emp;cod", {"2", "2"}));   // values converted to the fields' types
    EXPECT_TRUE(cds.locate("NUM_LOTE", {db::Value()}));   // a NULL finds the row without a lot
    EXPECT_EQ(cds.field("DES_NOME").asString(), "CAJU");
    EXPECT_FALSE(cds.locate("DES_NOME", {"caju"})); // exact, with case

    cds.first();
    EXPECT_EQ(cds.lookup("COD_EMP;COD", {1, 1}, "DES_NOME").toString(), "Abacaxi");
    EXPECT_TRUE(cds.lookup("COD_EMP;COD", {9, 9}, "DES_NOME").isNull());
    EXPECT_EQ(cds.field("DES_NOME").asString(), "banana"); // lookup does not move

    cds.setFilter("COD_EMP = 2");
    cds.setFiltered(true);
    EXPECT_FALSE(cds.locate("COD", {3})); // only the filtered rows are searched
    EXPECT_THROW(cds.locate("NAO_EXISTE", {1}), data::Error);
}

TEST_F(IndexSearchTest, FindKeyAndFindNearestOnTheCurrentIndex)
{
    EXPECT_THROW(cds.findKey({1}), data::Error); // no index
    cds.setIndexFieldNames("DES_NOME");
    EXPECT_TRUE(cds.findKey({"CAJU"}));
    EXPECT_EQ(cds.field("COD_EMP").asInteger(), 2);
    EXPECT_FALSE(cds.findKey({"CAJ"}));
    cds.findNearest({"am"}); // at or after the typed text
    EXPECT_EQ(cds.field("DES_NOME").asString(), "amora");
    cds.findNearest({"zz"});
    EXPECT_EQ(cds.field("DES_NOME").asString(), "banana"); // past every row: the last one

    cds.addIndex("NOME_CI", "DES_NOME", {.caseInsensitive = true});
    cds.setIndexName("NOME_CI");
    cds.findNearest({"B"});
    EXPECT_EQ(cds.field("DES_NOME").asString(), "banana");
    EXPECT_TRUE(cds.findKey({"caju"}));
}
