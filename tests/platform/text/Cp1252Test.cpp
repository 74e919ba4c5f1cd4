/*
 * Checks text::Cp1252, conversion between QString and the single-byte Windows-1252 code page.
 * encode and decode round-trip every byte, and encode throws EncodingError naming any character it
 * cannot map unless a replacement byte is given. decodeFile reads valid UTF-8 as UTF-8 and
 * anything else as the code page. field pads or cuts text to a fixed number of encoded bytes.
 */
#include "platform/text/Cp1252.h"
#include "QtPrinters.h"
#include "platform/text/Error.h"

#include <gtest/gtest.h>

using text::Cp1252;

TEST(Cp1252, RoundTripsEveryPortugueseLetter)
{
    const QString letters = QString::fromUtf8("áàâãéêíóôõúüç ÁÀÂÃÉÊÍÓÔÕÚÜÇ ºª");
    const QByteArray bytes = Cp1252::encode(letters);
    EXPECT_EQ(bytes, QByteArray("\xE1\xE0\xE2\xE3\xE9\xEA\xED\xF3\xF4\xF5\xFA\xFC\xE7 "
                                "\xC1\xC0\xC2\xC3\xC9\xCA\xCD\xD3\xD4\xD5\xDA\xDC\xC7 \xBA\xAA"));
    EXPECT_EQ(bytes.size(), letters.size()); // one byte a character
    EXPECT_EQ(Cp1252::decode(bytes), letters);
}

TEST(Cp1252, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    // All 256 byte values in order, so each decoded character's index is its byte.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // €
    EXPECT_EQ(text[0x96], QChar(0x2013)); // –
    EXPECT_EQ(text[0x9C], QChar(0x0153)); // œ
    EXPECT_EQ(text[0x81], QChar(0x0081)); // undefined: the control of the same number
    // Encoding the decoded text must give back the same 256 bytes, undefined positions included.
    EXPECT_EQ(Cp1252::encode(text), all);
}

TEST(Cp1252, RefusesACharacterWithoutAByteNamingIt)
{
    try {
        Cp1252::encode(QString::fromUtf8("Pedido → 10"));
        FAIL() << "no error";
    } catch (const text::EncodingError& e) {
        EXPECT_TRUE(e.message().contains("U+2192")) << e.what();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("→"))) << e.what();
    }
    // A character outside the 16-bit range has no byte, while one the code page holds outside
    // Latin-1 does.
    EXPECT_FALSE(Cp1252::canEncode(QString::fromUtf8("ção 😀")));
    EXPECT_TRUE(Cp1252::canEncode(QString::fromUtf8("ção €")));
    // On request, a replacement: one byte for each character, a surrogate pair included.
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("a→b😀c"), '?'), QByteArray("a?b?c"));
    EXPECT_FALSE(Cp1252::byteOf(0x0080).has_value()); // a control that the code page maps elsewhere
    EXPECT_EQ(Cp1252::byteOf(0x20AC), char(0x80));
}

TEST(Cp1252, DecodesFilesAsUtf8WhenTheyAreUtf8)
{
    EXPECT_EQ(Cp1252::decodeFile(QString::fromUtf8("ação").toUtf8()), QString::fromUtf8("ação"));
    // A leading UTF-8 byte order mark is dropped.
    EXPECT_EQ(Cp1252::decodeFile("\xEF\xBB\xBF"
                                 "a\xC3\xA7"),
              QString::fromUtf8("aç"));
    // Bytes that are not valid UTF-8 fall back to the code page.
    EXPECT_EQ(Cp1252::decodeFile("a\xE7\xE3o"), QString::fromUtf8("ação"));
    EXPECT_EQ(Cp1252::decodeFile("plain"), "plain");
}

TEST(Cp1252, FixedWidthFieldsCountEncodedBytes)
{
    // Width counts output bytes: the eight-letter word encodes to eight bytes and gets two blanks
    // of padding to reach ten.
    EXPECT_EQ(Cp1252::field(QString::fromUtf8("COBRANÇA"), 10), QByteArray("COBRAN\xC7"
                                                                           "A  "));
    // Longer text is cut to the width, keeping its first three bytes.
    EXPECT_EQ(Cp1252::field(QString::fromUtf8("AÇÃO"), 3), QByteArray("A\xC7\xC3"));
    // Right alignment puts the fill character on the left.
    EXPECT_EQ(Cp1252::field(QString::fromUtf8("42"), 5, Cp1252::Align::Right, '0'), QByteArray("00042"));
    // A character with no byte throws here too, rather than being padded.
    EXPECT_THROW(Cp1252::field(QString::fromUtf8("→"), 3), text::EncodingError);
}
