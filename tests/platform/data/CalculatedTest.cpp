// Calculated, in-memory and lookup fields, aggregates, and client-side master / detail.
#include "DataTestSupport.h"
#include "platform/data/Error.h"

#include <gtest/gtest.h>

using data::FieldKind;
using data::FieldType;
using db::Decimal;

namespace {

// Parses the literal text, so test values are exact decimals.
Decimal dec(const char* text)
{
    return Decimal::parse(QString(text));
}

// Order items: quantity, price and discount, with the line values computed in memory.
class CalculatedTest : public ::testing::Test
{
protected:
    // items is not created here, so that a test can install the calculation before createDataSet;
    // packages is filled with product 10's two packages.
    void SetUp() override
    {
        items.addField("COD_PRODUTO", FieldType::Integer);
        items.addField("COD_EMBALAGEM", FieldType::Integer);
        items.addField("QTD_PEDIDO", FieldType::Decimal, 0, FieldKind::Data, 3);
        items.addField("VLR_PRC_TABELA", FieldType::Decimal, 0, FieldKind::Data, 2);
        items.addField("PER_DESC", FieldType::Decimal, 0, FieldKind::Data, 2);
        items.addField("PER_IPI", FieldType::Decimal, 0, FieldKind::Data, 2);
        // Calculated and read-only: set only inside the calculation.
        items.addField("DES_PRODUTO", FieldType::String, 40, FieldKind::Calculated).setReadOnly(true);
        // InternalCalc fields are stored with the row, so a value set in them is kept.
        items.addField("VLR_TOTAL", FieldType::Currency, 0, FieldKind::InternalCalc);
        items.addField("Vlr_tot_ipi", FieldType::Currency, 0, FieldKind::InternalCalc);
        // The lookup matches both key fields against packages and shows DES_EMBALAGEM.
        items.addLookupField("DES_EMBALAGEM", FieldType::String, 20, "COD_PRODUTO;COD_EMBALAGEM", packages,
                             "COD_PRODUTO;COD_EMBALAGEM", "DES_EMBALAGEM");
        items.addAggregateField("Vlr_Total_Pedido", "sum( VLR_TOTAL + Vlr_tot_ipi)")
            .setDisplayFormat(",0.00");
        items.addAggregateField("Qtd_itens", "count(COD_PRODUTO)");

        packages.addField("COD_PRODUTO", FieldType::Integer);
        packages.addField("COD_EMBALAGEM", FieldType::Integer);
        packages.addField("DES_EMBALAGEM", FieldType::String, 20);
        packages.createDataSet();
        addRow(packages, {"COD_PRODUTO", "COD_EMBALAGEM", "DES_EMBALAGEM"}, {10, 1, "CX 12"});
        addRow(packages, {"COD_PRODUTO", "COD_EMBALAGEM", "DES_EMBALAGEM"}, {10, 2, "FD 6"});
    }

    void calculateLines()
    {
        // Held in calc, so the handler stays installed for the whole test.
        calc = items.onCalcFields.install([this](data::DataSet& ds) {
            ++calcRuns;
            ds.field("DES_PRODUTO").setValue("PRODUTO " + ds.field("COD_PRODUTO").asString());
            // With no price or quantity the totals are left untouched.
            if (ds.field("VLR_PRC_TABELA").isNull() || ds.field("QTD_PEDIDO").isNull())
                return;
            // Trace for the first item: 10% gives d = 0.1, net = 3 × (10 − 1) = 27, and IPI 5% of
            // 27 = 1.35.
            const Decimal d = ds.field("PER_DESC").asDecimal().divided(Decimal::fromInt(100), 6);
            const Decimal price = ds.field("VLR_PRC_TABELA").asDecimal();
            const Decimal net = ds.field("QTD_PEDIDO").asDecimal() * (price - price * d);
            ds.field("VLR_TOTAL").setAsCurrency(net);
            ds.field("Vlr_tot_ipi")
                .setAsCurrency(ds.field("PER_IPI").asDecimal().divided(Decimal::fromInt(100), 6) * net);
        });
    }

    void addItem(int product, int package, const char* qty, const char* price, const char* disc,
                 const char* ipi)
    {
        addRow(items, {"COD_PRODUTO", "COD_EMBALAGEM", "QTD_PEDIDO", "VLR_PRC_TABELA", "PER_DESC", "PER_IPI"},
               {product, package, dec(qty), dec(price), dec(disc), dec(ipi)});
    }

