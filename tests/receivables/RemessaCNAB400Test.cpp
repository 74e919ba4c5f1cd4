// The remittance records of banks 341 and 237 built in memory: the worked examples of the layouts,
// and what each kind of field writes, cuts or refuses.
#include "DiscoCheio.h"
#include "ProcessoFilho.h"
#include "QtPrinters.h"
#include "RemessaTeste.h"
#include "platform/sys/Error.h"
#include "receivables/RemessaBancos.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 12 March 2026; it shows as 120326 in the file names and in the header date at position 95.
const QDate Hoje(2026, 3, 12);

// Bank 341's file written again on a disk with no byte free (DiscoCheio.h), drive C on that disk.
ZVK_PROCESSO_FILHO(RemessaNoDiscoCheio)
{
    // Runs in a child process. The old remittance is written first with a known text, then the
    // folder is filled so the disk has no byte free. Exit code 3 reports a failed setup, which the
    // parent's check on code 0 shows.
    const QString pasta = MontaDiscoPequeno() + "/Itau";
    QFile anterior(pasta + "/C120326C.txt");
    if (!QDir().mkpath(pasta) || !anterior.open(QIODevice::WriteOnly) ||
        anterior.write("ainda nao enviado") < 0)
        return 3;
    anterior.close();
    EnchePasta(pasta);
    try {
        // Eight records of 402 bytes cannot fit. The caught I/O error's message is reported, or
        // "no error" if nothing was thrown.
        RemessaCNAB400(Layout341(), Hoje).Grava(QByteArray(8 * 402, 'x'));
        Relata("mensagem", "no error");
    } catch (const sys::IoError& e) {
        Relata("mensagem", e.message());
    }
    QFile depois(pasta + "/C120326C.txt");
    Relata("anterior", depois.open(QIODevice::ReadOnly) ? QString::fromLatin1(depois.readAll()) : "<none>");
    // The folder's listing, which the parent checks for files left behind.
    Relata("pasta", Conteudo(pasta));
    return 0;
}

} // namespace

TEST(RemessaCNAB400, AFullDiskIsToldByItsCauseAndTheFileAsTheUserKnowsIt)
{
    // The child runs on a disk of its own, with drive C mapped to the temporary folder. When such
    // a disk cannot be made, the test is skipped with the runner's output.
    QTemporaryDir disco;
    const RelatoDisco r =
        ExecutaEmDiscoProprio("RemessaNoDiscoCheio", disco.path(), {{"ZVK_DRIVE_C", disco.path()}});
    if (!r.Executou)
        GTEST_SKIP() << r.Saida.toStdString();
    ASSERT_EQ(r.Codigo, 0) << r.Saida.toStdString();
    EXPECT_EQ(
        r.Valores["mensagem"],
        "Erro de entrada/saída ao gravar o arquivo C:\\Itau\\C120326C.txt: Espaço em disco insuficiente");
    EXPECT_EQ(r.Valores["anterior"], "ainda nao enviado");
    EXPECT_EQ(r.Valores["pasta"], "C120326C.txt|enchimento"); // no temporary file left
}

