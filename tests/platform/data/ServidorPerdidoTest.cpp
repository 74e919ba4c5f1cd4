// Datasets on a server that went away and came back: what they had not read yet is read on the new
// attachment, and their kept statements are prepared anew.
#include "ServidorTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/StoredProc.h"

#include <gtest/gtest.h>

TEST(ServidorPerdido, DatasetsReadOnAndRunTheirKeptStatementsOnceTheServerIsBack)
{
    TestDatabase db{TestDatabase::Seed::Base};
    db.connection().execute("create table T (COD integer not null primary key, NOME varchar(200))");
    db.connection().execute("create procedure CONTA_T returns (N integer) as begin "
                            "select count(*) from T into :N; suspend; end");
    // More rows than the client library fetches at once: the rest are read after the restart.
    db.connection().execute(QString("insert into T (COD, NOME) ") + NumerosAte100000 +
                            "select I, 'NOME ' || I || ' ' || lpad('', 150, '.') from C where I <= 5000");
    db.connection().close(); // the server opens the file alone
    ServidorTeste servidor;
    ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
    db::Connection cn;
    cn.open(servidor.parametros(db));

    // A list read in packets, as a query form reads it.
    data::SqlDataSet sds(&cn, "select * from T order by COD");
    sds.setKeepPrepared(true);
    data::Provider dsp(&sds, "dsp");
    data::ClientDataSet cds(&dsp, "cds");
    cds.setPacketRecords(10);
    cds.open();
    EXPECT_EQ(cds.recordCount(), 10);
    data::StoredProc conta(&cn, "CONTA_T");
    conta.setKeepPrepared(true);
    conta.execProc();
    EXPECT_EQ(conta.params().param("N").value().toInt(), 5000);

    ASSERT_TRUE(servidor.reinicia()) << servidor.saida().toStdString();
    EXPECT_EQ(cds.getNextPacket(), 10);
    cds.last();
    EXPECT_EQ(cds.recordCount(), 5000);
    EXPECT_TRUE(cds.field("NOME").asString().startsWith("NOME 5000 "))
        << cds.field("NOME").asString().toStdString();
    cds.refresh();
    EXPECT_EQ(cds.recordCount(), 5000);
    conta.execProc();
    EXPECT_EQ(conta.params().param("N").value().toInt(), 5000);
}
