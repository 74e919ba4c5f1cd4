// The expedition map of a load (packages per product package) and the load manifest (totals,
// cities, clients, titles and bonus invoices of one series of the load).
#include "U_DMRelatorio.h"

#include "comum/U_DMPrincipal.h"

namespace {

// The invoices of the load and series with their order, client, city, document type and payment
// condition; %1 adds the title's conditions.
const QString NotasDaCarga = QStringLiteral(
    "(NOTA_CAB.COD_EMP = :COD_EMP) AND (NOTA_CAB.COD_CARGA = :COD_CARGA) AND "
    "(NOTA_CAB.COD_SERIE = :COD_SERIE) AND %1"
    "(NOTA_CAB.COD_TIP_DOC = TIP_DOCUMENTO.COD_TIP_DOC) AND (NOTA_CAB.COD_PEDIDO = PEDIDO_CAB.COD_PEDIDO) "
    "AND "
    "(NOTA_CAB.COD_EMP = PEDIDO_CAB.COD_EMP) AND (NOTA_CAB.COD_COND_PGTO = COND_PGTO.COD_COND_PGTO) AND "
    "(PEDIDO_CAB.COD_TIP_DOC = TIP_DOCUMENTO.COD_TIP_DOC) AND (PEDIDO_CAB.COD_EMP = TIP_DOCUMENTO.COD_EMP) "
    "AND "
    "(PEDIDO_CAB.COD_CLIENTE = CLIENTE.COD_CLIENTE) AND (PEDIDO_CAB.COD_EMP = CLIENTE.COD_EMP) AND "
    "(CLIENTE.COD_CIDADE = CIDADE.COD_CIDADE)");
// Spliced into NotasDaCarga through %1 and ending in " AND " so the next condition follows; the
// statements without titles pass an empty string.
const QString TitulosDasNotas =
    QStringLiteral("(CONTA_RECEBER.COD_PEDIDO = NOTA_CAB.COD_PEDIDO) AND "
                   "(CONTA_RECEBER.COD_NOTA_FISCAL = NOTA_CAB.COD_NOTA_FISCAL) AND "
                   "(CONTA_RECEBER.COD_EMP = NOTA_CAB.COD_EMP) AND ");
// Appended after NotasDaCarga, so it begins with AND, and the FROM list must include ENTREGADOR.
const QString EntregadorDasNotas = QStringLiteral(
    " AND (ENTREGADOR.COD_EMP = NOTA_CAB.COD_EMP) AND (ENTREGADOR.COD_ENTREGADOR = NOTA_CAB.COD_ENTREGADOR)");
const QString TabelasRomaneio =
    QStringLiteral("FROM TIP_DOCUMENTO, COND_PGTO, CLIENTE, CIDADE, NOTA_CAB, PEDIDO_CAB, ENTREGADOR");
// Any statement that adds TitulosDasNotas must use this list, which also names CONTA_RECEBER.
const QString TabelasRomaneioTitulo = QStringLiteral(
    "FROM TIP_DOCUMENTO, COND_PGTO, CLIENTE, CIDADE, NOTA_CAB, PEDIDO_CAB, ENTREGADOR, CONTA_RECEBER");

} // namespace

