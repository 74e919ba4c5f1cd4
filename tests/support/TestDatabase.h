#pragma once

#include "QtPrinters.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A private copy of a template database for one test, removed with the object.
// The templates are built from db/schema and db/seed when the tests are built. The demo rows
// db/seed/demo.sql dates by the day it ran are moved to the day of the copy (redateDemo), so a test
// meets the demo as if made today however old its template is. "Today" is the same for the test,
// the program and the embedded engine (one process, one clock), and a test never runs across
// midnight (the test programs' main waits out the last minute of a day).
class TestDatabase
{
public:
    enum class Seed
    {
        Base,
        Demo
    };

    explicit TestDatabase(Seed seed = Seed::Demo);
    ~TestDatabase();

    const QString& path() const { return m_path; }
    // The Name=Value parameters a program would read from its database INI file.
    db::ConnectionParams params() const;
    QStringList iniLines() const;
    // A connection opened on the copy (created on first use); more can be opened with params().
    db::Connection& connection();

    // First value of a query on the test's connection, as text ("" for NULL).
    QString scalar(const QString& sql, const QList<db::Value>& values = {});
    int count(const QString& table, const QString& where = {});

    // Shuts the copy down as an administrator would (gfix -shut full): nobody can attach any more.
    void shutDown();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

// Runs gfix as SYSDBA with the arguments on the database file (an argument list, no shell); throws,
// with what gfix said, when it fails.
void gfix(const QStringList& arguments, const QString& database);

// Moves the demo rows that db/seed/demo.sql dates by the day it ran (its current_date: the day the
// database was made) by as many days as lie between that day and the database's today. Nothing
// when they are the same day.
void redateDemo(db::Connection& cn);

// The numbers 1 to 100,000 as the column I of the common table C, to fill a table in one statement:
//   cn.execute(QString("insert into T (A) ") + NumerosAte100000 + "select I from C where I <= 500");
extern const char* const NumerosAte100000;

// Writes a file whole, making its folder first; throws when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

// A temporary folder standing for drive C (ZVK_DRIVE_C) while it lives.
class TemporaryDrive
{
public:
    TemporaryDrive();
    ~TemporaryDrive();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
