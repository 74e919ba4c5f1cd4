/*
 * Reads and writes whole text files as lists of lines. readLines decodes the bytes through
 * Cp1252::decodeFile and splits them at CR, LF or CR LF; bytes encodes each line in Windows-1252
 * and puts CR LF after it.
 */
#include "TextFile.h"

#include "Cp1252.h"
#include "Error.h"

#include <QFile>

namespace text {

QStringList TextFile::readLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file ") + fileName);
    const QString content = Cp1252::decodeFile(file.readAll());
    QStringList lines;
    qsizetype pos = 0;
    // The loop stops at the end of the text, so a final break adds no empty line and an empty file
    // gives no lines.
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content[end] != u'\n' && content[end] != u'\r')
            ++end;
        lines << content.sliced(pos, end - pos);
        pos = end;
        if (pos < content.size() && content[pos] == u'\r')
            ++pos;
        if (pos < content.size() && content[pos] == u'\n')
            ++pos;
    }
    return lines;
}

QByteArray TextFile::bytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Cp1252::encode(line, '?') + "\r\n";
    return bytes;
}

} // namespace text
