/*
 * Checks how sys::Paths maps the program's Windows-style paths onto this machine. A drive letter
 * becomes a folder, taken from ZVK_DRIVE_C or else from under the XDG data folder, and the rest of
 * the path is joined and normalised below it. ScopedEnv changes an environment variable for the
 * length of a scope, so each test can pin these inputs.
 */
#include "platform/sys/Paths.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "platform/sys/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using sys::Paths;

namespace {

// Sets or clears an environment variable for one test.
class ScopedEnv
{
public:
    // m_had is read before any change so the destructor can tell an unset variable from one set to
    // empty and restore exactly that.
    ScopedEnv(const char* name, const QString* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_previous = qgetenv(name);
        // A null value means unset the variable, not set it to empty.
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    // Restores the variable as it was at construction; nested ScopedEnv objects on one name unwind
    // correctly because scopes end in reverse order.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

} // namespace

TEST(Paths, DriveFolderComesFromTheEnvironment)
{
    TemporaryDrive drive;
    EXPECT_EQ(Paths::driveFolder(), drive.path());
    // The drive letter matches without case: 'c' gives the same folder.
    EXPECT_EQ(Paths::driveFolder(u'c'), drive.path());
    EXPECT_EQ(Paths::map(u"C:\\ZVK\\Banco\\ZVK.GDB"), drive.path() + "/ZVK/Banco/ZVK.GDB");
}

TEST(Paths, DriveFolderDefaultsToTheUsersDataFolder)
{
    const ScopedEnv noDrive("ZVK_DRIVE_C", nullptr);
    const QString xdg = QStringLiteral("/tmp/xdg-data");
    {
        const ScopedEnv data("XDG_DATA_HOME", &xdg);
        // With XDG_DATA_HOME set, each letter gets a folder zvk/<letter> under it.
        EXPECT_EQ(Paths::driveFolder(), "/tmp/xdg-data/zvk/C");
        EXPECT_EQ(Paths::driveFolder(u'D'), "/tmp/xdg-data/zvk/D");
    }
    const ScopedEnv noData("XDG_DATA_HOME", nullptr);
    // With neither variable set, the folder sits under the XDG default of ~/.local/share.
    EXPECT_EQ(Paths::driveFolder(), QDir::homePath() + "/.local/share/zvk/C");
}

TEST(Paths, MapsTheSystemsWindowsPaths)
{
    TemporaryDrive drive;
    const QString c = drive.path();
    struct Case
    {
        const char* windows;
        QString expected;
    } cases[] = {
        {"C:\\ZVK\\skins\\mxskin24.skn", c + "/ZVK/skins/mxskin24.skn"},
        {"c:\\Nfe\\Req\\", c + "/Nfe/Req/"}, // trailing separator kept, names keep their case
        {"C:\\NFC\\REQ\\123", c + "/NFC/REQ/123"},
        {"C:\\Windows\\System\\DllInscE32.Dll", c + "/Windows/System/DllInscE32.Dll"},
        {"C:\\Itau", c + "/Itau"},
        {"C:\\", c},
        {"C:", c},
        {"C:/ZVK//Banco\\\\ZvkDB.ini", c + "/ZVK/Banco/ZvkDB.ini"},
        {"\\ZVK\\Executavel\\Zvk.ini", c + "/ZVK/Executavel/Zvk.ini"}, // the executable's drive
        {"C:Executavel\\Zvk.ini", c + "/Executavel/Zvk.ini"},          // an empty cPasta
        {"C:\\ZVK\\.\\Banco\\..\\Executavel", c + "/ZVK/Executavel"},
        {"C:\\..\\..\\etc\\passwd", c + "/etc/passwd"}, // never above the drive
        {"Banco\\ZvkDB.ini", "Banco/ZvkDB.ini"},        // relative stays relative
    };
    // Both slash kinds separate and runs of them collapse. . and .. are resolved but never climb
    // above the drive folder. A leading separator means the executable's drive, and a relative
    // path only has its separators turned.
    for (const Case& k : cases)
        EXPECT_EQ(Paths::map(QString::fromUtf8(k.windows)), k.expected) << k.windows;
}

TEST(Paths, ExecutableFolderAndDrive)
{
    // The executable's drive is reported as C: here.
    EXPECT_EQ(Paths::executableDrive(), "C:");
    {
        const ScopedEnv none("ZVK_EXE_DIR", nullptr);
        EXPECT_EQ(Paths::executableDir(), QCoreApplication::applicationDirPath());
    }
    const QString dir = QStringLiteral("/opt/zvk/Executavel/");
    const ScopedEnv exe("ZVK_EXE_DIR", &dir);
    // ZVK_EXE_DIR overrides the application folder, with its trailing slash removed.
    EXPECT_EQ(Paths::executableDir(), "/opt/zvk/Executavel");
}

TEST(Paths, ANameFromOutsideStaysInsideItsFolder)
{
    TemporaryDrive drive;
    const QString req = Paths::map(u"c:\\Nfe\\Req\\");
    EXPECT_EQ(Paths::inside(req, u"123"), drive.path() + "/Nfe/Req/123");
    EXPECT_EQ(Paths::inside(req, u"sub\\x.ini"), drive.path() + "/Nfe/Req/sub/x.ini");
    EXPECT_EQ(Paths::inside(drive.path() + "/Itau", u"CB010101.REM"), drive.path() + "/Itau/CB010101.REM");
    // inside throws sys::Error for a name that is empty, is . or .., climbs out with .., is
    // absolute, or carries a drive letter; "a/.." is refused too, even though it resolves back to
    // the folder itself.
    for (const char16_t* bad : {u"", u".", u"..", u"../x", u"..\\..\\x", u"a/../../x", u"/etc/passwd", u"\\x",
                                u"C:\\x", u"c:x", u"a/.."}) {
        EXPECT_THROW(Paths::inside(req, bad), sys::Error) << QString::fromUtf16(bad).toStdString();
    }
}
