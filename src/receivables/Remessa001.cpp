// The remittance file of bank 001: a header, one detail of type "7" (the layout of a seven-digit
// agreement) per title and a trailer. The "nosso número" is the agreement followed by the stored
// number, without a check digit.
#include "RemessaBancos.h"

// Named, not anonymous: the build compiles several files in one run.
namespace Remessa001 {

using enum Formato;
using namespace FontesRemessa;
// T and C stand for Fonte::Titulo and Fonte::Conta, so each entry below names its column with one
// letter. A title entry and an account entry can read columns of the same name, as COD_AGENCIA
// does in the header and in the detail.
constexpr auto T = Fonte::Titulo;
constexpr auto C = Fonte::Conta;

} // namespace Remessa001

// Returns the layout of bank 001 as one LayoutBanco: the bank number 1, three texts, then the
// header fields, the list of detail layouts and the trailer from TrailerEmBranco. The agency,
// account, their digits and the convenio come from the account row in the header and from the
// title row in the detail.
const LayoutBanco& Layout001()
{
    using namespace Remessa001;
    // Each field is given as start, length, format, source and label. Starts count from 1 and each
    // is the previous start plus its length: in the header 3 + 7 = 10 and 137 + 258 = 395, and
    // header and detail both end with the six-position sequence at 395, so their last position is
    // 400. In the detail the convenio fills 64 to 70 and the stored number 71 to 80, making the
    // 17-position nosso número. Literal texts already have their field's length, as the 18
    // positions of the bank name.
    static const LayoutBanco banco{
        1,
        "C:\\BBrasil",
        "BB",
        ".REM",
        {{
            {1, 1, Literal, "0", "Tipo de registro"},
            {2, 1, Literal, "1", "Operação"},
            {3, 7, Literal, "REMESSA", "Literal remessa"},
            {10, 2, Literal, "01", "Código do serviço"},
            {12, 8, Literal, "COBRANCA", "Literal serviço"},
            {20, 7, Brancos, {}, "Brancos"},
            {27, 4, Numero, C("COD_AGENCIA"), "Agência"},
            {31, 1, Numero, C("DIGITO_AGENCIA"), "DV da agência"},
            {32, 8, Numero, C("COD_CONTA_CORRENTE"), "Conta"},
            {40, 1, Numero, C("DIGITO_CONTA_CORRENTE"), "DV da conta"},
            {41, 6, Literal, "000000", "Zeros"},
            {47, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Nome da empresa"},
            {77, 18, Literal, "001BANCODOBRASIL  ", "Nome do banco"},
            {95, 6, Data, &Hoje, "Data de gravação"},
            {101, 7, Numero, C("COD_REMESSA"), "Sequencial da remessa"},
            {108, 22, Brancos, {}, "Brancos"},
            {130, 7, Numero, C("CONVENIO"), "Convênio"},
            {137, 258, Brancos, {}, "Brancos"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
        {
            {{
                {1, 1, Literal, "7", "Tipo de registro"},
                {2, 2, Literal, "02", "Tipo de inscrição da empresa"},
                {4, 14, TextoInteiro, &CnpjEmpresa, "CNPJ da empresa"},
                {18, 4, Numero, T("COD_AGENCIA"), "Agência"},
                {22, 1, Numero, T("DIGITO_AGENCIA"), "DV da agência"},
                {23, 8, Numero, T("COD_CONTA"), "Conta"},
                {31, 1, Numero, T("DIGITO_CONTA_CORRENTE"), "DV da conta"},
                {32, 7, Numero, T("CONVENIO"), "Convênio"},
                {39, 25, TextoInteiro, &InscricaoEDocumento, "Controle do participante"},
                {64, 7, Numero, T("CONVENIO"), "Convênio no nosso número"},
                {71, 10, Numero, T("COD_NOSSO_NUMERO"), "Nosso número"},
                {81, 2, Zeros, {}, "Número da prestação"},
                {83, 2, Zeros, {}, "Grupo de valor"},
                {85, 3, Brancos, {}, "Brancos"},
                {88, 1, Brancos, {}, "Mensagem de sacador/avalista"},
                {89, 3, Brancos, {}, "Prefixo do título"},
                {92, 3, Literal, "019", "Variação da carteira"},
                {95, 1, Literal, "0", "Conta caução"},
                {96, 6, Zeros, {}, "Número do borderô"},
                {102, 5, Brancos, {}, "Tipo de cobrança"},
                {107, 2, Numero, T("CARTEIRA"), "Carteira"},
                {109, 2, Literal, "01", "Código de ocorrência"},
                {111, 10, TextoInteiro, &ReferenciaTitulo, "Número do documento"},
                {121, 6, Data, T("DAT_VENCIMENTO"), "Vencimento"},
                {127, 13, Valor, T("VLR_TITULO"), "Valor do título"},
                {140, 3, Literal, "001", "Código do banco"},
                {143, 4, Literal, "0000", "Agência cobradora"},
                {147, 1, Brancos, {}, "DV da agência cobradora"},
                {148, 2, Literal, "01", "Espécie do título"},
                {150, 1, Literal, "N", "Aceite"},
                {151, 6, Data, T("DAT_CADASTRO"), "Data de emissão"},
                {157, 2, Literal, "07", "Instrução 1"},
                {159, 2, Literal, "00", "Instrução 2"},
                {161, 13, ValorOuZero, T("VLR_JURO_DIARIO"), "Juros por dia"},
                {174, 6, Literal, "000000", "Data do desconto"},
                {180, 13, Zeros, {}, "Valor do desconto"},
                {193, 13, Zeros, {}, "Valor do IOF"},
                {206, 13, Zeros, {}, "Abatimento"},
                {219, 2, Calculado, &TipoInscricaoSacado, "Tipo de inscrição do sacado"},
                {221, 14, TextoInteiro, &InscricaoSacado, "CPF/CNPJ do sacado"},
                {235, 37, Texto, T("NOM_RAZAO_SOCIAL"), "Nome do sacado"},
                {272, 3, Brancos, {}, "Brancos"},
                {275, 40, Texto, T("DES_ENDERECO"), "Endereço do sacado"},
                {315, 12, Texto, T("DES_BAIRRO"), "Bairro do sacado"},
                {327, 8, TextoInteiro, &CepSacado, "CEP do sacado"},
                {335, 15, Texto, T("DES_NOME"), "Cidade do sacado"},
                {350, 2, ComoGravado, T("COD_UF"), "UF do sacado"},
                {352, 40, Brancos, {}, "Sacador/avalista"},
                {392, 2, Brancos, {}, "Dias para protesto"},
                {394, 1, Brancos, {}, "Brancos"},
                {395, 6, Sequencia, {}, "Sequencial"},
            }},
        },
        TrailerEmBranco(),
    };
    // The static is built on the first call, so every call returns the same object.
    return banco;
}
