// The shared routines that need no window or dataset: check digits, the state-tax-id library call,
// text conversions and file sizes.
#include "comum/U_Auxiliar.h"
#include "TestDatabase.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/text/Error.h"
#include "platform/text/Format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(U_AuxiliarTest, ValidaCPF)
{
    // The check digits follow modulo 11 over the first nine digits with weights 10 down to 2: for
    // 529982247, 295 mod 11 = 9 gives 11 − 9 = 2, and then with the 2 and weights 11 down to 2,
    // 347 mod 11 = 6 gives 5, hence "25". Strings of one repeated digit are expected to be false.
    const struct
    {
        const char* cpf;
        bool valido;
    } casos[] = {
        {"529.982.247-25", true},  {"52998224725", true},     {"123.456.789-09", true},
        {"11144477735", true},     {"529x982y247z25", true}, // the separators are not examined
        {"529.982.247-26", false}, {"529.982.247-15", false}, {"52998224735", false},
        {"529.982.247-2", false},  {"5299822472", false},     {"", false},
        {"5299822472a", false},    {"529.98a.247-25", false}, {"111.111.111-11", false},
        {"11111111111", false},    {"00000000000", false},    {"999.999.999-99", false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ValidaCPF(caso.cpf), caso.valido) << caso.cpf;
}

TEST(U_AuxiliarTest, ValidaCNPJReadsOnlyTheMaskedForm)
{
    // Only the 18-character masked form is accepted: the same digits unmasked are false, and all
    // zeros are true. For 112223330001 with weights 5,4,3,2,9…2, 102 mod 11 = 3 gives 8; then with
    // the 8 and weights 6,5,4,3,2,9…2, 120 mod 11 = 10 gives 1, hence "81".
    const struct
    {
        const char* cnpj;
        bool valido;
    } casos[] = {
        {"11.222.333/0001-81", true},  {"12.345.678/0001-95", true},
        {"60.574.649/0001-48", true},  {"00.000.000/0000-00", true},
        {"11222333000181", false},     {"11.222.333/0001-80", false},
        {"11.222.333/0001-91", false}, {"11.222.334/0001-81", false},
        {"11.222.333/0001-8", false},  {"", false},
        {"11.222.333/0001-8a", false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ValidaCNPJ(caso.cnpj), caso.valido) << caso.cnpj;
}

TEST(U_AuxiliarTest, DigitoModulo11CyclesItsWeights)
{
    // From the right, weights run 2 up to base and then start again at 2. The digit is 11 −
    // remainder, a remainder of 0 gives "0" and a remainder of 1 gives "10": for "6", 6 × 2 = 12
    // leaves 1, so the digit is "10". An empty string has a sum of 0.
    const struct
    {
        const char* numero;
        int base;
        int resto;
        const char* digito;
    } casos[] = {
        {"0000000001", 9, 2, "9"},
        {"6", 9, 1, "10"}, // remainder 1: two characters
        {"0", 9, 0, "0"},
        {"", 9, 0, "0"},
        {"10000000", 9, 9, "2"}, // leftmost weight 9
        {"10000000", 7, 3, "8"}, // weights 2..7, then 2, 3
        {"23790000000012345", 9, 2, "9"},
    };
    for (const auto& caso : casos) {
        int resto = -1;
        EXPECT_EQ(DigitoModulo11(caso.numero, caso.base, resto), caso.digito) << caso.numero;
        EXPECT_EQ(resto, caso.resto) << caso.numero;
    }
    int resto = 0;
    // A character that is not a digit, here the space, raises text::ConvertError rather than being
    // skipped.
    EXPECT_THROW(DigitoModulo11("12 4", 9, resto), text::ConvertError);
}

TEST(U_AuxiliarTest, DigitoModulo11PesosUsesTheFirst21Digits)
{
    // Only the first 21 characters are read: anything after them is ignored, fewer than 21 raises,
    // and a character that is not a digit among the 21 raises. Remainders 0 and 1 both give '0'.
    EXPECT_EQ(DigitoModulo11Pesos("341912345000000000001"), u'2');
    EXPECT_EQ(DigitoModulo11Pesos("104000000000000000000"), u'5');
    EXPECT_EQ(DigitoModulo11Pesos("237000000012345678901"), u'0'); // remainder 0
    EXPECT_EQ(DigitoModulo11Pesos("123456789012345678901"), u'0'); // remainder 1
    EXPECT_EQ(DigitoModulo11Pesos("104000000000000000000xyz9"), u'5');
    EXPECT_THROW(DigitoModulo11Pesos("10400000000000000000"), text::ConvertError);
    EXPECT_THROW(DigitoModulo11Pesos("1040000000000000000-0"), text::ConvertError);
}

// Same contract as the image tests' helper: a runtime_error's text, or a sentinel when nothing is
// thrown.
QString mensagemDe(const std::function<void()>& chamada)
{
    try {
        chamada();
    } catch (const std::runtime_error& erro) {
        return QString::fromUtf8(erro.what());
    }
    return QStringLiteral("(nothing raised)");
}

TEST(U_AuxiliarTest, ValidaInscricaoEstadualCallsTheLibrary)
{
    // The library path is built at compile time from ZVK_BINARY_DIR; this test needs that library
    // to have been built.
    const char* biblioteca = ZVK_BINARY_DIR "/bin/libDllInscE32.so";
    // Return codes as pinned here: a changed last digit gives 1, and an unknown state code or a
    // character outside ASCII gives 2.
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.114", "SP", biblioteca), 0);
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.115", "SP", biblioteca), 1);
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.114", "XX", biblioteca), 2);
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.11€", "SP", biblioteca), 2);
    EXPECT_EQ(ValidaInscricaoEstadual("ISENTO", "RS", biblioteca), 0);
}

TEST(U_AuxiliarTest, ValidaInscricaoEstadualWithoutTheLibraryOrItsEntryPoint)
{
    // A library that cannot be loaded and a loaded library without the entry point raise different
    // texts.
    EXPECT_EQ(mensagemDe([] { ValidaInscricaoEstadual("ISENTO", "SP", "libNaoExisteAqui.so"); }),
              "Dll não carregada");
    // The C library is always there and has no such entry point.
    EXPECT_EQ(mensagemDe([] { ValidaInscricaoEstadual("ISENTO", "SP", "libc.so.6"); }),
              "Ponto de entrada não encontrado na Dll");
}

TEST(U_AuxiliarTest, CharacterRoutines)
{
    EXPECT_EQ(SoNumeros("12.345-67"), "1234567");
    // The superscript two and the Arabic-Indic three are digits to Unicode but are dropped here.
    EXPECT_EQ(SoNumeros("a²b٣"), ""); // only the ASCII digits count
    EXPECT_EQ(RemoveCaractere("1.234.567,8", u'.'), "1234567,8");
    EXPECT_EQ(NumeroParaSQL("1.234,56"), "1234.56");
    EXPECT_EQ(NumeroParaSQL("12,5"), "12.5");
    // The two characters are swapped in one pass, so the commas and the points each keep their own
    // identity; applying the call twice restores the text.
    EXPECT_EQ(TrocaCaractere("1.234,56", u',', u'.'), "1,234.56");
    EXPECT_EQ(TrocaCaractere("1,234.56", u',', u'.'), "1.234,56");
    EXPECT_EQ(TrocaCaractere("05/03/2024", u'/', u'.'), "05.03.2024");
    EXPECT_EQ(TrocaCaractere("CAFË 1,5", u',', u'.'), "CAFË 1.5"); // no character is used as a marker
    EXPECT_EQ(RemoveEspacosDuplos("A   B  "), "A B ");
    // Only runs of spaces collapse; tabs are left alone, and a single leading or trailing space
    // stays.
    EXPECT_EQ(RemoveEspacosDuplos(" A\t\tB "), " A\t\tB ");
}

TEST(U_AuxiliarTest, NumberAndDateTexts)
{
    EXPECT_EQ(ZerosEsquerda(7, 4), "0007");
    // A number wider than the requested width is not cut; the 13-digit case shows that values
    // beyond 32 bits are kept.
    EXPECT_EQ(ZerosEsquerda(12345, 4), "12345");
    EXPECT_EQ(ZerosEsquerda(0, 3), "000");
    EXPECT_EQ(ZerosEsquerda(1234567890123, 15), "001234567890123");
    EXPECT_EQ(DataDDMMAA("05032024"), "050324");
    // Indexed by decimais + 1: -1, 0 and 1 give "", 2 to 6 give that many zeros after ",0.", and 7
    // gives "" again.
    const char* mascaras[] = {"", "", "", ",0.00", ",0.000", ",0.0000", ",0.00000", ",0.000000", ""};
    for (int decimais = -1; decimais <= 7; ++decimais)
        EXPECT_EQ(MascaraDecimais(decimais), mascaras[decimais + 1]) << decimais;
}

TEST(U_AuxiliarTest, FiltraTeclaDecimal)
{
    const QChar nulo;
    EXPECT_EQ(FiltraTeclaDecimal(u'7', "1,5"), u'7');
    // Backspace (8) passes through, so the user can still delete.
    EXPECT_EQ(FiltraTeclaDecimal(QChar(8), "1,5"), QChar(8));
    EXPECT_EQ(FiltraTeclaDecimal(u',', "15"), u',');
    // A comma is accepted only while the text holds none, so a value has at most one decimal
    // separator.
    EXPECT_EQ(FiltraTeclaDecimal(u',', "1,5"), nulo);
    for (QChar tecla : {QChar(u'.'), QChar(u'-'), QChar(u'a'), QChar(u' '), QChar(13)})
        EXPECT_EQ(FiltraTeclaDecimal(tecla, "15"), nulo) << int(tecla.unicode());
}

TEST(U_AuxiliarTest, PiecesOfAStatement)
{
    const QString sql = "select * from CLIENTE WHERE COD_EMP = :COD_EMP";
    // The search ignores case: "where" finds "WHERE". When the word is missing, TextoAntes returns
    // everything and TextoDepois returns "".
    EXPECT_EQ(TextoAntes(sql, "where"), "select * from CLIENTE ");
    EXPECT_EQ(TextoDepois(sql, "where"), " COD_EMP = :COD_EMP");
    EXPECT_EQ(TextoAntes(sql, "group"), sql);
    EXPECT_EQ(TextoDepois(sql, "group"), "");
    EXPECT_EQ(TextoDepois("a and b AND c", " and "), "b AND c"); // the first occurrence

    const QString depois = " COD_EMP = 1 Group by X Order by Y";
    // With false the text is cut from the word onward; with true the word is kept and only what
    // follows it is dropped. A word that is absent leaves the text unchanged in both modes.
    EXPECT_EQ(RemoveTrecho("group", depois, false), " COD_EMP = 1 ");
    EXPECT_EQ(RemoveTrecho("ORDER", depois, true), " COD_EMP = 1 Group by X Order");
    EXPECT_EQ(RemoveTrecho("having", depois, false), depois);
    EXPECT_EQ(RemoveTrecho("having", depois, true), depois);
}

TEST(U_AuxiliarTest, JuntaLinhasAppendsTheNonBlankLines)
{
    QString resultado;
    JuntaLinhas({"a", "", "b"}, "and", resultado);
    // Blank and whitespace-only lines are skipped, the separator is padded with two spaces on each
    // side, and lines are appended untrimmed after what resultado already holds: "x" + " a " + "
    // e  " + "b ".
    EXPECT_EQ(resultado, "a  and  b");

    resultado = "x";
    JuntaLinhas({" a ", "   ", "b "}, "e", resultado);
    EXPECT_EQ(resultado, "x a   e  b ");

    // The separator goes before every line but the list's first, even when that one is blank.
    resultado.clear();
    JuntaLinhas({"", "a", "b"}, "and", resultado);
    EXPECT_EQ(resultado, "  and  a  and  b");
}

TEST(U_AuxiliarTest, ConfiguraRegionalInstallsTheBrazilianSettings)
{
    const text::FormatSettings anterior = text::formatSettings();
    // Starting from the point-based settings proves that ConfiguraRegional changed them; the
    // previous settings are restored at the end so later tests do not inherit these.
    text::setFormatSettings(text::FormatSettings::point());
    ConfiguraRegional();

    const text::FormatSettings& fs = text::formatSettings();
    EXPECT_EQ(fs.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(fs.dateSeparator, u'/');
    EXPECT_EQ(fs.decimalSeparator, u',');
    EXPECT_EQ(fs.thousandSeparator, u'.');
    EXPECT_EQ(fs.shortDayNames, QStringList({"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"}));
    EXPECT_EQ(fs.longDayNames, QStringList({"Domingo", "Segunda-Feira", "Terça-Feira", "Quarta-Feira",
                                            "Quinta-Feira", "Sexta-Feira", "Sábado"}));
    EXPECT_EQ(fs.shortMonthNames, QStringList({"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set",
                                               "Out", "Nov", "Dez"}));
    EXPECT_EQ(fs.longMonthNames,
              QStringList({"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                           "Setembro", "Outubro", "Novembro", "Dezembro"}));
    // Later texts follow them.
    EXPECT_EQ(text::dateToStr(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(text::formatFloat(",0.00", 1234.5), "1.234,50");
    text::setFormatSettings(anterior);
}

TEST(U_AuxiliarTest, DataPorExtenso)
{
    // The day is written without a leading zero, and an empty city still leaves ", " in front.
    EXPECT_EQ(DataPorExtenso("Joinville", QDate(2024, 3, 5)), "Joinville, 5 de Março de 2024");
    EXPECT_EQ(DataPorExtenso("", QDate(1999, 12, 31)), ", 31 de Dezembro de 1999");
}

// A client dataset over the database's own table list, which a CREATE TABLE changes.
class FiltraDataSetTest : public ::testing::Test
{
protected:
    QString conta(const QString& where)
    {
        // Counts directly in the database and returns the count as text, which is why the tests
        // compare it with QString::number.
        return banco.scalar("select count(*) from RDB$RELATIONS " + where);
    }

    // Members are built in declaration order, so the database exists before the SQL dataset uses
    // its connection, and each later link wraps the one above it.
    TestDatabase banco{TestDatabase::Seed::Base};
    data::SqlDataSet sds{&banco.connection(), "select RDB$RELATION_ID as ID from RDB$RELATIONS"};
    data::Provider dsp{&sds, "DspRelacoes"};
    data::ClientDataSet cds{&dsp, "CdsRelacoes"};
};

TEST_F(FiltraDataSetTest, OpensAndFilters)
{
    // The dataset starts closed; FiltraDataSet opens it as well as setting the filter.
    FiltraDataSet(cds, "ID = 5");
    EXPECT_TRUE(cds.isActive());
    EXPECT_TRUE(cds.isFiltered());
    EXPECT_EQ(cds.recordCount(), 1);

    FiltraDataSet(cds, "ID <> 5");
    EXPECT_EQ(cds.filter(), "ID <> 5");
    EXPECT_EQ(QString::number(cds.recordCount()), conta("where RDB$RELATION_ID <> 5"));
}

TEST_F(FiltraDataSetTest, ABlankFilterShowsEverythingReadAgain)
{
    FiltraDataSet(cds, "ID = 5");
    // The new table is created after the first read, so only a fresh read of the data can count
    // it.
    banco.connection().execute("create table T_NOVA (X integer)");
    // A filter made only of spaces counts as blank: the filter is removed and the data is read
    // again, and the count then includes T_NOVA.
    FiltraDataSet(cds, "   ");
    EXPECT_FALSE(cds.isFiltered());
    EXPECT_EQ(cds.filter(), "");
    EXPECT_EQ(QString::number(cds.recordCount()), conta(""));
}

TEST_F(FiltraDataSetTest, AFailureIsASilentAbort)
{
    // An incomplete expression reaches the caller as ui::Abort.
    EXPECT_THROW(FiltraDataSet(cds, "ID = "), ui::Abort);
}

TEST(U_AuxiliarTest, TamanhoArquivo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile arquivo(pasta.filePath(".oculto.jpg"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(51200, 'x'));
    arquivo.close();
    // A name beginning with a dot and a read-only file are still sized.
    arquivo.setPermissions(QFileDevice::ReadOwner);

    EXPECT_EQ(TamanhoArquivo(arquivo.fileName()), 51200);
    EXPECT_EQ(TamanhoArquivo(pasta.filePath("nada.jpg")), -1);
    // A path that is missing and a path that is a directory both give -1.
    EXPECT_EQ(TamanhoArquivo(pasta.path()), -1);

    const QString anterior = QDir::currentPath();
    // A relative name is resolved against the current directory, which is restored afterwards for
    // the tests that follow.
    QDir::setCurrent(pasta.path());
    EXPECT_EQ(TamanhoArquivo(".oculto.jpg"), 51200);
    QDir::setCurrent(anterior);
}

} // namespace
