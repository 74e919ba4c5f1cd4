// The remittance file of bank 033: a header, one detail per title and a trailer with the count and
// total of the titles. The company's transmission code at the bank is a setting of the installation;
// the "nosso número" carries a modulus-11 check digit.
#include "RemessaBancos.h"

#include "comum/U_Auxiliar.h"

#include <algorithm>

// Named, not anonymous: the build compiles several files in one run.
namespace Remessa033 {

using enum Formato;
using namespace FontesRemessa;
// T and C stand for Fonte::Titulo and Fonte::Conta, so each entry below names its column with one
// letter.
constexpr auto T = Fonte::Titulo;
constexpr auto C = Fonte::Conta;

// Both the header (27 to 46) and the detail (18 to 37) give the code 20 positions, and
// CodigoTransmissao accepts no other length, so it is written with no padding or cut.
constexpr int TamanhoCodigo = 20;

QString OndeFicaOCodigo(const LinhaRemessa& l)
{
    // The place of the code for the refusal messages: section, key and the settings file, or
    // "(arquivo não informado)" when ArquivoConfiguracao is empty.
    return QStringLiteral("seção [%1], chave %2 de %3")
        .arg(QLatin1StringView(SecaoCodigoTransmissao033), QLatin1StringView(ChaveCodigoTransmissao033),
             l.ArquivoConfiguracao.isEmpty() ? QStringLiteral("(arquivo não informado)")
                                             : l.ArquivoConfiguracao);
}

// The code as the installation keeps it, written unchanged: exactly 20 characters. The header names a
// missing or wrong code; the details leave it to the header.
db::Value CodigoTransmissao(LinhaRemessa& l)
{
    // The read goes through l.PorArquivo with a reader of that section and key, and the value is
    // used as text.
    const QString codigo = l.PorArquivo([](LinhaRemessa& c) -> db::Value {
                                return c.Configuracao(SecaoCodigoTransmissao033, ChaveCodigoTransmissao033);
                            }).toString();
    // The length as Caracteres counts it, which is the number compared and the number shown in the
    // message.
    const qsizetype tamanho = Caracteres(codigo);
    if (tamanho == TamanhoCodigo)
        return codigo;
    if (l.NoTitulo)
        throw RecusaCampo();
    if (codigo.isEmpty())
        throw RecusaCampo(QStringLiteral("não informado (%1)").arg(OndeFicaOCodigo(l)));
    // A code of 18 positions gives "... tem 18 posições e deve ter 20 (seção ...)", with the value
    // shown by MostraValor.
    throw RecusaCampo(QStringLiteral("%1 tem %2 posições e deve ter %3 (%4)")
                          .arg(MostraValor(codigo), QString::number(tamanho), QString::number(TamanhoCodigo),
                               OndeFicaOCodigo(l)));
}

// Modulus 11 with weights 2..8 over the number in 7 digits: remainder 0 or 1 gives "0" (the rule's
// 11 - 1 = 10 does not fit the one position), any other r the digit 11 - r.
db::Value DigitoNossoNumero(LinhaRemessa& l)
{
    const db::Value v = l.Titulo("COD_NOSSO_NUMERO");
    // A NULL number is taken as an empty text and left to DigitosDoNumero.
    const QString gravado = v.isNull() ? QString() : v.toString();
    QStringView numero;
    try {
        numero = DigitosDoNumero(gravado);
    } catch (const RecusaCampo&) {
        throw RecusaCampo(); // the number's own field names it
    }
    // The number field (63 to 69) has 7 positions, so a longer number gets no digit either.
    if (numero.size() > 7)
        throw RecusaCampo();
    char16_t digitos[7];
    // Left-padded with zeros to 7: digits 123 become 0000123.
    std::fill(digitos, digitos + 7 - numero.size(), u'0');
    std::copy(numero.utf16(), numero.utf16() + numero.size(), digitos + 7 - numero.size());
    int resto = 0;
    // Only the remainder DigitoModulo11 leaves in resto is used; its returned value is not.
    DigitoModulo11(QString::fromRawData(reinterpret_cast<const QChar*>(digitos), 7), 11, resto);
    static const QString Digitos[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                      QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                      QStringLiteral("9")};
    // Remainder 0 or 1 gives index 0, remainder 3 gives 11 - 3 = 8, and remainder 10 gives "1"; a
    // remainder from 2 to 10 keeps the index within the ten texts.
    return Digitos[resto <= 1 ? 0 : 11 - resto];
}

// The last two characters of the company row's account followed by its check digit: account
// 1234567 with digit 8 gives "78".
db::Value FinalDaConta(LinhaRemessa& l)
{
    const db::Value conta = l.Conta("COD_CONTA_CORRENTE");
    const db::Value digito = l.Conta("DIGITO_CONTA_CORRENTE");
    // A NULL account or digit adds nothing, so account NULL with digit 5 gives "5", which is
    // refused below.
    const QString texto =
        (conta.isNull() ? QString() : conta.toString()) + (digito.isNull() ? QString() : digito.toString());
    if (texto.size() < 2)
        throw RecusaCampo(QStringLiteral("%1 deve ter ao menos 2 posições").arg(MostraValor(texto)));
    // right(2) keeps the last two characters, so a longer account only adds characters in front.
    return texto.right(2);
}

db::Value QuantidadeTitulos(LinhaRemessa& l)
{
    // Written into the trailer's 6 positions from 2 to 7.
    return qint64(l.Quantidade);
}

db::Value TotalTitulos(LinhaRemessa& l)
{
    // Passed as TotalCentavos stands to the Numero field of 13 positions from 8 to 20.
    return l.TotalCentavos;
}

} // namespace Remessa033

