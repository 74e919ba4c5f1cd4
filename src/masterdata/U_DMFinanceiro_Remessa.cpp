// The bank remittance: the selected titles of one account and period, and the account's company row.
#include "U_DMFinanceiro.h"

#include "platform/db/Statement.h"

namespace {

// The titles of one account and period that are open, numbered and collected by boleto. The account
// is joined by company too: an account number registered under two companies would otherwise bring
// every title twice.
const char* const TitulosDaConta = R"(from CONTA_RECEBER
inner join CONTA_CORRENTE on CONTA_CORRENTE.COD_EMP = CONTA_RECEBER.COD_EMP
    and CONTA_CORRENTE.COD_BANCO = CONTA_RECEBER.COD_BANCO
    and CONTA_CORRENTE.COD_AGENCIA = CONTA_RECEBER.COD_AGENCIA
    and CONTA_CORRENTE.COD_CONTA_CORRENTE = CONTA_RECEBER.COD_CONTA
%1
where CONTA_RECEBER.DAT_CADASTRO BETWEEN :DAT_INICIO AND :DAT_FIM
    and conta_receber.tip_pgto = '1'
    and conta_receber.cod_nosso_numero is not null
    and CONTA_RECEBER.DAT_PGTO_TOTAL IS NULL
    and CONTA_RECEBER.STA_CANCELADO = 'N'
    and CONTA_RECEBER.COD_BANCO = :COD_BANCO
    and CONTA_RECEBER.COD_AGENCIA = :COD_AGENCIA
    and CONTA_RECEBER.COD_CONTA = :COD_CONTA
%2
order by CONTA_RECEBER.DAT_CADASTRO, CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC)";

// Client, district and city joins. Being inner joins, they drop a title whose client has no
// matching district (through COD_SETOR) or city. TitulosSemBairroOuCidade reuses the lines after
// the first to find exactly those titles.
const char* const Enderecos = R"(inner join CLIENTE on CLIENTE.COD_CLIENTE = CONTA_RECEBER.COD_CLIENTE
inner join BAIRRO on BAIRRO.COD_BAIRRO = CLIENTE.COD_SETOR
inner join CIDADE on CIDADE.COD_CIDADE = CLIENTE.COD_CIDADE)";

} // namespace

// Declares the two read-only query chains of the remittance: the titles and the account's company
// row.
void TDMFinanceiro::CriaRemessa()
{
    using enum data::FieldType;

    // TitulosDaConta gets the address joins in %1 and nothing in %2, so only titles whose client
    // has a district and a city are selected.
    consulta(
        sqdsTitulosremessa, dspTitulosRemessa, cdsTitulosRemessa,
        QStringLiteral(
            "select CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC, CONTA_RECEBER.COD_NOSSO_NUMERO,\n"
            "    CONTA_RECEBER.COD_BANCO, CONTA_RECEBER.COD_AGENCIA, CONTA_RECEBER.COD_CONTA,\n"
            "    CONTA_CORRENTE.DIGITO_CONTA_CORRENTE, CONTA_RECEBER.DAT_CADASTRO,\n"
            "    CONTA_RECEBER.DAT_VENCIMENTO, CONTA_RECEBER.VLR_TITULO, CONTA_RECEBER.VLR_JURO_DIARIO,\n"
            "    CONTA_RECEBER.DATA_ENVIO_REMESSA, CONTA_CORRENTE.CARTEIRA, CONTA_CORRENTE.DIGITO_AGENCIA,\n"
            "    CONTA_CORRENTE.CONVENIO, CONTA_CORRENTE.COD_REMESSA, CONTA_CORRENTE.COD_CEDENTE,\n"
            "    CONTA_CORRENTE.DIGITO_CEDENTE, CLIENTE.COD_CNPJ_CIC, CLIENTE.NOM_RAZAO_SOCIAL,\n"
            "    CLIENTE.DES_ENDERECO, CLIENTE.DES_CEP, CLIENTE.DES_E_MAIL, BAIRRO.DES_BAIRRO,\n"
            "    CIDADE.DES_NOME, CIDADE.COD_UF\n") +
            QString::fromLatin1(TitulosDaConta).arg(QString::fromLatin1(Enderecos), QString()),
        {{"COD_DOC", Integer},
         {"COD_PARC", Integer},
         {"COD_NOSSO_NUMERO", String, 20},
         {"COD_BANCO", Integer},
         {"COD_AGENCIA", String, 11},
         {"COD_CONTA", String, 20},
         {"DIGITO_CONTA_CORRENTE", String, 1},
         {"DAT_CADASTRO", Date},
         {"DAT_VENCIMENTO", Date},
         {"VLR_TITULO", Decimal, 15, 2},
         {"VLR_JURO_DIARIO", Decimal, 15, 2},
         {"CARTEIRA", String, 4},
         {"DIGITO_AGENCIA", String, 1},
         {"CONVENIO", String, 20},
         {"COD_CNPJ_CIC", FixedChar, 18},
         {"NOM_RAZAO_SOCIAL", String, 40},
         {"DES_ENDERECO", String, 40},
         {"DES_CEP", String, 10},
         {"DES_E_MAIL", String, 80},
         {"DES_BAIRRO", String, 40},
         {"DES_NOME", String, 40},
         {"COD_UF", String, 2},
         {"DATA_ENVIO_REMESSA", Date},
         {"COD_REMESSA", Integer},
         {"COD_CEDENTE", String, 10},
         {"DIGITO_CEDENTE", String, 1}});
    // A title must keep its document, its parcel and its state.
    for (const char* campo : {"COD_DOC", "COD_PARC", "COD_UF"})
        cdsTitulosRemessa.field(campo).setRequired(true);
    cdsTitulosRemessa.field("VLR_TITULO").setDisplayFormat(",0.00");
    // The 1 in the mask keeps the slashes in the value, so the date is edited as 99/99/9999 with
    // both separators stored.
    cdsTitulosRemessa.field("DATA_ENVIO_REMESSA")
        .setDisplayFormat("dd/MM/yyyy")
        .setEditMask("!99/99/9999;1;_");
    for (const char* data : {"DAT_CADASTRO", "DAT_VENCIMENTO"})
        cdsTitulosRemessa.field(data).setDisplayFormat("dd/MM/yyyy");

    // The account's company row, read for each file by the account's key (the company is the one
    // that registered the account), with the header values the banks take from the account.
    consulta(
        sqlEmpresaConta, dspEmpresaConta, sdsEmpresaConta,
        "select empresa.nom_razao_social, empresa.cod_cnpj, conta_corrente.cod_banco,\n"
        "    conta_corrente.cod_agencia, conta_corrente.cod_conta_corrente, conta_corrente.digito_agencia,\n"
        "    conta_corrente.digito_conta_corrente, conta_corrente.convenio, conta_corrente.cod_emp,\n"
        "    conta_corrente.cod_cedente, conta_corrente.digito_cedente, conta_corrente.cod_remessa\n"
        "from empresa\n"
        "inner join conta_corrente on conta_corrente.cod_emp = empresa.cod_emp\n"
        "where conta_corrente.cod_banco = :COD_BANCO and conta_corrente.cod_agencia = :COD_AGENCIA\n"
        "    and conta_corrente.cod_conta_corrente = :COD_CONTA_CORRENTE\n"
        "order by conta_corrente.cod_emp",
        {{"NOM_RAZAO_SOCIAL", String, 40},
         {"COD_BANCO", Integer},
         {"COD_AGENCIA", String, 11},
         {"COD_CONTA_CORRENTE", String, 20},
         {"DIGITO_AGENCIA", String, 1},
         {"DIGITO_CONTA_CORRENTE", String, 1},
         {"CONVENIO", String, 20},
         {"COD_CNPJ", FixedChar, 18},
         {"COD_EMP", Integer},
         {"COD_CEDENTE", String, 10},
         {"DIGITO_CEDENTE", String, 1},
         {"COD_REMESSA", Integer}});
}

