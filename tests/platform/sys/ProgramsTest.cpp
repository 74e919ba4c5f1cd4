/*
 * Checks sys::Programs: splitting a Windows command line into words, mapping a Windows program
 * path to a file on this machine, starting programs detached or waiting for them, and finding a
 * running program by executable name. argumentRecorder writes a shell script that records the
 * arguments it receives in a file. waitForArguments reads them back, so each test compares exactly
 * what the started program saw. Failures come back through the result's ok and error fields rather
 * than as exceptions.
 */
#include "platform/sys/Programs.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

using sys::Programs;

namespace {

// A program that writes each of its arguments after the first, NUL-terminated, into the file named
// by the first (through a temporary name, so a reader never sees half a file).
QString argumentRecorder(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The script writes to out.tmp and then moves it, so a polling reader sees either no file or
    // the whole list; printf with '%s\0' keeps each argument's blanks and quotes intact.
    f.write("#!/bin/sh\n"
            "out=\"$1\"; shift\n"
            "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\"\n"
            "mv \"$out.tmp\" \"$out\"\n");
    f.close();
    // Only the owner may run the script, which is enough for the test process.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList waitForArguments(const QString& file, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms until the file appears or time runs out; with timeoutMs 0 the loop is
    // skipped and the file is read at once.
    while (!QFile::exists(file) && timer.elapsed() < timeoutMs)
        QThread::msleep(20);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {"(no file)"};
    // Each argument ends in a NUL, so splitting leaves one empty string after the last; removeLast
    // drops it, while an empty argument still shows as an empty entry between two NULs.
    QStringList args = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
    args.removeLast();
    return args;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    // One last check after the deadline, so a condition that turns true during the final sleep
    // still counts.
    return condition();
}

} // namespace

TEST(Programs, SplitsCommandLinesAsWindowsProgramsReadThem)
{
    struct Case
    {
        const char* line;
        QStringList words;
    } cases[] = {
        {"C:\\ZVK\\Executavel\\Comercial.exe 12 JOSE DA SILVA senha",
         {"C:\\ZVK\\Executavel\\Comercial.exe", "12", "JOSE", "DA", "SILVA", "senha"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" \"a b\" c", {"C:\\Program Files\\x.exe", "a b", "c"}},
        {"p a\\\\b \\\"q\\\" \"x\"\"y\"", {"p", "a\\\\b", "\"q\"", "x\"y"}},
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"p \"\"", {"p", ""}},
        {"p O'Brien;rm", {"p", "O'Brien;rm"}},
        {"", {}},
    };
    // Blanks and tabs separate and quotes group and are dropped. Backslashes are literal unless a
    // quote follows, where two give one and the quote stays a delimiter, and "" inside quotes
    // gives one quote. Single quotes and semicolons are plain characters.
    for (const Case& c : cases)
        EXPECT_EQ(Programs::splitCommandLine(QString::fromUtf8(c.line)), c.words) << c.line;
}

TEST(Programs, AnArgumentWithBlanksAndQuotesArrivesIntactAndRunsNothing)
{
    QTemporaryDir dir;
    const QString program = argumentRecorder(dir.filePath("recorder"));
    const QString out = dir.filePath("args");
    const QString pwned = dir.filePath("pwned");
    const QStringList arguments = {"12",
                                   QString::fromUtf8("JOSÉ DA SILVA"),
                                   "O'Brien \"Junior\"",
                                   "; touch " + pwned,
                                   "$(touch " + pwned + ")",
                                   "`touch " + pwned + "`",
                                   ""};
    // The output file goes first. The rest, shell metacharacters and an empty string included,
    // must arrive as separate argv entries with no shell involved, so pwned never appears.
    const auto started = Programs::startDetached(program, QStringList{out} + arguments);
    ASSERT_TRUE(started.ok) << started.error.toStdString();
    EXPECT_GT(started.pid, 0);
    EXPECT_EQ(waitForArguments(out), arguments);
    EXPECT_FALSE(QFile::exists(pwned));
}

