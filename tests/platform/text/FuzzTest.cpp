// Bad input at scale: the pt-BR number and date readers and the INI reader fed made-up texts and
// files. Each reads its input or refuses it with a message that names it; nothing crashes or hangs,
// and what the system writes reads back the same. ZVK_FUZZ_SECONDS runs them longer (Fuzz.h).
#include "Fuzz.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Error.h"
#include "platform/text/Format.h"
#include "platform/text/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace text;

namespace fuzztexto {

const QStringList PecasNumero = {"0",
                                 "1",
                                 "9",
                                 "12",
                                 "-",
                                 "+",
                                 ",",
                                 ".",
                                 "e",
                                 "E",
                                 "E+",
                                 "e-",
                                 " ",
                                 "$",
                                 "0x",
                                 "FF",
                                 "999999999999999999999",
                                 "1.234,56",
                                 "2147483648",
                                 "-9223372036854775808",
                                 "00",
                                 "٣",
                                 "R$",
                                 "%"};
const QStringList PecasData = {"/",    ":",    " ",    "0",  "1",    "12",  "31", "29",         "02",
                               "2024", "1899", "0000", "99", "9999", "24",  "60", "am",         "pm",
                               "AM",   "PM",   "a",    "p",  ",",    "000", "-",  "2147483647", "10000"};

// A refusal of the readers: ConvertError whose message quotes the text it was given.
template <typename F> void ConfereRecusa(const Fuzz& fuzz, const QString& texto, F&& le)
{
    try {
        le();
    } catch (const ConvertError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1Char('\'') + texto + QLatin1Char('\''))) << fuzz;
    }
}

class FuzzFormato : public ::testing::Test
{
protected:
    void SetUp() override
    {
        salvo = formatSettings();
        setFormatSettings(FormatSettings::brazilian());
    }
    void TearDown() override { setFormatSettings(salvo); }
    FormatSettings salvo;
};

} // namespace fuzztexto

using namespace fuzztexto;

TEST_F(FuzzFormato, NumbersReadOrRefuseWithTheirText)
{
    Fuzz fuzz("numeros");
    while (fuzz.next()) {
        const QString t = fuzz.texto(PecasNumero, 8);
        fuzz.entrada(t);
        const FormatSettings& fs = fuzz.chance(50) ? formatSettings() : FormatSettings::point();

        const auto i = tryStrToInt(t);
        if (i) {
            EXPECT_EQ(strToInt(t), *i) << fuzz;
        } else {
            EXPECT_THROW(strToInt(t), ConvertError) << fuzz;
            ConfereRecusa(fuzz, t, [&] { strToInt(t); });
        }
        const auto i64 = tryStrToInt64(t);
        if (i) {
            EXPECT_EQ(i64, qint64(*i)) << fuzz;
        }
        ConfereRecusa(fuzz, t, [&] { strToInt64(t); });

        const auto d = tryStrToFloat(t, fs);
        if (!d) {
            ConfereRecusa(fuzz, t, [&] { strToFloat(t, fs); });
        }
        const auto x = tryStrToDecimal(t, fs);
        if (x) {
            EXPECT_TRUE(d.has_value()) << fuzz; // an exact reading is a reading
            EXPECT_GE(x->scale, 0) << fuzz;
            EXPECT_LE(x->scale, 18) << fuzz;
        }
        const auto c = tryStrToCurr(t, fs);
        if (c) {
            EXPECT_EQ(c->scale, 4) << fuzz;
        } else {
            ConfereRecusa(fuzz, t, [&] { strToCurr(t, fs); });
        }
    }
}

// What the screens show reads back as the same value.
TEST_F(FuzzFormato, ShownNumbersReadBackExactly)
{
    Fuzz fuzz("numeros mostrados");
    while (fuzz.next()) {
        const int escala = fuzz.numero(0, 6);
        const qint64 mantissa =
            std::uniform_int_distribution<qint64>(-999999999999999, 999999999999999)(fuzz.rng());
        const Fixed valor{mantissa, escala};
        const QString mascara = escala == 0 ? QStringLiteral("0") : "0." + QString(escala, u'0');
        const QString mostrado = formatFloat(mascara, valor);
        fuzz.entrada(mostrado);
        EXPECT_EQ(tryStrToDecimal(mostrado), valor) << fuzz;
        const QString agrupado = formatFloat("," + mascara, valor);
        EXPECT_EQ(tryStrToDecimal(QString(agrupado).remove(u'.')), valor) << fuzz;
        if (std::abs(mantissa) <= std::numeric_limits<int>::max() && escala == 0) {
            EXPECT_EQ(strToInt(mostrado), mantissa) << fuzz;
        }
    }
}

TEST_F(FuzzFormato, DatesAndTimesReadOrRefuseWithTheirText)
{
    Fuzz fuzz("datas");
    while (fuzz.next()) {
        const QString t = fuzz.texto(PecasData, 8);
        fuzz.entrada(t);
        const auto d = tryStrToDate(t);
        if (d) {
            EXPECT_TRUE(d->isValid()) << fuzz;
        } else {
            ConfereRecusa(fuzz, t, [&] { strToDate(t); });
        }
        const auto h = tryStrToTime(t);
        if (h) {
            EXPECT_TRUE(h->isValid()) << fuzz;
        } else {
            ConfereRecusa(fuzz, t, [&] { strToTime(t); });
        }
        const auto dh = tryStrToDateTime(t);
        if (dh) {
            EXPECT_TRUE(dh->isValid()) << fuzz;
        } else {
            ConfereRecusa(fuzz, t, [&] { strToDateTime(t); });
        }
    }
}