TEST(RemessaCNAB400, Banco341WritesEachTitlesEmailRecordAfterItsDetailAndNumbersEveryRecord)
{
    // Three titles of bank 341: the first worth 850,00, the second keeping the default value and
    // carrying an e-mail, and the third worth 0,05.
    TitulosTeste t(341);
    t.titulo({{"COD_DOC", 1501}, {"COD_PARC", 1}, {"VLR_TITULO", db::Decimal(85000, 2)}});
    t.titulo({{"COD_DOC", 1502}, {"COD_PARC", 1}, {"DES_E_MAIL", "Financeiro@EmpórioSÃO.COM.BR"}});
    t.titulo({{"COD_DOC", 1503}, {"COD_PARC", 1}, {"VLR_TITULO", db::Decimal(5, 2)}});
    RemessaCNAB400 r(Layout341(), Hoje);
    const QList<QByteArray> registros = Registros(r.Monta(t.Titulos, t.Conta));

    // Header, three details, one e-mail record of type 5 after the detail it belongs to, and a
    // trailer: six records of 400 bytes. They are numbered 000001 to 000006 at positions 395-400,
    // with the e-mail record counted.
    ASSERT_EQ(registros.size(), 6);
    const char* tipos[] = {"0", "1", "1", "5", "1", "9"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(registros[i].size(), 400);
        EXPECT_EQ(Posicoes(registros[i], 1, 1), tipos[i]);
        EXPECT_EQ(Posicoes(registros[i], 395, 6), QString::asprintf("%06d", i + 1));
    }
    EXPECT_EQ(Posicoes(registros[2], 111, 10), "1502/1    "); // the e-mail follows its own title
    // The e-mail is lowercased and its 28 characters fill the record from position 2, each
    // accented letter taking one position. Padding with 365 blanks brings it to the 393 positions
    // that end at 394.
    EXPECT_EQ(Posicoes(registros[3], 2, 393), "financeiro@empóriosão.com.br" + QString(365, u' '));
    EXPECT_EQ(r.Quantidade(), 3); // titles, not records
    // The second title's default value is 1234,56, so 85000 + 123456 + 5 = 208461 cents. The final
    // message writes that as R$ 2084,61, with its lines split by carriage returns.
    EXPECT_EQ(r.TotalCentavos(), 85000 + 123456 + 5);
    EXPECT_EQ(r.Arquivo(), "C:\\Itau\\C120326C.txt");
    EXPECT_EQ(r.MensagemFinal(), "Remessa gerada com sucesso\rNo diretorio C:\\Itau\\C120326C.txt\r"
                                 "Quantidade de Titulos: 3\rValor total da Remessa: R$ 2084,61");
}

TEST(RemessaCNAB400, TheWorkedExamplesOfBothLayouts)
{
    // Cut to 30 where the name field ends.
    const QString nome45 = "SUPERMERCADO E PANIFICADORA BOM PRECO DO NORT"; // 45 characters
    // Each case reads, by its use, as: a label, a bank, values put on the title, values put on the
    // account, the record read (0 the header, 1 the detail), its first position and width, and the
    // text expected there. Bank 341 writes the payer as "01" for a CPF or "02" for a CNPJ,
    // followed by its digits without punctuation. In bank 237, the 12th position after the
    // 11-digit number depends on the portfolio too, and " 9" gives the same one as "09".
    const Caso casos[] = {
        {"341 nosso número 42", 341, {{"COD_NOSSO_NUMERO", "42"}}, {}, 1, 63, 8, "00000042"},
        {"341 CPF", 341, {{"COD_CNPJ_CIC", "123.456.789-09"}}, {}, 1, 219, 16, "0112345678909   "},
        {"341 CNPJ", 341, {{"COD_CNPJ_CIC", "11.223.344/0001-86"}}, {}, 1, 219, 16, "0211223344000186"},
        {"341 name of 45", 341, {{"NOM_RAZAO_SOCIAL", nome45}}, {}, 1, 235, 30, nome45.left(30)},
        {"341 address of 12",
         341,
         {{"DES_ENDERECO", "RUA 9, 780 A"}},
         {},
         1,
         275,
         40,
         "RUA 9, 780 A" + QString(28, u' ')},
        {"237 portfolio 19, number 2",
         237,
         {{"CARTEIRA", "19"}, {"COD_NOSSO_NUMERO", "2"}},
         {},
         1,
         71,
         12,
         "000000000028"},
        {"237 portfolio 09, number 2",
         237,
         {{"CARTEIRA", "09"}, {"COD_NOSSO_NUMERO", "2"}},
         {},
         1,
         71,
         12,
         "00000000002P"},
        {"237 portfolio 09, number 7",
         237,
         {{"CARTEIRA", "09"}, {"COD_NOSSO_NUMERO", "7"}},
         {},
         1,
         71,
         12,
         "000000000070"},
        {"237 portfolio 9 = 09", 237, {{"CARTEIRA", " 9"}, {"COD_NOSSO_NUMERO", "2"}}, {}, 1, 82, 1, "P"},
        {"237 CPF and document 150",
         237,
         {{"COD_CNPJ_CIC", "123.456.789-09"}, {"COD_DOC", 150}},
         {},
         1,
         38,
         25,
         "12345678909 - 150        "},
        {"237 run counter 12", 237, {}, {{"COD_REMESSA", 12}}, 0, 111, 7, "0000012"},
    };
    for (const Caso& c : casos)
        Confere(c);
}

