/*
 * Copies a template Firebird file into a temporary folder per test and moves the demo rows to
 * today. It hands out parameters and one lazily opened connection for the copy. params() is built
 * from iniLines(), so both name the same file and credentials. Free helpers run gfix, write files,
 * point ZVK_DRIVE_C at a temporary folder while an object lives, and supply a number-generating
 * SQL prefix.
 */
#include "TestDatabase.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace {

QString templatePath(TestDatabase::Seed seed)
{
    // Any seed other than Demo uses base.fdb.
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
    // Owner read and write let the engine open the copy for writing, whatever permissions the
    // template file carries.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    // The file's day tells cheaply whether the template may be of another day; its creation day
    // inside tells exactly.
    if (seed == Seed::Demo && QFileInfo(source).lastModified().date() != QDate::currentDate()) {
        db::Connection cn; // closed again: some tests hand the file to a server or a child process
        cn.open(params());
        // Even when the file's day differs, nothing moves if the creation day stored inside equals
        // today.
        redateDemo(cn);
    }
}

TestDatabase::~TestDatabase()
{
    // Closes the connection before any member is destroyed, so the file is detached before its
    // folder is removed.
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
    // Opened on the first call and kept until shutDown or destruction; later calls return the same
    // object.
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
    // where is spliced in as text: count("NOTA_CAB", "COD_EMP = 1") runs select count(*) from
    // NOTA_CAB where COD_EMP = 1, and an empty where counts every row.
    return connection()
        .scalar("select count(*) from " + table + (where.isEmpty() ? "" : " where " + where))
        .toInt();
}

void TestDatabase::shutDown()
{
    // Dropped first so connection() does not hand back an attachment the shutdown cuts off; a
    // later call tries to open a new one.
    m_connection.reset();
    gfix({"-shut", "full", "-force", "0"}, m_path);
}

void gfix(const QStringList& arguments, const QString& database)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // shutDown thus runs gfix -user SYSDBA -shut full -force 0 followed by the file path.
    process.start(QStringLiteral("gfix"), QStringList{"-user", "SYSDBA"} + arguments + QStringList{database});
    // A timeout, a crash or a non-zero exit all throw, with gfix's merged output in the message.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(("gfix " + arguments.join(u' ') + " failed on " + database + ": " +
                                  QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
}

void redateDemo(db::Connection& cn)
{
    const QDate feito = cn.scalar("select cast(MON$CREATION_DATE as date) from MON$DATABASE").toDate();
    const QDate hoje = cn.scalar("select current_date from RDB$DATABASE").toDate();
    // Positive when the database was made before today: made 5 days ago gives 5, and every shifted
    // date moves 5 days forward.
    const int dias = int(feito.daysTo(hoje));
    if (dias == 0)
        return;
    // Each step picks the rows by the date demo.sql gave them: the documents of that day and their
    // titles, the open orders to deliver the next day with their items, the products moved that day,
    // the promotions running for a year from it and the visits of its month.
    struct Passo
    {
        const char* sql;
        bool comDias; // binds :DIAS then :FEITO, else :FEITO alone
    };
    // The items step comes before the PEDIDO_CAB step because items are picked by their header's
    // DATA_ENTREGA still being FEITO + 1. The last two steps set values from current_date directly
    // and need no :DIAS.
    const Passo passos[] = {
        {"update NOTA_CAB set DAT_EMISSAO = dateadd(:DIAS day to DAT_EMISSAO), "
         "DAT_SAIDA = dateadd(:DIAS day to DAT_SAIDA) where DAT_EMISSAO = :FEITO",
         true},
        {"update CONTA_RECEBER set DAT_CADASTRO = dateadd(:DIAS day to DAT_CADASTRO), "
         "DAT_VENCIMENTO = dateadd(:DIAS day to DAT_VENCIMENTO) where DAT_CADASTRO = :FEITO",
         true},
        {"update PEDIDO_ITEM i set DAT_PEDIDO = dateadd(:DIAS day to DAT_PEDIDO) where exists (select 1 "
         "from PEDIDO_CAB c where c.COD_EMP = i.COD_EMP and c.COD_PEDIDO = i.COD_PEDIDO and "
         "c.DATA_ENTREGA = dateadd(1 day to cast(:FEITO as date)))",
         true},
        {"update PEDIDO_CAB set DAT_CADASTRO = dateadd(:DIAS day to DAT_CADASTRO), "
         "DATA_ENTREGA = dateadd(:DIAS day to DATA_ENTREGA) "
         "where DATA_ENTREGA = dateadd(1 day to cast(:FEITO as date))",
         true},
        {"update PRODUTO set DAT_MOVIMENTO = dateadd(:DIAS day to DAT_MOVIMENTO) where DAT_MOVIMENTO = "
         ":FEITO",
         true},
        {"update TABELA_PRECO set DAT_PROMOCAO = dateadd(1 year to current_date) "
         "where DAT_PROMOCAO = dateadd(1 year to cast(:FEITO as date))",
         false},
        {"update ATENDIMENTO set COD_ANO = extract(year from current_date), "
         "COD_MES = extract(month from current_date) "
         "where COD_ANO = extract(year from cast(:FEITO as date)) "
         "and COD_MES = extract(month from cast(:FEITO as date))",
         false},
    };
    // All steps commit together only after the last one has run.
    cn.startTransaction();
    for (const Passo& p : passos)
        cn.execute(QString::fromLatin1(p.sql),
                   p.comDias ? QList<db::Value>{dias, feito} : QList<db::Value>{feito});
    cn.commit();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath creates every missing parent folder. A short write throws just as a failed open does.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

TemporaryDrive::TemporaryDrive()
    : m_previous(qgetenv("ZVK_DRIVE_C")), m_hadPrevious(qEnvironmentVariableIsSet("ZVK_DRIVE_C"))
{
    // The process environment changes, so children started while the object lives, through
    // IniciaFilho's systemEnvironment, see the folder too.
    qputenv("ZVK_DRIVE_C", m_dir.path().toUtf8());
}

TemporaryDrive::~TemporaryDrive()
{
    if (m_hadPrevious)
        qputenv("ZVK_DRIVE_C", m_previous);
    else
        qunsetenv("ZVK_DRIVE_C");
}

// D holds the digits 0 to 9. The five-way cross join makes 100,000 rows, each taking one digit per
// decimal place. Digits 0,0,0,0,0 give I = 1, and 9,9,9,9,9 give 99999 + 1 = 100,000.
const char* const NumerosAte100000 =
    "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
    "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union all "
    "select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from RDB$DATABASE "
    "union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), C as (select a.N + 10 * "
    "b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 as I from D a, D b, D c, D d, D e) ";
