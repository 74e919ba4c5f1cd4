#pragma once

#include <QByteArrayView>
#include <QString>

namespace sys {

// Writes a whole file or nothing. The bytes go to a hidden temporary file in the same folder
// (".name.XXXXXX", which no program watching the folder for "name" picks up), are flushed to disk
// and then renamed over `path` in one step. Missing parent folders are created first.
//
//   sys::replaceFile(sys::Paths::map("C:\\Itau\\C120326C.txt"), registros);
//
// Any failure removes the temporary file, leaves a previous file of that name as it was and
// raises sys::IoError with the input/output message. Temporary files of this name that a killed write
// left behind, older than ten minutes, are removed.
void replaceFile(const QString& path, QByteArrayView bytes);

} // namespace sys