void TDMRelatorio::ConfiguraCarga()
{
    using enum data::FieldType;

    // Converts the quantity sold into packages per product package. For example, 24 units of a
    // package holding 12 count as 2, summed over all the load's orders of that package.
    scratch(CdsMapaExepedicao, dspSQL,
            "SELECT SUM(PEDIDO_ITEM.QTD_VENDA/EMBALAGEM.QTD_A_RETIRAR) AS QTD_PRODUTO_TOTAL, "
            "PEDIDO_ITEM.COD_PROD_EMB, PEDIDO_ITEM.DES_EMBALAGEM, PRODUTO.DES_PRODUTO, PEDIDO_CAB.COD_CARGA, "
            "PEDIDO_CAB.COD_EMP FROM PEDIDO_CAB "
            "INNER JOIN PEDIDO_ITEM ON (PEDIDO_CAB.COD_EMP = PEDIDO_ITEM.COD_EMP) AND "
            "(PEDIDO_CAB.COD_PEDIDO = PEDIDO_ITEM.COD_PEDIDO) "
            "INNER JOIN PRODUTO ON (PEDIDO_ITEM.COD_EMP = PRODUTO.COD_EMP) AND "
            "(PEDIDO_ITEM.COD_PRODUTO = PRODUTO.COD_PRODUTO) "
            // By company too: each package counted once when two companies have the product.
            "INNER JOIN EMBALAGEM ON (PEDIDO_ITEM.COD_EMP = EMBALAGEM.COD_EMP) AND "
            "(PEDIDO_ITEM.COD_PRODUTO = EMBALAGEM.COD_PRODUTO) AND "
            "(PEDIDO_ITEM.COD_EMBALAGEM = EMBALAGEM.COD_EMBALAGEM) "
            "WHERE (PEDIDO_CAB.COD_EMP = :COD_EMP) AND (PEDIDO_CAB.COD_CARGA = :COD_CARGA) "
            "GROUP BY PEDIDO_ITEM.COD_PROD_EMB, PEDIDO_ITEM.DES_EMBALAGEM, PRODUTO.DES_PRODUTO, "
            "PEDIDO_CAB.COD_CARGA, PEDIDO_CAB.COD_EMP ORDER BY PRODUTO.DES_PRODUTO");

    // No CONTA_RECEBER among its tables, so each invoice of the load adds its weight and volume
    // once. It is grouped by load only, which gives a single totals row.
    scratch(CdsRomaneioTotal, dspSQL,
            "/*  SQL Romaneio Cidade Total */ SELECT Sum( NOTA_CAB.VLR_TOT_PESO) AS VLR_TOT_PESO, "
            "Sum( NOTA_CAB.VLR_TOT_VOL) AS VLR_TOT_VOL " +
                TabelasRomaneio + " WHERE " + NotasDaCarga.arg(QString()) + EntregadorDasNotas +
                " GROUP BY NOTA_CAB.COD_CARGA");
    // Joined with the titles: one row per city and deliverer, with the title values summed.
    scratch(CdsRomaneioCargaCidade, dspSQL,
            "/*  SQL Romaneio Cidade */ SELECT Sum(CONTA_RECEBER.VLR_TITULO) AS VLR_TITULO_TOTAL, "
            "Sum( NOTA_CAB.VLR_TOT_PESO) AS VLR_TOT_PESO, Sum( NOTA_CAB.VLR_TOT_VOL) AS VLR_TOT_VOL, "
            "ENTREGADOR.COD_ENTREGADOR, ENTREGADOR.NOM_ENTREGADOR, NOTA_CAB.COD_CARGA, CIDADE.COD_CIDADE, "
            "CIDADE.DES_NOME, CIDADE.COD_UF " +
                TabelasRomaneioTitulo + " WHERE " + NotasDaCarga.arg(TitulosDasNotas) + EntregadorDasNotas +
                " GROUP BY ENTREGADOR.COD_ENTREGADOR, ENTREGADOR.NOM_ENTREGADOR, NOTA_CAB.COD_CARGA, "
                "CIDADE.COD_CIDADE, CIDADE.DES_NOME, CIDADE.COD_UF");
    // The rows are sorted in memory by city name, then state, after the server's grouping.
    CdsRomaneioCargaCidade.setIndexFieldNames("DES_NOME;COD_UF");
    // Uses its own scratch provider, dspSQL1; the total and city statements share dspSQL.
    scratch(CdsRomaneioCargaCliente, dspSQL1,
            "/*  SQL Romaneio Cliente */ SELECT Sum(CONTA_RECEBER.VLR_TITULO) AS VLR_TITULO_TOTAL, "
            "NOTA_CAB.COD_CARGA, NOTA_CAB.COD_CLIENTE, CLIENTE.COD_CNPJ_CIC, CLIENTE.NOM_RAZAO_SOCIAL, "
            "CLIENTE.NOM_FANTASIA, CIDADE.COD_CIDADE, CIDADE.DES_NOME, CIDADE.COD_UF " +
                TabelasRomaneioTitulo + " WHERE " + NotasDaCarga.arg(TitulosDasNotas) + EntregadorDasNotas +
                " GROUP BY NOTA_CAB.COD_CARGA, NOTA_CAB.COD_CLIENTE, CLIENTE.COD_CNPJ_CIC, "
                "CLIENTE.NOM_RAZAO_SOCIAL, CLIENTE.NOM_FANTASIA, CIDADE.COD_CIDADE, CIDADE.DES_NOME, "
                "CIDADE.COD_UF");
    CdsRomaneioCargaCliente.setIndexFieldNames("NOM_RAZAO_SOCIAL");
    scratch(
        CdsRomaneioCargaTitulo, dspSQL2,
        "/*  SQL Romaneio TITULO*/ SELECT TIP_DOCUMENTO.STA_EMITE_BOLETO, TIP_DOCUMENTO.DES_TIP_DOC, "
        "TIP_DOCUMENTO.COD_TIP_DOC, CLIENTE.COD_CNPJ_CIC, CLIENTE.NOM_RAZAO_SOCIAL, CLIENTE.NOM_FANTASIA, "
        "CIDADE.DES_NOME, CIDADE.COD_UF, COND_PGTO.DES_COND_PGTO, NOTA_CAB.COD_COND_PGTO, "
        "NOTA_CAB.COD_PEDIDO, NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_SERIE, NOTA_CAB.COD_CARGA, "
        "NOTA_CAB.COD_VENDEDOR, NOTA_CAB.COD_ENTREGADOR, NOTA_CAB.COD_CLIENTE, CONTA_RECEBER.COD_PARC, "
        "CONTA_RECEBER.COD_DOC, CONTA_RECEBER.DAT_VENCIMENTO, CONTA_RECEBER.VLR_FATURA, "
        "CONTA_RECEBER.VLR_TITULO, CONTA_RECEBER.TIP_PGTO, PEDIDO_CAB.COD_TIP_VENDA " +
            TabelasRomaneioTitulo + " WHERE " + NotasDaCarga.arg(TitulosDasNotas) + EntregadorDasNotas +
            " ORDER BY CLIENTE.NOM_RAZAO_SOCIAL, CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC");
    // The two calculated currency fields are filled only by the onCalcFields handler below.
    for (const char* campo : {"VLR_TITULO_BK", "VLR_TITULO_MOEDA"})
        CdsRomaneioCargaTitulo.addField(QLatin1String(campo), Currency, 0, data::FieldKind::Calculated);
    // Bank-slip titles apart from the others.
    CdsRomaneioCargaTitulo.onCalcFields.set([](data::DataSet& ds) {
        const data::Field& boleto = ds.field("STA_EMITE_BOLETO");
        // A row without the document flag returns early and leaves both calculated fields unset.
        if (boleto.isNull())
            return;
        const db::Decimal valor = ds.field("VLR_TITULO").asDecimal();
        // For example, VLR_TITULO 150.00 with flag "S" gives VLR_TITULO_BK 150.00 and
        // VLR_TITULO_MOEDA 0. Any other flag value puts the 150.00 in VLR_TITULO_MOEDA instead.
        const bool bk = boleto.asString() == QLatin1String("S");
        ds.field("VLR_TITULO_BK").setAsCurrency(bk ? valor : db::Decimal());
        ds.field("VLR_TITULO_MOEDA").setAsCurrency(bk ? db::Decimal() : valor);
    });
    // It has no ENTREGADOR join. Both the invoice and tip_venda are fixed to the same sale type
    // code, so tip_venda supplies that single type's description.
    scratch(cdsRomaneioBoni, dspSQL3,
            "SELECT TIP_DOCUMENTO.STA_EMITE_BOLETO, tip_venda.des_tip, CLIENTE.COD_CNPJ_CIC, "
            "CLIENTE.NOM_RAZAO_SOCIAL, CLIENTE.NOM_FANTASIA, CIDADE.DES_NOME, CIDADE.COD_UF, "
            "nota_cab.vlr_tot_nota, NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_SERIE, NOTA_CAB.COD_CARGA, "
            "NOTA_CAB.COD_CLIENTE, PEDIDO_CAB.COD_TIP_VENDA "
            "FROM TIP_DOCUMENTO, COND_PGTO, CLIENTE, CIDADE, NOTA_CAB, PEDIDO_CAB, tip_venda WHERE " +
                NotasDaCarga.arg(QString()) +
                " AND (NOTA_CAB.cod_tip_venda =     2) AND  (tip_venda.cod_tip_venda =    2) "
                "ORDER BY CLIENTE.NOM_RAZAO_SOCIAL, NOTA_CAB.COD_NOTA_FISCAL");
}

