/*
 * Checks IniFile's reading and writing against the INI behaviour of Windows, and TextFile's line
 * reading and writing. Each test works in a temporary folder, and readBytes and writeBytes deal in
 * raw bytes so that exact encodings can be set up and exact output, with CRLF line ends, can be
 * compared. In the default mode IniFile writes to disk on each write; with Mode::Buffered changes
 * stay in memory until save(). Section and key names match without case, and the order of first
 * writes is kept.
 */
#include "platform/text/IniFile.h"
#include "QtPrinters.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Error.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using text::IniFile;

namespace {

// A file that cannot be opened reads as empty bytes rather than failing the test.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from the helper, so the calling test carries on
// after a failed open.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Collects the odd lines in one file: blanks around keys and values, a semicolon inside a value,
// double and single quotes, an unclosed quote, an empty value, a line with no '=', an '=' inside
// the value, a bracketed name with blanks and accents, keys differing only in case, and a second
// section matching the first without case.
const char* const OddFile = "; installation of the workstation\r\n"
                            "[Validade]\r\n"
                            "  cPasta =  \\ZVK\\  \r\n"
                            "cCom=C:\\ZVK\\Executavel\\Comercial.exe -x\r\n"
                            "Preco=R$ 1.234,56\r\n"
                            "Texto=a;b ; not a comment\r\n"
                            "Quoted=\"  keeps its blanks  \"\r\n"
                            "Single='x'\r\n"
                            "Half=\"open\r\n"
                            "Empty=\r\n"
                            "NoEquals\r\n"
                            "Expr=a=b\r\n"
                            "\r\n"
                            "[ Outra Seção ]\r\n"
                            "Chave=1\r\n"
                            "chave=2\r\n"
                            "[validade]\r\n"
                            "cPasta=second section of the same name\r\n";

} // namespace

