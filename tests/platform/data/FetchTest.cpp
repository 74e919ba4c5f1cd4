// Client datasets reading through providers: packets, command texts, parameters, data requests.
#include "DataTestSupport.h"
#include "platform/data/Error.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cn.execute("create table DT_BAIRRO (COD_BAIRRO integer not null primary key, DES_BAIRRO varchar(40), "
                   "COD_CIDADE integer, DES_FAX varchar(13), IMAGEM blob sub_type 0)");
        for (int i = 1; i <= 7; ++i)
            cn.execute("insert into DT_BAIRRO (COD_BAIRRO, DES_BAIRRO, COD_CIDADE) values (?, ?, ?)",
                       {i, QString("BAIRRO %1").arg(i), i % 2 ? 10 : 20});
    }
    // The ids of the statements another attachment holds prepared, as this connection sees them.
    QString preparados(const db::Value& anexo)
    {
        return cn
            .scalar("select list(MON$STATEMENT_ID) from (select MON$STATEMENT_ID from MON$STATEMENTS "
                    "where MON$ATTACHMENT_ID = ? order by 1)",
                    {anexo})
            .toString();
    }
    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
};

} // namespace

TEST_F(FetchTest, PacketsOfZeroOneSomeOrAllRows)
{
    struct Case
    {
        int packet;
        int afterOpen;
        bool complete;
    } cases[] = {{0, 0, false}, {1, 1, false}, {3, 3, false}, {7, 7, false}, {-1, 7, true}};
    for (const Case& c : cases) {
        Chain chain(cn, "Select * from DT_BAIRRO order by COD_BAIRRO");
        data::ClientDataSet& cds = chain.cds;
        cds.setPacketRecords(c.packet);
        cds.open();
        EXPECT_EQ(cds.recordCount(), c.afterOpen) << c.packet;
        EXPECT_EQ(cds.isComplete(), c.complete) << c.packet;
        EXPECT_EQ(cds.fieldCount(), 5); // the structure comes even without rows
        if (c.packet == 0) {
            cds.last();
            EXPECT_EQ(cds.recordCount(), 0); // structure only: nothing more is fetched
            continue;
        }
        int walked = 0;
        for (cds.first(); !cds.eof(); cds.next())
            EXPECT_EQ(cds.field("COD_BAIRRO").asInteger(), ++walked); // further packets on demand
        EXPECT_EQ(walked, 7) << c.packet;
        EXPECT_EQ(cds.recordCount(), 7);
        EXPECT_TRUE(cds.isComplete());
    }
}

TEST_F(FetchTest, FetchingOnGoesOnWhenAnotherClientUsedTheSharedStatement)
{
    data::SqlDataSet sds(&cn, "Select * from DT_BAIRRO order by COD_BAIRRO", "SdsBairro");
    data::Provider a(&sds), b(&sds);
    data::ClientDataSet first(&a), second(&b);
    first.setPacketRecords(2);
    second.setPacketRecords(3);
    first.open();
    second.open();
    EXPECT_EQ(first.getNextPacket(), 2);
    EXPECT_EQ(column(first, "COD_BAIRRO").join(','), "1,2,3,4");
    first.last();
    EXPECT_EQ(column(first, "COD_BAIRRO").join(','), "1,2,3,4,5,6,7");
    EXPECT_EQ(second.getNextPacket(), 3);
}

TEST_F(FetchTest, CommandTextWithParametersFromTheClient)
{
    Chain chain(cn, "Select * from DT_BAIRRO", "SQL");
    data::ClientDataSet& cds = chain.cds;
    cds.setCommandText("select COD_BAIRRO from DT_BAIRRO where COD_CIDADE = :COD_CIDADE order by 1");
    EXPECT_THROW(cds.open(), data::Error); // the provider does not take command texts
    chain.dsp.setOptions({.allowCommandText = true});
    cds.params().param("COD_CIDADE").setValue(20);
    cds.open();
    EXPECT_EQ(column(cds, "COD_BAIRRO").join(','), "2,4,6");
    cds.close();
    cds.params().param("cod_cidade").setAsString("10"); // set as text on an integer parameter
    cds.open();
    EXPECT_EQ(cds.recordCount(), 4);
    cds.close();
    cds.params().clearValues(); // an unset parameter is NULL: no row
    cds.open();
    EXPECT_TRUE(cds.isEmpty());
    cds.close();

    cds.setCommandText("delete from DT_BAIRRO where COD_BAIRRO > :LIMITE");
    cds.params().param("LIMITE").setValue(5);
    EXPECT_EQ(cds.execute(), 2);
    EXPECT_EQ(db.count("DT_BAIRRO"), 5);
    // The statement stays on the shared SQL dataset for the next reader.
    EXPECT_EQ(chain.sds.commandText(), "delete from DT_BAIRRO where COD_BAIRRO > :LIMITE");
}

