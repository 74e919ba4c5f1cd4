// The sales module's frame: the order header and items, the product row, the scratch datasets and
// the client search.
#include "U_DMVenda.h"

#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Dialogs.h"

// A single module instance for the whole program, created on first use by CriaDMVenda.
std::unique_ptr<TDMVenda> DMVenda;

TDMVenda& CriaDMVenda()
{
    // Only the first call builds the module, from DMPrincipal's main connection and scratch
    // dataset; every later call returns that same instance. DMPrincipal must therefore exist
    // before the first call.
    if (!DMVenda)
        DMVenda = std::make_unique<TDMVenda>(DMPrincipal->SQLCnctnPrincipal, DMPrincipal->SdsSQL);
    return *DMVenda;
}

TDMVenda::TDMVenda(db::Connection& connection, data::SqlDataSet& Scratch) : TDataModule(connection)
{
    // Every stored procedure runs on the module's own connection.
    for (data::StoredProc* sp : {&spApagaCarga, &spValidaProdFiscal, &spValidaCusto, &spRetSitProd,
                                 &spValidaDesc, &spTituloVenc, &spRetQtdLoteDisp, &spRetLoteDisp})
        sp->setConnection(&connection);
    // The order form calls these for every item.
    for (data::StoredProc* sp :
         {&spValidaProdFiscal, &spValidaCusto, &spRetSitProd, &spValidaDesc, &spRetQtdLoteDisp})
        sp->setKeepPrepared(true);
    // The checks write nothing.
    for (data::StoredProc* sp : {&spValidaProdFiscal, &spValidaCusto, &spRetSitProd, &spValidaDesc,
                                 &spTituloVenc, &spRetQtdLoteDisp})
        sp->setReadsOnly(true);
    // Both providers read through the same scratch dataset. allowCommandText lets the client
    // datasets send their own SQL text through them.
    for (data::Provider* dsp : {&dspSQL, &dspSQLAux}) {
        dsp->setDataSet(&Scratch);
        dsp->setOptions({.allowCommandText = true});
        registra(*dsp);
    }
    cdsSQL.setProvider(&dspSQL);
    cdsSQLAux.setProvider(&dspSQLAux);
    // cdsConTituloReceber shares dspSQL with cdsSQL, so both run their statements through the same
    // scratch dataset.
    cdsConTituloReceber.setProvider(&dspSQL);
    for (data::ClientDataSet* cds : {&cdsSQL, &cdsSQLAux, &cdsConTituloReceber})
        registra(*cds);
    CriaPedidos();
    CriaConsultas();
}

TDMVenda::~TDMVenda() = default;