class IniFileTest : public ::testing::Test
{
protected:
    // QTemporaryDir removes the folder and what it holds when the fixture is destroyed, so each
    // test starts from an empty folder.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Values are trimmed, and a matching pair of double or single quotes comes off while an unclosed
// quote stays. ';' only starts a comment at the start of a line. When a key appears twice, the
// first one is read.
TEST_F(IniFileTest, ReadsOddNamesAndValuesAsWindowsDoes)
{
    writeBytes(path("Zvk.ini"), text::Cp1252::encode(QString::fromUtf8(OddFile)));
    const IniFile ini(path("Zvk.ini"));
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"validade", "cpasta", "\\ZVK\\"}, // names without case, blanks around the value dropped
        {"VALIDADE", " cPasta ", "\\ZVK\\"},
        {"validade", "cCom", "C:\\ZVK\\Executavel\\Comercial.exe -x"},
        {"validade", "Preco", "R$ 1.234,56"},
        {"validade", "Texto", "a;b ; not a comment"},
        {"validade", "Quoted", "  keeps its blanks  "},
        {"validade", "Single", "x"},
        {"validade", "Half", "\"open"},
        {"validade", "Empty", ""},
        {"validade", "NoEquals", "(default)"},
        {"validade", "Expr", "a=b"},
        {"validade", "Missing", "(default)"},
        {"outra seção", "chave", "1"}, // accented section name without case; the first key wins
        {"OUTRA SEÇÃO", "CHAVE", "1"},
        {"Nada", "cPasta", "(default)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "(default)"),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
    // The line with no '=' is no key: valueExists is false for it and keys() leaves it out, while
    // an empty value still exists.
    EXPECT_TRUE(ini.sectionExists("VALIDADE"));
    EXPECT_TRUE(ini.valueExists("validade", "empty"));
    EXPECT_FALSE(ini.valueExists("validade", "NoEquals"));
    // sections() lists each header as written, with blanks and repeats kept.
    EXPECT_EQ(ini.sections(), QStringList({"Validade", " Outra Seção ", "validade"}));
    EXPECT_EQ(ini.keys("validade"),
              QStringList({"cPasta", "cCom", "Preco", "Texto", "Quoted", "Single", "Half", "Empty", "Expr"}));
}

// One content in UTF-8, UTF-8 with a byte-order mark and Windows-1252 reads alike, so the reader
// tells the encodings apart on its own.
TEST_F(IniFileTest, ReadsUtf8AndWindows1252Files)
{
    const QString content = QString::fromUtf8("[Seção]\r\nNome=João Ação Çé\r\n");
    writeBytes(path("utf8.ini"), content.toUtf8());
    writeBytes(path("bom.ini"), "\xEF\xBB\xBF" + content.toUtf8());
    writeBytes(path("ansi.ini"), text::Cp1252::encode(content));
    for (const char* name : {"utf8.ini", "bom.ini", "ansi.ini"}) {
        const IniFile ini(path(name));
        EXPECT_EQ(ini.readString(QString::fromUtf8("SEÇÃO"), "nome"), QString::fromUtf8("João Ação Çé"))
            << name;
    }
}

// Every read of a missing file returns its default.
TEST_F(IniFileTest, AMissingFileReadsAsEmpty)
{
    const IniFile ini(path("none.ini"));
    EXPECT_EQ(ini.readString("validade", "cPasta", "atual"), "atual");
    EXPECT_EQ(ini.readInteger("validade", "n", 7), 7);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_FALSE(QFile::exists(path("none.ini"))); // reading never creates the file
}

TEST_F(IniFileTest, WritesSectionsAndKeysInFirstWriteOrderWithRewritesInPlace)
{
    // The shape of the NF-e request file: ide written in two runs around
    // DADOSADICIONAIS, cMunFG and UF written twice.
    IniFile ini(path("123"));
    // Each write goes straight to disk. A rewrite replaces the value where the key first appeared,
    // even in another case, and the key keeps the spelling of its first write (UF, not uf). Later
    // writes to ide still join the first ide section.
    ini.writeString("ide", "cUF", "52");
    ini.writeString("ide", "natOp", QString::fromUtf8("VENDA DE MERCADORIA"));
    ini.writeString("DADOSADICIONAIS", "infCpl", "Pedido 10");
    ini.writeString("ide", "indPag", "0");
    ini.writeString("ide", "cMunFG", "5208707");
    ini.writeString("ide", "UF", "GO");
    ini.writeString("dest", "CNPJ", "11222333000181");
    ini.writeString("ide", "cMunFG", "5201405");
    ini.writeString("IDE", "uf", "DF"); // another case: the same key, rewritten in place
    ini.writeString("COBR1", "vDup", "12,5");
    // The output has CRLF endings, no blanks around '=' and no blank lines between sections.
    EXPECT_EQ(readBytes(path("123")), QByteArray("[ide]\r\n"
                                                 "cUF=52\r\n"
                                                 "natOp=VENDA DE MERCADORIA\r\n"
                                                 "indPag=0\r\n"
                                                 "cMunFG=5201405\r\n"
                                                 "UF=DF\r\n"
                                                 "[DADOSADICIONAIS]\r\n"
                                                 "infCpl=Pedido 10\r\n"
                                                 "[dest]\r\n"
                                                 "CNPJ=11222333000181\r\n"
                                                 "[COBR1]\r\n"
                                                 "vDup=12,5\r\n"));
}

TEST_F(IniFileTest, AddsKeysToAnExistingSectionOfAnExistingFile)
{
    // A new key goes after the section's last line, comment included. A key differing only in case
    // is overwritten in place, and a new section is added at the end.
    writeBytes(path("x.ini"), "[a]\r\nx=1\r\n; note\r\n[b]\r\ny=2\r\n");
    IniFile ini(path("x.ini"));
    ini.writeString("a", "z", "3");
    ini.writeString("b", "Y", "4");
    ini.writeString("c", "w", "5");
    EXPECT_EQ(readBytes(path("x.ini")),
              QByteArray("[a]\r\nx=1\r\n; note\r\nz=3\r\n[b]\r\ny=4\r\n[c]\r\nw=5\r\n"));
}

TEST_F(IniFileTest, KeepsValuesAsWrittenAndRoundTripsAccentsInWindows1252)
{
    const QString accents = QString::fromUtf8("Ação São João ÇÃÕ áéíóú âêô à ü ºª €");
    IniFile ini(path("a.ini"));
    ini.writeString(QString::fromUtf8("Seção"), "Nome", accents);
    ini.writeString(QString::fromUtf8("Seção"), "Pasta", "C:\\Nfe\\Req\\");
    ini.writeString(QString::fromUtf8("Seção"), "Valor", "R$ 1.234,56; x");
    ini.writeString(QString::fromUtf8("Seção"), "Unicode", QString::fromUtf8("a→b"));
    const QByteArray bytes = readBytes(path("a.ini"));
    EXPECT_TRUE(bytes.contains("Nome=A\xE7\xE3o S\xE3o Jo\xE3o \xC7\xC3\xD5")); // one byte a letter
    EXPECT_TRUE(bytes.contains("Pasta=C:\\Nfe\\Req\\\r\n"));
    EXPECT_TRUE(bytes.contains("Unicode=a?b\r\n")); // no such byte: '?' as Windows writes it
    EXPECT_TRUE(bytes.contains("\x80\r\n"));        // the euro sign's byte

    // Reading back decodes the one-byte letters, so the accented text returns whole. Only
    // characters with no byte, like the arrow, are lost.
    const IniFile again(path("a.ini"));
    EXPECT_EQ(again.readString(QString::fromUtf8("SEÇÃO"), "nome"), accents);
    EXPECT_EQ(again.readString(QString::fromUtf8("Seção"), "Pasta"), "C:\\Nfe\\Req\\");
    EXPECT_EQ(again.readString(QString::fromUtf8("Seção"), "Valor"), "R$ 1.234,56; x");
}

// Writing into a folder that does not exist throws IniFileError naming the file. In buffered mode
// the write succeeds and the error comes from save().
TEST_F(IniFileTest, WriteFailureRaisesUnableToWrite)
{
    const QString file = dir.filePath("missing-folder/Req/123");
    IniFile ini(file);
    try {
        ini.writeString("ide", "cUF", "52");
        FAIL() << "no error";
    } catch (const text::IniFileError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + file);
    }

