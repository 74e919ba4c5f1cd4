// The sales module's other chains: open-order analysis, load and picking lists, invoice documents,
// receivable titles and the chains no operation uses.
#include "U_DMVenda.h"

#include "masterdata/U_DMCadastro.h"

// Builds each chain of the analysis, load, invoice and title sections. Every chain() call here
// passes the SQL dataset, its provider, the client dataset, the statement and, for most, the
// declared columns. CdsNotaCab is declared with its SdsNotaItens dataset field before CdsNotaItens
// is attached to that field, so that order of steps must be kept.
void TDMVenda::CriaConsultas()
{
    using enum data::FieldType;

    // One client's invoiced orders, one row per document of the order.
    chain(sdsHistPedidos, dspHistPedidos, cdsHistPedidos,
          "select pedido_cab.COD_PEDIDO, pedido_cab.DAT_CADASTRO, pedido_cab.STA_CANCELADO,\n"
          "  nota_cab.COD_NOTA_FISCAL, nota_cab.DAT_EMISSAO, nota_cab.STA_DEV_CANCEL,\n"
          "  pedido_cab.VLR_TOTAL_BRUTO, tip_documento.DES_TIP_DOC, tip_venda.DES_TIP,\n"
          "  cond_pgto.DES_COND_PGTO\n"
          "from pedido_cab\n"
          "join tip_documento on tip_documento.cod_emp = pedido_cab.cod_emp\n"
          "  and tip_documento.cod_tip_doc = pedido_cab.cod_tip_doc\n"
          "join tip_venda on tip_venda.cod_tip_venda = pedido_cab.cod_tip_venda\n"
          "join cond_pgto on cond_pgto.cod_cond_pgto = pedido_cab.cod_cond_pgto\n"
          "left join nota_cab on nota_cab.cod_emp = pedido_cab.cod_emp\n"
          "  and nota_cab.cod_pedido = pedido_cab.cod_pedido\n"
          "where pedido_cab.cod_cliente = :cod_cliente and pedido_cab.sit_faturado = 'S'\n"
          "order by pedido_cab.dat_cadastro desc, pedido_cab.cod_pedido",
          {{"COD_PEDIDO", Integer},
           {"DAT_CADASTRO", Date},
           {"STA_CANCELADO", String, 1},
           {"COD_NOTA_FISCAL", Integer},
           {"DAT_EMISSAO", Date},
           {"STA_DEV_CANCEL", String, 1},
           {"VLR_TOTAL_BRUTO", Decimal, 15, 2},
           {"DES_TIP_DOC", String, 20},
           {"DES_TIP", FixedChar, 30},
           {"DES_COND_PGTO", String, 40}});
    // The sum runs over the rows, and the left join gives one row per document of the order. An
    // order split into two documents therefore adds its VLR_TOTAL_BRUTO twice, while an order with
    // no document row appears once with empty invoice columns. Only orders with sit_faturado = 'S'
    // of the client in :cod_cliente are listed.
    cdsHistPedidos.addAggregateField("TotalPedidos", "SUM(VLR_TOTAL_BRUTO)");

    // One client's receivable titles, open or paid, with the days between due date and today (open)
    // or payment (paid).
    const QString titulos =
        "select conta_receber.COD_DOC, conta_receber.COD_PARC, conta_receber.VLR_TITULO,%1\n"
        "  conta_receber.COD_PEDIDO, conta_receber.COD_NOTA_FISCAL, conta_receber.COD_CARGA,\n"
        "  conta_receber.DAT_VENCIMENTO,%2 %3 as DiasAtraso,\n"
        "  tip_documento.DES_TIP_DOC, conta_receber.COD_NOSSO_NUMERO\n"
        "from conta_receber\n"
        "join tip_documento on tip_documento.cod_emp = conta_receber.cod_emp\n"
        "  and cast(tip_documento.cod_tip_doc as varchar(11)) = trim(conta_receber.tip_pgto)\n"
        "where conta_receber.dat_pgto_total is %4 and conta_receber.cod_cliente = :COD_CLIE\n"
        "order by conta_receber.dat_vencimento, conta_receber.cod_doc, conta_receber.cod_parc";
    // Open titles: %1 and %2 are empty, so neither VLR_RECEBIDO nor DAT_PGTO_TOTAL is selected,
    // and %4 keeps only titles with no total payment date. DiasAtraso is the due date minus today:
    // positive while the title is not yet due, negative once it is overdue.
    chain(sdsTitAberto, dspTitAberto, cdsTitAberto,
          titulos.arg("", "", "conta_receber.dat_vencimento - current_date", "null"));
    // Paid titles: each inserted column brings its own leading space and trailing comma, so the
    // select list stays well formed after VLR_TITULO and DAT_VENCIMENTO. DiasAtraso is the due
    // date minus the payment date, so a title paid after its due date gets a negative value. Both
    // lists use an inner join matching the document type's code, cast to text, with the trimmed
    // TIP_PGTO; a title whose TIP_PGTO matches no document type of its company is in neither list.
    chain(sdsTitPagos, dspTitPagos, cdsTitPagos,
          titulos.arg(" conta_receber.VLR_RECEBIDO,", " conta_receber.DAT_PGTO_TOTAL,",
                      "conta_receber.dat_vencimento - conta_receber.dat_pgto_total", "not null"));

    // The orders a load or a picking list is assembled from; the form marks them in memory.
    const QList<Coluna> carga = {{"COD_PEDIDO", Integer},       {"COD_EMP", Integer},
                                 {"COD_ROTA_ENTREGA", Integer}, {"DES_CIDADE", String, 40},
                                 {"NOM_FANTASIA", String, 40},  {"NOM_RAZAO_SOCIAL", String, 40},
                                 {"DAT_CADASTRO", Date},        {"VLR_PEDIDO", Decimal, 15, 2},
                                 {"TOT_PESO", Decimal, 15, 3},  {"TOT_VOLUME", Decimal, 15, 3},
                                 {"COD_CARGA", Integer},        {"COD_CLIENTE", Integer},
                                 {"COD_CIDADE", Integer},       {"DES_ROTA_ENTREGA", String, 40}};
    // Which orders the view offers is decided in the database; the fourteen columns in carga are
    // the ones the client dataset declares.
    chain(SdsMontaCarga, DspMontaCarga, CdsMontaCarga, "select * from VW_MONTA_CARGA", carga);
    // The picking list has the load's columns plus SIT_MONTAGEM; the + builds a new list and
    // leaves carga as it is.
    chain(SdsMontaLista, DspMontaLista, CdsMontaLista, "select * from  VW_MONTA_LISTA",
          carga + QList<Coluna>{{"SIT_MONTAGEM", String, 1}});
    // Both lists get the same formats, label, mark column and totals, so a form can show either
    // one the same way.
    for (data::ClientDataSet* cds : {&CdsMontaCarga, &CdsMontaLista}) {
        // The master-data module's standard formats are applied first, so the label set on the
        // next line replaces any label they gave COD_PEDIDO.
        TDMCadastro::FormatosPadrao(*cds);
        cds->field("COD_PEDIDO").setDisplayLabel(QString::fromUtf8("Nº pedido"));
        // Marcado is an internal calculated boolean: a mark lives only in the client dataset's
        // rows. Size 0 is passed because a boolean has no length.
        cds->addField("Marcado", Boolean, 0, data::FieldKind::InternalCalc);
        // The aggregates run over every row of the dataset: orders of 10.00, 20.50 and 5.00 show
        // VLR_TOTAL as 35.50, and ",0.00" groups thousands, so 1234.5 shows as 1,234.50. Weight
        // and volume keep three decimals.
        cds->addAggregateField("VLR_TOTAL", "sum(VLR_PEDIDO)").setDisplayFormat(",0.00");
        cds->addAggregateField("PESO_TOTAL", "sum(TOT_PESO)").setDisplayFormat(",0.000");
        cds->addAggregateField("VOLUME_TOTAL", "sum(TOT_VOLUME)").setDisplayFormat(",0.000");
    }
    // With allowCommandText, the statement the client dataset sends replaces the provider's
    // select, so the form can fetch these views with its own filter.
    for (data::Provider* dsp : {&DspMontaCarga, &DspMontaLista})
        dsp->setOptions({.allowCommandText = true});

    // Invoice documents: the header with its items nested, applied together.
    chain(SdsNotaCab, DspNotaCab, CdsNotaCab,
          "select * from NOTA_CAB where COD_EMP = :COD_EMP and COD_NOTA_FISCAL = :COD_NOTA_FISCAL "
          "and COD_SERIE = :COD_SERIE",
          {{"COD_EMP", Integer},
           {"COD_NOTA_FISCAL", Integer},
           {"COD_SERIE", String, 2},
           {"TIPO", String, 2},
           {"DAT_EMISSAO", Date},
           {"DAT_SAIDA", Date},
           {"COD_CARGA", Integer},
           {"COD_PEDIDO", Integer},
           {"COD_ENTREGADOR", Integer},
           {"COD_CLIENTE", Integer},
           {"COD_VENDEDOR", Integer},
           {"COD_SUPERVISOR", Integer},
           {"COD_GERENTE", Integer},
           {"COD_TIP_VENDA", Integer},
           {"COD_TIP_DOC", Integer},
           {"COD_COND_PGTO", Integer},
           {"COD_TRANSPORTADORA", Integer},
           {"FRETE", Integer},
           {"COD_PLACA", String, 8},
           {"COD_CFOP", String, 6},
           {"OBS_MENSAGEM", String, 80},
           {"MENSAGEM_NF", String, 600},
           {"VLR_TOT_CUSTO", Decimal, 15, 2},
           {"VLR_TOT_NOTAR", Decimal, 15, 2},
           {"VLR_TOT_MERCR", Decimal, 15, 2},
           {"VLR_TOT_MERC", Decimal, 15, 2},
           {"VLR_DESC", Decimal, 15, 2},
           {"VLR_ISENTO", Decimal, 15, 2},
           {"VLR_BASE_ICMSR", Decimal, 15, 2},
           {"VLR_ICMS_SUBS", Decimal, 15, 2},
           {"VLR_COMISSAO_FRETE", Decimal, 15, 2},
           {"VLR_DESCONTO_ESPECIAL", Decimal, 15, 2},
           {"VLR_INDENIZACAO", Decimal, 15, 2},
           {"VLR_DESCONTO_ABSORVIDO", Decimal, 15, 2},
           {"VLR_TOT_NOTA", Decimal, 15, 2},
           {"VLR_BASE_ICMS", Decimal, 15, 2},
           {"VLR_ICMS", Decimal, 15, 2},
           {"VLR_IPI", Decimal, 15, 2},
           {"VLR_TOT_VOL", Decimal, 15, 2},
           {"VLR_TOT_PESO", Decimal, 15, 2},
           {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
           {"VLR_FRETE", Decimal, 15, 2},
           {"VLR_OUTRAS_DESP", Decimal, 15, 2},
           {"STA_DEV_CANCEL", String, 1},
           {"STA_ACERTO_CARGA", String, 1},
           {"COD_MOTIVO_DEVOLUCAO", Integer},
           {"COD_USU_FATURAMENTO", Integer},
           {"COD_USU_CANCELAMENTO", Integer},
           {"COD_USU_DEVOLUCAO", Integer},
           {"SdsNotaItens", DataSet}});
    // autoRefresh makes the provider read the applied rows back from the database, so values the
    // database sets on the invoice header reach CdsNotaCab after the apply.
    DspNotaCab.setOptions({.autoRefresh = true});
    // A header row missing any of these six fields is refused by the client dataset at post,
    // before any apply reaches the database.
    for (data::Field* f : CdsNotaCab.fieldList("COD_EMP;COD_NOTA_FISCAL;COD_SERIE;TIPO;COD_CARGA;COD_CFOP"))
        f->setRequired(true);
    // SdsNotaItens is not built by chain(): it has no provider and runs on the module's own
    // connection, and its rows reach the client only nested in the header's SdsNotaItens field.
    SdsNotaItens.setConnection(&Conexao());
    SdsNotaItens.setCommandText("select * from NOTA_ITENS where COD_EMP = :COD_EMP and COD_NOTA_FISCAL = "
                                ":COD_NOTA_FISCAL and COD_SERIE = :COD_SERIE");
    // Through dsNotaCab, the parameters COD_EMP, COD_NOTA_FISCAL and COD_SERIE take the values of
    // the same-named fields of the current SdsNotaCab row. Each header therefore brings only its
    // own items.
    SdsNotaItens.setDataSource(&dsNotaCab);
    // The item's tax and value columns; QTD_VENDA keeps three decimals and VLR_IPI, VLR_FRETE and
    // VLR_OUTRAS_DESP keep eight.
    const QList<Coluna> itens = {{"COD_EMP", Integer},
                                 {"COD_NOTA_FISCAL", Integer},
                                 {"COD_SERIE", String, 2},
                                 {"TIPO", String, 2},
                                 {"COD_PEDIDO", Integer},
                                 {"COD_PRODUTO", Integer},
                                 {"COD_PROD_EMB", Integer},
                                 {"DES_EMBALAGEM", String, 10},
                                 {"NUM_LOTE", String, 20},
                                 {"QTD_VENDA", Decimal, 15, 3},
                                 {"VLR_PRC_TABELA", Decimal, 15, 6},
                                 {"PER_IPI", Decimal, 15, 2},
                                 {"VLR_IPI", Decimal, 15, 8},
                                 {"VLR_DESC", Decimal, 15, 2},
                                 {"VLR_BASE_ICMS", Decimal, 15, 2},
                                 {"REDUCAO_BASE_ICMS", Decimal, 15, 8},
                                 {"ALQ_ICMS", Decimal, 15, 3},
                                 {"VLR_ICMS", Decimal, 15, 2},
                                 {"COD_CTF", Integer},
                                 {"COD_CFOP", String, 6},
                                 {"VLR_CUE_TOT", Decimal, 15, 2},
                                 {"VLR_PIS", Decimal, 15, 2},
                                 {"VLR_CONFINS", Decimal, 15, 2},
                                 {"VLR_DESC_ABSORVIDO", Decimal, 15, 2},
                                 {"STA_DEV_CANCEL", String, 1},
                                 {"COD_ICMS_REDUZIDO", Integer},
                                 {"VLR_PRC_RET", Decimal, 15, 2},
                                 {"VLR_BASE_RET", Decimal, 15, 2},
                                 {"VLR_ICMS_RET", Decimal, 15, 2},
                                 {"VLR_INDENIZACAO", Decimal, 15, 2},
                                 {"VLR_DESC_ESPECIAL", Decimal, 15, 2},
                                 {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
                                 {"VLR_CUSTO_EMB", Decimal, 15, 2},
                                 {"VLR_FRETE", Decimal, 15, 8},
                                 {"VLR_OUTRAS_DESP", Decimal, 15, 8}};
    declara(CdsNotaItens, itens);
    // An item missing its key or CFOP is refused at post, in the same way as its header.
    for (data::Field* f : CdsNotaItens.fieldList("COD_EMP;COD_NOTA_FISCAL;COD_SERIE;TIPO;COD_CFOP"))
        f->setRequired(true);
    // Linking to the header's dataset field makes the items part of each header row. Appending
    // items means editing the current document of CdsNotaCab, and applying CdsNotaCab sends the
    // header and its items in one apply.
    CdsNotaItens.setDataSetField(CdsNotaCab.field("SdsNotaItens"));
    registra(CdsNotaItens);

    // The orders still to invoice, one row each (by order for a single order, by load for a load).
    const QList<Coluna> cabNota = {{"COD_EMP", Integer},
                                   {"COD_SERIE", String, 2},
                                   {"DAT_EMISSAO", Date},
                                   {"COD_TIP_VENDA", Integer},
                                   {"COD_VENDEDOR", Integer},
                                   {"COD_SUPERVISOR", Integer},
                                   {"COD_GERENTE", Integer},
                                   {"COD_CLIENTE", Integer},
                                   {"COD_CARGA", Integer},
                                   {"COD_PLACA", String, 8},
                                   {"COD_PEDIDO", Integer},
                                   {"COD_TIP_DOC", Integer},
                                   {"COD_COND_PGTO", Integer},
                                   {"DES_UF_CLIENTE", String, 2},
                                   {"DES_UF_EMPRESA", String, 2},
                                   {"COD_CFOP_ESTADUAL", String, 6},
                                   {"COD_CFOP_INTER", String, 6},
                                   {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
                                   {"COD_TRANSPORTADORA", Integer},
                                   {"FRETE", Integer},
                                   {"CONSUMIDOR_FINAL", String, 1},
                                   {"VLR_FRETE", Decimal, 15, 2},
                                   {"VLR_OUTRAS_DESP", Decimal, 15, 2},
                                   {"OBSERVACAO", String, 600}};
    // One order's row of VW_CAB_NOTA, used when a single order is invoiced.
    chain(SdsVwCabNotaFiscal, DspVwCabNotaFiscal, CdsVwCabNotaFiscal,
          "select * from VW_CAB_NOTA where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO", cabNota);
    // The same view filtered by load, one row per order of the load still to invoice.
    chain(SdsVwCabNota, DspVwCabNota, CdsVwCabNota,
          "select * from VW_CAB_NOTA where COD_EMP = :COD_EMP and COD_CARGA = :COD_CARGA", cabNota);
    // Both view chains accept the client's statement text and read applied rows back.
    for (data::Provider* dsp : {&DspVwCabNotaFiscal, &DspVwCabNota})
        dsp->setOptions({.allowCommandText = true, .autoRefresh = true});
    // A view row without its in-state or interstate CFOP cannot be posted, so a document is never
    // built without the CFOP it needs.
    for (data::ClientDataSet* cds : {&CdsVwCabNotaFiscal, &CdsVwCabNota})
        for (data::Field* f : cds->fieldList("COD_CFOP_ESTADUAL;COD_CFOP_INTER"))
            f->setRequired(true);
    // Of the company parameters only these nine columns are declared: the series, the quote sale
    // type, the item limit per document, the PIS and COFINS rates and the rest that invoicing
    // reads.
    chain(SdsParamEmp, DspParamEmp, CdsParamEmp, "Select * from PARAM_EMP where COD_EMP = :COD_EMP",
          {{"COD_ORCAMENTO", Integer},
           {"COD_SERIE", String, 2},
           {"DES_MENSAGEM_NF", String, 80},
           {"COD_TABELA_BASE", Integer},
           {"QTD_ITEM_NOTA", Integer},
           {"PER_CUSTO_OPERACIONAL", Decimal, 15, 3},
           {"PER_PIS", Decimal, 15, 3},
           {"PER_COFINS", Decimal, 15, 3},
           {"QTD_DIAS_BLOQUEIO", Integer}});
    // autoRefresh reads the applied PARAM_EMP row back from the database, so CdsParamEmp holds
    // what the database stored.
    DspParamEmp.setOptions({.autoRefresh = true});
    // An order's items in key order, so an order is split alike on every run.
    chain(SdsConPedidoItem, dspConPedidoItem, cdsConPedidoItem,
          "select * from PEDIDO_ITEM where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO "
          "order by COD_PROD_EMB, NUM_LOTE",
          {{"COD_PRODUTO", Integer},
           {"COD_PROD_EMB", Integer},
           {"DES_EMBALAGEM", String, 10},
           {"QTD_PEDIDO", Integer},
           {"QTD_VENDA", Integer},
           {"VLR_PRC_TABELA", Decimal, 15, 6},
           {"PER_DESC", Decimal, 15, 2},
           {"PER_DESC_TABELA", Decimal, 15, 3},
           {"PER_IPI", Decimal, 15, 2},
           {"VLR_IPI", Decimal, 15, 8},
           {"NUM_LOTE", String, 20},
           {"DAT_PEDIDO", Date},
           {"COD_CARGA", Integer},
           {"COD_EMBALAGEM", Integer},
           {"VLR_PESO_TOTAL", Decimal, 15, 3},
           {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
           {"VLR_CUSTO_EMB", Decimal, 15, 2}});

    // Structure only: titles are inserted into it.
    chain(SdsTituloReceber, dspTituloReceber, cdsTituloReceber, "select * from CONTA_RECEBER",
          {{"COD_EMP", Integer},
           {"COD_DOC", Integer},
           {"COD_PARC", Integer},
           {"COD_CLIENTE", Integer},
           {"COD_VENDEDOR", Integer},
           {"DAT_CADASTRO", Date},
           {"DAT_VENCIMENTO", Date},
           {"DAT_PGTO_TOTAL", Date},
           {"COD_PEDIDO", Integer},
           {"VLR_FATURA", Decimal, 15, 2},
           {"VLR_TITULO", Decimal, 15, 2},
           {"VLR_RECEBIDO", Decimal, 15, 2},
           {"DES_OBS", String, 80},
           {"COD_CARGA", Integer},
           {"COD_NOSSO_NUMERO", String, 20},
           {"COD_COBRADOR", Integer},
           {"VLR_JURO_DIARIO", Decimal, 15, 2},
           {"TIP_PGTO", String, 2},
           {"COD_USUARIO", Integer},
           {"COD_BANCO", Integer},
           {"STA_SUSPENSO", String, 1},
           {"PERC_MULTA", Decimal, 15, 2},
           {"VLR_MULTA", Decimal, 15, 2},
           {"DIGITO_AGENCIA", FixedChar, 1},
           {"COD_NOTA_FISCAL", Integer},
           {"COD_AGENCIA", String, 11},
           {"COD_CONTA", String, 20}});
    // The statement has no where clause; with zero packet records, opening fetches only the
    // structure, never the rows of CONTA_RECEBER, and the titles inserted here are applied through
    // dspTituloReceber.
    cdsTituloReceber.setPacketRecords(0);
    // COD_EMP, COD_DOC and COD_PARC form the title's key, so a title without any of them is
    // refused at post.
    for (data::Field* f : cdsTituloReceber.fieldList("COD_EMP;COD_DOC;COD_PARC"))
        f->setRequired(true);

    // The documents of a load that produce titles, with the number of installment rows of their
    // payment condition; cancelled documents produce none.
    cdsConTituloReceber.setCommandText(
        "select count(COND_PGTO_PRZ.COD_COND_PGTO) as QTD_PARCELA_PGTO, TIP_VENDA.SIT_GERAR_TITULO,\n"
        "  COND_PGTO.VLR_MINIMO, NOTA_CAB.COD_EMP, NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_SERIE,\n"
        "  NOTA_CAB.TIPO, NOTA_CAB.COD_CLIENTE, NOTA_CAB.COD_VENDEDOR, NOTA_CAB.DAT_EMISSAO,\n"
        "  NOTA_CAB.COD_PEDIDO, NOTA_CAB.VLR_TOT_NOTA, NOTA_CAB.COD_CARGA, NOTA_CAB.COD_TIP_DOC,\n"
        "  NOTA_CAB.COD_COND_PGTO\n"
        "from NOTA_CAB\n"
        "inner join TIP_VENDA on NOTA_CAB.COD_TIP_VENDA = TIP_VENDA.COD_TIP_VENDA\n"
        "inner join COND_PGTO on NOTA_CAB.COD_COND_PGTO = COND_PGTO.COD_COND_PGTO\n"
        "inner join COND_PGTO_PRZ on COND_PGTO.COD_COND_PGTO = COND_PGTO_PRZ.COD_COND_PGTO\n"
        "where NOTA_CAB.COD_EMP = :COD_EMP and NOTA_CAB.COD_CARGA = :COD_CARGA\n"
        "  and TIP_VENDA.SIT_GERAR_TITULO = 'S' and NOTA_CAB.STA_DEV_CANCEL is distinct from 'S'\n"
        "group by TIP_VENDA.SIT_GERAR_TITULO, COND_PGTO.VLR_MINIMO, NOTA_CAB.COD_EMP,\n"
        "  NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_SERIE, NOTA_CAB.TIPO, NOTA_CAB.COD_CLIENTE,\n"
        "  NOTA_CAB.COD_VENDEDOR, NOTA_CAB.DAT_EMISSAO, NOTA_CAB.COD_PEDIDO, NOTA_CAB.VLR_TOT_NOTA,\n"
        "  NOTA_CAB.COD_CARGA, NOTA_CAB.COD_TIP_DOC, NOTA_CAB.COD_COND_PGTO\n"
        "order by NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_SERIE");
    // The inner join with COND_PGTO_PRZ leaves out any document whose payment condition has no
    // installment rows, and the count gives the number of installments, e.g. a condition with
    // three terms gives QTD_PARCELA_PGTO 3. "is distinct from 'S'" also keeps documents whose
    // STA_DEV_CANCEL is NULL, which a plain <> 'S' would drop.
    declara(cdsConTituloReceber, {{"QTD_PARCELA_PGTO", Integer},
                                  {"SIT_GERAR_TITULO", String, 1},
                                  {"VLR_MINIMO", Decimal, 15, 2},
                                  {"COD_EMP", Integer},
                                  {"COD_NOTA_FISCAL", Integer},
                                  {"COD_SERIE", String, 2},
                                  {"TIPO", String, 2},
                                  {"COD_CLIENTE", Integer},
                                  {"COD_VENDEDOR", Integer},
                                  {"DAT_EMISSAO", Date},
                                  {"COD_PEDIDO", Integer},
                                  {"VLR_TOT_NOTA", Decimal, 15, 2},
                                  {"COD_CARGA", Integer},
                                  {"COD_TIP_DOC", Integer},
                                  {"COD_COND_PGTO", Integer}});

    // No column list is passed to this chain.
    chain(SdsTipVenda, DspTipVenda, CdsTipVenda, "Select * from TIP_VENDA");
    // The product and ordered quantity of each item of one order, selected by company and order.
    chain(sqldsPedidosLista, dspPedidosLista, cdsPedidosLista,
          "select COD_PRODUTO, QTD_PEDIDO from PEDIDO_ITEM where COD_EMP = :COD_EMP and COD_PEDIDO = "
          ":COD_PEDIDO");
    chain(SdsNotaItensCtf, DspNotaItensCtf, CdsNotaItensCtf, "Select * from NOTA_ITENS_CST");
    chain(SdsAux, DspAux, CdsAux, {}); // no statement: nothing opens it
    // The lambda forwards CdsAux's rejected rows to the order header's handler, so they are told
    // in the same message box. Capturing this holds only while the module lives, and CdsAux is a
    // member of it.
    CdsAux.onReconcileError.set(
        [this](data::ClientDataSet& ds, const data::ReconcileError& e, data::UpdateKind k,
               data::ReconcileAction& a) { CdsPedidoCabReconcileError(ds, e, k, a); });
}
