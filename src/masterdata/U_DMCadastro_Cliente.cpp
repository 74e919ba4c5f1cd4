// The client row's columns and the client search, shared with the sales module's twin.
#include "U_DMCadastro.h"

// Ten name, address and phone columns. ColunasCliente splices this block between its registration
// and contact columns, so any change here also changes the client row and the search's columns.
QList<TDataModule::Coluna> TDMCadastro::ColunasNomeEndereco()
{
    using enum data::FieldType;
    // A String entry's number is its maximum length, so DES_CEP holds up to 10 characters and
    // DES_UF holds 2. Integer entries carry no length.
    return {{"NOM_RAZAO_SOCIAL", String, 40}, {"NOM_FANTASIA", String, 40},
            {"DES_ENDERECO", String, 40},     {"DES_COMPLEMENTO_ENDERECO", String, 40},
            {"COD_SETOR", Integer},           {"COD_CIDADE", Integer},
            {"DES_CEP", String, 10},          {"DES_UF", String, 2},
            {"DES_FONE", String, 13},         {"DES_FAX", String, 13}};
}

QList<TDataModule::Coluna> TDMCadastro::ColunasCliente()
{
    using enum data::FieldType;
    // The client row is three lists joined with QList's operator+: six code and document columns,
    // the name and address block, then the contact, sales, credit and status columns. Decimal
    // entries give precision and scale, so 15, 2 holds up to 13 digits before the point and 2
    // after. COD_CNPJ_CIC may hold the document with its punctuation, which the search strips
    // before comparing.
    return QList<Coluna>{{"COD_EMP", Integer},
                         {"COD_CLIENTE", Integer},
                         {"COD_CNPJ_CIC", FixedChar, 18},
                         {"DES_RG", String, 14},
                         {"COD_INSC_ESTADUAL", String, 14},
                         {"COD_INSC_MUNICIPAL", String, 14}} +
           ColunasNomeEndereco() +
           QList<Coluna>{{"DES_CELULAR", String, 14},
                         {"NOM_CONTATO", String, 20},
                         {"DES_E_MAIL", String, 80},
                         {"DES_E_MAIL2", String, 80},
                         {"DES_E_MAIL3", String, 80},
                         {"COD_TIPO_CLIENTE", Integer},
                         {"COD_VENDEDOR", Integer},
                         {"COD_REDE", Integer},
                         {"COD_ROTA_ENTREGA", Integer},
                         {"COD_SIT_CREDITO", Integer},
                         {"COD_TIP_DOC", Integer},
                         {"VLR_LIMITE_CREDITO", Decimal, 15, 2},
                         {"VLR_POTEN_COMPRA", Decimal, 15, 2},
                         {"DAT_CADASTRO", Date},
                         {"DAT_ULT_COMPRA", Date},
                         {"VLR_ULT_COMPRA", Decimal, 15, 2},
                         {"TIP_PESSOA", String, 1},
                         {"CONTRIBUINTE", String, 1},
                         {"CONSUMIDOR_FINAL", String, 1},
                         {"COD_PAIS", Integer},
                         {"DES_OBS", FixedChar, 80},
                         {"OBSERVACAO", Memo},
                         {"COD_STA", Integer},
                         {"COD_CLASSIFICACAO_ABC", String, 1},
                         {"PERC_DESC_FINAN", Decimal, 15, 2},
                         {"DATA_ULT_CONTATO", Date},
                         {"DATA_PROX_CONTATO", Date}};
}

// The search's columns are the client row plus DES_NOME and DES_BAIRRO, the city and district
// names that LinhaCliente's left joins add. Both come back null for a client whose COD_CIDADE or
// COD_SETOR finds no row.
QList<TDataModule::Coluna> TDMCadastro::ColunasConsultaCliente()
{
    using enum data::FieldType;
    return ColunasCliente() + QList<Coluna>{{"DES_NOME", String, 40}, {"DES_BAIRRO", String, 40}};
}