TEST_F(FetchTest, ClientParametersReachTheProvidersStatement)
{
    Chain chain(cn, "Select * from DT_BAIRRO where COD_CIDADE = :COD_CIDADE and COD_BAIRRO > :DESDE");
    chain.cds.params().param("COD_CIDADE").setValue(10); // the names come from the SQL dataset
    chain.cds.params().at(1).setValue(3);
    chain.cds.open();
    EXPECT_EQ(column(chain.cds, "COD_BAIRRO").join(','), "5,7");
}

TEST_F(FetchTest, ParametersSetOnTheSqlDatasetHoldForEveryOpen)
{
    // The caller sets the SQL dataset's own parameters and reopens the client dataset each time.
    Chain chain(cn, "Select * from DT_BAIRRO where COD_CIDADE = :COD_CIDADE and COD_BAIRRO > :DESDE");
    chain.sds.params().param("COD_CIDADE").setValue(10);
    chain.sds.params().param("DESDE").setValue(3);
    chain.cds.open();
    EXPECT_EQ(column(chain.cds, "COD_BAIRRO").join(','), "5,7");
    chain.cds.close();
    chain.sds.params().param("COD_CIDADE").setValue(20);
    chain.sds.params().param("DESDE").setValue(0);
    chain.cds.open();
    EXPECT_EQ(column(chain.cds, "COD_BAIRRO").join(','), "2,4,6");
    chain.cds.refresh();
    EXPECT_EQ(column(chain.cds, "COD_BAIRRO").join(','), "2,4,6");
}

TEST_F(FetchTest, ADataRequestReplacesTheRowsWithTheAnswer)
{
    Chain chain(cn, "Select * from DT_BAIRRO", "Consulta");
    auto g = chain.dsp.onDataRequest.install([&](data::Provider&, const db::Value& condition) {
        chain.sds.close();
        chain.sds.setCommandText(condition.isNull()
                                     ? " Select * from DT_BAIRRO"
                                     : " Select * from DT_BAIRRO Where " + condition.toString());
    });
    chain.cds.setPacketRecords(2);
    chain.cds.open();
    chain.cds.close();
    chain.cds.setData(chain.cds.dataRequest("COD_CIDADE = 20"));
    EXPECT_EQ(chain.cds.recordCount(), 3); // all of the answer in one packet
    EXPECT_EQ(chain.cds.field("DES_BAIRRO").asString(), "BAIRRO 2");

    // A copy of the data detached from its provider.
    data::ClientDataSet copy;
    copy.setData(chain.cds.data());
    EXPECT_EQ(copy.recordCount(), 3);
    copy.last();
    EXPECT_EQ(copy.field("COD_BAIRRO").asInteger(), 6);
    EXPECT_EQ(copy.provider(), nullptr);
}

TEST_F(FetchTest, PersistentFieldsComeFromTheDatabaseBeforeTheFirstOpen)
{
    Chain chain(cn, "Select * from DT_BAIRRO");
    data::ClientDataSet& cds = chain.cds;
    cds.field("COD_BAIRRO").setDisplayLabel(QString::fromUtf8("Código")).setRequired(true);
    EXPECT_EQ(cds.field("DES_FAX").size(), 13);
    EXPECT_TRUE(cds.field("COD_BAIRRO").providerFlags().inKey); // the table's primary key
    EXPECT_FALSE(cds.field("IMAGEM").providerFlags().inWhere);  // blobs never locate a row
    cds.removeField("COD_CIDADE");                              // a column the dataset does not show
    cds.open();
    EXPECT_EQ(cds.fieldCount(), 4);
    EXPECT_EQ(cds.findField("COD_CIDADE"), nullptr);
    EXPECT_EQ(cds.field("COD_BAIRRO").displayLabel(), QString::fromUtf8("Código"));
    cds.close();
    EXPECT_EQ(cds.fieldCount(), 4); // persistent fields stay when closed
}