// Each kind of field at its limits, empty, with accents and with characters the file cannot take:
// what it writes, or the one line of its refusal.
TEST(RemessaCNAB400, EachKindOfFieldWritesItsValueOrRefusesIt)
{
    // Exactly 30 characters, the width of the payer name field at 235.
    const QString nome30 = "PANIFICADORA E CONFEITARIA TRI"; // 30
    // A final true marks a refusal; its expected text is the whole message, with record, position
    // and width zero. Text is cut to its width and NULL gives blanks. A character outside
    // Windows-1252 is refused only inside the part kept, and control characters are shown as
    // [U+xxxx]. Reference and registration are padded but never cut, and the agency must have
    // exactly 4 positions. Numbers accept blanks and leading zeros but no sign or hex. Money is in
    // cents: a negative or NULL value is refused, while NULL interest is written as zeros.
    const Caso casos[] = {
        // text w: cut, padded, empty, accents one byte each
        {"text of exactly w", 341, {{"NOM_RAZAO_SOCIAL", nome30}}, {}, 1, 235, 30, nome30},
        {"text of w+1 is cut", 341, {{"NOM_RAZAO_SOCIAL", nome30 + "G"}}, {}, 1, 235, 31, nome30 + " "},
        {"text NULL is blanks", 341, {{"DES_BAIRRO", db::Value()}}, {}, 1, 315, 12, QString(12, u' ')},
        {"district of exactly 12", 341, {{"DES_BAIRRO", "JARDIM GOIÁS"}}, {}, 1, 315, 12, "JARDIM GOIÁS"},
        {"accents are one byte",
         341,
         {{"NOM_RAZAO_SOCIAL", "JOÃO"}},
         {},
         1,
         235,
         31,
         "JOÃO" + QString(27, u' ')},
        {"a character outside the code page",
         341,
         {{"NOM_RAZAO_SOCIAL", "ŁÓDŹ MERCADO"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nome do sacado (235-264): ŁÓDŹ MERCADO tem o caractere \"Ł\" (U+0141), que não "
         "existe no Windows-1252",
         true},
        {"the same character beyond the cut",
         341,
         {{"NOM_RAZAO_SOCIAL", nome30 + "Ł"}},
         {},
         1,
         235,
         30,
         nome30},
        {"a line break in an address",
         341,
         {{"DES_ENDERECO", "RUA 9\nQD 3"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Endereço do sacado (275-314): RUA 9[U+000A]QD 3 tem um caractere de controle "
         "(U+000A)",
         true},
        // padded, never cut
        {"reference of 10", 341, {{"COD_DOC", 1234567}, {"COD_PARC", 12}}, {}, 1, 111, 10, "1234567/12"},
        {"reference of 11",
         341,
         {{"COD_DOC", 12345678}, {"COD_PARC", 12}},
         {},
         0,
         0,
         0,
         "Título 12345678/12 - Número do documento (111-120): 12345678/12 não cabe em 10 posições",
         true},
        {"payer registration empty",
         341,
         {{"COD_CNPJ_CIC", db::Value()}},
         {},
         1,
         219,
         16,
         "02" + QString(14, u' ')},
        {"payer registration of 15 digits",
         341,
         {{"COD_CNPJ_CIC", "112233440001867"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - CPF/CNPJ do sacado (221-234): 112233440001867 não cabe em 14 posições",
         true},
        {"CEP of 9 digits",
         341,
         {{"DES_CEP", "742301000"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - CEP do sacado (327-334): 742301000 não cabe em 8 posições",
         true},
        {"CEP empty", 341, {{"DES_CEP", db::Value()}}, {}, 1, 327, 8, QString(8, u' ')},
        {"237 digits - document of 25",
         237,
         {{"COD_DOC", 12345678}},
         {},
         1,
         38,
         25,
         "11223344000186 - 12345678"},
        {"237 digits - document of 26",
         237,
         {{"COD_DOC", 123456789}},
         {},
         0,
         0,
         0,
         "Título 123456789/2 - Controle do participante (38-62): 11223344000186 - 123456789 não cabe em 25 "
         "posições\rTítulo 123456789/2 - Número do documento (111-120): 123456789/2 não cabe em 10 posições",
         true},
        // as stored
        {"agency of 4", 341, {{"COD_AGENCIA", "1584"}}, {}, 1, 18, 4, "1584"},
        {"agency of 3",
         341,
         {{"COD_AGENCIA", "158"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Agência (18-21): 158 deve ter 4 posições",
         true},
        {"agency of 5",
         341,
         {{"COD_AGENCIA", "15840"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Agência (18-21): 15840 não cabe em 4 posições",
         true},
        // A '%' and a line break typed into a value stay in the message as typed (shown by code).
        {"agency with percent signs",
         341,
         {{"COD_AGENCIA", "1%1%2"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Agência (18-21): 1%1%2 não cabe em 4 posições",
         true},
        {"agency of 3 with a percent sign",
         341,
         {{"COD_AGENCIA", "%1"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Agência (18-21): %1 deve ter 4 posições",
         true},
        {"header account with a line break",
         341,
         {{"COD_CONTA", "23456"}},
         {{"COD_CONTA_CORRENTE", "2345\r6"}},
         0,
         0,
         0,
         "Conta 2345[U+000D]6 - Conta (33-37): 2345[U+000D]6 não cabe em 5 posições",
         true},
        {"state empty",
         341,
         {{"COD_UF", db::Value()}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - UF do sacado (350-351): em branco",
         true},
        {"company CNPJ of 13 digits",
         341,
         {},
         {{"COD_CNPJ", "23.817.465/0001-3"}},
         0,
         0,
         0,
         "Título 1502/2 - CNPJ da empresa (4-17): 2381746500013 deve ter 14 posições",
         true},
        {"header account of 6",
         341,
         {{"COD_CONTA", "23456"}},
         {{"COD_CONTA_CORRENTE", "234567"}},
         0,
         0,
         0,
         "Conta 234567 - Conta (33-37): 234567 não cabe em 5 posições",
         true},
        // read as a number
        {"number of exactly w", 341, {{"COD_NOSSO_NUMERO", "99999999"}}, {}, 1, 63, 8, "99999999"},
        {"number of w+1 digits",
         341,
         {{"COD_NOSSO_NUMERO", "100000000"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (63-70): 100000000 não cabe em 8 posições",
         true},
        {"blanks and leading zeros", 341, {{"COD_NOSSO_NUMERO", " 000042 "}}, {}, 1, 63, 8, "00000042"},
        {"twenty digits",
         341,
         {{"COD_NOSSO_NUMERO", "12345678901234567890"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (63-70): 12345678901234567890 não cabe em 8 posições",
         true},
        {"a sign",
         341,
         {{"COD_NOSSO_NUMERO", "-5"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (63-70): -5 não é um número",
         true},
        {"hexadecimal",
         341,
         {{"COD_NOSSO_NUMERO", "0x1F"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (63-70): 0x1F não é um número",
         true},
        {"blank number",
         341,
         {{"COD_NOSSO_NUMERO", "  "}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (63-70): em branco",
         true},
        {"237 agency with a leading zero", 237, {{"COD_AGENCIA", "03110"}}, {}, 1, 25, 5, "03110"},
        {"237 non-digit portfolio",
         237,
         {{"CARTEIRA", "A9"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Carteira (22-24): A9 não é um número",
         true},
        {"237 run counter of 8 digits",
         237,
         {},
         {{"COD_REMESSA", 10000000}},
         0,
         0,
         0,
         "Conta 0045871 - Sequencial da remessa (111-117): 10000000 não cabe em 7 posições",
         true},
        {"237 beneficiary empty",
         237,
         {},
         {{"COD_CEDENTE", db::Value()}},
         0,
         0,
         0,
         "Conta 0045871 - Código da empresa (27-45): em branco",
         true},
        // 237's "nosso número": short ones read as a number, long ones as stored
        {"237 number of 11 as stored",
         237,
         {{"COD_NOSSO_NUMERO", "00000000007"}},
         {},
         1,
         71,
         12,
         "000000000070"},
        {"237 number of 12",
         237,
         {{"COD_NOSSO_NUMERO", "123456789012"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (71-81): 123456789012 não cabe em 11 posições",
         true},
        {"237 number of 11 with a letter",
         237,
         {{"COD_NOSSO_NUMERO", "1234567890A"}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Nosso número (71-81): 1234567890A não é um número",
         true},
        // money in cents
        {"value 0,00", 341, {{"VLR_TITULO", db::Decimal(0, 2)}}, {}, 1, 127, 13, "0000000000000"},
        {"value of 13 digits",
         341,
         {{"VLR_TITULO", db::Decimal(9999999999999, 2)}},
         {},
         1,
         127,
         13,
         "9999999999999"},
        {"value of 10^11",
         341,
         {{"VLR_TITULO", db::Decimal(10000000000000, 2)}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Valor do título (127-139): 100000000000,00 não cabe em 13 posições",
         true},
        {"negative value",
         341,
         {{"VLR_TITULO", db::Decimal(-100, 2)}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Valor do título (127-139): -1,00 é negativo",
         true},
        {"value NULL",
         237,
         {{"VLR_TITULO", db::Value()}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Valor do título (127-139): em branco",
         true},
        {"interest NULL", 237, {{"VLR_JURO_DIARIO", db::Value()}}, {}, 1, 161, 13, "0000000000000"},
        {"value 1.234,56", 237, {}, {}, 1, 127, 13, "0000000123456"},
        // dates
        {"due date", 341, {{"DAT_VENCIMENTO", QDate(2026, 4, 1)}}, {}, 1, 121, 6, "010426"},
        {"today in the header", 237, {}, {}, 0, 95, 6, "120326"},
        {"due date NULL",
         341,
         {{"DAT_VENCIMENTO", db::Value()}},
         {},
         0,
         0,
         0,
         "Título 1502/2 - Vencimento (121-126): em branco",
         true},
    };
    // Account values are refused under "Conta" with the account number, and title values under
    // "Título" with document/installment. Several refusals of one title are joined by carriage
    // returns, and a '%' stays in the message as typed.
    for (const Caso& c : casos)
        Confere(c);
}

TEST(RemessaCNAB400, OneMessageNamesEveryRefusedValueOfEveryTitleUpTo20Lines)
{
    TitulosTeste t(237);
    // Title 1 carries two faults, a non-numeric agency and no due date; titles 2 to 25 each carry
    // an account one digit too long.
    t.titulo({{"COD_DOC", 1}, {"COD_PARC", 1}, {"COD_AGENCIA", "X"}, {"DAT_VENCIMENTO", db::Value()}});
    for (int doc = 2; doc <= 25; ++doc)
        t.titulo({{"COD_DOC", doc}, {"COD_PARC", 1}, {"COD_CONTA", "12345678"}});
    // The dash makes the company code no number; this is the one account-level refusal.
    t.conta({{"COD_CEDENTE", "458-7103"}});
    RemessaCNAB400 r(Layout237(), Hoje);
    const QStringList linhas = Recusa(r, t).split(u'\r');

    ASSERT_EQ(linhas.size(), 22);
    EXPECT_EQ(linhas[0], "Remessa do banco 237 não gerada. Corrija os cadastros:");
    EXPECT_EQ(linhas[1], "Conta 0045871 - Código da empresa (27-45): 458-7103 não é um número");
    EXPECT_EQ(linhas[2], "Título 1/1 - Agência (25-29): X não é um número");
    EXPECT_EQ(linhas[3], "Título 1/1 - Vencimento (121-126): em branco");
    EXPECT_EQ(linhas[4], "Título 2/1 - Conta (30-36): 12345678 não cabe em 7 posições");
    EXPECT_EQ(linhas[20], "Título 18/1 - Conta (30-36): 12345678 não cabe em 7 posições");
    // 1 account refusal + 2 for title 1 + 24 for titles 2-25 = 27, of which 20 are shown and 7
    // counted.
    EXPECT_EQ(linhas[21], "... e mais 7"); // 27 in all
    EXPECT_EQ(r.Quantidade(), 0);          // nothing counted for a file not built
}

TEST(RemessaCNAB400, AnEmptySelectionIsAHeaderAndATrailer)
{
    TitulosTeste t(237);
    RemessaCNAB400 r(Layout237(), Hoje);
    const QList<QByteArray> registros = Registros(r.Monta(t.Titulos, t.Conta));
    ASSERT_EQ(registros.size(), 2);
    // The trailer holds its type 9, 393 blanks and its sequence 000002, the header being 000001.
    EXPECT_EQ(Posicoes(registros[1], 1, 400), "9" + QString(393, u' ') + "000002");
    // Zero titles are still a success, and a zero total is written as R$ 0 without cents.
    EXPECT_EQ(r.MensagemFinal(), "Remessa gerada com sucesso\rNo diretorio C:\\Bradesco\\CB120326.REM\r"
                                 "Quantidade de Titulos: 0\rValor total da Remessa: R$ 0");
}
