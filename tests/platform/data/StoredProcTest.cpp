// Executable procedures through StoredProc and through a statement text.
#include "platform/data/StoredProc.h"
#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

class StoredProcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cn.execute("create table DT_SALDO (COD integer not null primary key, SALDO numeric(15,2))");
        cn.execute("insert into DT_SALDO values (1, 100)");
        cn.execute(R"(create procedure DT_MOVE (COD integer, VALOR numeric(15,2))
                      returns (SALDO numeric(15,2), NOME varchar(40))
                      as
                      begin
                        update DT_SALDO set SALDO = SALDO + coalesce(:VALOR, 0) where COD = :COD;
                        select SALDO from DT_SALDO where COD = :COD into :SALDO;
                        NOME = coalesce('CONTA ' || :COD, 'SEM CONTA');
                      end)");
        cn.execute("create procedure DT_LIMPA as begin delete from DT_SALDO; end");
    }
    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
};

} // namespace

TEST_F(StoredProcTest, InputsInOutputsOutByName)
{
    data::StoredProc sp(&cn, "DT_MOVE");
    EXPECT_EQ(sp.inputNames(), QStringList({"COD", "VALOR"}));
    EXPECT_EQ(sp.outputNames(), QStringList({"SALDO", "NOME"}));
    sp.params().param("COD").setValue(1);
    sp.params().param("VALOR").setValue(db::Decimal::parse(u"25.5"));
    sp.execProc();
    EXPECT_EQ(sp.params().param("SALDO").value().toDecimal().toString(), "125.50");
    EXPECT_EQ(sp.params().param("NOME").asString(), "CONTA 1");
    sp.params().param("COD").clear(); // an input left unset is NULL
    sp.execProc();
    EXPECT_EQ(sp.params().param("NOME").asString(), "SEM CONTA");
    EXPECT_TRUE(sp.params().param("SALDO").isNull());

    data::StoredProc clean(&cn, "DT_LIMPA");
    clean.execProc();
    EXPECT_EQ(db.count("DT_SALDO"), 0);
}

TEST_F(StoredProcTest, ACallKeptPreparedRunsAgainWithEachCallsValuesAndAfterAReconnection)
{
    data::StoredProc sp(&cn, "DT_MOVE");
    sp.setKeepPrepared(true);
    for (const char* valor : {"1", "2.5", "-0.5"}) {
        sp.params().param("COD").setValue(1);
        sp.params().param("VALOR").setValue(db::Decimal::parse(QString(valor)));
        sp.execProc();
    }
    EXPECT_EQ(sp.params().param("SALDO").value().toDecimal().toString(), "103.00");
    cn.close();
    cn.open(db.params());
    sp.execProc(); // prepared anew on the reopened connection
    EXPECT_EQ(sp.params().param("SALDO").value().toDecimal().toString(), "102.50");
}

TEST_F(StoredProcTest, ExecuteProcedureTextThroughAScratchDataset)
{
    Chain chain(cn, "select 1 from RDB$DATABASE", "SQL");
    chain.dsp.setOptions({.allowCommandText = true});
    chain.cds.setCommandText("execute procedure DT_MOVE (1, 10)");
    chain.cds.execute();
    EXPECT_EQ(db.scalar("select SALDO from DT_SALDO"), "110.00");
}
