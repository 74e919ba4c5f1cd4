/*
 * Starts companion programs and finds running ones, never through a shell. resolve turns a program
 * name into the file to run: a Windows path goes through Paths::map, and a missing file ending in
 * ".exe" falls back to the same path without the extension. startDetached, execute and
 * startCommandLine (which first splits its line with splitCommandLine) all hand that resolved file
 * and an argument list to QProcess. isRunning reads /proc and compares each live process's
 * executable link, first argument and command name with the program's key, the lowercased file
 * name without ".exe" that programKey builds. No state is kept between calls.
 */
#include "Programs.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace sys {

namespace {

// Only space and tab separate words; any other character, a newline included, stays inside a word.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// "C:\ZVK\Tarvelo.exe" -> "tarvelo"
QString programKey(QStringView path)
{
    // slash ends at the last separator of either kind, or stays -1 so the slice starts at 0. For
    // "C:\ZVK\Tarvelo.exe" the last backslash is at 6, giving "tarvelo.exe" and then "tarvelo";
    // lowercasing comes first, so ".EXE" is removed as well.
    qsizetype slash = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == u'/' || path[i] == u'\\')
            slash = i;
    }
    QString name = path.sliced(slash + 1).toString().toLower();
    if (name.endsWith(QStringLiteral(".exe")))
        name.chop(4);
    return name;
}

// Reads at most 4096 bytes. A file that cannot be opened gives an empty string, which isRunning's
// checks treat as no match.
QString readSmall(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.read(4096));
}

} // namespace

QStringList Programs::splitCommandLine(QStringView line)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // A line of nothing but blanks yields an empty list, which startCommandLine reports as no
    // program.
    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n)
        return words;

    // The program: quotes delimit, backslashes are path separators.
    QString program;
    // In the program word a quote only toggles grouping and is dropped, and backslashes are copied
    // as they are: the line "C:\a b\x.exe" 1, with the path in quotes, gives the program C:\a
    // b\x.exe and the argument 1.
    bool quoted = false;
    for (; i < n; ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isBlank(c))
            break;
        program += c;
    }
    // The program is added even when empty (a line starting with two quotes); startDetached then
    // refuses it.
    words << program;

    // The arguments, with the run-time library's rules.
    while (true) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        QString word;
        quoted = false;
        while (i < n) {
            const QChar c = line[i];
            // A run of backslashes is counted first. Before a quote, half of them are kept and an
            // odd one escapes the quote: a\\\"b gives a\"b, while a\\"b c" gives a\b c because the
            // quote groups. Backslashes not before a quote are all kept.
            if (c == u'\\') {
                qsizetype slashes = 0;
                while (i < n && line[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == u'"') {
                    word += QString(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        word += u'"';
                        ++i;
                    }
                } else {
                    word += QString(slashes, u'\\');
                }
                // No ++i here: the inner loop has already moved past the backslashes and any
                // escaped quote.
                continue;
            }
            if (c == u'"') {
                // Inside quotes a doubled quote gives one literal quote and grouping continues:
                // "a""b" in quotes gives a"b.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    word += u'"';
                    i += 2;
                    continue;
                }
                // Any other quote toggles grouping and is not copied, so x"y z"w is the single
                // word xy zw.
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && isBlank(c))
                break;
            word += c;
            ++i;
        }
        // A word is added even when empty, so a pair of quotes alone passes an empty argument.
        words << word;
    }
    return words;
}

QString Programs::resolve(const QString& program)
{
    // A path counts as Windows when it holds a backslash or its second character is ':'
    // ("C:x.exe"). A name with neither and no '/' is returned untouched for QProcess to find in
    // PATH; a path with only '/' is used as written, without mapping.
    const bool windowsPath = program.contains(u'\\') || (program.size() >= 2 && program[1] == u':');
    if (!windowsPath && !program.contains(u'/'))
        return program; // a bare name: PATH finds it
    QString path = windowsPath ? Paths::map(program) : program;
    // The fallback applies only when the path is missing and ends in ".exe" in any case; a missing
    // "x.EXE" with an existing "x" gives "x". Otherwise the path is returned even if missing, and
    // the start reports the failure.
    if (!QFileInfo::exists(path) && path.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        const QString bare = path.chopped(4);
        if (QFileInfo::exists(bare))
            path = bare;
    }
    return path;
}

