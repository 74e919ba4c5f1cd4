// Order headers with their items nested through the provider, applied together.
#include "DataTestSupport.h"
#include "platform/data/Error.h"

#include <gtest/gtest.h>

namespace {

class NestedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cn.execute("create table DT_CAB (COD_EMP integer not null, COD_PEDIDO integer not null, "
                   "DES_OBS varchar(20), constraint PK_DT_CAB primary key (COD_EMP, COD_PEDIDO))");
        cn.execute("create table DT_ITEM (COD_EMP integer not null, COD_PEDIDO integer not null, "
                   "COD_PROD_EMB integer not null, QTD_PEDIDO integer, NUM_LOTE varchar(10), "
                   "constraint PK_DT_ITEM primary key (COD_EMP, COD_PEDIDO, COD_PROD_EMB), "
                   "constraint FK_DT_ITEM foreign key (COD_EMP, COD_PEDIDO) references DT_CAB)");
        cn.execute("insert into DT_CAB values (1, 100, 'ANTIGO')");
        cn.execute("insert into DT_ITEM values (1, 100, 11, 2, null)");
        cn.execute("insert into DT_ITEM values (1, 100, 12, 3, null)");

        SdsPedidoItem.setDataSource(&dsPedidoCab);
        DspPedidoCab.setUpdateMode(data::UpdateMode::KeyOnly);
        CdsPedidoItem.setDataSetField(CdsPedidoCab.field("SdsPedidoItem"));
        // New items take the header's keys, as the item defaults do.
        itemDefaults = CdsPedidoItem.afterInsert.install([this] {
            CdsPedidoItem.field("COD_EMP").setValue(CdsPedidoCab.field("COD_EMP").value());
            CdsPedidoItem.field("COD_PEDIDO").setValue(CdsPedidoCab.field("COD_PEDIDO").value());
        });
    }

    void addItem(int product, int qty)
    {
        CdsPedidoItem.append();
        CdsPedidoItem.field("COD_PROD_EMB").setValue(product);
        CdsPedidoItem.field("QTD_PEDIDO").setValue(qty);
        CdsPedidoItem.post();
    }

    void newOrder(int number, std::initializer_list<int> products)
    {
        CdsPedidoCab.append();
        CdsPedidoCab.field("COD_EMP").setValue(1);
        CdsPedidoCab.field("COD_PEDIDO").setValue(number);
        for (int p : products)
            addItem(p, 1);
        CdsPedidoCab.post();
    }

    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
    data::SqlDataSet SdsPedidoCab{&cn, "Select * from DT_CAB where COD_EMP = :COD_EMP", "SdsPedidoCab"};
    data::DataSource dsPedidoCab{&SdsPedidoCab};
    data::SqlDataSet SdsPedidoItem{
        &cn,
        "select * from DT_ITEM where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO "
        "order by COD_PROD_EMB",
        "SdsPedidoItem"};
    data::Provider DspPedidoCab{&SdsPedidoCab, "DspPedidoCab"};
    data::ClientDataSet CdsPedidoCab{&DspPedidoCab, "CdsPedidoCab"};
    data::ClientDataSet CdsPedidoItem{nullptr, "CdsPedidoItem"};
    data::Guard itemDefaults;
};

} // namespace

TEST_F(NestedTest, ItemsArriveInsideTheirHeaderAndOpenWithIt)
{
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    EXPECT_TRUE(CdsPedidoItem.isActive());
    EXPECT_EQ(column(CdsPedidoItem, "COD_PROD_EMB").join(','), "11,12");
    EXPECT_EQ(CdsPedidoCab.field("SdsPedidoItem").type(), data::FieldType::DataSet);
    CdsPedidoCab.close();
    EXPECT_FALSE(CdsPedidoItem.isActive());
    CdsPedidoItem.open(); // a closed detail opens through its master
    EXPECT_TRUE(CdsPedidoCab.isActive());
    EXPECT_EQ(CdsPedidoItem.recordCount(), 2);
}

TEST_F(NestedTest, SeveralHeadersWithTheirItemsGoInOneApply)
{
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    newOrder(101, {21, 22});
    newOrder(102, {31});
    EXPECT_EQ(CdsPedidoItem.recordCount(), 1); // the items of the current header only
    // An item of the old order changes too: its header goes in unchanged.
    CdsPedidoCab.locate("COD_PEDIDO", {100});
    CdsPedidoItem.first();
    CdsPedidoItem.edit();
    CdsPedidoItem.field("QTD_PEDIDO").setValue(9);
    CdsPedidoItem.post();
    EXPECT_EQ(CdsPedidoCab.changeCount(), 3);
    EXPECT_EQ(CdsPedidoItem.changeCount(), 1);

    EXPECT_EQ(CdsPedidoCab.applyUpdates(0), 0);
    EXPECT_EQ(CdsPedidoCab.changeCount(), 0);
    EXPECT_EQ(db.count("DT_CAB"), 3);
    EXPECT_EQ(db.scalar("select list(COD_PEDIDO || '/' || COD_PROD_EMB, ',') from "
                        "(select * from DT_ITEM order by COD_PEDIDO, COD_PROD_EMB)"),
              "100/11,100/12,101/21,101/22,102/31");
    EXPECT_EQ(db.scalar("select QTD_PEDIDO from DT_ITEM where COD_PEDIDO = 100 and COD_PROD_EMB = 11"), "9");
}

