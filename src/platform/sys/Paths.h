#pragma once

#include <QString>
#include <QStringView>

namespace sys {

// The one mapping of the system's Windows paths onto this machine. Every fixed path of the
// system ("C:\ZVK\Banco\ZVK.GDB", "c:\Nfe\Req\", "C:\Itau", ...) and every path built from
// the INI files goes through map().
//
// A drive letter stands for a folder: drive C is $ZVK_DRIVE_C, by default $XDG_DATA_HOME/zvk/C
// (~/.local/share/zvk/C without XDG_DATA_HOME); another letter L the same with ZVK_DRIVE_L and
// .../zvk/L. The executable's drive is C. The environment is read on every call, so a test can
// point the drive at a temporary folder.
class Paths
{
public:
    // The folder of a drive, without a trailing slash.
    static QString driveFolder(QChar letter = u'C');

    // A Windows path on this machine. Backslashes become slashes, repeated separators count as one,
    // "." and ".." are resolved and never climb above the drive's folder, a trailing separator is
    // kept, names keep their case.
    //   "C:\ZVK\Banco\ZVK.GDB" -> <drive C>/ZVK/Banco/ZVK.GDB
    //   "\ZVK\x"               -> <drive C>/ZVK/x        (the root of the executable's drive)
    //   "C:Executavel\Zvk.ini" -> <drive C>/Executavel/Zvk.ini (a drive's current folder is its root)
    //   "Banco\ZvkDB.ini"      -> Banco/ZvkDB.ini        (relative stays relative)
    static QString map(QStringView windowsPath);

    // The executable's folder (no trailing slash): $ZVK_EXE_DIR when set, else the folder of the
    // running program. "Zvk.ini", the error log and "atualizador.exe" live here.
    static QString executableDir();
    // The executable's drive as the system writes it: "C:".
    static QString executableDrive() { return QStringLiteral("C:"); }

    // folder + "/" + name for a name that comes from outside (a number typed by the user, a name read
    // from the database). The name may use either separator and hold subfolders; one that is empty,
    // absolute, carries a drive, or leads out of the folder (or to the folder itself) raises sys::Error.
    static QString inside(const QString& folder, QStringView name);
};

} // namespace sys
