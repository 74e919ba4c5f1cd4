// The remittance file of bank 104: a header, one detail per title and a trailer. The "nosso número"
// is the stored 17 characters; the detail carries a fine of 2 % of the value.
#include "RemessaBancos.h"

// Named, not anonymous: the build compiles several files in one run.
namespace Remessa104 {

using enum Formato;
using namespace FontesRemessa;
// T("...") makes a field source from a column of the title row and C("...") one from a column of
// the account row: the header below reads the account, while the detail reads mostly the title.
constexpr auto T = Fonte::Titulo;
constexpr auto C = Fonte::Conta;

// The length that NossoNumero demands; it equals the width of field 57 in the detail, so a number
// that passes fills the field exactly.
constexpr int TamanhoNossoNumero = 17;

// Positions 57-58 and 59-73 take the stored number split after its second character: together, the
// stored 17 characters. The numbers of this bank are completed to 17 ("14" and 15 digits) when the
// title form is left; a shorter one has not been.
db::Value NossoNumero(LinhaRemessa& l)
{
    // A null column is read as an empty text, so it fails the length check with the same message
    // as any other wrong length.
    const db::Value v = l.Titulo("COD_NOSSO_NUMERO");
    const QString gravado = v.isNull() ? QString() : v.toString();
    // Any length other than 17, shorter or longer, refuses the field; nothing is padded or cut
    // here.
    if (Caracteres(gravado) != TamanhoNossoNumero)
        throw RecusaCampo(QStringLiteral("%1 deve ter %2 posições (o número é completado ao sair do "
                                         "formulário de títulos)")
                              .arg(MostraValor(gravado), QString::number(TamanhoNossoNumero)));
    // The stored text is returned unchanged and becomes positions 57-73 of the detail.
    return gravado;
}

// The stored document code as text, written at 111 in 10 positions as TextoInteiro.
db::Value Documento(LinhaRemessa& l)
{
    return l.Titulo("COD_DOC").toString();
}

// 2 % of the value in cents, rounded half away from zero: 0,25 gives 1 cent, 0,24 none.
db::Value Multa(LinhaRemessa& l)
{
    // The value is read once and checked before any arithmetic; a zero value passes and gives a
    // zero fine.
    const db::Value v = l.Titulo("VLR_TITULO");
    if (v.isNull() || v.toDecimal().isNegative())
        throw RecusaCampo(); // the value's own field names it
    // Rounded to two decimals, the mantissa is the amount in cents: 12,345 becomes 12,35, that is
    // 1235.
    const qint64 centavos = v.toDecimal().rounded(2).mantissa();
    // 1235 cents gives (2470 + 50) / 100 = 25 cents. Negative values are refused above, so integer
    // division here always rounds half up. The result fills field 358 as a number in 10 positions.
    return (centavos * 2 + 50) / 100;
}

} // namespace Remessa104

// The layout is built on the first call and the same object is returned by reference on every
// later call.
const LayoutBanco& Layout104()
{
    using namespace Remessa104;
    // Each entry is {start, length, format, source, description}; every start is the previous
    // start plus its length, from 1 up to the sequence at 395-400, so header and detail are each
    // 400 characters. Changing a width means moving every later start.
    static const LayoutBanco banco{
        104,
        "C:\\Caixa",
        "CB",
        ".REM",
        {{
            {1, 1, Literal, "0", "Tipo de registro"},
            {2, 1, Literal, "1", "Operação"},
            {3, 7, Literal, "REMESSA", "Literal remessa"},
            {10, 2, Literal, "01", "Código do serviço"},
            {12, 15, Literal, "COBRANCA       ", "Literal serviço"},
            {27, 4, Numero, C("COD_AGENCIA"), "Agência"},
            {31, 6, Numero, C("COD_CEDENTE"), "Código do cedente"},
            {37, 10, Brancos, {}, "Brancos"},
            {47, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Nome da empresa"},
            {77, 3, Numero, C("COD_BANCO"), "Código do banco"},
            {80, 15, Literal, "C ECON FEDERAL ", "Nome do banco"},
            {95, 6, Data, &Hoje, "Data de gravação"},
            {101, 289, Brancos, {}, "Brancos"},
            {390, 5, Numero, C("COD_REMESSA"), "Sequencial da remessa"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
        {
            {{
                {1, 1, Literal, "1", "Tipo de registro"},
                {2, 2, Calculado, &TipoInscricaoSacado, "Tipo de inscrição do sacado"},
                {4, 14, TextoInteiro, &InscricaoSacado, "CPF/CNPJ do sacado"},
                {18, 4, Numero, T("COD_AGENCIA"), "Agência"},
                {22, 6, Numero, T("COD_CEDENTE"), "Código do cedente"},
                {28, 1, Literal, "2", "Emissão do boleto"},
                {29, 1, Literal, "0", "Entrega do boleto"},
                {30, 2, Literal, "00", "Comissão de permanência"},
                {32, 25, TextoInteiro, &ReferenciaTitulo, "Uso da empresa"},
                {57, 17, Calculado, &NossoNumero, "Nosso número"},
                {74, 3, Brancos, {}, "Brancos"},
                {77, 30, Brancos, {}, "Mensagem"},
                {107, 2, Literal, "01", "Carteira"},
                {109, 2, Literal, "01", "Código de ocorrência"},
                {111, 10, TextoInteiro, &Documento, "Número do documento"},
                {121, 6, Data, T("DAT_VENCIMENTO"), "Vencimento"},
                {127, 13, Valor, T("VLR_TITULO"), "Valor do título"},
                {140, 3, Literal, "104", "Código do banco"},
                {143, 5, Literal, "00000", "Agência cobradora"},
                {148, 2, Literal, "01", "Espécie do título"},
                {150, 1, Literal, "A", "Aceite"},
                {151, 6, Data, T("DAT_CADASTRO"), "Data de emissão"},
                {157, 2, Literal, "02", "Instrução 1"},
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
                {315, 12, Texto, T("DES_BAIRRO"), "Bairro do sacado"},
                {327, 8, TextoInteiro, &CepSacado, "CEP do sacado"},
                {335, 15, Texto, T("DES_NOME"), "Cidade do sacado"},
                {350, 2, TextoInteiro, T("COD_UF"), "UF do sacado"},
                {352, 6, Zeros, {}, "Data da multa"},
                {358, 10, Numero, &Multa, "Multa"},
                {368, 22, Brancos, {}, "Sacador/avalista"},
                {390, 2, Literal, "00", "Data do protesto"},
                {392, 2, Literal, "99", "Prazo de devolução"},
                {394, 1, Literal, "1", "Moeda"},
                {395, 6, Sequencia, {}, "Sequencial"},
            }},
        },
        TrailerEmBranco(),
    };
    // A reference to the function-local static; it stays valid for the rest of the program.
    return banco;
}