TEST(Programs, ACommandLineIsSplitAndItsWindowsProgramPathMapped)
{
    TemporaryDrive drive;
    QDir().mkpath(drive.file("ZVK/Executavel"));
    argumentRecorder(drive.file("ZVK/Executavel/Comercial")); // no ".exe" on this machine
    QTemporaryDir dir;
    const QString out = dir.filePath("args");
    // resolve maps the C: path under the drive folder and, when the .exe file does not exist,
    // finds the same name without the suffix.
    EXPECT_EQ(Programs::resolve("C:\\ZVK\\Executavel\\Comercial.exe"),
              drive.file("ZVK/Executavel/Comercial"));
    // A path of this machine finds it without ".exe" too; a bare name is left to PATH.
    EXPECT_EQ(Programs::resolve(drive.file("ZVK/Executavel/Comercial.exe")),
              drive.file("ZVK/Executavel/Comercial"));
    // When neither form exists, the path comes back unchanged.
    EXPECT_EQ(Programs::resolve(drive.file("ZVK/Executavel/Outro.exe")),
              drive.file("ZVK/Executavel/Outro.exe"));
    EXPECT_EQ(Programs::resolve("Comercial.exe"), "Comercial.exe");
    // The commercial program: cCom + code + name + password, unquoted; a name with blanks gives several
    // words.
    const auto started = Programs::startCommandLine(
        QStringLiteral("C:\\ZVK\\Executavel\\Comercial.exe %1 12 JOSE SILVA segredo").arg(out));
    ASSERT_TRUE(started.ok) << started.error.toStdString();
    // The first word is the program and the second the output file the script consumes, so only
    // the last four words are recorded.
    EXPECT_EQ(waitForArguments(out), QStringList({"12", "JOSE", "SILVA", "segredo"}));
}

TEST(Programs, FailuresAreReportedNotThrown)
{
    const auto missing = Programs::startDetached("/nonexistent/folder/program");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    // A command line of blanks splits to no words, so there is no program to start.
    EXPECT_FALSE(Programs::startCommandLine(u"   ").ok);
    EXPECT_FALSE(Programs::execute("/nonexistent/folder/program").ok);
}

TEST(Programs, ExecuteWaitsForTheEndAndHoldsItsTimeLimit)
{
    QTemporaryDir dir;
    const QString program = argumentRecorder(dir.filePath("recorder"));
    const auto done = Programs::execute(program, {dir.filePath("args"), "a b", "c"});
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(done.exitCode, 0);
    // execute returns only after the program ends, so the file is read without waiting.
    EXPECT_EQ(waitForArguments(dir.filePath("args"), 0), QStringList({"a b", "c"})); // already there

    // output holds what the program wrote to standard output; printf is found through PATH.
    const auto echo = Programs::execute("printf", {"%s|", "x y"});
    EXPECT_EQ(echo.output, QByteArray("x y|"));

    QElapsedTimer timer;
    timer.start();
    // The third argument is a time limit in milliseconds; the ten-second sleep must be cut off and
    // reported as not ok long before it would end.
    const auto slow = Programs::execute("sleep", {"10"}, 300);
    EXPECT_FALSE(slow.ok);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(Programs, TellsWhetherAProgramIsRunningByItsExecutableName)
{
    // A name of this test run alone, so that test runs side by side do not see each other's.
    const QString name = QStringLiteral("Tarvelo%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    const QString sender = dir.filePath(name);
    // A copy of sleep under this unique name gives a process whose executable name the test
    // controls.
    ASSERT_TRUE(QFile::copy("/bin/sleep", sender));
    QFile::setPermissions(sender, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(Programs::isRunning(name));

    const auto started = Programs::startDetached(sender, {"30"});
    ASSERT_TRUE(started.ok) << started.error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return Programs::isRunning(name); }, 3000));
    EXPECT_TRUE(
        Programs::isRunning("C:\\ZVK\\Nfe\\" + name.toUpper() + ".EXE")); // any folder, no case, no ".exe"
    // Names must match whole: a shorter or a longer name is not running.
    EXPECT_FALSE(Programs::isRunning(name.chopped(1)));
    EXPECT_FALSE(Programs::isRunning(name + "2"));

    ::kill(pid_t(started.pid), SIGKILL);
    // The killed process can take a moment to leave the process list, so the test polls.
    EXPECT_TRUE(waitUntil([&] { return !Programs::isRunning(name); }, 5000));
}
