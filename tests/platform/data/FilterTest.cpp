// The filter texts the system builds, parsed and evaluated on sample rows.
#include "DataTestSupport.h"
#include "platform/data/Error.h"

#include <gtest/gtest.h>

using data::FieldType;

namespace {

// Four rows with IDs 1 to 4. Every expected result is the list of matching IDs.
class FilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // COD_SIT_CREDITO is never given a value by addRow below, so the case " COD_SIT_CREDITO =
        // 1" expects no rows.
        const QStringList ints = {"ID",          "COD_EMP",       "COD_TABELA_VENDA",
                                  "COD_BANCO",   "COD_PEDIDO",    "COD_SIT_CREDITO",
                                  "COD_PRODUTO", "COD_COND_PGTO", "COD_FORNECEDOR"};
        for (const QString& n : ints)
            cds.addField(n, FieldType::Integer);
        cds.addField("TIP_STA", FieldType::FixedChar, 1);
        cds.addField("STA_TIP", FieldType::FixedChar, 2);
        cds.addField("COD_AGENCIA", FieldType::String, 10);
        cds.addField("DES_PRZ", FieldType::String, 20);
        cds.createDataSet();
        const QStringList names = {"ID",         "COD_EMP",     "COD_TABELA_VENDA", "COD_BANCO",
                                   "COD_PEDIDO", "COD_PRODUTO", "COD_COND_PGTO",    "COD_FORNECEDOR",
                                   "TIP_STA",    "STA_TIP",     "COD_AGENCIA",      "DES_PRZ"};
        addRow(cds, names, {1, 1, 2, 341, 10, 100, 5, 7, "S", "EI", "1234", "30/60"});
        // Row 2 is the only one with a NULL COD_TABELA_VENDA, which "= NULL" finds and "<> NULL"
        // skips. Its DES_PRZ contains an apostrophe, which the filter matches by doubling it
        // inside quotes.
        addRow(cds, names, {2, 1, db::Value(), 237, 11, 101, 6, 8, "N", "SI", "99", "O'BRIEN"});
        // Row 3 holds the text "0" in COD_AGENCIA, which the unquoted value 0 in a filter matches.
        addRow(cds, names, {3, 0, 3, 0, 10, 100, 5, 7, "S", "EE", "0", "30"});
        addRow(cds, names, {4, 2, 2, 341, 12, 102, 6, 8, "S", "SE", "1234", "30/60"});
    }

    // Filtering is turned off before the text changes and on after it, so the new text is read
    // when filtering turns on. A bad text throws from that call. When no row matches, the result
    // is an empty string.
    QString matching(const QString& filter)
    {
        cds.setFiltered(false);
        cds.setFilter(filter);
        cds.setFiltered(true);
        return column(cds, "ID").join(',');
    }

    data::ClientDataSet cds;
};

} // namespace

TEST_F(FilterTest, EveryFilterTextOfTheSystem)
{
    // In the last case, "and" is evaluated first: no row has COD_EMP 0 with TIP_STA 'N', so only
    // COD_EMP = 1 counts, giving rows 1 and 2.
    const std::pair<QString, QString> cases[] = {
        {"COD_EMP = 1 AND COD_TABELA_VENDA = 2", "1"},
        {"TIP_STA = 'S'", "1,3,4"},
        {"COD_EMP = 1 and COD_FORNECEDOR = 8", "2"},
        {" STA_TIP = 'EI' or  STA_TIP = 'SI'", "1,2"},
        {" STA_TIP = 'EE' or  STA_TIP = 'SE'", "3,4"},
        {"COD_EMP = 0", "3"},
        {" COD_EMP = 1and COD_TABELA_VENDA <> NULL", "1"}, // no blank before "and"
        {"COD_BANCO = 341", "1,4"},
        {" COD_BANCO = 237", "2"},
        {"cod_emp =  1AND cod_pedido = 10", "1"}, // lower-case names, number against the keyword
        {" TIP_STA = 'S' and COD_EMP = 2 and COD_TABELA_VENDA <> NULL", "4"},
        {" COD_TABELA_VENDA = 2", "1,4"},
        {" COD_EMP = 1 and COD_TABELA_VENDA = 2 and DES_PRZ = '30/60'", "1"},
        {" COD_SIT_CREDITO = 1", ""},
        {"COD_EMP = 2AND COD_TABELA_VENDA = 2", "4"},
        {"COD_EMP = 1 AND COD_PRODUTO = 101", "2"},
        {" COD_COND_PGTO = 6", "2,4"},
        {"COD_EMP =  0 and COD_BANCO = 0 and COD_AGENCIA = 0", "3"}, // text column, unquoted value
        {"COD_EMP = 1 and COD_BANCO = 341 and COD_AGENCIA = 1234", "1"},
        {"(COD_EMP = 1 or COD_EMP = 2) and TIP_STA = 'S'", "1,4"},
        {"COD_TABELA_VENDA = NULL", "2"},
        {"DES_PRZ = 'O''BRIEN'", "2"},
        {"TIP_STA <> 'S'", "2"},
        {"COD_EMP = 1 or COD_EMP = 0 and TIP_STA = 'N'", "1,2"}, // and binds tighter than or
    };
    for (const auto& [filter, ids] : cases)
        EXPECT_EQ(matching(filter), ids) << filter.toStdString();
}