    IniFile buffered(file, IniFile::Mode::Buffered);
    buffered.writeString("ide", "cUF", "52"); // in memory only
    EXPECT_THROW(buffered.save(), text::IniFileError);
}

TEST_F(IniFileTest, BufferedWritesReachTheDiskOnSaveAndKeepALeftoverFilesKeys)
{
    // Before save() the file is untouched. Save puts the new key at the end of the existing ide
    // section, keeps the other section, and toBytes() matches what was written.
    writeBytes(path("77"), "[ide]\r\nold=1\r\n[ITEM9]\r\nx=y\r\n");
    IniFile ini(path("77"), IniFile::Mode::Buffered);
    ini.writeString("ide", "cUF", "52");
    EXPECT_EQ(readBytes(path("77")), QByteArray("[ide]\r\nold=1\r\n[ITEM9]\r\nx=y\r\n"));
    ini.save();
    EXPECT_EQ(readBytes(path("77")), QByteArray("[ide]\r\nold=1\r\ncUF=52\r\n[ITEM9]\r\nx=y\r\n"));
    EXPECT_EQ(ini.toBytes(), readBytes(path("77")));
}

TEST_F(IniFileTest, LeadingBlanksOfAValueAreNotWrittenAndQuotesComeOffOnReading)
{
    IniFile ini(path("q.ini"));
    ini.writeString("s", "a", "   x  ");
    ini.writeString("s", "b", "\"quoted\"");
    // Leading blanks are not written but trailing ones are; reading trims them, and quotes, which
    // are written as given, come off.
    EXPECT_EQ(readBytes(path("q.ini")), QByteArray("[s]\r\na=x  \r\nb=\"quoted\"\r\n"));
    EXPECT_EQ(ini.readString("s", "a"), "x");
    EXPECT_EQ(ini.readString("s", "b"), "quoted");
    EXPECT_EQ(IniFile(path("q.ini")).readString("s", "a"), "x");
}

TEST_F(IniFileTest, IntegersBooleansAndDeletion)
{
    IniFile ini(path("n.ini"));
    // writeBool writes 1 and readInteger takes 0x hex. Text that is not an integer falls back to
    // the default. deleteKey and eraseSection match names without case, and an erased section
    // leaves no header behind.
    ini.writeInteger("s", "n", -12);
    ini.writeBool("s", "b", true);
    ini.writeString("s", "h", "0x1F");
    ini.writeString("s", "bad", "12a");
    EXPECT_EQ(ini.readInteger("s", "n", 0), -12);
    EXPECT_EQ(ini.readInteger("s", "h", 0), 31);
    EXPECT_EQ(ini.readInteger("s", "bad", 5), 5);
    EXPECT_TRUE(ini.readBool("s", "b", false));
    EXPECT_TRUE(ini.readBool("s", "missing", true));
    ini.deleteKey("S", "N");
    EXPECT_FALSE(ini.valueExists("s", "n"));
    ini.writeString("t", "k", "v");
    ini.eraseSection("T");
    EXPECT_EQ(readBytes(path("n.ini")), QByteArray("[s]\r\nb=1\r\nh=0x1F\r\nbad=12a\r\n"));
}

TEST(TextFile, ReadsTheNameValueLinesOfTheDatabaseIni)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ZvkDB.ini");
    writeBytes(file, "DriverName=Firebird\r\nDatabase=C:\\ZVK\\Banco\\ZVK.GDB\nPassword=m\xE1gica\r\rLast");
    // Lines end at CRLF, LF or a lone CR, so "\r\r" yields an empty line. A last line without an
    // ending is kept, and a final CRLF adds no empty line. The one non-ASCII byte reads as the
    // accented letter of Windows-1252.
    EXPECT_EQ(text::TextFile::readLines(file),
              QStringList({"DriverName=Firebird", "Database=C:\\ZVK\\Banco\\ZVK.GDB",
                           QString::fromUtf8("Password=mágica"), "", "Last"}));
    writeBytes(file, "a=1\r\n");
    EXPECT_EQ(text::TextFile::readLines(file), QStringList({"a=1"}));
    // Unlike IniFile, TextFile refuses a missing file, with a text::Error naming the path.
    try {
        text::TextFile::readLines(dir.filePath("none.ini"));
        FAIL() << "no error";
    } catch (const text::Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + dir.filePath("none.ini"));
    }
}

TEST(TextFile, WritesLinesInWindows1252WithCrLf)
{
    // Lines are joined and ended with CRLF and encoded in Windows-1252, and a character with no
    // byte there is written as '?'.
    EXPECT_EQ(text::TextFile::bytes(
                  {QString::fromUtf8("05/03/2024 - Erro  -  não"), "b", QString::fromUtf8("€ ✓")}),
              QByteArray("05/03/2024 - Erro  -  n\xE3o\r\nb\r\n\x80 ?\r\n"));
}
