// The remittance file of bank 341: a header, for each title a detail and, when the client has an
// e-mail address, an e-mail record, and a trailer.
#include "RemessaBancos.h"

// Named, not anonymous: the build compiles several files in one run.
namespace Remessa341 {

using enum Formato;
using namespace FontesRemessa;
// T("...") names a column of the title row and C("...") one of the account row.
constexpr auto T = Fonte::Titulo;
constexpr auto C = Fonte::Conta;

} // namespace Remessa341

// Built once on the first call; every call returns the same object.
const LayoutBanco& Layout341()
{
    using namespace Remessa341;
    // The detail list holds two records: the detail itself, and the type "5" record, whose second
    // member &TemEmail decides for each title whether that record is written. The detail has no
    // such condition. Agency, account, check digit and portfolio use ComoGravado, so they go out
    // as stored and are not read as numbers. The nosso número is the stored column written as a
    // number in 8 positions, with no check digit computed. Every record, the e-mail one included
    // (1 + 393 + 6), spans positions 1-400.
    static const LayoutBanco banco{
        341,
        "C:\\Itau",
        "C",
        "C.txt",
        {{
            {1, 1, Literal, "0", "Tipo de registro"},
            {2, 1, Literal, "1", "Operação"},
            {3, 7, Literal, "REMESSA", "Literal remessa"},
            {10, 2, Literal, "01", "Código do serviço"},
            {12, 15, Literal, "COBRANCA       ", "Literal serviço"},
            {27, 4, ComoGravado, C("COD_AGENCIA"), "Agência"},
            {31, 2, Literal, "00", "Zeros"},
            {33, 5, ComoGravado, C("COD_CONTA_CORRENTE"), "Conta"},
            {38, 1, ComoGravado, C("DIGITO_CONTA_CORRENTE"), "DV da conta"},
            {39, 8, Brancos, {}, "Brancos"},
            {47, 30, Texto, C("NOM_RAZAO_SOCIAL"), "Nome da empresa"},
            {77, 3, Numero, C("COD_BANCO"), "Código do banco"},
            {80, 15, Literal, "BANCO ITAU SA  ", "Nome do banco"},
            {95, 6, Data, &Hoje, "Data de gravação"},
            {101, 294, Brancos, {}, "Brancos"},
            {395, 6, Sequencia, {}, "Sequencial"},
        }},
        {
            {{
                {1, 1, Literal, "1", "Tipo de registro"},
                {2, 2, Literal, "02", "Tipo de inscrição da empresa"},
                {4, 14, ComoGravado, &CnpjEmpresa, "CNPJ da empresa"},
                {18, 4, ComoGravado, T("COD_AGENCIA"), "Agência"},
                {22, 2, Literal, "00", "Zeros"},
                {24, 5, ComoGravado, T("COD_CONTA"), "Conta"},
                {29, 1, ComoGravado, T("DIGITO_CONTA_CORRENTE"), "DV da conta"},
                {30, 4, Brancos, {}, "Brancos"},
                {34, 4, Brancos, {}, "Instrução de alegação"},
                {38, 25, Brancos, {}, "Uso da empresa"},
                {63, 8, Numero, T("COD_NOSSO_NUMERO"), "Nosso número"},
                {71, 13, Zeros, {}, "Quantidade de moeda"},
                {84, 3, ComoGravado, T("CARTEIRA"), "Carteira"},
                {87, 21, Brancos, {}, "Uso do banco"},
                {108, 1, Literal, "I", "Código da carteira"},
                {109, 2, Literal, "01", "Código de ocorrência"},
                {111, 10, TextoInteiro, &ReferenciaTitulo, "Número do documento"},
                {121, 6, Data, T("DAT_VENCIMENTO"), "Vencimento"},
                {127, 13, Valor, T("VLR_TITULO"), "Valor do título"},
                {140, 3, Numero, T("COD_BANCO"), "Código do banco"},
                {143, 5, Zeros, {}, "Agência cobradora"},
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
                {235, 30, Texto, T("NOM_RAZAO_SOCIAL"), "Nome do sacado"},
                {265, 10, Brancos, {}, "Brancos"},
                {275, 40, Texto, T("DES_ENDERECO"), "Endereço do sacado"},
                {315, 12, Texto, T("DES_BAIRRO"), "Bairro do sacado"},
                {327, 8, TextoInteiro, &CepSacado, "CEP do sacado"},
                {335, 15, Texto, T("DES_NOME"), "Cidade do sacado"},
                {350, 2, ComoGravado, T("COD_UF"), "UF do sacado"},
                {352, 30, Brancos, {}, "Sacador/avalista"},
                {382, 4, Brancos, {}, "Brancos"},
                {386, 6, Zeros, {}, "Data de mora"},
                {392, 2, Zeros, {}, "Prazo"},
                {394, 1, Brancos, {}, "Brancos"},
                {395, 6, Sequencia, {}, "Sequencial"},
            }},
            {{
                 {1, 1, Literal, "5", "Tipo de registro"},
                 {2, 393, TextoInteiro, &EmailSacado, "E-mail do sacado"},
                 {395, 6, Sequencia, {}, "Sequencial"},
             },
             &TemEmail},
        },
        TrailerEmBranco(),
    };
    // A reference to the function-local static, valid for the rest of the program.
    return banco;
}