void TDMVenda::CriaPedidos()
{
    using enum data::FieldType;

    // The order form's openers replace the statement.
    chain(SdsPedidoCab, DspPedidoCab, CdsPedidoCab,
          "select * from PEDIDO_CAB where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO",
          {{"COD_EMP", Integer},
           {"COD_PEDIDO", Integer},
           {"COD_CLIENTE", Integer},
           {"COD_VENDEDOR", Integer},
           {"COD_COND_PGTO", Integer},
           {"DAT_CADASTRO", Date},
           {"SIT_FATURADO", String, 1},
           {"COD_CARGA", Integer},
           {"STA_CANCELADO", String, 1},
           {"BLQ_CREDITO", String, 1},
           {"BLQ_ESTOQUE", String, 1},
           {"VLR_TOTAL_BRUTO", Decimal, 15, 2},
           {"VLR_TOTAL_DESC", Decimal, 15, 2},
           {"COD_TIP_DOC", Integer},
           {"COD_TIP_VENDA", Integer},
           {"SdsPedidoItem", DataSet},
           {"TOT_PESO", Decimal, 15, 3},
           {"TOT_VOLUME", Decimal, 15, 3},
           {"COD_PLACA", String, 8},
           {"COD_TRANSPORTADORA", Integer},
           {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
           {"FRETE", Integer},
           {"DATA_ENTREGA", Date},
           {"COD_TAB_PRECO", Integer},
           {"NUM_REMESSA", String, 11},
           {"VLR_IPI", Decimal, 15, 2},
           {"VLR_FRETE", Decimal, 15, 2},
           {"VLR_OUTRAS_DESP", Decimal, 15, 2},
           {"NUM_PEDIDO_CLIENTE", String, 20},
           {"OBSERVACAO", String, 600},
           {"NUM_VIAS_PEDIDO", Integer},
           {"PERC_COM", Decimal, 15, 2}});
    // KeyOnly makes updates and deletes find the header row by its key fields alone, so a change
    // another user made to other columns does not make the write fail.
    DspPedidoCab.setOptions({.autoRefresh = true, .fetchBlobsOnDemand = true});
    DspPedidoCab.setUpdateMode(data::UpdateMode::KeyOnly);
    // The headers are fetched one row per packet; the statement selects a single order by its key.
    CdsPedidoCab.setPacketRecords(1);
    for (const auto& [campo, rotulo] : {std::pair{"COD_EMP", "Código empresa"},
                                        {"COD_PEDIDO", "Código pedido"},
                                        {"COD_CLIENTE", "Código cliente"},
                                        {"COD_VENDEDOR", "Código vendedor"},
                                        {"COD_COND_PGTO", "Código condição pagamento"},
                                        {"DAT_CADASTRO", "Data cadastro"},
                                        {"SIT_FATURADO", "Situação faturado"},
                                        {"COD_CARGA", "Código carga"},
                                        {"STA_CANCELADO", "Status cancelado"},
                                        {"BLQ_CREDITO", "Bloqueio crédito"},
                                        {"BLQ_ESTOQUE", "Bloqueio estoque"},
                                        {"VLR_TOTAL_BRUTO", "Valor total bruto"},
                                        {"VLR_TOTAL_DESC", "Valor total desconto"},
                                        {"COD_TIP_DOC", "Código tipo documento"},
                                        {"COD_TIP_VENDA", "Código tipo de venda"},
                                        {"TOT_VOLUME", "Volume"},
                                        {"DATA_ENTREGA", "Data Entrega"},
                                        {"OBSERVACAO", "Obs. NFE"}})
        CdsPedidoCab.field(campo).setDisplayLabel(QString::fromUtf8(rotulo));
    // In the edit mask, 1 keeps the slashes in the stored text and _ marks unfilled positions.
    // DATA_ENTREGA, below, gets the mask but no display format.
    CdsPedidoCab.field("DAT_CADASTRO").setDisplayFormat("dd/MM/yyyy").setEditMask("!99/99/9999;1;_");
    CdsPedidoCab.field("DATA_ENTREGA").setEditMask("!99/99/9999;1;_");
    // With the ",0.00" format, 1234.5 is shown with a thousands separator and two decimals. Only
    // the two totals below also get an edit format.
    for (data::Field* f : CdsPedidoCab.fieldList("VLR_TOTAL_BRUTO;VLR_TOTAL_DESC;VLR_DESCONTO_COMERCIAL;VLR_"
                                                 "IPI;VLR_FRETE;VLR_OUTRAS_DESP;PERC_COM"))
        f->setDisplayFormat(",0.00");
    for (data::Field* f : CdsPedidoCab.fieldList("VLR_TOTAL_BRUTO;VLR_TOTAL_DESC"))
        f->setEditFormat("0.00");
    // New headers start these four values at 0 instead of empty.
    for (data::Field* f : CdsPedidoCab.fieldList("VLR_DESCONTO_COMERCIAL;VLR_FRETE;VLR_OUTRAS_DESP;PERC_COM"))
        f->setDefaultExpression("0");
    // A refused header row only shows the database's message; the reconcile action is left as it
    // was.
    CdsPedidoCab.onReconcileError.set(
        [this](data::ClientDataSet& ds, const data::ReconcileError& e, data::UpdateKind k,
               data::ReconcileAction& a) { CdsPedidoCabReconcileError(ds, e, k, a); });

    // The items of the header's row, reaching the client inside it and applied with it.
    SdsPedidoItem.setConnection(&Conexao());
    SdsPedidoItem.setCommandText(
        "select * from PEDIDO_ITEM where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO");
    // SdsPedidoItem's :COD_EMP and :COD_PEDIDO are filled from the same-named fields of
    // dsPedidoCab, so it reads the items of the header that is current.
    SdsPedidoItem.setDataSource(&dsPedidoCab);
    const QList<Coluna> item = {{"COD_EMP", Integer},
                                {"COD_PEDIDO", Integer},
                                {"COD_PRODUTO", Integer},
                                {"DAT_PEDIDO", Date},
                                {"COD_CARGA", Integer},
                                {"QTD_PEDIDO", Integer},
                                {"QTD_VENDA", Integer},
                                {"VLR_PRC_TABELA", Decimal, 15, 6},
                                {"PER_DESC", Decimal, 15, 2},
                                {"DES_EMBALAGEM", String, 10},
                                {"COD_PROD_EMB", Integer},
                                {"COD_EMBALAGEM", Integer},
                                {"PER_DESC_TABELA", Decimal, 15, 3},
                                {"VLR_PESO_TOTAL", Decimal, 15, 3},
                                {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
                                {"VLR_CUSTO_EMB", Decimal, 15, 2},
                                {"PER_IPI", Decimal, 15, 2},
                                {"VLR_IPI", Decimal, 15, 8},
                                {"NUM_LOTE", String, 20}};
    declara(CdsPedidoItem, item);
    // An item cannot be posted without its company, order, product and package-product codes.
    for (data::Field* f : CdsPedidoItem.fieldList("COD_EMP;COD_PEDIDO;COD_PRODUTO;COD_PROD_EMB"))
        f->setRequired(true);
    // The key the rows are written by; NUM_LOTE joins it when the company requires lots.
    for (data::Field* f : CdsPedidoItem.fieldList("COD_EMP;COD_PEDIDO;COD_PROD_EMB;NUM_LOTE"))
        f->setInKey(f->name() != "NUM_LOTE");
    CdsPedidoItem.field("DAT_PEDIDO").setDisplayFormat("dd/MM/yyyy");
    CdsPedidoItem.field("PER_DESC").setDisplayFormat(",0.00");
    CdsPedidoItem.field("PER_IPI").setDisplayFormat(",0.00");
    // DES_PRODUTO is computed on the client, never stored, and cannot be typed into.
    CdsPedidoItem.addField("DES_PRODUTO", String, 40, data::FieldKind::Calculated).setReadOnly(true);
    // These are internally calculated currency fields with four decimals, and the aggregates below
    // sum them. For example, items with VLR_TOTAL 100 and 50 and Vlr_tot_ipi 10 and 5 give a
    // Vlr_Total_Pedido of 165.
    for (const char* nome : {"VLR_TOTAL", "VLR_DESC_TOTAL", "Vlr_tot_ipi"})
        CdsPedidoItem.addField(nome, Currency, 0, data::FieldKind::InternalCalc, 4).setDisplayFormat(",0.00");
    CdsPedidoItem.addAggregateField("Vlr_Total_Pedido", "sum( VLR_TOTAL + Vlr_tot_ipi)")
        .setDisplayFormat(",0.00");
    CdsPedidoItem.addAggregateField("Vlr_Desc_Total_Pedido", "sum( VLR_DESC_TOTAL )")
        .setDisplayFormat(",0.00");
    // count(COD_PROD_EMB) counts the items, although it is shown with two decimals.
    CdsPedidoItem.addAggregateField("Qtd_itens", "count(COD_PROD_EMB)").setDisplayFormat(",0.00");
    CdsPedidoItem.addAggregateField("Vlr_total_ipi", "sum(vlr_tot_ipi)").setDisplayFormat(",0.00");
    // The index without the lot is unique and is the active one, so each package product appears
    // once per order. The lot index allows the same package product once per distinct lot.
    CdsPedidoItem.addIndex("CDS_PEDIDO_ITEM", "COD_EMP;COD_PEDIDO;COD_PROD_EMB", {.unique = true});
    CdsPedidoItem.addIndex("CDS_PEDIDO_ITEM_LOTE", "COD_EMP;COD_PEDIDO;COD_PROD_EMB;NUM_LOTE",
                           {.unique = true});
    CdsPedidoItem.setIndexName("CDS_PEDIDO_ITEM");
    // The items are bound to the header's nested field only after their fields and indexes are
    // declared.
    CdsPedidoItem.setDataSetField(CdsPedidoCab.field("SdsPedidoItem"));
    CdsPedidoItem.onReconcileError.set(
        [this](data::ClientDataSet& ds, const data::ReconcileError& e, data::UpdateKind k,
               data::ReconcileAction& a) { CdsPedidoItemReconcileError(ds, e, k, a); });
    registra(CdsPedidoItem);

    chain(SdsConProduto, dspConProduto, cdsConProduto,
          "Select * from PRODUTO where COD_EMP = :COD_EMP AND COD_PRODUTO = :COD_PRODUTO",
          {{"COD_EMP", Integer},
           {"COD_PRODUTO", Integer},
           {"DES_PRODUTO", String, 40},
           {"COD_FORNECEDOR", Integer},
           {"COD_GRUPO_PRODUTO", Integer},
           {"VLR_PESO_UNITARIO", Decimal, 15, 3},
           {"VLR_CUBAGEM_CX", Decimal, 15, 3},
           {"COD_SIT_PRODUTO", Integer},
           {"QTD_UND_CX", Decimal, 15, 3},
           {"COD_CTF", Integer},
           {"DAT_MOVIMENTO", Date},
           {"TIP_EST_NEG", String, 1},
           {"PER_IPI", Decimal, 15, 3},
           {"QTD_EST", Decimal, 15, 3},
           {"QTD_A_FATURAR", Decimal, 15, 3},
           {"ESTOQUEPORLOTE", String, 1}});
    // Stock columns change under it (other orders, invoices): a row is found by its key alone.
    dspConProduto.setUpdateMode(data::UpdateMode::KeyOnly);
    for (data::Field* f : cdsConProduto.fieldList("COD_EMP;COD_PRODUTO"))
        f->setRequired(true);

    chain(sqldsConCadCliente, dspConCadCliente, cdsConCadCliente, TDMCadastro::ConsultaClienteSql(),
          TDMCadastro::ColunasConsultaCliente());
    TDMCadastro::FormatosPadrao(cdsConCadCliente);
    // Clients are fetched in batches of 50 rows as the search scrolls.
    cdsConCadCliente.setPacketRecords(50);
    dspConCadCliente.setOptions({.allowCommandText = true}); // the order form reads its client by code
    // Selects of tables alone that the order form runs again at every order: kept prepared.
    for (data::SqlDataSet* sds : {&SdsPedidoCab, &SdsPedidoItem, &sqldsConCadCliente})
        sds->setKeepPrepared(true);
}

namespace {

// Creates the statement on first use and stores it in the caller's pointer; each later call
// returns that same statement. Sql is read only at creation, so a later call with a different text
// still gets the first statement.
db::Statement& Mantido(std::unique_ptr<db::Statement>& Comando, db::Connection& Conexao, const char* Sql)
{
    if (!Comando)
        Comando = std::make_unique<db::Statement>(Conexao, QString::fromLatin1(Sql));
    return *Comando;
}

} // namespace

db::Statement& TDMVenda::LePreco()
{
    // The left join still returns a price row that has no matching package row, with DES_EMBALAGEM
    // and QTD_A_RETIRAR empty. All four parameters must be set before the statement runs.
    return Mantido(
        m_lePreco, Conexao(),
        "select tp.COD_PRODUTO, tp.COD_EMBALAGEM, tp.VLR_PRECO_AVISTA, tp.PER_DESC, tp.DAT_PROMOCAO, "
        "tp.PER_DESC_PROMOCAO, e.DES_EMBALAGEM, e.QTD_A_RETIRAR from TABELA_PRECO tp "
        "left join EMBALAGEM e on e.COD_EMP = tp.COD_EMP and e.COD_PRODUTO = tp.COD_PRODUTO "
        "and e.COD_EMBALAGEM = tp.COD_EMBALAGEM "
        "where tp.COD_EMP = :COD_EMP and tp.COD_TABELA_VENDA = :COD_TABELA_VENDA "
        "and tp.COD_PRODUTO = :COD_PRODUTO and tp.COD_EMBALAGEM = :COD_EMBALAGEM");
}

db::Statement& TDMVenda::LeProduto()
{
    return Mantido(m_leProduto, Conexao(),
                   "select DES_PRODUTO, PER_IPI from PRODUTO where COD_EMP = :COD_EMP and "
                   "COD_PRODUTO = :COD_PRODUTO");
}

db::Statement& TDMVenda::LeJuroPrazo()
{
    // The term is found by matching PRZ_TABELA.DES_PRZ to the payment condition's DES_PRZ_TABELA
    // within the given table. Because the join is inner, no row comes back when the table has no
    // such term.
    return Mantido(m_leJuroPrazo, Conexao(),
                   "select t.PER_JURO from COND_PGTO c join PRZ_TABELA t on t.COD_EMP = :COD_EMP "
                   "and t.COD_TABELA_VENDA = :COD_TABELA_VENDA and t.DES_PRZ = c.DES_PRZ_TABELA "
                   "where c.COD_COND_PGTO = :COD_COND_PGTO");
}

db::Statement& TDMVenda::LeMovimentaEstoque()
{
    // Reads one sale type by :COD, without a company.
    return Mantido(m_leMovimentaEstoque, Conexao(),
                   "select MOVIMENTA_ESTOQUE from TIP_VENDA where COD_TIP_VENDA = :COD");
}

// Only shows the message. The action argument is left unchanged, so the reconcile outcome is the
// one the dataset already set.
void TDMVenda::CdsPedidoCabReconcileError(data::ClientDataSet&, const data::ReconcileError& E,
                                          data::UpdateKind, data::ReconcileAction&)
{
    ui::showMessage(E.message());
}

// Handles item refusals the same way as header refusals: the message is shown and the action is
// left as set.
void TDMVenda::CdsPedidoItemReconcileError(data::ClientDataSet&, const data::ReconcileError& E,
                                           data::UpdateKind, data::ReconcileAction&)
{
    ui::showMessage(E.message());
}
