/*
 * Checks the text helpers that follow Pascal-style string rules: trimming of blanks and control
 * characters, ASCII-only and code-page case mapping, and quoting with doubled quotes. It also
 * covers copy and pos, which count characters from 1, with 0 from pos meaning not found.
 */
#include "platform/text/Strings.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace text;

TEST(Strings, TrimDropsBlanksAndControlsButNotANoBreakSpace)
{
    // Tab, line breaks and the control character 0x01 go along with the spaces, while the inner
    // space of the text stays.
    EXPECT_EQ(trim(u" \t\r\n ab c \x01"), "ab c");
    EXPECT_EQ(trim(QString::fromUtf8("\u00A0x\u00A0")), QString::fromUtf8("\u00A0x\u00A0"));
    EXPECT_EQ(trimLeft(u"  x  "), "x  ");
    EXPECT_EQ(trimRight(u"  x  "), "  x");
    EXPECT_EQ(trim(u"   "), "");
}

TEST(Strings, UpperCaseChangesOnlyAsciiLettersAndAnsiUpperCaseEveryLetter)
{
    EXPECT_EQ(upperCase(QString::fromUtf8("ação cheque")), QString::fromUtf8("AçãO CHEQUE"));
    EXPECT_EQ(lowerCase(QString::fromUtf8("AÇÃO")), QString::fromUtf8("aÇÃo"));
    EXPECT_EQ(ansiUpperCase(QString::fromUtf8("ação")), QString::fromUtf8("AÇÃO"));
    EXPECT_EQ(ansiLowerCase(QString::fromUtf8("JOÃO@EMPRESA.COM.BR ÉÊÍ")),
              QString::fromUtf8("joão@empresa.com.br éêí"));
    // Letters whose other case the code page lacks, or is two letters, stay as they are.
    EXPECT_EQ(ansiUpperCase(QString::fromUtf8("Großmann 5µm ÿ")), QString::fromUtf8("GROßMANN 5µM Ÿ"));
    EXPECT_EQ(ansiLowerCase(QString::fromUtf8("ŠŒŽŸ")), QString::fromUtf8("šœžÿ"));
    EXPECT_TRUE(sameText(u"Dinheiro", u"DINHEIRO"));
    // sameText folds only ASCII case, so accented letters in different cases still count as
    // different.
    EXPECT_FALSE(sameText(QString::fromUtf8("ção"), QString::fromUtf8("ÇÃO")));
}

TEST(Strings, QuotedStrCopyAndPos)
{
    EXPECT_EQ(quotedStr(u"O'Brien"), "'O''Brien'");
    EXPECT_EQ(quotedStr(u""), "''");
    // A start past the end yields an empty result rather than failing.
    EXPECT_EQ(copy(u"abcdef", 52, 4), "");
    EXPECT_EQ(copy(u"abcdef", 3, 2), "cd");
    EXPECT_EQ(copy(u"abcdef", 5, 10), "ef");
    // A start of 0 is taken as the first character, the same as 1.
    EXPECT_EQ(copy(u"abcdef", 0, 2), "ab");
    EXPECT_EQ(copy(u"abcdef", 1, -1), "");
    EXPECT_EQ(copy(u"cheque", 1, 5), "chequ"); // "c without its last character"
    EXPECT_EQ(pos(u"cd", u"abcdef"), 3);
    EXPECT_EQ(pos(u"CD", u"abcdef"), 0);
    // An empty substring is reported as not found.
    EXPECT_EQ(pos(u"", u"abc"), 0);
}
