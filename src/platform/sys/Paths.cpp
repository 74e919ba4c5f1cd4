/*
 * Maps Windows-style paths onto per-drive folders of this machine. A drive letter or a leading
 * separator makes a path rooted, so it is mapped below driveFolder of that letter (C when none is
 * given). Its separators are unified and its dots resolved. inside joins a name to a folder and
 * refuses any result that leaves that folder.
 */
#include "Paths.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sys {

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool hasDrive(QStringView path)
{
    // Only an ASCII letter counts as a drive, so "é:x" stays a plain name.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

// Resolves "." and ".." in a path below a root; ".." at the root stays at the root.
QString resolvedBelowRoot(QStringView path)
{
    QStringList parts;
    for (QStringView part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // ".." at the root is dropped: "a/../../b" resolves to "b".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part.toString();
    }
    return parts.join(u'/');
}

QString collapsed(QStringView path)
{
    QString out;
    out.reserve(path.size());
    for (QChar c : path) {
        const QChar d = isSeparator(c) ? QChar(u'/') : c;
        // Both separators become '/', and runs of them collapse: "a\\\\b//c" gives "a/b/c".
        if (d == u'/' && out.endsWith(u'/'))
            continue;
        out += d;
    }
    return out;
}

} // namespace

QString Paths::driveFolder(QChar letter)
{
    const QChar upper = letter.toUpper();
    // A ZVK_DRIVE_<letter> variable overrides the folder of that drive, named by its upper-case
    // letter.
    const QByteArray variable = "ZVK_DRIVE_" + QString(upper).toLatin1();
    QString folder = qEnvironmentVariable(variable.constData());
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        folder = data + QStringLiteral("/zvk/") + upper;
    }
    // Trailing slashes are removed, but a lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString Paths::map(QStringView windowsPath)
{
    QChar letter = u'C';
    QStringView rest = windowsPath;
    bool rooted = false;
    if (hasDrive(windowsPath)) {
        letter = windowsPath[0];
        rest = windowsPath.sliced(2);
        rooted = true;
    } else if (!windowsPath.isEmpty() && isSeparator(windowsPath[0])) {
        rooted = true;
    }
    const QString path = collapsed(rest);
    // A relative path is only normalized, not placed under a drive.
    if (!rooted)
        return path;
    // For "d:\\Dados\\..\\x\\" the rest becomes "/Dados/../x/" and below is "x", so the result is
    // the D folder plus "/x/", with the trailing slash kept.
    const bool trailing = path.endsWith(u'/') && path.size() > 1;
    const QString below = resolvedBelowRoot(path);
    QString out = driveFolder(letter);
    if (!below.isEmpty())
        out += u'/' + below;
    if (trailing && !below.isEmpty())
        out += u'/';
    return out;
}

QString Paths::executableDir()
{
    QString dir = qEnvironmentVariable("ZVK_EXE_DIR");
    if (dir.isEmpty()) {
        if (QCoreApplication::instance())
            dir = QCoreApplication::applicationDirPath();
        else
            dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    }
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

QString Paths::inside(const QString& folder, QStringView name)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString relative = collapsed(name);
    // The lambda always throws; its QString return type only lets `return refuse()` compile.
    auto refuse = [&]() -> QString {
        throw Error(QStringLiteral("O nome \"%1\" não é um arquivo da pasta %2").arg(name, cleanFolder));
    };
    // Empty, absolute and drive-lettered names are refused before joining.
    if (relative.isEmpty() || relative.startsWith(u'/') || hasDrive(name))
        return refuse();
    const QString full = QDir::cleanPath(cleanFolder + u'/' + relative);
    const QString prefix = cleanFolder.endsWith(u'/') ? cleanFolder : cleanFolder + u'/';
    // The result must lie strictly below the folder. With folder "/srv/a", the name "b/../../c"
    // cleans to "/srv/c", which lacks the prefix "/srv/a/" and is refused.
    if (!full.startsWith(prefix) || full.size() == prefix.size())
        return refuse();
    return full;
}

} // namespace sys
