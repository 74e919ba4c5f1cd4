// Client datasets against the rows they hold: opening 100,000 rows into a ClientDataSet beside
// reading the same rows through db::Statement, and applying 10,000 inserted rows beside the same
// inserts through one prepared statement in one transaction. Prints times, ratios (goals: open
// at most 1.5, apply at most 2.0) and the memory an open row takes.
#include "TestDatabase.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

// Filled once in main; every round reopens the same 100,000 rows in both ways.
constexpr int OpenRows = 100000;
constexpr int ApplyRows = 10000;
// Both bench tables share this definition; the apply inserts give only five columns, so OBS stays
// null there.
const QString Columns =
    QStringLiteral("COD integer not null primary key, NOME varchar(40), VALOR numeric(15,2), "
                   "DIA date, QTD integer, OBS varchar(60)");

// Resident memory of this process, in bytes (Linux).
qint64 residentBytes()
{
    // The second field of statm is the resident set in pages, taken here as 4096 bytes each. An
    // unreadable file or a line with fewer than two fields gives 0.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void fill(db::Connection& cn)
{
    cn.startTransaction();
    db::Statement st(cn, "insert into BENCH_OPEN values (:COD, :NOME, :VALOR, :DIA, :QTD, :OBS)");
    for (int i = 0; i < OpenRows; ++i) {
        // VALOR is scaled by two decimals, so i = 5 gives 6.85. DIA cycles through 365 days and
        // QTD through 0 to 49. OBS is filled only where i % 3 is 0 (rows 0, 3, 6…) and null
        // elsewhere, so the data mixes nulls with text.
        st.bindAll({i, QStringLiteral("Produto %1").arg(i), db::Decimal(qint64(i) * 137, 2),
                    QDate(2026, 1, 1).addDays(i % 365), i % 50,
                    i % 3 ? db::Value() : db::Value("observação")});
        st.execute();
    }
    // All 100,000 inserts commit at once.
    cn.commit();
}

double openRaw(db::Connection& cn)
{
    QElapsedTimer t;
    t.start();
    // Rows are kept in a vector so the raw read also holds every row in memory, as the client
    // dataset does.
    std::vector<QList<db::Value>> rows;
    db::Statement st(cn, "select * from BENCH_OPEN");
    st.execute();
    while (st.next())
        rows.push_back(st.row());
    return ms(t);
}

double openDataSet(db::Connection& cn, qint64* bytesPerRow)
{
    data::SqlDataSet sds(&cn, "select * from BENCH_OPEN");
    data::Provider dsp(&sds);
    data::ClientDataSet cds(&dsp);
    // The memory reading comes before the clock starts, so reading the file is not timed.
    const qint64 before = residentBytes();
    QElapsedTimer t;
    t.start();
    cds.open();
    // The clock stops before the second memory reading. The growth is then divided by the row
    // count, taken as at least 1 so an empty open cannot divide by zero.
    const double elapsed = ms(t);
    *bytesPerRow = (residentBytes() - before) / qMax(1, cds.recordCount());
    if (cds.recordCount() != OpenRows)
        std::printf("dataset: expected %d rows, got %d\n", OpenRows, cds.recordCount());
    return elapsed;
}

double applyRaw(db::Connection& cn)
{
    // Each run starts from an empty table, so keys 0 to 9,999 never collide across rounds or
    // between the two ways.
    cn.execute("delete from BENCH_APPLY");
    // The values are made before the clock starts, as the client dataset holds them before its apply.
    std::vector<QList<db::Value>> rows;
    for (int i = 0; i < ApplyRows; ++i)
        rows.push_back(
            {i, QStringLiteral("Item %1").arg(i), db::Decimal(qint64(i) * 31, 2), QDate(2026, 3, 1), i});
    QElapsedTimer t;
    t.start();
    cn.startTransaction();
    // Placeholders are positional; one prepared statement is rebound for every row, and prepare
    // and commit fall inside the clock.
    db::Statement st(cn, "insert into BENCH_APPLY (COD, NOME, VALOR, DIA, QTD) values (?, ?, ?, ?, ?)");
    for (const QList<db::Value>& row : rows) {
        st.bindAll(row);
        st.execute();
    }
    cn.commit();
    return ms(t);
}

double applyDataSet(db::Connection& cn)
{
    cn.execute("delete from BENCH_APPLY");
    data::SqlDataSet sds(&cn, "select * from BENCH_APPLY");
    data::Provider dsp(&sds);
    data::ClientDataSet cds(&dsp);
    // BENCH_APPLY was emptied just above, so this open brings no rows, only its fields.
    cds.setPacketRecords(0);
    cds.open();
    // Fields are looked up by name once, before the loop, so the loop pays no lookup per row.
    data::Field& cod = cds.field("COD");
    data::Field& nome = cds.field("NOME");
    data::Field& valor = cds.field("VALOR");
    data::Field& dia = cds.field("DIA");
    data::Field& qtd = cds.field("QTD");
    for (int i = 0; i < ApplyRows; ++i) {
        // Each append and post only records an insert in the dataset; nothing reaches the database
        // before applyUpdates.
        cds.append();
        cod.setValue(i);
        nome.setValue(QStringLiteral("Item %1").arg(i));
        valor.setValue(db::Decimal(qint64(i) * 31, 2));
        dia.setValue(QDate(2026, 3, 1));
        qtd.setValue(i);
        cds.post();
    }
    QElapsedTimer t;
    t.start();
    // Only the apply is timed. A nonzero error count, or any change still held afterwards, is
    // printed.
    const int errors = cds.applyUpdates(0);
    const double elapsed = ms(t);
    if (errors != 0 || cds.changeCount() != 0)
        std::printf("dataset: the apply reported %d errors\n", errors);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase db(TestDatabase::Seed::Base);
    db::Connection& cn = db.connection();
    cn.execute("create table BENCH_OPEN (" + Columns + ")");
    cn.execute("create table BENCH_APPLY (" + Columns + ")");
    fill(cn);

    // Alternate the runs and keep the best of each.
    double rawOpen = 1e12, cdsOpen = 1e12, rawApply = 1e12, cdsApply = 1e12;
    qint64 bytesPerRow = 0;
    // Each round runs every measure once in this order. The minimum over five rounds is kept for
    // each, so a slow moment in one round affects no single way alone.
    for (int round = 0; round < 5; ++round) {
        qint64 bytes = 0;
        cdsOpen = std::min(cdsOpen, openDataSet(cn, &bytes)); // first, while the heap is fresh
        if (round == 0)
            bytesPerRow = bytes;
        rawOpen = std::min(rawOpen, openRaw(cn));
        // applyRaw and applyDataSet each empty BENCH_APPLY first, so neither depends on the
        // other's rows.
        rawApply = std::min(rawApply, applyRaw(cn));
        cdsApply = std::min(cdsApply, applyDataSet(cn));
    }
    std::printf(
        "dataset open: %d rows  client dataset %.1f ms  statement %.1f ms  ratio %.2f (goal <= 1.50)\n",
        OpenRows, cdsOpen, rawOpen, cdsOpen / rawOpen);
    std::printf("dataset apply: %d inserts  client dataset %.1f ms  prepared statement %.1f ms  ratio %.2f "
                "(goal <= 2.00)\n",
                ApplyRows, cdsApply, rawApply, cdsApply / rawApply);
    std::printf("dataset memory: about %lld bytes per open row (6 columns)\n", bytesPerRow);
    return 0;
}