TEST_F(FetchTest, ASqlDatasetReadsForwardsAndRunsStatements)
{
    data::SqlDataSet sds(&cn, "Select * from DT_BAIRRO where COD_BAIRRO = :COD");
    sds.params().param("COD").setValue(3);
    sds.open();
    EXPECT_EQ(sds.field("DES_BAIRRO").asString(), "BAIRRO 3");
    sds.next();
    EXPECT_TRUE(sds.eof());
    sds.close();
    sds.params().param("COD").setValue(4);
    sds.open(); // reopened: the switch is read again
    EXPECT_EQ(sds.field("DES_BAIRRO").asString(), "BAIRRO 4");
    cn.execute("update DT_BAIRRO set DES_BAIRRO = 'NOVO' where COD_BAIRRO = 4");
    sds.refresh();
    EXPECT_EQ(sds.field("DES_BAIRRO").asString(), "NOVO");
    EXPECT_EQ(sds.fieldCount(), 5);
    sds.close();
    sds.setCommandText(
        "/*  SQL Bairro */\r\nselect COD_BAIRRO\r\nfrom DT_BAIRRO\r\nwhere COD_BAIRRO = :COD;");
    sds.open(); // comments, line breaks and a closing semicolon as stored texts have them
    EXPECT_EQ(sds.field("COD_BAIRRO").asInteger(), 4);
    EXPECT_THROW(sds.edit(), data::Error);

    data::SqlDataSet exec(&cn, "update DT_BAIRRO set DES_FAX = :FAX where COD_CIDADE = :CID");
    exec.params().at(0).setValue("(62)3333-4444");
    exec.params().at(1).setValue(20);
    EXPECT_EQ(exec.execSql(), 3);
    exec.setCommandText("delete from DT_BAIRRO where COD_BAIRRO = 99");
    EXPECT_EQ(exec.execSql(), 0);
}

namespace {

// A lookup list that counts how often it is searched: sorting by one of its lookup fields searches it
// twice for every comparison of two rows.
class CountingList : public data::ClientDataSet
{
public:
    int searches = 0;

protected:
    bool fetchMore() override
    {
        ++searches; // every lookup first reads the rest of the rows
        return false;
    }
};

} // namespace

TEST_F(FetchTest, ASortedListReadInPacketsMergesThemAndReadingTheRestSortsOnce)
{
    constexpr int Rows = 1000;
    cn.execute("insert into DT_BAIRRO (COD_BAIRRO, DES_BAIRRO, COD_CIDADE) with recursive N as (select 8 "
               "as I from RDB$DATABASE union all select I + 1 from N where I < 1000) select I, 'B', "
               "mod(I * 37, 101) from N");
    CountingList cidades;
    cidades.addField("COD_CIDADE", data::FieldType::Integer);
    cidades.addField("DES_CIDADE", data::FieldType::String, 10);
    cidades.createDataSet();
    for (int i = 0; i < 101; ++i) // names in the opposite order of the codes
        addRow(cidades, {"COD_CIDADE", "DES_CIDADE"}, {i, QString("C%1").arg(200 - i)});
    Chain chain(cn, "Select COD_BAIRRO, COD_CIDADE from DT_BAIRRO order by COD_BAIRRO");
    data::ClientDataSet& cds = chain.cds;
    cds.addLookupField("CIDADE", data::FieldType::String, 10, "COD_CIDADE", cidades, "COD_CIDADE",
                       "DES_CIDADE");
    cds.setIndexFieldNames("CIDADE;COD_BAIRRO");
    cds.setPacketRecords(10);
    cds.open();
    auto sorted = [&cds] {
        QList<QPair<QString, qint64>> keys;
        for (int i = 0; i < cds.viewCount(); ++i)
            keys << qMakePair(cds.viewValue(i, cds.field("CIDADE")).toString(),
                              cds.viewValue(i, cds.field("COD_BAIRRO")).toInt64());
        return std::is_sorted(keys.begin(), keys.end());
    };

    cds.setRecNo(4);
    const qint64 atual = cds.field("COD_BAIRRO").asInteger();
    EXPECT_EQ(cds.getNextPacket(), 10);
    EXPECT_TRUE(sorted());
    EXPECT_EQ(cds.field("COD_BAIRRO").asInteger(), atual) << "the cursor stays on its row";
    EXPECT_EQ(cds.viewIndex(), cds.recNo() - 1);

    cidades.searches = 0;
    cds.last(); // the other 980 rows, 10 at a time
    EXPECT_EQ(cds.recordCount(), Rows);
    EXPECT_TRUE(sorted());
    const int comparisons = cidades.searches / 2;
    // One sort of 1,000 rows takes about 10,000 comparisons; sorting again after each packet 450,000.
    EXPECT_LT(comparisons, 4 * Rows * 10) << comparisons;
}