TEST_F(NestedTest, ARefusedItemRollsBackItsHeaderWithNoErrorAllowed)
{
    cn.execute("alter table DT_ITEM add constraint CK_DT_ITEM check (QTD_PEDIDO > 0)");
    CdsPedidoCab.params().param("COD_EMP").setValue(99); // an empty header list
    CdsPedidoCab.open();
    CdsPedidoCab.append();
    CdsPedidoCab.field("COD_EMP").setValue(1);
    CdsPedidoCab.field("COD_PEDIDO").setValue(300);
    addItem(51, 1);
    addItem(52, 0); // the database refuses this one
    CdsPedidoCab.post();

    QString refused;
    auto g = CdsPedidoItem.onReconcileError.install([&](data::ClientDataSet&, const data::ReconcileError& e,
                                                        data::UpdateKind kind, data::ReconcileAction&) {
        refused = e.message();
        EXPECT_EQ(kind, data::UpdateKind::Insert);
    });
    EXPECT_EQ(CdsPedidoCab.applyUpdates(0), 1);
    EXPECT_TRUE(refused.contains("CK_DT_ITEM")) << refused.toStdString();
    EXPECT_EQ(db.count("DT_CAB", "COD_PEDIDO = 300"), 0);
    EXPECT_EQ(db.count("DT_ITEM", "COD_PEDIDO = 300"), 0);
    EXPECT_EQ(CdsPedidoCab.changeCount(), 1); // still pending, the items with it
    EXPECT_EQ(CdsPedidoItem.changeCount(), 2);
    CdsPedidoCab.cancelUpdates(); // the order is discarded with its items
    EXPECT_TRUE(CdsPedidoCab.isEmpty());
    EXPECT_EQ(CdsPedidoItem.recordCount(), 0);
}

TEST_F(NestedTest, ItemsEnteredUnderANewHeaderAreDroppedWithItsCancel)
{
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    CdsPedidoCab.append();
    CdsPedidoCab.field("COD_EMP").setValue(1);
    CdsPedidoCab.field("COD_PEDIDO").setValue(400);
    addItem(61, 1);
    EXPECT_EQ(CdsPedidoCab.state(), data::State::Insert); // the header stays in insert meanwhile
    EXPECT_EQ(CdsPedidoItem.field("COD_PEDIDO").asInteger(), 400);
    CdsPedidoCab.cancel();
    EXPECT_EQ(CdsPedidoCab.changeCount(), 0);
    EXPECT_EQ(column(CdsPedidoItem, "COD_PROD_EMB").join(','), "11,12"); // back on order 100
}

TEST_F(NestedTest, AnItemEditPutsItsHeaderInEditAndApplyingTheItemsAppliesTheHeader)
{
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    CdsPedidoItem.last();
    CdsPedidoItem.remove();
    EXPECT_EQ(CdsPedidoCab.state(), data::State::Edit);
    addItem(13, 5);
    EXPECT_EQ(CdsPedidoItem.applyUpdates(0), 0); // through the header
    EXPECT_EQ(CdsPedidoCab.state(), data::State::Browse);
    EXPECT_EQ(db.scalar("select list(COD_PROD_EMB, ',') from DT_ITEM"), "11,13");
}

TEST_F(NestedTest, BeforeApplyUpdatesCanRefuseAnOrderWithoutItems)
{
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    auto g = CdsPedidoCab.beforeApplyUpdates.install([this] {
        if (CdsPedidoItem.isEmpty())
            throw data::Error(QString::fromUtf8("É necessario ter itens cadastrados"));
    });
    newOrder(500, {});
    EXPECT_THROW(CdsPedidoCab.applyUpdates(0), data::Error);
    EXPECT_EQ(db.count("DT_CAB", "COD_PEDIDO = 500"), 0);
    addItem(71, 1);
    EXPECT_EQ(CdsPedidoCab.applyUpdates(0), 0);
    EXPECT_EQ(db.count("DT_ITEM", "COD_PEDIDO = 500"), 1);
}

TEST_F(NestedTest, ProviderFlagsSetAtRunTimeLocateTheItems)
{
    // Lots required: NUM_LOTE joins the key and the item is located by it too.
    cn.execute("update DT_ITEM set NUM_LOTE = 'L1' where COD_PROD_EMB = 11");
    DspPedidoCab.setUpdateMode(data::UpdateMode::KeyOnly);
    CdsPedidoItem.field("NUM_LOTE").setProviderFlags({.inKey = true, .inWhere = true, .inUpdate = true});
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    CdsPedidoItem.first();
    db::Connection second;
    second.open(db.params());
    second.execute("update DT_ITEM set NUM_LOTE = 'L2' where COD_PROD_EMB = 11");
    CdsPedidoItem.edit();
    CdsPedidoItem.field("QTD_PEDIDO").setValue(8);
    CdsPedidoItem.post();
    EXPECT_EQ(CdsPedidoCab.applyUpdates(-1), 1); // the lot changed elsewhere: not found
    EXPECT_EQ(db.scalar("select QTD_PEDIDO from DT_ITEM where COD_PROD_EMB = 11"), "2");
}