TEST_F(FilterTest, MalformedTextsRaiseAClearError)
{
    // A number too long for a decimal, digits of another script, a '%' in the text (the message keeps
    // the text as typed).
    const char* bad[] = {
        "COD_EMP = ",   "COD_EMP 1",         "COD_EMP = 'abc", "COD_EMP = 1 and",
        "(COD_EMP = 1", "COD_EMP > 1",       "1 = 1",          "COD_EMP = 99999999999999999999999",
        "COD_EMP = ٣",  "DES_PRZ = '%2' and"};
    // setFilter takes any text; only setFiltered(true) checks it. After a refusal, filtering must
    // stay off.
    for (const char* text : bad) {
        cds.setFiltered(false);
        cds.setFilter(text);
        try {
            cds.setFiltered(true);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const data::Error& e) {
            EXPECT_TRUE(e.message().startsWith("Invalid filter expression")) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text).trimmed())) << e.what();
        }
        EXPECT_FALSE(cds.isFiltered());
    }
    // An unknown field name is also refused with data::Error, though its message is not checked
    // here.
    cds.setFilter("NAO_EXISTE = 1");
    EXPECT_THROW(cds.setFiltered(true), data::Error);
}

// Long chains and deep parentheses: a chain of any length is evaluated; more than 100 levels of
// parentheses are refused (each level is a call, and a text of thousands would run out of stack).
TEST_F(FilterTest, LongChainsWorkAndDeepNestingIsRefused)
{
    // Chains of 50,000 terms must be evaluated, and exactly 100 levels of parentheses are still
    // accepted.
    EXPECT_EQ(matching(QString("ID = 9 or ").repeated(50000) + "ID = 3"), "3");
    EXPECT_EQ(matching(QString("ID <> 9 and ").repeated(50000) + "TIP_STA = 'S'"), "1,3,4");
    EXPECT_EQ(matching(QString(100, u'(') + "ID = 2" + QString(100, u')')), "2");
    cds.setFiltered(false);
    // With 100,000 parentheses, the refusal message must end by naming the limit of 100 and
    // position 101.
    cds.setFilter(QString(100000, u'(') + "ID = 2" + QString(100000, u')'));
    try {
        cds.setFiltered(true);
        ADD_FAILURE() << "accepted";
    } catch (const data::Error& e) {
        EXPECT_TRUE(e.message().endsWith("parentheses nested more than 100 deep at position 101")) << e.what();
    }
}

// This test also checks that a row edited and posted under a filter is judged again.
TEST_F(FilterTest, OffShowsEverythingAndPostedRowsFollowTheFilter)
{
    EXPECT_EQ(matching("COD_EMP = 1"), "1,2");
    EXPECT_EQ(cds.recordCount(), 2);
    cds.first();
    cds.edit();
    // COD_EMP 9 no longer matches, so row 1 disappears from the view once it is posted.
    cds.field("COD_EMP").setValue(9); // no longer matches: leaves the view when posted
    cds.post();
    EXPECT_EQ(column(cds, "ID").join(','), "2");
    cds.setFiltered(false);
    EXPECT_EQ(column(cds, "ID").join(','), "1,2,3,4");
    // A filter text of only blanks, with filtering on, still shows all 4 rows.
    cds.setFilter("");
    cds.setFiltered(true); // a blank filter hides nothing
    EXPECT_EQ(cds.recordCount(), 4);
}
