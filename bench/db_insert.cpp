// 20,000 prepared inserts in one transaction through db::Statement, beside the same inserts written
// directly against Firebird's OO API; prints both times and their ratio (goal: at most 1.2).
#include "CpuTimer.h"
#include "TestDatabase.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <cstdio>
#include <firebird/Interface.h>
#include <ibase.h>

namespace {

constexpr int Rows = 20000;

// Binds by position, the order of the named parameters in the statement.
double throughLayer(db::Connection& cn)
{
    CpuTimer timer;
    timer.start();
    // Starting the transaction, preparing and committing are all inside the timed part, as they
    // are in direct.
    cn.startTransaction();
    db::Statement st(cn, "insert into BENCH_A (COD, NOME, VALOR, DIA) values (:COD, :NOME, :VALOR, :DIA)");
    const QDate day(2026, 12, 12);
    for (int i = 0; i < Rows; ++i) {
        st.bind(0, i);
        st.bind(1, QStringLiteral("Produto %1").arg(i));
        // Decimal(i·137, 2) is the same value direct writes as a scaled integer: i = 3 gives 4.11.
        st.bind(2, db::Decimal(qint64(i) * 137, 2));
        st.bind(3, day);
        st.execute();
    }
    cn.commit();
    return timer.elapsedMs();
}

double direct(db::Connection& cn)
{
    using namespace Firebird;
    // Uses the master interface and the attachment of the same connection, so both ways write
    // through one attachment.
    IMaster* master = db::Connection::master();
    // ThrowStatusWrapper turns every error status into a thrown exception, so no call below checks
    // a result.
    ThrowStatusWrapper status(master->getStatus());
    CpuTimer timer;
    timer.start();
    IAttachment* att = cn.attachment();
    // Transaction parameters: read-write, read committed with record versions, waiting on lock
    // conflicts.
    IXpbBuilder* tpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&status, isc_tpb_write);
    tpb->insertTag(&status, isc_tpb_read_committed);
    tpb->insertTag(&status, isc_tpb_rec_version);
    tpb->insertTag(&status, isc_tpb_wait);
    ITransaction* tra =
        att->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    tpb->dispose();
    const char* sql = "insert into BENCH_B (COD, NOME, VALOR, DIA) values (?, ?, ?, ?)";
    // Prepared once in SQL dialect 3, with the input metadata fetched at prepare time.
    IStatement* st = att->prepare(&status, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = st->getInputMetadata(&status);
    // One message buffer laid out by the input metadata; each column's offset and null-indicator
    // offset are read once.
    std::vector<unsigned char> buffer(meta->getMessageLength(&status), 0);
    unsigned off[4], nul[4];
    // Every null indicator is set to 0 (not null) once here, since no value in the loop is ever
    // null.
    for (unsigned i = 0; i < 4; ++i) {
        off[i] = meta->getOffset(&status, i);
        nul[i] = meta->getNullOffset(&status, i);
        *reinterpret_cast<short*>(&buffer[nul[i]]) = 0;
    }
    // The single date is converted once, outside the loop.
    const ISC_DATE day = ISC_DATE(QDate(2026, 12, 12).toJulianDay() - 2400001);
    // Only the data bytes change per row, in the same buffer. VALOR, numeric(15,2), is written as
    // its integer scaled by 100, so i·137 means i·1.37.
    for (int i = 0; i < Rows; ++i) {
        *reinterpret_cast<qint32*>(&buffer[off[0]]) = i;
        // A VARCHAR in the message is a 2-byte length followed by the bytes; "Produto 19999" is 13
        // bytes, well within 40.
        const QByteArray name = QStringLiteral("Produto %1").arg(i).toUtf8();
        *reinterpret_cast<quint16*>(&buffer[off[1]]) = quint16(name.size());
        memcpy(&buffer[off[1] + 2], name.constData(), size_t(name.size()));
        *reinterpret_cast<qint64*>(&buffer[off[2]]) = qint64(i) * 137;
        *reinterpret_cast<ISC_DATE*>(&buffer[off[3]]) = day;
        st->execute(&status, tra, meta, buffer.data(), nullptr, nullptr);
    }
    // Metadata and statement are freed before the commit.
    meta->release();
    st->free(&status);
    tra->commit(&status);
    status.dispose();
    return timer.elapsedMs();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase db(TestDatabase::Seed::Base);
    db::Connection& cn = db.connection();
    for (const char* table : {"BENCH_A", "BENCH_B"})
        cn.execute(
            QStringLiteral("create table %1 (COD integer, NOME varchar(40), VALOR numeric(15,2), DIA date)")
                .arg(table));
    // Alternate the two runs a few times and keep the best of each.
    double layer = 1e12, raw = 1e12;
    for (int round = 0; round < 5; ++round) {
        // Both tables are emptied every round, so each run inserts into an empty table.
        cn.execute("delete from BENCH_A");
        cn.execute("delete from BENCH_B");
        // direct runs first in each round, then throughLayer, and the best of five is kept for
        // each.
        raw = std::min(raw, direct(cn));
        layer = std::min(layer, throughLayer(cn));
    }
    std::printf("db_insert: %d rows  layer %.1f ms  direct %.1f ms (CPU)  ratio %.2f (goal <= 1.20)\n", Rows,
                layer, raw, layer / raw);
    return 0;
}
