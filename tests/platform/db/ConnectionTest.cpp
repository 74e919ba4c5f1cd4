#include "TestDatabase.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using db::Decimal;
using db::Statement;
using db::Value;

namespace {

class ConnectionTest : public ::testing::Test
{
protected:
    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
};

} // namespace

TEST_F(ConnectionTest, WritesARowAndReadsItBack)
{
    cn.execute("create table T (COD integer not null primary key, NOME varchar(40), FLAG char(3))");
    EXPECT_EQ(cn.execute("insert into T values (:COD, :NOME, :FLAG)", {7, "Goiânia", "S"}), 1);

    Statement st(cn, "select COD, NOME as CIDADE, FLAG from T where COD = :COD");
    st.bind("cod", 7);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("COD").toInt(), 7);
    EXPECT_EQ(st.value("CIDADE").toString(), "Goiânia");
    EXPECT_EQ(st.value("FLAG").toString(), "S  "); // CHAR comes back blank-padded
    EXPECT_FALSE(st.next());

    const auto& c = st.columns();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[1].name, "NOME");
    EXPECT_EQ(c[1].alias, "CIDADE");
    EXPECT_EQ(c[1].relation, "T");
    EXPECT_EQ(c[1].type, db::Type::VarChar);
    EXPECT_EQ(c[1].size, 40);
    EXPECT_FALSE(c[0].nullable);
    EXPECT_TRUE(c[1].nullable);
}

TEST_F(ConnectionTest, FixedPointColumnsRoundTripExactly)
{
    cn.execute("create table N (A numeric(15,2), B numeric(15,3), C numeric(15,6), D numeric(15,8), E "
               "numeric(9,3))");
    const QList<Value> values = {Decimal::parse(u"9999999999999.99"), Decimal::parse(u"-123456789012.345"),
                                 Decimal::parse(u"123456789.123456"), Decimal::parse(u"1234567.12345678"),
                                 Decimal::parse(u"999999.999")};
    cn.execute("insert into N values (:A, :B, :C, :D, :E)", values);
    Statement st(cn, "select A, B, C, D, E from N");
    st.execute();
    ASSERT_TRUE(st.next());
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(st.value(i).kind(), Value::Kind::Decimal);
        EXPECT_EQ(st.value(i).toDecimal().toString(), values[i].toDecimal().toString());
    }
    EXPECT_EQ(st.columns()[3].scale, 8);

    // More decimals than the column: rounded half-even, never cut.
    cn.execute("delete from N");
    cn.execute("insert into N (A, B) values (:A, :B)", {Decimal::parse(u"0.125"), Decimal::parse(u"2.0015")});
    EXPECT_EQ(cn.scalar("select A from N").toString(), "0.12");
    EXPECT_EQ(cn.scalar("select B from N").toString(), "2.002");
    // Text typed the Brazilian way binds too; beyond 15 digits is refused, nothing stored.
    cn.execute("insert into N (A) values (:A)", {"1.234,56"});
    EXPECT_EQ(cn.scalar("select A from N where A > 1000").toString(), "1234.56");
    EXPECT_THROW(cn.execute("insert into N (A) values (:A)", {Decimal::parse(u"99999999999999.99")}),
                 db::Error);
    EXPECT_THROW(cn.execute("insert into N (A) values (:A)", {"doze"}), db::Error);
    EXPECT_EQ(cn.scalar("select count(*) from N").toInt(), 2);
}

TEST_F(ConnectionTest, AutocommitIsVisibleAtOnceAndTransactionsOnlyAfterCommit)
{
    cn.execute("create table T (COD integer)");
    db::Connection other;
    other.open(db.params());
    const auto countOther = [&] { return other.scalar("select count(*) from T").toInt(); };

    cn.execute("insert into T values (1)");
    EXPECT_EQ(countOther(), 1);

    cn.startTransaction();
    EXPECT_TRUE(cn.inTransaction());
    cn.execute("insert into T values (2)");
    EXPECT_EQ(cn.scalar("select count(*) from T").toInt(), 2); // the transaction sees its own row
    EXPECT_EQ(countOther(), 1);
    cn.commit();
    EXPECT_EQ(countOther(), 2);

    cn.startTransaction();
    cn.execute("insert into T values (3)");
    cn.rollback();
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(countOther(), 2);
    EXPECT_EQ(cn.scalar("select count(*) from T").toInt(), 2);
}