const LayoutBanco& Layout033()
{
    using namespace Remessa033;
    // Built once, on the first call. Each field is start, length, format, source and label, and
    // each start is the previous one plus its length. The detail's nosso número fills 63 to 69 and
    // its check digit 70, and ReferenciaTitulo feeds both the 25 positions at 38 and the 10 at
    // 111. The sacador at 352 is the account row's name. The trailer's zeros run from 21 to 394
    // (21 + 374 = 395) before the sequence at 395.
    static const LayoutBanco banco{
        33,
        "C:\\Santander",
        "S",
        "S.txt",
        {{
            {1, 1, Literal, "0", "Tipo de registro"},
            {2, 1, Literal, "1", "Operação"},
            {3, 7, Literal, "REMESSA", "Literal remessa"},
            {10, 2, Literal, "01", "Código do serviço"},
            {12, 15, Literal, "COBRANCA       ", "Literal serviço"},
            {27, 20, Calculado, &CodigoTransmissao, "Código de transmissão"},
            {47, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Nome da empresa"},
            {77, 3, Literal, "033", "Código do banco"},
            {80, 15, Literal, "SANTANDER      ", "Nome do banco"},
            {95, 6, Data, &Hoje, "Data de gravação"},
            {101, 16, Zeros, {}, "Zeros"},
            {117, 275, Brancos, {}, "Brancos"},
            {392, 3, Literal, "000", "Versão da remessa"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
        {
            {{
                {1, 1, Literal, "1", "Tipo de registro"},
                {2, 2, Literal, "02", "Tipo de inscrição da empresa"},
                {4, 14, ComoGravado, &CnpjEmpresa, "CNPJ da empresa"},
                {18, 20, Calculado, &CodigoTransmissao, "Código de transmissão"},
                {38, 25, TextoInteiro, &ReferenciaTitulo, "Uso da empresa"},
                {63, 7, Numero, T("COD_NOSSO_NUMERO"), "Nosso número"},
                {70, 1, Calculado, &DigitoNossoNumero, "DV do nosso número"},
                {71, 6, Zeros, {}, "Data do segundo desconto"},
                {77, 1, Brancos, {}, "Brancos"},
                {78, 1, Literal, "4", "Informação de multa"},
                {79, 4, Literal, "0200", "Percentual de multa"},
                {83, 2, Literal, "00", "Unidade de valor moeda"},
                {85, 13, Zeros, {}, "Valor do título em outra unidade"},
                {98, 4, Brancos, {}, "Brancos"},
                {102, 6, Zeros, {}, "Data da multa"},
                {108, 1, Literal, "5", "Código da carteira"},
                {109, 2, Literal, "01", "Código de ocorrência"},
                {111, 10, TextoInteiro, &ReferenciaTitulo, "Número do documento"},
                {121, 6, Data, T("DAT_VENCIMENTO"), "Vencimento"},
                {127, 13, Valor, T("VLR_TITULO"), "Valor do título"},
                {140, 3, Literal, "033", "Código do banco"},
                {143, 5, Literal, "00000", "Agência cobradora"},
                {148, 2, Literal, "01", "Espécie do título"},
                {150, 1, Literal, "N", "Aceite"},
                {151, 6, Data, T("DAT_CADASTRO"), "Data de emissão"},
                {157, 2, Literal, "00", "Instrução 1"},
                {159, 2, Literal, "00", "Instrução 2"},
                {161, 13, ValorOuZero, T("VLR_JURO_DIARIO"), "Juros por dia"},
                {174, 6, Literal, "000000", "Data do desconto"},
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
                {350, 2, ComoGravado, T("COD_UF"), "UF do sacado"},
                {352, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Sacador/avalista"},
                {382, 1, Brancos, {}, "Brancos"},
                {383, 1, Literal, "i", "Identificador do complemento"},
                {384, 2, Calculado, &FinalDaConta, "Final da conta e DV"},
                {386, 6, Brancos, {}, "Brancos"},
                {392, 2, Literal, "00", "Dias para protesto"},
                {394, 1, Brancos, {}, "Brancos"},
                {395, 6, Sequencia, {}, "Sequencial"},
            }},
        },
        {{
            {1, 1, Literal, "9", "Tipo de registro"},
            {2, 6, Numero, &QuantidadeTitulos, "Quantidade de títulos"},
            {8, 13, Numero, &TotalTitulos, "Valor total dos títulos"},
            {21, 374, Zeros, {}, "Zeros"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
    };
    return banco;
}
