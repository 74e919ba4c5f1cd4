/*
 * Converts between text and Windows-1252 bytes. byteOf gives the byte of one code point: identity
 * below 0x80 and for 0xA0..0xFF, otherwise a search of the High table of bytes 0x80..0x9F.
 * encodeWith runs byteOf over a string and leaves unmappable characters to a callback, so
 * canEncode records the failure, one encode throws EncodingError and the other writes a
 * replacement byte. decode indexes the same table in reverse, decodeFile tries UTF-8 first, and
 * field builds fixed-width record fields on encode.
 */
#include "Cp1252.h"

#include "Error.h"

#include <QStringDecoder>
#include <array>

namespace text {

namespace {

// Characters of bytes 0x80..0x9F; the undefined ones map to the C1 control of the same number.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Printable characters are shown with their code, control characters (below 0x20 and 0x7F..0x9F)
// only by code, padded to four hex digits: a tab gives U+0009, an arrow gives "→" (U+2192).
QString describe(char32_t c)
{
    const QString hex = QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    QString shown;
    if (c >= 0x20 && !(c >= 0x7F && c < 0xA0))
        shown = QString::fromUcs4(&c, 1);
    return shown.isEmpty() ? QStringLiteral("U+%1").arg(hex)
                           : QStringLiteral("\"%1\" (U+%2)").arg(shown, hex);
}

template <class OnMissing> QByteArray encodeWith(QStringView text, OnMissing onMissing)
{
    // At most one byte a character: written in place, cut to what a surrogate pair left over.
    QByteArray out(text.size(), Qt::Uninitialized);
    // One byte per UTF-16 unit is the most needed; a surrogate pair takes two units but writes one
    // byte, so the unused tail is cut at the end.
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) { // most of any text: no lookup
            *p++ = char(c);
            continue;
        }
        // A lone surrogate stays as its own code unit, which byteOf never finds, so it goes to
        // onMissing.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (auto b = Cp1252::byteOf(c))
            *p++ = *b;
        else
            *p++ = onMissing(c, i);
    }
    out.truncate(p - out.constData());
    return out;
}

} // namespace

std::optional<char> Cp1252::byteOf(char32_t c)
{
    // Bytes 0x80..0x9F are not identity, so those code points are found only when the table lists
    // them.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < int(High.size()); ++i) {
        if (High[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

bool Cp1252::canEncode(QStringView text)
{
    bool ok = true;
    // The whole text is encoded and the bytes dropped; the lambda's byte is only a placeholder.
    encodeWith(text, [&](char32_t, qsizetype) {
        ok = false;
        return '?';
    });
    return ok;
}

QByteArray Cp1252::encode(QStringView text)
{
    // The first unmappable character throws, so no partial result is ever returned.
    return encodeWith(text, [&](char32_t c, qsizetype) -> char {
        throw EncodingError(
            QStringLiteral("O caractere %1 não existe na página de código Windows-1252").arg(describe(c)));
    });
}

QByteArray Cp1252::encode(QStringView text, char replacement)
{
    return encodeWith(text, [&](char32_t, qsizetype) { return replacement; });
}

QString Cp1252::decode(QByteArrayView bytes)
{
    // One character per byte, so the result has the input's length; bytes outside 0x80..0x9F equal
    // their code point.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (char ch : bytes) {
        const uchar b = uchar(ch);
        *p++ = (b >= 0x80 && b < 0xA0) ? QChar(High[b - 0x80]) : QChar(b);
    }
    return out;
}

QString Cp1252::decodeFile(QByteArrayView bytes)
{
    // The byte-order mark is dropped before either decoding, so it never appears in the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Any invalid sequence sets hasError; a Windows-1252 accented letter is a lone byte of 0xC0 or
    // above followed by ASCII, which UTF-8 rejects, so such files fall back. Pure ASCII reads the
    // same either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decode(bytes);
}

QByteArray Cp1252::field(QStringView text, int width, Align align, char fill)
{
    // encode throws on a character without a byte. Longer text is cut on the right: "ABCDEF" at
    // width 4 gives "ABCD"; "ABC" at width 5, Right, fill '0' gives "00ABC".
    QByteArray bytes = encode(text);
    if (bytes.size() > width)
        return bytes.left(width);
    const QByteArray pad(width - bytes.size(), fill);
    return align == Align::Left ? bytes + pad : pad + bytes;
}

} // namespace text