namespace {

// A client row of the search, with its district's and city's names.
const char* const LinhaCliente = "SELECT CLIENTE.*, CIDADE.des_nome, bairro.des_bairro FROM CLIENTE\n"
                                 "LEFT JOIN BAIRRO ON (BAIRRO.cod_bairro = CLIENTE.cod_setor)\n"
                                 "LEFT JOIN CIDADE ON (CIDADE.cod_cidade = CLIENTE.cod_cidade)\n";

} // namespace

QString TDMCadastro::ClientePorCodigoSql()
{
    // This uses the same select and joins as the search, so its rows fit ColunasConsultaCliente,
    // but the code is compared exactly instead of as a prefix.
    return QLatin1String(LinhaCliente) +
           QStringLiteral("WHERE CLIENTE.COD_CLIENTE = :COD_CLIENTE\nORDER BY CLIENTE.NOM_RAZAO_SOCIAL");
}

// Every value is a text bound as a parameter, never SQL: the search escapes '%', '_' and '\' with
// '\', so each parameter is cast to twice its edit's length. A client without a document, district
// or city, or written in lower case, is found too; code and document match as prefixes.
QString TDMCadastro::ConsultaClienteSql()
{
    // An empty parameter turns its pattern into '%' and matches every row, so the search narrows
    // only on the values given. A NULL parameter makes the concatenation NULL, and then no row
    // matches. Only the column side is upper-cased, so the name, contact and phone values must
    // arrive upper-cased. Example: :COD_CLIENTE = 12 matches clients 12, 120 and 1299. A stored
    // 12.345.678/0001-90 is compared as 12345678000190, so :CNPJCPF is given in digits.
    return QLatin1String(LinhaCliente) +
           QStringLiteral(
               "WHERE CAST(CLIENTE.COD_CLIENTE AS VARCHAR(11)) LIKE CAST(:COD_CLIENTE AS VARCHAR(20)) ||'%' "
               "ESCAPE '\\'\n"
               "AND REPLACE(REPLACE(REPLACE(COALESCE(CLIENTE.cod_cnpj_cic,''), '.',''), '/', ''), '-', '') "
               "LIKE CAST(:CNPJCPF AS VARCHAR(28)) ||'%' ESCAPE '\\'\n"
               "AND UPPER(COALESCE(CLIENTE.NOM_RAZAO_SOCIAL,'')) LIKE '%'|| CAST(:RAZAO AS VARCHAR(80)) "
               "||'%' "
               "ESCAPE '\\'\n"
               "AND UPPER(COALESCE(CLIENTE.NOM_FANTASIA,'')) LIKE '%'|| CAST(:FANTA AS VARCHAR(80)) ||'%' "
               "ESCAPE '\\'\n"
               "AND UPPER(COALESCE(CLIENTE.NOM_CONTATO,'')) LIKE '%'|| CAST(:CONT AS VARCHAR(40)) ||'%' "
               "ESCAPE '\\'\n"
               "AND UPPER(COALESCE(CLIENTE.DES_FONE,'')) LIKE '%'|| CAST(:FONE AS VARCHAR(26)) ||'%' ESCAPE "
               "'\\'\n"
               "AND UPPER(COALESCE(CLIENTE.DES_CELULAR,'')) LIKE '%'|| CAST(:CELULAR AS VARCHAR(28)) ||'%' "
               "ESCAPE '\\'\n"
               "ORDER BY CLIENTE.NOM_RAZAO_SOCIAL");
}

void TDMCadastro::CriaConsultaCliente()
{
    // chain ties the query, provider and client dataset together with the search SQL and the
    // columns its rows carry.
    chain(sqldsConCadCliente, dspConCadCliente, cdsConCadCliente, ConsultaClienteSql(),
          ColunasConsultaCliente());
    // The packet size of 50 rows matters most when every parameter is empty, because the search
    // then matches every client.
    cdsConCadCliente.setPacketRecords(50);
}
