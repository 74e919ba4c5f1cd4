#pragma once

#include <QByteArrayView>
#include <QString>

namespace sys {

// Writes a whole file or nothing. The bytes go to a hidden temporary file in the same folder
// (".name.XXXXXX", which no program watching the folder for "name" picks up), are flushed to disk
// and then renamed over `path` in one step. Missing parent folders are created first.
//
//   sys::replaceFile(sys::Paths::map(u"C:\\Itau\\C120326C.txt"), registros, "C:\\Itau\\C120326C.txt");
//
// Any failure removes the temporary file, leaves a previous file of that name as it was and
// raises sys::IoError with the input/output message and its cause in Portuguese, naming the file as
// `shownAs` (the name the user knows, e.g. "C:\Itau\C120326C.txt") or else by its path. Temporary
// files of this name that a killed write left behind, older than ten minutes, are removed.
void replaceFile(const QString& path, QByteArrayView bytes, const QString& shownAs = {});

// Two steps of that write, for a writer whose peer asks for a protocol of its own: every byte to the
// open file `fd` and to the disk (0, or the errno of the step that failed), and a folder's own entry
// flushed, so that a name just given in it survives a power cut.
int writeAllAndSync(int fd, QByteArrayView bytes);
void syncFolder(const QString& folder);

} // namespace sys