TEST_F(ConnectionTest, ReadsOutsideATransactionShareOneThatEndsNothingAndHoldsNothingBack)
{
    cn.execute("create table T (COD integer)");
    cn.execute("insert into T select 1 from RDB$DATABASE union all select 2 from RDB$DATABASE");
    db::Connection other;
    other.open(db.params());

    // A query that fails, and a transaction rolled back, leave another query's rows to be read.
    Statement open(other, "select COD from T order by COD");
    open.execute();
    ASSERT_TRUE(open.next());
    EXPECT_THROW(other.scalar("select 1 / 0 from RDB$DATABASE"), db::Error);
    other.startTransaction();
    other.execute("insert into T values (3)");
    other.rollback();
    ASSERT_TRUE(open.next());
    EXPECT_EQ(open.value(0).toInt(), 2);
    EXPECT_FALSE(open.next());

    // Each read sees what is committed when it reads.
    cn.execute("insert into T values (4)");
    EXPECT_EQ(other.scalar("select count(*) from T").toInt(), 3);

    // The engine cleans up after every transaction that ended: the reading one holds back no
    // snapshot, while a transaction of the same connection left open does.
    const int reading = other.scalar("select current_transaction from RDB$DATABASE").toInt();
    const auto oldestSnapshot = [&] {
        cn.execute("update T set COD = COD where COD = 4"); // a transaction started anew
        return cn.scalar("select MON$OLDEST_SNAPSHOT from MON$DATABASE").toInt();
    };
    EXPECT_GT(oldestSnapshot(), reading);
    other.startTransaction();
    const int open2 = other.scalar("select current_transaction from RDB$DATABASE").toInt();
    EXPECT_LE(oldestSnapshot(), open2);
    other.rollback();
}

TEST_F(ConnectionTest, WorkWaitingForTheTransactionRunsOnceWhenItEnds)
{
    QStringList ends;
    EXPECT_THROW(cn.whenTransactionEnds([](bool) {}), db::Error); // no transaction
    cn.startTransaction();
    cn.whenTransactionEnds([&](bool ok) { ends << (ok ? "a commit" : "a rollback"); });
    const quint64 withdrawn = cn.whenTransactionEnds([&](bool) { ends << "withdrawn"; });
    cn.whenTransactionEnds([&](bool) { throw std::runtime_error("not reported"); });
    cn.withdraw(withdrawn);
    cn.commit();
    cn.startTransaction();
    cn.whenTransactionEnds([&](bool ok) { ends << (ok ? "b commit" : "b rollback"); });
    cn.rollback();
    db::Connection other;
    other.open(db.params());
    other.startTransaction();
    other.whenTransactionEnds([&](bool ok) { ends << (ok ? "c commit" : "c rollback"); });
    other.close();
    EXPECT_EQ(ends, QStringList({"a commit", "b rollback", "c rollback"}));
}

TEST_F(ConnectionTest, ErrorsHaveTheirOwnClassAndFirebirdsMessage)
{
    cn.execute("create table T (COD integer not null primary key)");
    cn.execute("insert into T values (1)");
    EXPECT_THROW(cn.execute("insert into T values (1)"), db::KeyViolation);
    try {
        cn.execute("select NADA from T");
        FAIL() << "bad SQL ran";
    } catch (const db::KeyViolation&) {
        FAIL() << "wrong class";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("NADA")) << e.message().toStdString();
    }
}