    data::ClientDataSet items{nullptr, "CdsPedidoItem"};
    data::ClientDataSet packages{nullptr, "CdsEmbalagem"};
    data::Guard calc;
    int calcRuns = 0;
};

} // namespace

TEST_F(CalculatedTest, LineValuesAndTotalsOfAnOrder)
{
    calculateLines();
    items.createDataSet();
    addItem(10, 1, "3", "10.00", "10", "5"); // discount 3.00, total 27.00, IPI 1.35
    EXPECT_EQ(items.field("VLR_TOTAL").asCurrency(), dec("27"));
    EXPECT_EQ(items.field("Vlr_tot_ipi").asCurrency(), dec("1.35"));
    EXPECT_EQ(items.field("DES_PRODUTO").asString(), "PRODUTO 10");
    // Aggregate 27 + 1.35 = 28.35, shown with the ",0.00" format as "28,35".
    EXPECT_EQ(items.field("Vlr_Total_Pedido").displayText(), "28,35");
    addItem(10, 2, "1", "0.333", "0", "0");
    // The second line's 1 × 0.333 is kept as a currency of 0.33, giving 28.35 + 0.33 = 28.68.
    EXPECT_EQ(items.field("Vlr_Total_Pedido").asDecimal(), dec("28.68"));
    EXPECT_EQ(items.field("Qtd_itens").asInteger(), 2);

    // While a row is edited the totals keep its stored values; the line follows every change.
    items.first();
    items.edit();
    items.field("QTD_PEDIDO").setValue(6);
    // Quantity 6 gives 6 × 9 = 54 at once, while the total still uses the stored row.
    EXPECT_EQ(items.field("VLR_TOTAL").asCurrency(), dec("54"));
    EXPECT_EQ(items.field("Vlr_Total_Pedido").asDecimal(), dec("28.68"));
    items.post();
    // After the post: 54 + 2.70 + 0.33 = 57.03.
    EXPECT_EQ(items.field("Vlr_Total_Pedido").asDecimal(), dec("57.03"));
    items.remove();
    EXPECT_EQ(items.field("Qtd_itens").asInteger(), 1);
    items.setAggregatesActive(false);
    EXPECT_TRUE(items.field("Vlr_Total_Pedido").isNull());
    // A calculation cannot change the data it calculates from.
    auto g = items.onCalcFields.install([](data::DataSet& ds) { ds.field("QTD_PEDIDO").setValue(1); });
    items.edit();
    EXPECT_THROW(items.field("PER_DESC").setValue(1), data::Error);
    items.cancel();
    g.reset();
    // The read-only calculated field is refused outside the calculation.
    items.edit();
    EXPECT_THROW(items.field("DES_PRODUTO").setValue("X"), data::Error);
}

TEST_F(CalculatedTest, InMemoryFieldsAreEditedAndKeptWhileCalculatedOnesAreRecomputed)
{
    items.createDataSet();
    addItem(10, 1, "1", "5.00", "0", "0");
    // With no handler installed the internal field stays NULL.
    EXPECT_TRUE(items.field("VLR_TOTAL").isNull()); // no handler yet
    items.edit();
    items.field("VLR_TOTAL").setValue(dec("7.5")); // an internal field takes a typed value
    items.post();
    EXPECT_EQ(items.field("VLR_TOTAL").asCurrency(), dec("7.5"));

    calculateLines();
    const int before = calcRuns;
    items.edit();
    // 50% of 5.00 gives 2.50, replacing the stored 7.5.
    items.field("PER_DESC").setValue(50);
    items.post();
    EXPECT_GT(calcRuns, before);
    EXPECT_EQ(items.field("VLR_TOTAL").asCurrency(), dec("2.5"));
    // A handler that knows whether the row is being posted.
    QList<data::State> states;
    auto g = items.onCalcFields.install([&](data::DataSet& ds) { states.append(ds.state()); });
    items.edit();
    items.field("QTD_PEDIDO").setValue(2);
    items.post();
    // Exactly two runs: one while the quantity is edited and one while the row is posted.
    EXPECT_EQ(states, QList<data::State>({data::State::CalcFields, data::State::InternalCalc}));
}

