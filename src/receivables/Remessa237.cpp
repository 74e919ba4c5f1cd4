// The remittance file of bank 237: a header, one detail per title and a trailer. The "nosso número"
// carries a modulus-11 check digit over the portfolio and the number.
#include "RemessaBancos.h"

#include "comum/U_Auxiliar.h"
#include "platform/text/Error.h"

// Named, not anonymous: the build compiles several files in one run.
namespace Remessa237 {

using enum Formato;
using namespace FontesRemessa;
// T("...") names a column of the title row and C("...") one of the account row, as in the layout
// below.
constexpr auto T = Fonte::Titulo;
constexpr auto C = Fonte::Conta;

// The 11 characters at 71-81: a stored text shorter than 11 is read as a number and filled with
// zeros; a longer one is written as stored, so it must be 11 digits.
QString NossoNumero11(LinhaRemessa& l)
{
    // Null is read as an empty text, which is shorter than 11 and so goes through LeNumero.
    const db::Value v = l.Titulo("COD_NOSSO_NUMERO");
    const QString gravado = v.isNull() ? QString() : v.toString();
    // Shorter than 11: the text is read as a number by LeNumero and zeros are put in front, so a
    // result of "123" becomes "00000000123".
    if (gravado.size() < 11) {
        const QString numero = LeNumero(gravado);
        return QString(11 - numero.size(), u'0') + numero;
    }
    // 11 or more characters: each must be 0-9, and the text is returned unchanged.
    for (QChar c : gravado)
        if (c < u'0' || c > u'9')
            throw RecusaCampo(QStringLiteral("%1 não é um número").arg(MostraValor(gravado)));
    return gravado;
}

// NossoNumero11 is passed through l.PorTitulo, which yields the value for the title of this line.
// DigitoNossoNumero also calls this, so the number feeds both field 71 and its check digit at 82.
db::Value NossoNumero(LinhaRemessa& l)
{
    return l.PorTitulo([](LinhaRemessa& t) -> db::Value { return NossoNumero11(t); });
}

// Modulus 11 with weights 2..7 over the portfolio and the number: remainder 1 gives "P", 0 gives "0",
// any other r the digit 11 - r.
db::Value DigitoNossoNumero(LinhaRemessa& l)
{
    QString numero;
    try {
        const db::Value carteira = l.Titulo("CARTEIRA");
        // A trimmed portfolio goes before the number: portfolio "09" and number "00000000123" give
        // "0900000000123". A null portfolio leaves only the number.
        numero = (carteira.isNull() ? QString() : carteira.toString().trimmed()) + NossoNumero(l).toString();
        int resto = 0;
        // Only the remainder, set through resto, is used; the digit that DigitoModulo11 returns is
        // discarded.
        DigitoModulo11(numero, 7, resto);
        // Remainders run 0 to 10, so 11 - r gives 1 to 9 for r from 10 to 2 and the result always
        // has one character, for field 82: remainder 3 gives "8".
        return resto == 1   ? QStringLiteral("P")
               : resto == 0 ? QStringLiteral("0")
                            : QString::number(11 - resto);
    } catch (const RecusaCampo&) {
        throw RecusaCampo(); // the number's own field names it
    } catch (const text::ConvertError&) {
        // A failed conversion of the portfolio becomes a refusal like any other.
        throw RecusaCampo(); // the portfolio's field names it
    }
}

} // namespace Remessa237