bool TDMRelatorio::ImprimeMapaExpedicao(int CodEmp, int CodCarga)
{
    return ImprimeCarga(QStringLiteral("RpMapaExpedicao"), [&] {
        // Closing before binding makes open() run the statement again with the new codes, even
        // when the module was kept from an earlier print.
        CdsMapaExepedicao.close();
        CdsMapaExepedicao.params().param("COD_EMP").setValue(CodEmp);
        CdsMapaExepedicao.params().param("COD_CARGA").setValue(CodCarga);
        CdsMapaExepedicao.open();
    });
}

bool TDMRelatorio::ImprimeRomaneioCarga(int CodEmp, int CodCarga, const QString& Serie)
{
    return ImprimeCarga(QStringLiteral("RpRomaneioCarga"), [&] {
        // All five statements take the same three parameters, the invoice filter of NotasDaCarga,
        // so one loop binds and reopens each in turn.
        for (data::ClientDataSet* cds : {&CdsRomaneioTotal, &CdsRomaneioCargaCidade, &CdsRomaneioCargaCliente,
                                         &CdsRomaneioCargaTitulo, &cdsRomaneioBoni}) {
            cds->close();
            cds->params().param("COD_EMP").setValue(CodEmp);
            cds->params().param("COD_CARGA").setValue(CodCarga);
            cds->params().param("COD_SERIE").setValue(Serie);
            cds->open();
        }
    });
}

bool TDMRelatorio::ImprimeCarga(const QString& Relatorio, const std::function<void()>& AbreDados)
{
    // Any exception from opening the data, the project or the report becomes false, and the
    // exception itself goes no further.
    try {
        AbreDados();
        DMPrincipal->Rel.open();
        Executa(Relatorio);
        DMPrincipal->Rel.close();
        return true;
    } catch (...) {
        return false;
    }
}