TEST(ProviderTableTest, TheTableOfASelect)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Select * from BAIRRO", "BAIRRO"},
        {"select * from vwanalisapedido;", "VWANALISAPEDIDO"},
        {"/*  SQL Romaneio Cidade */\r\nSELECT a.X, (select max(Y) from B) as M\r\nFROM pedido_cab a where "
         "1=1",
         "PEDIDO_CAB"},
        {"SELECT COD_PEDIDO, DATA_PEDIDO FROM PEDIDO_HIST", "PEDIDO_HIST"},
        {" SELECT * FROM CONTA_RECEBER  WHERE DES = 'from X' AND COD_NOSSO_NUMERO IS NULL", "CONTA_RECEBER"},
        {"select * from \"Mixed\"", "Mixed"},
        {"execute procedure X", ""},
    };
    for (const auto& [sql, table] : cases)
        EXPECT_EQ(data::Provider::tableName(sql), table) << sql;
}

// Inside a KeepPrepared scope (nested ones too) a dataset's reopen, a provider's next apply and the
// connection's scalar() run the statements prepared the first time; when the outermost scope ends
// they are let go of, so another connection can drop a trigger and the same apply no longer fires it.
TEST_F(FetchTest, StatementsStayPreparedOnlyWhileAScopeKeepsThem)
{
    cn.execute("create trigger DT_BAIRRO_MARCA for DT_BAIRRO before insert as "
               "begin new.DES_FAX = 'GATILHO'; end");
    db::Connection trabalho;
    trabalho.open(db.params());
    const db::Value anexo = trabalho.scalar("select current_connection from RDB$DATABASE");
    Chain chain{trabalho, "select * from DT_BAIRRO where COD_CIDADE = :COD_CIDADE order by COD_BAIRRO"};
    chain.dsp.setOptions({.autoRefresh = true});
    // The statements the working connection holds prepared, by their ids.
    auto preparados = [&] { return FetchTest::preparados(anexo); };
    auto roda = [&](int cidade, int bairro) {
        chain.cds.close();
        chain.cds.params().param("COD_CIDADE").setValue(cidade);
        chain.cds.open();
        addRow(chain.cds, {"COD_BAIRRO", "DES_BAIRRO", "COD_CIDADE"}, {bairro, "NOVO", cidade});
        ASSERT_EQ(chain.cds.applyUpdates(0), 0);
        EXPECT_EQ(trabalho.scalar("select count(*) from DT_BAIRRO where COD_BAIRRO = ?", {bairro}).toInt(),
                  1);
    };
    {
        const db::KeepPrepared keep(trabalho);
        roda(10, 100);
        const QString depoisDoPrimeiro = preparados();
        ASSERT_FALSE(depoisDoPrimeiro.isEmpty());
        {
            const db::KeepPrepared dentro(trabalho);
            for (int i = 1; i <= 4; ++i)
                roda(10 + 10 * (i % 2), 100 + i);
        }
        EXPECT_EQ(preparados(), depoisDoPrimeiro); // the inner scope's end lets go of nothing
        roda(10, 105);
        EXPECT_EQ(preparados(), depoisDoPrimeiro);
        EXPECT_EQ(column(chain.cds, "COD_BAIRRO"),
                  QStringList({"1", "3", "5", "7", "100", "102", "104", "105"}));
    }
    EXPECT_EQ(preparados(), QString());
    EXPECT_EQ(db.count("DT_BAIRRO", "DES_FAX = 'GATILHO'"), 6);

    cn.execute("drop trigger DT_BAIRRO_MARCA");
    roda(20, 106);
    EXPECT_EQ(column(chain.cds, "DES_FAX").last(), QString());
    EXPECT_EQ(db.count("DT_BAIRRO", "DES_FAX = 'GATILHO'"), 6);
    EXPECT_EQ(preparados(), QString()); // outside a scope nothing stays prepared
}

