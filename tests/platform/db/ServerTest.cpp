/*
 * Runs the project's shell scripts as child processes and checks what they leave behind. One test
 * starts a private database server on a free loopback port, writes and reads a table through it,
 * and sees a wrong password refused. It then stops the server and expects both the open connection
 * and a new one to report the server unavailable. The other tests check that initdb leaves an
 * existing file untouched, and that dbini writes the connection file for its owner alone and
 * tightens an older file's mode without changing its lines.
 */
#include "TestDatabase.h"
#include "platform/db/Error.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Listening on port 0 lets the system pick an unused loopback port. The probe closes when it goes
// out of scope, which frees the port for the server script to take.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The first argument is a script path under ZVK_SOURCE_DIR and the rest are its arguments.
// Standard output and error are merged so that output gets both, and the wait is capped at 60
// seconds.
int runScript(const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZVK_SOURCE_DIR) + "/" + args.first(), args.mid(1));
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // A crashed script gives -1, which is kept apart from any exit code the script itself returns.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(FirebirdServer, WritesAndReadsThroughAPrivateServerThenLosesIt)
{
    TestDatabase db(TestDatabase::Seed::Base);
    QTemporaryDir dir;
    const QString port = QString::number(freePort());
    QString out;
    ASSERT_EQ(runScript({"scripts/firebird-server", "start", dir.path(), port, "s3cr3t"}, &out), 0)
        << out.toStdString();

    db::ConnectionParams params = db.params();
    // The host/port:path form sends the connection through the server just started rather than
    // opening the database file directly.
    params.set("Database", "127.0.0.1/" + port + ":" + db.path());
    params.set("Password", "s3cr3t");
    {
        db::Connection cn;
        cn.open(params);
        cn.execute("create table T (COD integer, NOME varchar(10))");
        cn.execute("insert into T values (:C, :N)", {1, "Servidor"});
        EXPECT_EQ(cn.scalar("select NOME from T where COD = 1").toString(), "Servidor");

        db::ConnectionParams wrong = params;
        wrong.set("Password", "errada");
        db::Connection refused;
        EXPECT_THROW(refused.open(wrong), db::Error);

        // The server stops while cn is still open, so cn's next query must see the loss as
        // ServerUnavailable rather than as a generic error.
        ASSERT_EQ(runScript({"scripts/firebird-server", "stop", dir.path()}), 0);
        EXPECT_THROW(cn.scalar("select count(*) from T"), db::ServerUnavailable);
    }
    db::Connection again;
    // With the server gone, a fresh connection with the right password also fails as
    // ServerUnavailable.
    EXPECT_THROW(again.open(params), db::ServerUnavailable);
}

TEST(InitDb, RefusesToOverwriteAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("existing.fdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("precious");
    f.close();
    QString out;
    // A nonzero exit alone is not enough: the output must also say why, and the file must still
    // hold its bytes afterwards.
    EXPECT_NE(runScript({"scripts/initdb", path}, &out), 0);
    EXPECT_TRUE(out.contains("already exists")) << out.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "precious");
}

// The connection file holds the database password: written for its owner alone, and an older file
// that others could read is closed to them too, its lines kept.
TEST(DbIni, TheConnectionFileIsReadableOnlyByItsOwner)
{
    QTemporaryDir dir;
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The owner's, group's and others' bits, as ls shows them.
    const auto modo = [](const QString& arquivo) {
        return QFileInfo(arquivo).permissions() &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QString novo = dir.filePath("ZvkDB.ini");
    QString out;
    ASSERT_EQ(runScript({"scripts/dbini", "/dados/ZVK.FDB", novo}, &out), 0) << out.toStdString();
    EXPECT_EQ(modo(novo), soDono);
    QFile f(novo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray linhas = f.readAll();
    // Lines end in CR LF.
    EXPECT_TRUE(linhas.contains("Database=/dados/ZVK.FDB\r\n")) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains("Password=")) << linhas.toStdString();

    const QString antigo = dir.filePath("antigo.ini");
    writeFile(antigo, "Database=servidor:/base.fdb\r\nPassword=segredo\r\n");
    // Group and others are given read access first, so the script has something to close.
    ASSERT_TRUE(QFile::setPermissions(antigo, soDono | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(runScript({"scripts/dbini", "/dados/ZVK.FDB", antigo}, &out), 0) << out.toStdString();
    EXPECT_EQ(modo(antigo), soDono);
    QFile g(antigo);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The database argument passed differs from the file's own Database line, yet the content
    // stays byte for byte; only the mode changes.
    EXPECT_EQ(g.readAll(), "Database=servidor:/base.fdb\r\nPassword=segredo\r\n");
}
