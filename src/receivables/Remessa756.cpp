// The remittance file of bank 756: a header, one detail per title and a trailer. The "nosso número"
// carries a modulus-11 check digit with fixed weights over the agency, the beneficiary code and the
// number.
#include "RemessaBancos.h"

#include "comum/U_Auxiliar.h"

#include <algorithm>
#include <iterator>

// Named, not anonymous: the build compiles several files in one run.
namespace Remessa756 {

using enum Formato;
using namespace FontesRemessa;
// T("...") names a column of the title row and C("...") one of the account row.
constexpr auto T = Fonte::Titulo;
constexpr auto C = Fonte::Conta;

// The check digit reads the number in 7 digits: a longer one would give a wrong digit.
constexpr int DigitosNossoNumero = 7;
// The beneficiary code joined with its check digit takes these 10 of the 21 digits that
// DigitoNossoNumero weighs.
constexpr int DigitosCedente = 10;

// Null becomes an empty text, so every reader below sees a QString whether or not the column is
// filled.
QString TextoDe(const db::Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The stored number read as a number, below 10000000.
qint64 NumeroDoTitulo(LinhaRemessa& l)
{
    const QString gravado = TextoDe(l.Titulo("COD_NOSSO_NUMERO"));
    // DigitosDoNumero gives the digits of the stored text; more than 7 refuses the field, so
    // 10000000, with 8 digits, is the first value rejected.
    const QStringView digitos = DigitosDoNumero(gravado);
    if (digitos.size() > DigitosNossoNumero)
        throw RecusaCampo(QStringLiteral("%1 deve ser menor que 10000000").arg(MostraValor(gravado)));
    // At most 7 digits, so the result is at most 9999999 and fits the 7 positions filled in
    // DigitoNossoNumero.
    return digitos.toLongLong();
}

db::Value NossoNumero(LinhaRemessa& l)
{
    // NumeroDoTitulo is passed through l.PorTitulo. Field 63 writes the result in 11 positions,
    // and DigitoNossoNumero reads it again for the check digit.
    return l.PorTitulo([](LinhaRemessa& t) -> db::Value { return NumeroDoTitulo(t); });
}

// Writes the digits at the end of destino[0, largura), zeros before them; false when they do not fit.
bool PoeComZeros(QStringView digitos, char16_t* destino, int largura)
{
    // Nothing is written when the digits do not fit, so the caller must refuse the field.
    if (digitos.size() > largura)
        return false;
    // "123" in width 4 gives one zero and then the digits: "0123".
    const qsizetype zeros = largura - digitos.size();
    std::fill(destino, destino + zeros, u'0');
    std::copy(digitos.utf16(), digitos.utf16() + digitos.size(), destino + zeros);
    return true;
}

// Modulus 11 with the weights 3197... over 21 digits: the agency in 4, the beneficiary code followed
// by its check digit, read as a number, in 10, and the number in 7.
db::Value DigitoNossoNumero(LinhaRemessa& l)
{
    // 21 characters: the agency in [0, 4), the beneficiary code and its digit in [4, 14) and the
    // number in [14, 21). The array starts uninitialised, and each of the three steps below fills
    // its own range before the digit is computed.
    char16_t numero[4 + DigitosCedente + DigitosNossoNumero];
    const QString agencia = TextoDe(l.Titulo("COD_AGENCIA"));
    qint64 nosso = 0;
    try {
        // The number is below 10000000, so the 7 positions filled below always hold it.
        nosso = NossoNumero(l).toInt64();
        // An agency of more than 4 digits refuses the field.
        if (!PoeComZeros(DigitosDoNumero(agencia), numero, 4))
            throw RecusaCampo();
    } catch (const RecusaCampo&) {
        // Both refusals are rethrown without a text.
        throw RecusaCampo(); // their own fields name them
    }
    // Writes the number from the last position back to position 14, one digit per step; once nosso
    // reaches 0, the remaining steps write zeros: 123 gives "0000123".
    for (int i = int(std::size(numero)) - 1; i >= 4 + DigitosCedente; --i, nosso /= 10)
        numero[i] = char16_t(u'0' + nosso % 10);

    const QString codigo = TextoDe(l.Titulo("COD_CEDENTE"));
    const QString digito = TextoDe(l.Titulo("DIGITO_CEDENTE"));
    // Code and digit are checked one by one before they are joined, so the message says which of
    // the two is blank.
    if (codigo.trimmed().isEmpty())
        throw RecusaCampo(QStringLiteral("código do cedente em branco"));
    if (digito.trimmed().isEmpty())
        throw RecusaCampo(QStringLiteral("DV do código do cedente em branco"));
    // Joined as texts: code "12345" and digit "6" give "123456", which then takes the 10 positions
    // as "0000123456".
    const QString cedente = codigo + digito;
    QStringView digitosCedente;
    try {
        digitosCedente = DigitosDoNumero(cedente);
    } catch (const RecusaCampo& e) {
        // The reason from DigitosDoNumero is kept, with a prefix naming the joined field.
        throw RecusaCampo(QStringLiteral("código do cedente e DV: ") + e.Motivo);
    }
    // More than 10 digits in the code and its digit together refuses the field.
    if (!PoeComZeros(digitosCedente, numero + 4, DigitosCedente))
        throw RecusaCampo(QStringLiteral("código do cedente e DV %1 não cabem em %2 posições")
                              .arg(MostraValor(cedente), QString::number(DigitosCedente)));
    // One text per digit, built once and indexed by the digit value of the result below.
    static const QString Digitos[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                      QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                      QStringLiteral("9")};
    // fromRawData wraps the local array without copying it; the array outlives the call, so the
    // view stays valid while DigitoModulo11Pesos reads it.
    return Digitos[DigitoModulo11Pesos(
                       QString::fromRawData(reinterpret_cast<const QChar*>(numero), std::size(numero)))
                       .digitValue()];
}

} // namespace Remessa756

// Built once on the first call; every call returns the same object.
const LayoutBanco& Layout756()
{
    using namespace Remessa756;
    // Entries follow the same rule as the other banks: each start is the previous start plus its
    // length, up to the sequence at 395-400. The detail writes the 7-digit number in 11 positions
    // at 63 and its check digit at 74, and it fixes the mora and fine rates at 161 and 167 as
    // literals.
    static const LayoutBanco banco{
        756,
        "C:\\Sicoob",
        "CB",
        ".REM",
        {{
            {1, 1, Literal, "0", "Tipo de registro"},
            {2, 1, Literal, "1", "Operação"},
            {3, 7, Literal, "REMESSA", "Literal remessa"},
            {10, 2, Literal, "01", "Código do serviço"},
            {12, 15, Literal, "COBRANÇA       ", "Literal serviço"},
            {27, 4, Numero, C("COD_AGENCIA"), "Agência"},
            {31, 1, Numero, C("DIGITO_AGENCIA"), "DV da agência"},
            {32, 8, Numero, C("COD_CEDENTE"), "Código do cedente"},
            {40, 1, Numero, C("DIGITO_CEDENTE"), "DV do código do cedente"},
            {41, 6, Brancos, {}, "Brancos"},
            {47, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Nome da empresa"},
            {77, 18, Literal, "756BANCOOBCED     ", "Nome do banco"},
            {95, 6, Data, &Hoje, "Data de gravação"},
            {101, 7, Numero, C("COD_REMESSA"), "Sequencial da remessa"},
            {108, 287, Brancos, {}, "Brancos"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
        {
            {{
                {1, 1, Literal, "1", "Tipo de registro"},
                {2, 2, Literal, "02", "Tipo de inscrição da empresa"},
                {4, 14, TextoInteiro, &CnpjEmpresa, "CNPJ da empresa"},
                {18, 4, Numero, T("COD_AGENCIA"), "Agência"},
                {22, 1, Numero, T("DIGITO_AGENCIA"), "DV da agência"},
                {23, 8, Numero, T("COD_CONTA"), "Conta"},
                {31, 1, Numero, T("DIGITO_CONTA_CORRENTE"), "DV da conta"},
                {32, 6, Literal, "000000", "Convênio de cobrança"},
                {38, 25, Brancos, {}, "Uso da empresa"},
                {63, 11, Numero, &NossoNumero, "Nosso número"},
                {74, 1, Calculado, &DigitoNossoNumero, "DV do nosso número"},
                {75, 2, Numero, T("COD_PARC"), "Número da parcela"},
                {77, 2, Literal, "00", "Grupo de valor"},
                {79, 3, Brancos, {}, "Brancos"},
                {82, 1, Brancos, {}, "Indicativo de mensagem"},
                {83, 3, Brancos, {}, "Brancos"},
                {86, 3, Literal, "000", "Variação da carteira"},
                {89, 1, Literal, "0", "Conta caução"},
                {90, 5, Literal, "00000", "Número do contrato"},
                {95, 1, Literal, "0", "DV do contrato"},
                {96, 6, Literal, "000000", "Número do borderô"},
                {102, 4, Brancos, {}, "Brancos"},
                {106, 1, Literal, "2", "Tipo de emissão"},
                {107, 2, Literal, "01", "Modalidade"},
                {109, 2, Literal, "01", "Código de ocorrência"},
                {111, 10, TextoInteiro, &ReferenciaTitulo, "Número do documento"},
                {121, 6, Data, T("DAT_VENCIMENTO"), "Vencimento"},
                {127, 13, Valor, T("VLR_TITULO"), "Valor do título"},
                {140, 3, Literal, "756", "Código do banco"},
                {143, 4, Numero, T("COD_AGENCIA"), "Agência cobradora"},
                {147, 1, Numero, T("DIGITO_AGENCIA"), "DV da agência cobradora"},
                {148, 2, Literal, "01", "Espécie do título"},
                {150, 1, Literal, "0", "Aceite"},
                {151, 6, Data, T("DAT_CADASTRO"), "Data de emissão"},
                {157, 2, Literal, "00", "Instrução 1"},
                {159, 2, Literal, "00", "Instrução 2"},
                {161, 6, Literal, "090000", "Taxa de mora"},
                {167, 6, Literal, "020000", "Taxa de multa"},
                {173, 1, Literal, "2", "Distribuição"},
                {174, 6, Zeros, {}, "Data do desconto"},
                {180, 13, Zeros, {}, "Valor do desconto"},
                {193, 1, Literal, "9", "Código da moeda"},
                {194, 12, Zeros, {}, "Valor do IOF"},
                {206, 13, Zeros, {}, "Abatimento"},
                {219, 2, Calculado, &TipoInscricaoSacado, "Tipo de inscrição do sacado"},
                {221, 14, TextoInteiro, &InscricaoSacado, "CPF/CNPJ do sacado"},
                {235, 40, Texto, T("NOM_RAZAO_SOCIAL"), "Nome do sacado"},
                {275, 37, Texto, T("DES_ENDERECO"), "Endereço do sacado"},
                {312, 15, Texto, T("DES_BAIRRO"), "Bairro do sacado"},
                {327, 8, TextoInteiro, &CepSacado, "CEP do sacado"},
                {335, 15, Texto, T("DES_NOME"), "Cidade do sacado"},
                {350, 2, ComoGravado, T("COD_UF"), "UF do sacado"},
                {352, 40, Brancos, {}, "Sacador/avalista"},
                {392, 2, Literal, "00", "Dias para protesto"},
                {394, 1, Brancos, {}, "Brancos"},
                {395, 6, Sequencia, {}, "Sequencial"},
            }},
        },
        TrailerEmBranco(),
    };
    // A reference to the function-local static, valid for the rest of the program.
    return banco;
}
