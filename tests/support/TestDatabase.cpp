#include "TestDatabase.h"

#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace {

QString templatePath(TestDatabase::Seed seed)
{
    return QStringLiteral(ZVK_TEMPLATE_DIR) + (seed == TestDatabase::Seed::Demo ? "/demo.fdb" : "/base.fdb");
}

} // namespace

TestDatabase::TestDatabase(Seed seed)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    m_path = m_dir.filePath("test.fdb");
    const QString source = templatePath(seed);
    if (!QFile::copy(source, m_path))
        throw std::runtime_error(("cannot copy the template database " + source).toStdString());
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
}

db::ConnectionParams TestDatabase::params() const
{
    return db::ConnectionParams::fromLines(iniLines());
}

QStringList TestDatabase::iniLines() const
{
    return {"DriverName=Interbase", "Database=" + m_path, "User_Name=SYSDBA",
            "Password=masterkey",   "SQLDialect=3",       "ServerCharSet=UTF8"};
}

db::Connection& TestDatabase::connection()
{
    if (!m_connection) {
        m_connection = std::make_unique<db::Connection>();
        m_connection->open(params());
    }
    return *m_connection;
}

QString TestDatabase::scalar(const QString& sql, const QList<db::Value>& values)
{
    return connection().scalar(sql, values).toString();
}

int TestDatabase::count(const QString& table, const QString& where)
{
    return connection()
        .scalar("select count(*) from " + table + (where.isEmpty() ? "" : " where " + where))
        .toInt();
}

void TestDatabase::shutDown()
{
    m_connection.reset();
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {"-user", "SYSDBA", "-shut", "full", "-force", "0", m_path});
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        throw std::runtime_error("gfix could not shut the test database down: " +
                                 gfix.readAll().toStdString());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

TemporaryDrive::TemporaryDrive()
    : m_previous(qgetenv("ZVK_DRIVE_C")), m_hadPrevious(qEnvironmentVariableIsSet("ZVK_DRIVE_C"))
{
    qputenv("ZVK_DRIVE_C", m_dir.path().toUtf8());
}

TemporaryDrive::~TemporaryDrive()
{
    if (m_hadPrevious)
        qputenv("ZVK_DRIVE_C", m_previous);
    else
        qunsetenv("ZVK_DRIVE_C");
}

const char* const NumerosAte100000 =
    "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
    "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union all "
    "select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from RDB$DATABASE "
    "union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), C as (select a.N + 10 * "
    "b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 as I from D a, D b, D c, D d, D e) ";