Programs::Started Programs::startDetached(const QString& program, const QStringList& arguments,
                                          const QString& workingDirectory)
{
    Started result;
    // Checked before resolve, so an empty name never reaches QProcess.
    if (program.isEmpty()) {
        result.error = QStringLiteral("Nenhum programa informado");
        return result;
    }
    QProcess process;
    process.setProgram(resolve(program));
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // The child reads standard input from the null device instead of sharing this process's input.
    process.setStandardInputFile(QProcess::nullDevice());
    result.ok = process.startDetached(&result.pid);
    if (!result.ok) {
        result.error = process.errorString();
        // When Qt gives no useful text, the message names the program as the caller wrote it, not
        // the resolved file.
        if (result.error.isEmpty() || result.error == QStringLiteral("Unknown error"))
            result.error = QStringLiteral("Não foi possível executar %1").arg(program);
    }
    return result;
}

Programs::Started Programs::startCommandLine(QStringView commandLine)
{
    QStringList words = splitCommandLine(commandLine);
    if (words.isEmpty())
        return Started{false, 0, QStringLiteral("Nenhum programa informado")};
    // takeFirst removes the program, leaving only its arguments; the working directory stays the
    // default.
    const QString program = words.takeFirst();
    return startDetached(program, words);
}

Programs::Finished Programs::execute(const QString& program, const QStringList& arguments, int timeoutMs)
{
    Finished result;
    QProcess process;
    process.setProgram(resolve(program));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // The child's standard error goes to this process's standard error; only standard output is
    // captured into output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    // The limit is applied to the start and to the end separately, so the whole wait can approach
    // twice timeoutMs; a negative limit becomes -1, which QProcess takes as no limit.
    if (!process.waitForStarted(timeoutMs < 0 ? -1 : timeoutMs)) {
        result.error = process.errorString();
        return result;
    }
    // At the limit the child is killed, given up to a second to end, and whatever it wrote is
    // kept; ok stays false and exitCode stays -1.
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        result.error = QStringLiteral("O programa %1 não terminou no tempo esperado").arg(program);
        process.kill();
        process.waitForFinished(1000);
        result.output = process.readAllStandardOutput();
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.exitCode = process.exitCode();
    // ok means a normal exit whatever the code: a program ending with code 3 is ok with exitCode
    // 3, while a crash is not ok and carries Qt's error text.
    result.ok = process.exitStatus() == QProcess::NormalExit;
    if (!result.ok)
        result.error = process.errorString();
    return result;
}

bool Programs::isRunning(const QString& program)
{
    const QString wanted = programKey(program);
    // An empty key, as from a name ending in a separator, would match nothing useful, so it is
    // refused at once.
    if (wanted.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        // Only numeric entries are processes; entries such as "self" or "sys" fail toLongLong and
        // are skipped.
        if (!numeric)
            continue;
        const QString base = QStringLiteral("/proc/") + pid;
        // "pid (comm) S ...": a zombie has ended.
        const QString stat = readSmall(base + QStringLiteral("/stat"));
        // The command name may hold ')' or blanks, so the state is read two characters after the
        // last ')': in "123 (a b) Z ..." close is 8 and the state at 10 is Z. An unreadable stat
        // has no ')' and is skipped.
        const qsizetype close = stat.lastIndexOf(u')');
        if (close < 0 || stat.mid(close + 2, 1) == u"Z")
            continue;
        const QString exe = QFile::symLinkTarget(base + QStringLiteral("/exe"));
        if (!exe.isEmpty() && programKey(exe) == wanted)
            return true;
        const QString cmdline = readSmall(base + QStringLiteral("/cmdline"));
        // cmdline separates arguments with NUL bytes; the first one is the path or name the
        // process was started with.
        const QString argv0 = cmdline.section(QChar(u'\0'), 0, 0);
        if (!argv0.isEmpty() && programKey(argv0) == wanted)
            return true;
        // The kernel keeps 15 characters of the command name (a script's own name included).
        const QString comm = programKey(stat.mid(stat.indexOf(u'(') + 1, close - stat.indexOf(u'(') - 1));
        if (!comm.isEmpty() && (comm == wanted || (comm.size() == 15 && wanted.startsWith(comm))))
            return true;
    }
    return false;
}

} // namespace sys