// Re-runs the query with the three key values and answers how many companies registered the
// account. Rows come ordered by company, so an account registered by companies 1 and 3 gives 2,
// with company 1 first.
int TDMFinanceiro::LeEmpresaConta(int CodBanco, const QString& CodAgencia, const QString& CodConta)
{
    // Closing first makes the open below run the statement again with the new values instead of
    // keeping the previous rows.
    sdsEmpresaConta.close();
    data::Params& p = sqlEmpresaConta.params();
    p.param("COD_BANCO").setValue(CodBanco);
    p.param("COD_AGENCIA").setValue(CodAgencia);
    p.param("COD_CONTA_CORRENTE").setValue(CodConta);
    sdsEmpresaConta.open();
    return sdsEmpresaConta.recordCount();
}

// Runs the same account and period filter as the remittance, without the address joins and with a
// not-exists over them. It returns the titles the remittance selection drops, ordered by
// registration date, document and parcel.
QStringList TDMFinanceiro::TitulosSemBairroOuCidade(const QDate& DatInicio, const QDate& DatFim, int CodBanco,
                                                    const QString& CodAgencia, const QString& CodConta)
{
    // section drops the first line of Enderecos, the CLIENTE join, because CLIENTE is the
    // subquery's own table. The BAIRRO and CIDADE joins remain, tied to the outer title's client
    // by the where.
    db::Statement st(
        Conexao(),
        "select CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC, CONTA_RECEBER.COD_CLIENTE\n" +
            QString::fromLatin1(TitulosDaConta)
                .arg(QString(), "    and not exists (select 1 from CLIENTE\n" +
                                    QString::fromLatin1(Enderecos).section(u'\n', 1) +
                                    "\n        where CLIENTE.COD_CLIENTE = CONTA_RECEBER.COD_CLIENTE)"));
    // The five names match the placeholders in TitulosDaConta, the same ones set on
    // sqdsTitulosremessa.
    st.bind("DAT_INICIO", DatInicio);
    st.bind("DAT_FIM", DatFim);
    st.bind("COD_BANCO", CodBanco);
    st.bind("COD_AGENCIA", CodAgencia);
    st.bind("COD_CONTA", CodConta);
    st.execute();
    QStringList titulos;
    // A title with no client fails the subquery's where, so it is listed too. Document 88, parcel
    // 1 with a null client gives "Título 88/1 - cliente não informado".
    while (st.next())
        titulos.append(
            QStringLiteral("Título %1/%2 - cliente %3")
                .arg(st.value(0).toString(), st.value(1).toString(),
                     st.value(2).isNull() ? QStringLiteral("não informado") : st.value(2).toString()));
    // Empty when every selected title's client has a district and a city.
    return titulos;
}
