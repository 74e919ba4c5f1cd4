// The purchase-entry module's chains and its one instance.
#include "U_DMEntrada.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"

// The module's one instance, null until the first call of CriaDMEntrada and held here until the
// program ends.
std::unique_ptr<TDMEntrada> DMEntrada;

// Creates the module on first use with DMPrincipal's principal connection and scratch dataset, so
// DMPrincipal must already exist. Later calls only return the same object.
TDMEntrada& CriaDMEntrada()
{
    // The audit hook is attached only inside this branch. If DMAcao is still null when the module
    // is created, the instance is never hooked, because later calls skip this block.
    if (!DMEntrada) {
        DMEntrada = std::make_unique<TDMEntrada>(DMPrincipal->SQLCnctnPrincipal, DMPrincipal->SdsSQL);
        // Hooked once, from its creation: an entry is audited whichever form was opened first.
        if (DMAcao)
            DMAcao->ConfiguraDataModule(*DMEntrada);
    }
    return *DMEntrada;
}

namespace {

// Both item chains share this statement. Its parameters are named COD_EMP and COD_NOTA_ENT, and a
// caller must set them by those names.
const QString ItensSql = QStringLiteral("Select * from NOTA_ITENS_ENT\n"
                                        "where nota_itens_ent.COD_EMP = :COD_EMP and\n"
                                        "NOTA_ITENS_ENT.COD_NOTA_FISCAL = :COD_NOTA_ENT;");

} // namespace