TEST_F(ConnectionTest, ADatabaseThatCannotBeOpenedIsToldFromAServerThatCannotBeReached)
{
    QTemporaryDir dir;
    QFile text(dir.filePath("notas.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(8192, 'x'));
    text.close();
    TestDatabase closed{TestDatabase::Seed::Base};
    closed.shutDown();

    const struct
    {
        QString database;
        bool serverAnswers;
    } cases[] = {
        {db.path() + ".missing", true},      // a wrong path
        {text.fileName(), true},             // a file that is not a database
        {closed.path(), true},               // a database shut down
        {"127.0.0.1/1:" + db.path(), false}, // no server at that address
    };
    for (const auto& c : cases) {
        db::ConnectionParams params = db.params();
        params.set("Database", c.database);
        db::Connection cn;
        try {
            cn.open(params);
            ADD_FAILURE() << "opened " << c.database.toStdString();
        } catch (const db::DatabaseUnavailable&) {
            EXPECT_TRUE(c.serverAnswers) << c.database.toStdString();
        } catch (const db::ServerUnavailable&) {
            EXPECT_FALSE(c.serverAnswers) << c.database.toStdString();
        }
    }
}

TEST_F(ConnectionTest, ChangingARowAnotherTransactionChangedOrDeletedMeanwhileIsAConflict)
{
    for (const char* ours : {"update T set QTD = QTD - 1 where COD = 1", "delete from T where COD = 1"}) {
        SCOPED_TRACE(ours);
        cn.execute("recreate table T (COD integer not null primary key, QTD integer)");
        cn.execute("insert into T values (1, 10)");
        cn.startTransaction();
        cn.execute(ours); // uncommitted: the row is ours

        // A second workstation waits for the row; once we commit, its change is refused, not lost.
        std::exception_ptr failure;
        std::thread other([&] {
            db::Connection second;
            second.open(db.params());
            try {
                second.execute("update T set QTD = QTD - 5 where COD = 1");
            } catch (...) {
                failure = std::current_exception();
            }
        });
        db::Connection watcher;
        watcher.open(db.params());
        for (int i = 0;
             i < 500 && watcher.scalar("select count(*) from MON$STATEMENTS s join MON$ATTACHMENTS a "
                                       "on a.MON$ATTACHMENT_ID = s.MON$ATTACHMENT_ID where s.MON$STATE = 1 "
                                       "and s.MON$SQL_TEXT starting with 'update T'")
                                .toInt() == 0;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cn.commit();
        other.join();
        ASSERT_TRUE(failure);
        EXPECT_THROW(std::rethrow_exception(failure), db::UpdateConflict);
        EXPECT_EQ(cn.scalar("select coalesce(min(QTD), -1) from T").toInt(),
                  QString(ours).startsWith("update") ? 9 : -1);
    }
}

TEST_F(ConnectionTest, AccentsBlobsDatesAndNullsRoundTrip)
{
    cn.execute("create table B (TXT varchar(60), MEMO blob sub_type 1, BIN blob sub_type 0, DIA date, "
               "HORA time, MOMENTO timestamp, N integer)");
    QByteArray bytes(100 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) & 0xff);
    const QString accents = QStringLiteral("ÁÉÍÓÚ áéíóú ÂÊÔ âêô ÃÕ ãõ Çç Àà Üü ªº");
    const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 58, 500));
    cn.execute("insert into B values (:TXT, :MEMO, :BIN, :DIA, :HORA, :MOMENTO, :N)",
               {accents, accents.repeated(200), bytes, QDate(1899, 12, 30), QTime(7, 5, 3), moment, Value()});
    Statement st(cn, "select * from B");
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("TXT").toString(), accents);
    EXPECT_EQ(st.value("MEMO").toString(), accents.repeated(200));
    EXPECT_EQ(st.value("BIN").toBytes(), bytes);
    EXPECT_EQ(st.value("DIA").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(st.value("HORA").toTime(), QTime(7, 5, 3));
    EXPECT_EQ(st.value("MOMENTO").toDateTime(), moment);
    EXPECT_TRUE(st.value("N").isNull());
    EXPECT_EQ(st.columns()[1].type, db::Type::TextBlob);
    EXPECT_EQ(st.columns()[2].type, db::Type::Blob);
}

TEST(StatementParameters, PlaceholdersOutsideQuotesAndComments)
{
    QStringList names;
    const QString sql = db::Statement::parseParameters(
        "select ':X', \"A:B\" from T -- :C\n where A = :A and /* :D */ B = :b_2 or C = :A", &names);
    EXPECT_EQ(sql, "select ':X', \"A:B\" from T -- :C\n where A = ? and /* :D */ B = ? or C = ?");
    EXPECT_EQ(names, QStringList({"A", "b_2", "A"}));
}

