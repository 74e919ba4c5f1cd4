#pragma once

#include <QString>
#include <QStringList>

namespace text {

// Whole text files as lists of lines, as string lists load and save them.
class TextFile
{
public:
    // The lines of a file, split at CR LF, LF or CR (a final line break adds no empty line);
    // UTF-8 or Windows-1252 as Cp1252::decodeFile tells. Used for the Name=Value lines of
    // "Banco\ZvkDB.ini". A file that cannot be opened raises text::Error "Cannot open file " + name.
    static QStringList readLines(const QString& fileName);
    // The bytes of a file of these lines, as string lists save them: every line followed by CR LF,
    // in Windows-1252 (a character the code page lacks becomes '?').
    static QByteArray bytes(const QStringList& lines);
};

} // namespace text