// Builds every chain in a fixed order: the two entry pairs, payables, document types, entry types
// and the master-data copies. It then sets the provider options, wires the scratch pair and opens
// the document-type list. DMCadastro is dereferenced below, so it must exist before this
// constructor runs.
TDMEntrada::TDMEntrada(db::Connection& connection, data::SqlDataSet& Scratch) : TDataModule(connection)
{
    using enum data::FieldType;
    // The header columns are identical for both entries; only the items differ between the two
    // chains.
    const QList<Coluna> cabecalho = {{"COD_EMP", Integer},
                                     {"COD_NOTA_FISCAL", Integer},
                                     {"COD_SERIE", String, 2},
                                     {"DAT_EMISSAO", Date},
                                     {"DAT_ENTRADA", Date},
                                     {"COD_TIP_VENDA", Integer},
                                     {"COD_VENDEDOR", Integer},
                                     {"COD_COMPRADOR", Integer},
                                     {"COD_FORNECEDOR", Integer},
                                     {"VLR_TOT_NOTAR", Decimal, 15, 2},
                                     {"VLR_TOT_MERCR", Decimal, 15, 2},
                                     {"VLR_ISENTO", Decimal, 15, 2},
                                     {"VLR_TOT_VOL", Decimal, 15, 2},
                                     {"VLR_TOT_PESO", Decimal, 15, 2},
                                     {"VLR_DESCONTO_I", Decimal, 15, 2},
                                     {"VLR_DESCONTO_II", Decimal, 15, 2},
                                     {"VLR_TOT_NOTA", Decimal, 15, 2},
                                     {"VLR_TOT_MERC", Decimal, 15, 2},
                                     {"VLR_FRETE", Decimal, 15, 2},
                                     {"VLR_DESC", Decimal, 15, 2},
                                     {"VLR_BASE_ICMS", Decimal, 15, 2},
                                     {"VLR_ICMS", Decimal, 15, 2},
                                     {"VLR_BASE_ICMSR", Decimal, 15, 2},
                                     {"VLR_ICMS_SUBS", Decimal, 15, 2},
                                     {"VLR_IPI", Decimal, 15, 2},
                                     {"VLR_OUTRAS_DESPESAS", Decimal, 15, 2},
                                     {"VLR_SEGURO", Decimal, 15, 2},
                                     {"VLR_FRETE_FOB", Decimal, 15, 2},
                                     {"COD_PEDIDO", Integer},
                                     {"COD_TIP_DOC", Integer},
                                     {"OBS_MENSAGEM", String, 80},
                                     {"COD_USU_ENTRADA", Integer},
                                     {"COD_USU_CANCELAMENTO", Integer},
                                     {"COD_CFOP", String, 6},
                                     {"COD_COND_PGTO", Integer},
                                     {"COD_PLACA", String, 8},
                                     {"STA_DEV_CANCEL", String, 1},
                                     {"TIP_FRETE", String, 6},
                                     {"CHAVE", String, 44}};
    // The scale of a price or ICMS column is the table's on both chains; the form without lots rounds
    // them to 3 decimals itself.
    QList<Coluna> itens = {{"COD_EMP", Integer},
                           {"COD_NOTA_FISCAL", Integer},
                           {"COD_SERIE", String, 2},
                           {"COD_FORNECEDOR", Integer},
                           {"COD_PRODUTO", Integer},
                           {"COD_PROD_EMB", Integer},
                           {"DES_PRODUTO", String, 40},
                           {"DES_EMBALAGEM", String, 10},
                           {"QTD_A_RETIRAR", Decimal, 15, 2},
                           {"COD_CFOP", String, 6},
                           {"QTD_COMPRA", Decimal, 15, 6},
                           {"VLR_PRC_TABELA", Decimal, 15, 6},
                           {"VLR_PRECO_IND", Decimal, 15, 3},
                           {"VLR_BASE_ICMS", Decimal, 15, 3},
                           {"ALQ_ICMS", Decimal, 15, 2},
                           {"VLR_ICMS", Decimal, 15, 6},
                           {"PER_IPI", Decimal, 9, 3},
                           {"VLR_IPI", Decimal, 15, 2},
                           {"VLR_ICMS_RET", Decimal, 15, 3},
                           {"VLR_TOTAL", Decimal, 15, 3},
                           {"VLR_FRETE_NOTA", Decimal, 15, 2},
                           {"VLR_FRETE_FOB", Decimal, 15, 2},
                           {"VLR_OUTRAS_DESPESAS", Decimal, 15, 3},
                           {"VLR_CUE", Decimal, 15, 3},
                           {"STA_DEV_CANCEL", String, 1},
                           {"PROGRAMA", String, 20},
                           {"COD_PEDIDO", Integer},
                           {"COD_CTF", Integer},
                           {"COD_ICMS_REDUZIDO", Integer},
                           {"VLR_PRC_RET", Decimal, 15, 2},
                           {"VLR_BASE_RET", Decimal, 15, 3},
                           {"VLR_PIS", Decimal, 15, 3},
                           {"VLR_CONFINS", Decimal, 15, 3},
                           {"VLR_DESC_I", Decimal, 15, 3},
                           {"VLR_DESC_II", Decimal, 15, 3}};
    // The copy is taken before the insert, so the chain without lots keeps its 35 columns and the
    // lot chain gets 36.
    QList<Coluna> itensLote = itens;
    // Index 26 places NUM_LOTE after PROGRAMA and before COD_PEDIDO. Counting from COD_EMP at 0,
    // PROGRAMA sits at 25.
    itensLote.insert(26, {"NUM_LOTE", String, 20});

    // The body runs twice, first for the entry without lots and then for the lot entry. Anything
    // set here applies to both chains unless it is tested on lote.
    for (bool lote : {false, true}) {
        data::ClientDataSet& cab = Cabecalho(lote);
        // The header query has no WHERE and no parameters; the packet size set next keeps it from
        // fetching stored rows.
        chain(lote ? SdsNotaCabEntLote : SdsNotaCabEnt, lote ? DspNotaCabEntLote : DspNotaCabEnt, cab,
              "Select * from NOTA_CAB_ENT", cabecalho);
        // Nothing reads the stored entries: an entry form opens as fast over many as over none.
        cab.setPacketRecords(0);
        Rotulos(cab, {{"COD_EMP", "Cód. Empresa"},
                      {"COD_NOTA_FISCAL", "Nº Nota fiscal"},
                      {"COD_SERIE", "Série N.F."},
                      {"DAT_EMISSAO", "Data de emissão"},
                      {"DAT_ENTRADA", "Data de entrada"},
                      {"COD_TIP_VENDA", "Cód. Tipo Ent."},
                      {"COD_COMPRADOR", "Cód. Comprador"},
                      {"COD_FORNECEDOR", "Cód. Fornecedor"},
                      {"VLR_TOT_NOTA", "Total da Nota"},
                      {"VLR_TOT_MERC", "Total Produtos"},
                      {"VLR_FRETE", "Vlr. Frete"},
                      {"VLR_DESC", "Desconto"},
                      {"VLR_BASE_ICMS", "Vlr. Base ICMS"},
                      {"VLR_ICMS", "Vlr. ICMS"},
                      {"VLR_BASE_ICMSR", "Base ST"},
                      {"VLR_ICMS_SUBS", "ICMS ST"},
                      {"VLR_IPI", "Vlr. IPI"},
                      {"VLR_OUTRAS_DESPESAS", "Outras Despesas"},
                      {"VLR_SEGURO", "Vlr. Seguro"},
                      {"VLR_FRETE_FOB", "Vlr. Frete FOB"},
                      {"COD_PEDIDO", "Pedido de compra"},
                      {"COD_CFOP", "CFOP"},
                      {"TIP_FRETE", "Frete"},
                      {"CHAVE", "Chave de acesso"}});
        // Gives every Decimal header column two shown decimals, VLR_TOT_VOL and VLR_TOT_PESO
        // included.
        for (data::Field* f : cab.fields())
            if (f->type() == Decimal)
                f->setDisplayFormat("#0.00");
        // Only the issue date gets an edit mask; the entry date below is formatted for display
        // alone.
        cab.field("DAT_EMISSAO").setDisplayFormat("dd/MM/yyyy").setEditMask("!99/99/9999;1;_");
        cab.field("DAT_ENTRADA").setDisplayFormat("dd/MM/yyyy");
        // The five names form one semicolon-separated list; a typo in any of them names no field
        // of the chain.
        Obrigatorios(cab, "COD_EMP;COD_NOTA_FISCAL;COD_SERIE;COD_FORNECEDOR;COD_CFOP");

        data::ClientDataSet& it = Itens(lote);
        // The lot chain receives the list with NUM_LOTE and the other chain the plain one.
        chain(lote ? SdsNotaItensEntLote : SdsNotaItensEnt, lote ? DspNotaItensEntLote : DspNotaItensEnt, it,
              ItensSql, lote ? itensLote : itens);
        Rotulos(it, {{"COD_PRODUTO", "Cód. Prod"},
                     {"DES_PRODUTO", "Descrição do Produto"},
                     {"QTD_A_RETIRAR", "F. Conv."},
                     {"COD_CFOP", "CFOP"},
                     {"QTD_COMPRA", "Qtd. Compra"},
                     {"VLR_PRC_TABELA", "Prc Compra"},
                     {"VLR_PRECO_IND", "Preço Ind."},
                     {"VLR_BASE_ICMS", "Base ICMS"},
                     {"ALQ_ICMS", "Alq. ICMS"},
                     {"VLR_ICMS", "Vlr. ICMS"},
                     {"PER_IPI", "Alq. IPI"},
                     {"VLR_IPI", "Vlr. IPI"},
                     {"VLR_ICMS_RET", "Icms Ret"},
                     {"VLR_TOTAL", "Vlr. Total"}});
        // The column keeps scale 6 on both chains; only the shown precision differs, 4 decimals
        // with lots and 6 without.
        it.field("QTD_COMPRA").setDisplayFormat(lote ? "#0.0000" : "#0.000000");
        it.field("VLR_PRC_TABELA").setDisplayFormat("#0.0000");
        it.field("PER_IPI").setDisplayFormat(",0.00");
        // NUM_LOTE exists only in the lot chain, so its label and the four-decimal ICMS format
        // stay inside this test.
        if (lote) {
            it.field("VLR_ICMS").setDisplayFormat("#0.0000");
            it.field("NUM_LOTE").setDisplayLabel(QString::fromUtf8("Núm. Lote"));
        }
        Obrigatorios(it, "COD_EMP;COD_NOTA_FISCAL;COD_SERIE;COD_FORNECEDOR;COD_PROD_EMB");
    }

    // Filters on company alone, by the parameter COD_EMP. The payables are not tied to any entry
    // number by this query.
    chain(SdsContaPagar, DspContaPagar, CdsContaPagar,
          "Select * from CONTA_PAGAR\nwhere CONTA_PAGAR.COD_EMP = :COD_EMP",
          {{"COD_EMP", Integer},
           {"COD_DOC", Integer},
           {"COD_PARC", Integer},
           {"COD_FORNECEDOR", Integer},
           {"COD_COMPRADOR", Integer},
           {"DAT_CADASTRO", Date},
           {"DAT_VENCIMENTO", Date},
           {"DAT_EMISSAO", Date},
           {"VLR_NOTA_FICAL", Decimal, 15, 2},
           {"VLR_TITULO", Decimal, 15, 2},
           {"DES_OBS", String, 80},
           {"COD_TIP_DOC", Integer},
           {"COD_CONTA", Integer},
           {"DAT_PGTO_TOTAL", Date},
           {"COD_PEDIDO", Integer},
           {"VLR_PGTO", Decimal, 15, 2},
           {"VLR_JURO_DIARIO", Decimal, 15, 2},
           {"VLR_DESCONTO", Decimal, 15, 2},
           {"PER_MULTA", Decimal, 15, 2},
           {"VLR_MULTA_PG", Decimal, 15, 2},
           {"VLR_JURO_PG", Decimal, 15, 2},
           {"COD_USUARIO", Integer},
           {"STA_SUSPENSO", String, 1}});
    Rotulos(CdsContaPagar, {{"COD_PARC", "Cód. parc."},
                            {"DAT_VENCIMENTO", "Vencimento"},
                            {"VLR_TITULO", "Vlr. Parc."},
                            {"DES_OBS", "Obs.: Título"}});
    // One string feeds both the date format and the edit mask, so both always cover the same four
    // columns.
    const QString datas = "DAT_CADASTRO;DAT_VENCIMENTO;DAT_EMISSAO;DAT_PGTO_TOTAL";
    for (data::Field* f : CdsContaPagar.fieldList(datas))
        f->setDisplayFormat("dd/MM/yyyy");
    // Mascara applies the same mask used on the header's issue date to each of these four date
    // columns.
    Mascara(CdsContaPagar, datas, "!99/99/9999;1;_");
    for (data::Field* f : CdsContaPagar.fieldList("VLR_NOTA_FICAL;VLR_TITULO"))
        f->setDisplayFormat("#0.00");
    // Only three payable columns are required here; the installment number and dates are not.
    Obrigatorios(CdsContaPagar, "COD_EMP;COD_DOC;COD_FORNECEDOR");

    // The document-type list has only a code and a description, and it is the source of the
    // payables' lookup column.
    chain(sdsTipoDoc, dspTipoDoc, cdsTipoDoc,
          "select\ntip_documento.cod_tip_doc,\ntip_documento.des_tip_doc\n from tip_documento",
          {{"COD_TIP_DOC", Integer}, {"DES_TIP_DOC", String, 20}});
    cdsTipoDoc.field("COD_TIP_DOC").setRequired(true);
    // Tipo_documento looks up each payable's COD_TIP_DOC in cdsTipoDoc and shows the matching
    // DES_TIP_DOC as a 20-character string. If no row matches, the lookup has nothing to show.
    CdsContaPagar
        .addLookupField("Tipo_documento", String, 20, "COD_TIP_DOC", cdsTipoDoc, "COD_TIP_DOC", "DES_TIP_DOC")
        .setDisplayLabel("Tipo de Documento");

    // The entry types carry both CFOPs, in-state and interstate, plus the flag read as whether to
    // create payables.
    chain(SdsTipEntrada, DspTipEntrada, CdsTipEntrada, "Select * from TIP_ENTRADA",
          {{"COD_TIP_ENTRADA", Integer},
           {"DES_TIP", String, 20},
           {"COD_CFOP_ESTADUAL", String, 6},
           {"COD_CFOP_INTER", String, 6},
           {"SIT_GERAR_TITULO", String, 1}});
    Rotulos(CdsTipEntrada, {{"COD_TIP_ENTRADA", "Código tipo entrada"},
                            {"DES_TIP", "Descrição tipo"},
                            {"COD_CFOP_ESTADUAL", "Código c.f.op. estadual"},
                            {"COD_CFOP_INTER", "Código c.f.op. inter"},
                            {"SIT_GERAR_TITULO", "Cadastra titulo"}});
    CdsTipEntrada.field("COD_TIP_ENTRADA").setRequired(true);

    // The tables of the master-data module, with its columns.
    chain(SdsFornecedor, DspFornecedor, CdsFornecedor, "Select * from FORNECEDOR");
    // These five chains are given no column list; their columns come from DMCadastro in the loop
    // below.
    chain(SdsUf, DspUf, CdsUf, "Select * from UF");
    chain(SdsComprador, DspComprador, CdsComprador, "Select * from COMPRADOR");
    chain(SdsEmbalagem, DspEmbalagem, CdsEmbalagem, "Select * from EMBALAGEM");
    chain(SdsProduto, DspProduto, CdsProduto, "Select * from PRODUTO");
    // Each pair maps this module's dataset to the DMCadastro dataset whose columns it copies.
    const std::pair<data::ClientDataSet*, data::ClientDataSet*> cadastros[] = {
        {&CdsFornecedor, &DMCadastro->CdsFornecedor},
        {&CdsUf, &DMCadastro->CdsUf},
        {&CdsComprador, &DMCadastro->CdsComprador},
        {&CdsEmbalagem, &DMCadastro->CdsEmbalagem},
        {&CdsProduto, &DMCadastro->CdsProduto}};
    for (const auto& [cds, modelo] : cadastros)
        DeclaraCamposComo(*cds, *modelo);
    // The company parameters keep an explicit column list of their own, rather than a copy from
    // DMCadastro.
    chain(SdsParamEmp, DspParamEmp, CdsParamEmp, "Select * from PARAM_EMP",
          {{"COD_EMP", Integer},
           {"QTD_ITEM_NOTA", Integer},
           {"PER_JURO_ATRAZO", Decimal, 15, 3},
           {"COD_ORCAMENTO", Integer},
           {"COD_SERIE", String, 2},
           {"DES_MENSAGEM_NF", String, 80},
           {"PER_PIS", Decimal, 15, 3},
           {"PER_COFINS", Decimal, 15, 3},
           {"COD_TABELA_BASE", Integer},
           {"PER_CUSTO_OPERACIONAL", Decimal, 15, 3},
           {"QTD_DIAS_BLOQUEIO", Integer}});

    // Turns on autoRefresh and fetchDetailsOnDemand for each provider Providers() returns. The
    // next two lines must follow this loop, or the loop would overwrite their empty options.
    for (data::Provider* dsp : Providers())
        dsp->setOptions({.autoRefresh = true, .fetchDetailsOnDemand = true});
    // The payables and document-type providers go back to default options, without auto refresh or
    // on-demand details.
    DspContaPagar.setOptions({});
    dspTipoDoc.setOptions({});

    // The scratch provider reads through the caller's SQL dataset, not one of this module's. With
    // allowCommandText set, cdsSQL can send its own statement text.
    dspSQL.setDataSet(&Scratch);
    dspSQL.setOptions({.allowCommandText = true});
    cdsSQL.setProvider(&dspSQL);
    // The scratch pair is registered only after it is fully wired to its provider and dataset.
    registra(dspSQL);
    registra(cdsSQL);

    // This is the only chain opened at construction, so the Tipo_documento lookup can resolve as
    // soon as payables are added.
    cdsTipoDoc.open();
}

// Every member is an ordinary object of the class, so the default destructor releases them.
TDMEntrada::~TDMEntrada() = default;
