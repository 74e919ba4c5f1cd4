#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace sys {

// Starting companion programs and finding a running one. No shell is ever involved: a program gets
// its arguments as a list, so blanks, quotes or ';' in an argument never run anything.
//
// A program named by a Windows path ("C:\ZVK\Executavel\Comercial.exe", "Executavel\x.exe") goes
// through Paths::map. When the file of a path (Windows or this machine's) does not exist and its name
// ends in ".exe", the same name without the extension is used if that exists. A bare name is looked
// up in PATH.
class Programs
{
public:
    struct Started
    {
        bool ok = false;
        qint64 pid = 0;
        QString error; // the system's text when not ok
    };
    struct Finished
    {
        bool ok = false; // started and ended within the time limit
        int exitCode = -1;
        QByteArray output; // standard output
        QString error;
    };

    // Splits a command line into words the way Windows programs read theirs: blanks separate words,
    // double quotes group (a doubled quote inside quotes is one quote), backslashes are literal
    // except before a quote (2n backslashes + quote: n backslashes and a grouping quote;
    // 2n+1: n backslashes and a literal quote). The first word, the program, takes backslashes
    // literally always. "prog 12 JOSE SILVA x" gives five words, as WinExec's program received.
    static QStringList splitCommandLine(QStringView commandLine);

    // Starts the program detached (it outlives this process and is not waited for).
    static Started startDetached(const QString& program, const QStringList& arguments = {},
                                 const QString& workingDirectory = {});
    // WinExec: splits the line and starts its first word with the others; an empty line fails.
    static Started startCommandLine(QStringView commandLine);
    // Starts the program and waits for its end (timeoutMs < 0: no limit; a program still running at
    // the limit is killed and reported as not ok).
    static Finished execute(const QString& program, const QStringList& arguments = {}, int timeoutMs = -1);

    // Whether a process of this user's machine runs whose executable name is the program's: the file
    // name of `program` (any folder, either separator) compared without case and without ".exe"
    // with each process's executable, its first argument and its command name. The Linux stand-in
    // of a lookup of the sender's window by its title.
    static bool isRunning(const QString& program);

    // The file a program name runs (the mapping described above), for messages and tests.
    static QString resolve(const QString& program);
};

} // namespace sys