TEST_F(FuzzFormato, ShownDatesReadBackAsTheSameDay)
{
    Fuzz fuzz("datas mostradas");
    while (fuzz.next()) {
        const QDate dia = QDate(1900, 1, 1).addDays(fuzz.numero(0, 300 * 366));
        const QTime hora(fuzz.numero(0, 23), fuzz.numero(0, 59), fuzz.numero(0, 59));
        const QString mostrado = dateTimeToStr(QDateTime(dia, hora));
        fuzz.entrada(mostrado);
        EXPECT_EQ(strToDate(dateToStr(dia)), dia) << fuzz;
        EXPECT_EQ(strToTime(timeToStr(hora)), hora) << fuzz;
        EXPECT_EQ(strToDateTime(formatDateTime("dd/mm/yyyy hh:nn:ss", QDateTime(dia, hora))),
                  QDateTime(dia, hora))
            << fuzz;
    }
}

// Any file under an INI name reads without a crash; keys the system then writes read back as
// written, and the rest of the file as it read before.
TEST(FuzzIni, AnyFileReadsAndWhatIsWrittenReadsBack)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString nome = pasta.filePath("Zvk.ini");
    const QList<QByteArray> pecas = {
        "[",        "]",    "=",         ";",    "[validade]",     "cPasta=\\ZVK\\",
        "\"",       "'",    " ",         "\x1A", "\xFF\xFE",       "\xEF\xBB\xBF",
        "\xC3\xA7", "\x80", "[Remessa]", "\t",   QByteArray(1, 0), "key = value"};
    Fuzz fuzz("ini");
    while (fuzz.next()) {
        const QByteArray conteudo = fuzz.bytes(pecas, 600);
        fuzz.entrada(QString::fromLatin1(conteudo.toPercentEncoding(" =[];")));
        {
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        }
        IniFile lido(nome, IniFile::Mode::Buffered);
        QList<std::tuple<QString, QString, QString>> antes;
        for (const QString& secao : lido.sections())
            for (const QString& chave : lido.keys(secao)) {
                antes.append({secao, chave, lido.readString(secao, chave)});
                lido.readInteger(secao, chave, 0);
                lido.readBool(secao, chave, false);
            }

        // Names and values as the system writes them: one line, no blanks or quotes around them, ASCII
        // and the accented letters (no two of them read as a UTF-8 sequence).
        auto nomeLimpo = [&] {
            QString s;
            const int n = fuzz.numero(1, 12);
            while (s.size() < n) {
                const QChar c = fuzz.chance(70) ? QChar(char16_t(fuzz.numero(0x21, 0x7E)))
                                                : QChar(char16_t(fuzz.numero(0xC0, 0xFF)));
                if (!QStringLiteral("=[];\"'").contains(c))
                    s += c;
            }
            return s;
        };
        QList<std::tuple<QString, QString, QString>> escritos;
        for (int k = fuzz.numero(1, 4); k > 0; --k) {
            const QString secao = nomeLimpo(), chave = nomeLimpo(), valor = nomeLimpo() + " " + nomeLimpo();
            lido.writeString(secao, chave, valor);
            escritos.append({secao, chave, valor});
        }
        lido.save();

        const IniFile relido(nome);
        // A first line that begins with the bytes of a byte-order mark ("ÿþ", "þÿ", "ï»¿") makes the
        // file read as UTF-16 or UTF-8 once written back: the mark's own meaning, left as it is.
        const QByteArray salvo = lido.toBytes();
        if (salvo.startsWith("\xFF\xFE") || salvo.startsWith("\xFE\xFF") || salvo.startsWith("\xEF\xBB\xBF"))
            continue;
        auto mesmaChave = [](const auto& a, const QString& secao, const QString& chave) {
            return std::get<0>(a).compare(secao, Qt::CaseInsensitive) == 0 &&
                   std::get<1>(a).compare(chave, Qt::CaseInsensitive) == 0;
        };
        for (int i = 0; i < escritos.size(); ++i) {
            const auto& [secao, chave, valor] = escritos[i];
            bool depois = false; // a later write of the same key wins
            for (int j = i + 1; j < escritos.size(); ++j)
                depois = depois || mesmaChave(escritos[j], secao, chave);
            if (!depois) {
                EXPECT_EQ(relido.readString(secao, chave), valor) << fuzz;
            }
        }
        // The other keys read as before, unless the file's own text changes on the way (UTF-16, or
        // UTF-8 written back in the code page).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QByteArray semMarca = conteudo.startsWith("\xEF\xBB\xBF") ? conteudo.sliced(3) : conteudo;
        utf8.decode(semMarca);
        bool ascii = true;
        for (const char b : semMarca)
            ascii = ascii && uchar(b) < 0x80;
        if ((ascii || utf8.hasError()) && Cp1252::canEncode(Cp1252::decodeFile(conteudo)) &&
            !conteudo.startsWith("\xFF\xFE") && !conteudo.startsWith("\xFE\xFF"))
            for (const auto& [secao, chave, valor] : antes) {
                bool escrito = false;
                for (const auto& e : escritos)
                    escrito = escrito || mesmaChave(e, secao, chave);
                if (!escrito) {
                    EXPECT_EQ(relido.readString(secao, chave), valor) << fuzz;
                }
            }
    }
}