// A dataset kept prepared runs its select again from open to open without a scope, with each open's
// values; unset, it lets go of it; after a reconnection it prepares it anew.
TEST_F(FetchTest, ADataSetKeptPreparedRunsItsSelectAgainUntilLetGo)
{
    db::Connection trabalho;
    trabalho.open(db.params());
    const db::Value anexo = trabalho.scalar("select current_connection from RDB$DATABASE");
    auto preparados = [&] { return FetchTest::preparados(anexo); };
    Chain chain{trabalho, "select COD_BAIRRO from DT_BAIRRO where COD_CIDADE = :COD_CIDADE order by 1"};
    auto le = [&](int cidade) {
        chain.cds.close();
        chain.cds.params().param("COD_CIDADE").setValue(cidade);
        chain.cds.open();
        return column(chain.cds, "COD_BAIRRO");
    };
    chain.sds.setKeepPrepared(true);
    const QStringList dez = le(10);
    const QString primeiro = preparados();
    ASSERT_FALSE(primeiro.isEmpty());
    const QStringList vinte = le(20);
    EXPECT_NE(vinte, dez);
    EXPECT_EQ(le(10), dez);
    EXPECT_EQ(preparados(), primeiro);

    chain.sds.setKeepPrepared(false);
    EXPECT_EQ(preparados(), QString());
    EXPECT_EQ(le(20), vinte);
    EXPECT_EQ(preparados(), QString());

    chain.sds.setKeepPrepared(true);
    le(10);
    trabalho.close();
    trabalho.open(db.params());
    EXPECT_EQ(le(20), vinte);
}

// The provider of a dataset kept prepared reads each saved row back through one select kept from
// apply to apply (the values the database set come back each time); once unset, its next apply lets
// go of it.
TEST_F(FetchTest, AKeptDataSetsProviderKeepsTheSelectThatReadsSavedRowsBack)
{
    cn.execute("create trigger DT_BAIRRO_MARCA for DT_BAIRRO before insert as "
               "begin new.DES_FAX = 'GATILHO ' || new.COD_BAIRRO; end");
    db::Connection trabalho;
    trabalho.open(db.params());
    const db::Value anexo = trabalho.scalar("select current_connection from RDB$DATABASE");
    auto preparados = [&] { return FetchTest::preparados(anexo); };
    Chain chain{trabalho, "select * from DT_BAIRRO where COD_CIDADE = 10 order by COD_BAIRRO"};
    chain.dsp.setOptions({.autoRefresh = true});
    chain.sds.setKeepPrepared(true);
    chain.cds.open();
    auto grava = [&](int bairro) {
        addRow(chain.cds, {"COD_BAIRRO", "DES_BAIRRO", "COD_CIDADE"}, {bairro, "NOVO", 10});
        EXPECT_EQ(chain.cds.applyUpdates(0), 0);
        EXPECT_EQ(chain.cds.field("DES_FAX").asString(), "GATILHO " + QString::number(bairro));
    };
    const QString soOSelect = preparados();
    grava(100);
    const QString depoisDoPrimeiro = preparados();
    EXPECT_NE(depoisDoPrimeiro, soOSelect); // the read back stays prepared beside the select
    EXPECT_TRUE(depoisDoPrimeiro.startsWith(soOSelect)) << qPrintable(depoisDoPrimeiro);
    grava(101);
    EXPECT_EQ(preparados(), depoisDoPrimeiro);

    chain.sds.setKeepPrepared(false);
    grava(102);
    EXPECT_EQ(preparados(), QString());
}
