#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace text {

// Windows-1252, the single-byte code page of the system's files: request files, bank files and
// INI files are written in it. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) decode to the control characters of the same number and encode back, as Windows does.
class Cp1252
{
public:
    // Every character to its byte; a character without one raises EncodingError naming it.
    static QByteArray encode(QStringView text);
    // Every character to its byte; a character without one becomes `replacement` (one byte for
    // each character, a surrogate pair included).
    static QByteArray encode(QStringView text, char replacement);
    static QString decode(QByteArrayView bytes);

    // The byte of one character, if the code page has one.
    static std::optional<char> byteOf(char32_t character);
    static bool canEncode(QStringView text);

    // Text of a file written by either program generation: UTF-8 when the bytes are valid UTF-8
    // (a leading byte-order mark dropped), Windows-1252 otherwise.
    static QString decodeFile(QByteArrayView bytes);

    enum class Align
    {
        Left,
        Right
    };
    // A field of a fixed-width record: the text encoded (unmappable characters refused), then cut
    // to `width` bytes or padded with `fill` (on the right for Left, on the left for Right).
    // Widths are counted in encoded bytes, which in this code page is one a character.
    static QByteArray field(QStringView text, int width, Align align = Align::Left, char fill = ' ');
};

} // namespace text