TEST_F(ConnectionTest, RepeatedNamesBindEveryPlace)
{
    Statement st(cn, "select count(*) from RDB$DATABASE where :V = 1 and :v + 1 = 2 and :W is null");
    EXPECT_EQ(st.parameterNames(), QStringList({"V", "W"}));
    st.bind("V", 1);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 1);
    EXPECT_THROW(st.bind("NADA", 1), db::Error);
}

// An execute block without a parameter list takes none: its ":NAME" are its own variables, sent as
// written (the statements of a schema upgrade step are such blocks).
TEST_F(ConnectionTest, AnExecuteBlockWithoutParametersKeepsItsOwnVariables)
{
    cn.execute("create table T (COD integer)");
    cn.execute("execute block as declare variable N integer = 0; begin while (N < 3) do begin "
               "N = N + 1; insert into T values (:N); end end");
    EXPECT_EQ(cn.scalar("select list(COD) from (select COD from T order by COD)").toString(), "1,2,3");
}

TEST_F(ConnectionTest, ProceduresReturnTheirOutputRow)
{
    cn.execute("create procedure DOBRO (X integer) returns (Y integer) as begin Y = :X * 2; end");
    Statement st(cn, "execute procedure DOBRO(:X)");
    st.bind("X", 21);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("Y").toInt(), 42);
    EXPECT_FALSE(st.next());
}

TEST_F(ConnectionTest, AProcedureSaidToReadOnlyCannotWriteOutsideATransaction)
{
    cn.execute("create table T (COD integer)");
    cn.execute("create procedure GRAVA (X integer) returns (Y integer) as "
               "begin insert into T values (:X); Y = :X; end");
    Statement st(cn, "execute procedure GRAVA(:X)");
    st.setReadsOnly(true);
    st.bind("X", 1);
    EXPECT_THROW(st.execute(), db::Error);
    EXPECT_EQ(cn.scalar("select count(*) from T").toInt(), 0);

    cn.startTransaction(); // inside one it runs in that transaction
    st.execute();
    cn.commit();
    st.setReadsOnly(false);
    st.bind("X", 2);
    st.execute();
    EXPECT_EQ(cn.scalar("select list(COD) from (select COD from T order by COD)").toString(), "1,2");
}

namespace {

void noteSignal(int) {}

// In a new process: a handler of the program's own on SIGTERM, the default on SIGINT, then the first
// attach. Exits with 0 when both are as they were.
void attachWithOwnSignalHandling()
{
    struct sigaction own = {};
    own.sa_handler = noteSignal;
    sigaction(SIGTERM, &own, nullptr);
    signal(SIGINT, SIG_DFL);
    TestDatabase db{TestDatabase::Seed::Base};
    db.connection();
    struct sigaction term = {};
    struct sigaction intr = {};
    sigaction(SIGTERM, nullptr, &term);
    sigaction(SIGINT, nullptr, &intr);
    _exit(term.sa_handler == noteSignal && intr.sa_handler == SIG_DFL ? 0 : 1);
}

} // namespace

// The client library puts handlers of its own on SIGINT and SIGTERM at the first attach of a process;
// on a signal they shut the attachments down under the program.
TEST(ConnectionSignals, TheProgramKeepsItsOwnTerminationSignals)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(attachWithOwnSignalHandling(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ConnectionTest, ClosesAlthoughTheLastSystemCallWasInterrupted)
{
    cn.scalar("select count(*) from RDB$DATABASE");
    errno = EINTR; // as a signal leaves it behind
    cn.close();
    EXPECT_FALSE(cn.isOpen());
}

// An owner may hold a statement past its connection's end (a provider's kept writes): it is no longer
// prepared, running it is an error, and letting go of it touches no connection.
TEST_F(ConnectionTest, AStatementOutlivesItsConnection)
{
    auto outra = std::make_unique<db::Connection>();
    outra->open(db.params());
    auto st = std::make_unique<Statement>(*outra, "select count(*) from RDB$DATABASE");
    outra.reset();
    EXPECT_FALSE(st->isPrepared());
    EXPECT_THROW(st->execute(), db::Error);
    st.reset();
}