// Built once on the first call; every call returns the same object.
const LayoutBanco& Layout237()
{
    using namespace Remessa237;
    // Same entry shape as the other banks: each start is the previous start plus its length,
    // ending at 395-400. The detail fixes the fine flag "2" at 66 and the percentage "0200" at 67
    // as literals, and takes the number and its check digit from the two functions above.
    static const LayoutBanco banco{
        237,
        "C:\\Bradesco",
        "CB",
        ".REM",
        {{
            {1, 1, Literal, "0", "Tipo de registro"},
            {2, 1, Literal, "1", "Operação"},
            {3, 7, Literal, "REMESSA", "Literal remessa"},
            {10, 2, Literal, "01", "Código do serviço"},
            {12, 15, Literal, "COBRANCA       ", "Literal serviço"},
            {27, 19, Numero, C("COD_CEDENTE"), "Código da empresa"},
            {46, 1, ComoGravado, C("DIGITO_CEDENTE"), "DV do código da empresa"},
            {47, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Nome da empresa"},
            {77, 3, Numero, C("COD_BANCO"), "Código do banco"},
            {80, 15, Literal, "BRADESCO       ", "Nome do banco"},
            {95, 6, Data, &Hoje, "Data de gravação"},
            {101, 8, Brancos, {}, "Brancos"},
            {109, 2, Literal, "MX", "Identificação do sistema"},
            {111, 7, Numero, C("COD_REMESSA"), "Sequencial da remessa"},
            {118, 277, Brancos, {}, "Brancos"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
        {
            {{
                {1, 1, Literal, "1", "Tipo de registro"},
                {2, 19, Zeros, {}, "Débito automático"},
                {21, 1, Literal, "0", "Zero"},
                {22, 3, Numero, T("CARTEIRA"), "Carteira"},
                {25, 5, Numero, T("COD_AGENCIA"), "Agência"},
                {30, 7, Numero, T("COD_CONTA"), "Conta"},
                {37, 1, ComoGravado, T("DIGITO_CONTA_CORRENTE"), "DV da conta"},
                {38, 25, TextoInteiro, &InscricaoEDocumento, "Controle do participante"},
                {63, 3, Zeros, {}, "Código do banco no débito"},
                {66, 1, Literal, "2", "Multa"},
                {67, 4, Literal, "0200", "Percentual de multa"},
                {71, 11, Calculado, &NossoNumero, "Nosso número"},
                {82, 1, Calculado, &DigitoNossoNumero, "DV do nosso número"},
                {83, 10, Zeros, {}, "Desconto por dia"},
                {93, 1, Literal, "2", "Emissão do boleto"},
                {94, 1, Literal, "S", "Débito automático"},
                {95, 10, Brancos, {}, "Operação no banco"},
                {105, 1, Brancos, {}, "Rateio"},
                {106, 1, Literal, "0", "Aviso de débito"},
                {107, 2, Brancos, {}, "Brancos"},
                {109, 2, Literal, "01", "Código de ocorrência"},
                {111, 10, TextoInteiro, &ReferenciaTitulo, "Número do documento"},
                {121, 6, Data, T("DAT_VENCIMENTO"), "Vencimento"},
                {127, 13, Valor, T("VLR_TITULO"), "Valor do título"},
                {140, 3, Zeros, {}, "Banco cobrador"},
                {143, 5, Zeros, {}, "Agência depositária"},
                {148, 2, Literal, "01", "Espécie do título"},
                {150, 1, Literal, "N", "Aceite"},
                {151, 6, Data, T("DAT_CADASTRO"), "Data de emissão"},
                {157, 2, Literal, "00", "Instrução 1"},
                {159, 2, Literal, "00", "Instrução 2"},
                {161, 13, ValorOuZero, T("VLR_JURO_DIARIO"), "Juros por dia"},
                {174, 6, Zeros, {}, "Data do desconto"},
                {180, 13, Zeros, {}, "Valor do desconto"},
                {193, 13, Zeros, {}, "Valor do IOF"},
                {206, 13, Zeros, {}, "Abatimento"},
                {219, 2, Calculado, &TipoInscricaoSacado, "Tipo de inscrição do sacado"},
                {221, 14, TextoInteiro, &InscricaoSacado, "CPF/CNPJ do sacado"},
                {235, 40, Texto, T("NOM_RAZAO_SOCIAL"), "Nome do sacado"},
                {275, 40, Texto, T("DES_ENDERECO"), "Endereço do sacado"},
                {315, 12, Brancos, {}, "Primeira mensagem"},
                {327, 8, TextoInteiro, &CepSacado, "CEP do sacado"},
                {335, 60, Brancos, {}, "Sacador/avalista"},
                {395, 6, Sequencia, {}, "Sequencial"},
            }},
        },
        TrailerEmBranco(),
    };
    return banco;
}