TEST_F(CalculatedTest, LookupFieldsFollowTheirKeysAndTheLookupData)
{
    items.createDataSet();
    addItem(10, 2, "1", "1", "0", "0");
    // Product 10 with package 2 is FD 6; package 9 matches no row, so the lookup is NULL.
    EXPECT_EQ(items.field("DES_EMBALAGEM").asString(), "FD 6");
    items.edit();
    items.field("COD_EMBALAGEM").setValue(1);
    EXPECT_EQ(items.field("DES_EMBALAGEM").asString(), "CX 12");
    items.field("COD_EMBALAGEM").setValue(9);
    EXPECT_TRUE(items.field("DES_EMBALAGEM").isNull());
    items.cancel();
    packages.locate("COD_PRODUTO;COD_EMBALAGEM", {10, 2});
    packages.edit();
    packages.field("DES_EMBALAGEM").setValue("FARDO 6");
    packages.post();
    // Row 0 shows the changed package name without being edited itself.
    EXPECT_EQ(items.viewValue(0, items.field("DES_EMBALAGEM")).toString(), "FARDO 6");
    packages.close();
    // With packages closed, no lookup can be resolved.
    EXPECT_TRUE(items.field("DES_EMBALAGEM").isNull());
}

TEST_F(CalculatedTest, SettingALookupFieldSetsItsKeysFromTheRowThatShowsTheValue)
{
    items.createDataSet();
    addItem(10, 2, "1", "1", "0", "0");
    items.edit();
    // Finds the package row showing CX 12 and copies both of its keys into the item.
    items.field("DES_EMBALAGEM").setValue("CX 12");
    EXPECT_EQ(items.field("COD_PRODUTO").asInteger(), 10);
    EXPECT_EQ(items.field("COD_EMBALAGEM").asInteger(), 1);
    try {
        items.field("DES_EMBALAGEM").setValue("SACO 5");
        ADD_FAILURE() << "a value no package shows was taken";
    } catch (const data::Error& e) {
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("'SACO 5' não é um valor válido para o campo 'DES_EMBALAGEM'"));
    }
    // The refused value leaves the keys as they were.
    EXPECT_EQ(items.field("COD_EMBALAGEM").asInteger(), 1);
    // An empty value clears both key fields.
    items.field("DES_EMBALAGEM").setValue("");
    EXPECT_TRUE(items.field("COD_PRODUTO").isNull());
    EXPECT_TRUE(items.field("COD_EMBALAGEM").isNull());
    items.cancel();
    // Outside edit mode the lookup cannot be set.
    EXPECT_THROW(items.field("DES_EMBALAGEM").setValue("FD 6"), data::Error); // not in edit
}

TEST_F(CalculatedTest, ADetailFollowsItsMasterAndNewRowsTakeItsValues)
{
    packages.close();
    packages.createDataSet();
    data::ClientDataSet products;
    products.addField("COD_EMP", FieldType::Integer);
    products.addField("COD_PRODUTO", FieldType::Integer);
    products.createDataSet();
    addRow(products, {"COD_EMP", "COD_PRODUTO"}, {1, 10});
    addRow(products, {"COD_EMP", "COD_PRODUTO"}, {1, 20});
    data::DataSource dsProduto(&products);
    data::ClientDataSet detail;
    detail.addField("COD_EMP", FieldType::Integer);
    detail.addField("COD_PRODUTO", FieldType::Integer);
    detail.addField("COD_EMBALAGEM", FieldType::Integer);
    detail.createDataSet();
    // Each package code is the row count before the add: 0, 1, 2.
    for (int p : {10, 10, 20})
        addRow(detail, {"COD_EMP", "COD_PRODUTO", "COD_EMBALAGEM"}, {1, p, detail.recordCount()});

    // Matched on both fields, the detail shows only the current product's rows: two for product 10
    // and one for product 20.
    detail.setMasterSource(&dsProduto, "COD_EMP;COD_PRODUTO");
    products.first();
    EXPECT_EQ(detail.recordCount(), 2);
    products.next();
    EXPECT_EQ(detail.recordCount(), 1);
    detail.append();
    // The appended row takes its key values from the master row.
    EXPECT_EQ(detail.field("COD_PRODUTO").asInteger(), 20);
    EXPECT_EQ(detail.field("COD_EMP").asInteger(), 1);
    detail.post();
    EXPECT_EQ(detail.recordCount(), 2);
    detail.setMasterSource(nullptr);
    // Unlinked, all four rows show again, the appended one included.
    EXPECT_EQ(detail.recordCount(), 4);
}