TEST_F(NestedTest, ADetailWithDeclaredFieldsHoldsThoseInItsOwnOrder)
{
    // A declared subset in another order, a calculated field among them: unbound first.
    data::ClientDataSet declared{nullptr, "CdsDeclarado"};
    declared.declareField("QTD_PEDIDO", data::FieldType::Integer);
    declared.addField("DES_ITEM", data::FieldType::String, 20, data::FieldKind::Calculated);
    declared.declareField("COD_PROD_EMB", data::FieldType::Integer);
    declared.declareField("COD_PEDIDO", data::FieldType::Integer);
    declared.declareField("COD_EMP", data::FieldType::Integer);
    auto calc = declared.onCalcFields.install([&] {
        declared.field("DES_ITEM")
            .setValue(declared.field("COD_PROD_EMB").asString() + "x" +
                      declared.field("QTD_PEDIDO").asString());
    });
    data::ClientDataSet master{&DspPedidoCab, "CdsMestre"};
    master.params().param("COD_EMP").setValue(1);
    master.declareField("COD_EMP", data::FieldType::Integer);
    master.declareField("COD_PEDIDO", data::FieldType::Integer);
    master.declareField("SdsPedidoItem", data::FieldType::DataSet);
    declared.setDataSetField(master.field("SdsPedidoItem"));
    master.open();

    EXPECT_EQ(declared.fieldCount(), 5);
    EXPECT_EQ(declared.findField("NUM_LOTE"), nullptr);
    EXPECT_EQ(column(declared, "COD_PROD_EMB").join(','), "11,12");
    EXPECT_EQ(column(declared, "QTD_PEDIDO").join(','), "2,3");
    EXPECT_EQ(declared.field("DES_ITEM").asString(), "11x2");
    EXPECT_TRUE(declared.field("COD_PROD_EMB").providerFlags().inKey); // the table's key

    declared.first();
    declared.edit();
    declared.field("QTD_PEDIDO").setValue(7);
    declared.post();
    addRow(declared, {"COD_EMP", "COD_PEDIDO", "COD_PROD_EMB", "QTD_PEDIDO"}, {1, 100, 14, 4});
    EXPECT_EQ(master.applyUpdates(0), 0);
    EXPECT_EQ(db.scalar("select list(COD_PROD_EMB || '=' || QTD_PEDIDO, ',') from "
                        "(select * from DT_ITEM order by COD_PROD_EMB)"),
              "11=7,12=3,14=4");

    // A copy of the rows reads back in the same order.
    data::ClientDataSet copia{nullptr, "CdsCopia"};
    copia.declareField("COD_PEDIDO", data::FieldType::Integer);
    copia.declareField("SdsPedidoItem", data::FieldType::DataSet);
    data::ClientDataSet itensCopia{nullptr, "CdsItensCopia"};
    itensCopia.declareField("COD_PROD_EMB", data::FieldType::Integer);
    itensCopia.declareField("QTD_PEDIDO", data::FieldType::Integer);
    itensCopia.setDataSetField(copia.field("SdsPedidoItem"));
    copia.setData(master.data());
    EXPECT_EQ(column(itensCopia, "QTD_PEDIDO").join(','), "7,3,4");
}

TEST_F(NestedTest, ADetailsDeclarationIsCheckedAndBoundBeforeItsMasterOpens)
{
    data::ClientDataSet master{&DspPedidoCab, "CdsMestre"};
    master.params().param("COD_EMP").setValue(1);
    data::ClientDataSet wrong{nullptr, "CdsErrado"};
    wrong.declareField("NUM_LOTE", data::FieldType::String, 20); // the column holds 10
    wrong.setDataSetField(master.field("SdsPedidoItem"));
    try {
        master.open();
        ADD_FAILURE() << "a declaration that differs from its column is refused";
    } catch (const data::Error& e) {
        EXPECT_TRUE(e.message().contains("NUM_LOTE")) << e.message().toStdString();
    }
    data::ClientDataSet late{nullptr, "CdsTarde"};
    late.declareField("QTD_PEDIDO", data::FieldType::Integer);
    CdsPedidoCab.params().param("COD_EMP").setValue(1);
    CdsPedidoCab.open();
    EXPECT_THROW(late.setDataSetField(CdsPedidoCab.field("SdsPedidoItem")), data::Error);
    EXPECT_EQ(late.dataSetField(), nullptr);
}

TEST_F(NestedTest, ADetailOutlivingItsMasterIsLeftClosed)
{
    auto master = std::make_unique<data::ClientDataSet>(&DspPedidoCab);
    data::ClientDataSet detail;
    master->params().param("COD_EMP").setValue(1);
    master->open();
    detail.setDataSetField(master->field("SdsPedidoItem"));
    EXPECT_EQ(detail.recordCount(), 2);
    master.reset();
    EXPECT_FALSE(detail.isActive());
    EXPECT_EQ(detail.recordCount(), 0);
}
