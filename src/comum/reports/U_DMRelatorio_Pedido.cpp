// Order prints, stock movements, the picking list, the purchase-entry mirror and the bank-slip rows.
#include "U_DMRelatorio.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

namespace {

// Rows of one order, or of every order of the company with a quote ("OC") of the load.
const QString PorPedido = QStringLiteral("%1COD_EMP = :COD_EMP and %1COD_PEDIDO = :COD_PEDIDO");
// %1 is a table prefix: empty for the view VWPEDIDO_ITEM and "PEDIDO_ITEM." for the item
// statement. COD_EMP appears twice under one parameter name, so one bound value serves both.
const QString PorOrcamentosDaCarga = QStringLiteral(
    "%1COD_EMP = :COD_EMP and %1COD_PEDIDO in (select NOTA_CAB.COD_PEDIDO from NOTA_CAB "
    "where NOTA_CAB.COD_EMP = :COD_EMP and NOTA_CAB.COD_CARGA = :COD_CARGA and NOTA_CAB.COD_SERIE = 'OC')");

// %1 takes one of the two selections above, already prefixed.
const QString ItensPedido = QStringLiteral(
    "Select PEDIDO_ITEM.*, PRODUTO.DES_PRODUTO, PRODUTO.RUA, PRODUTO.BLOCO, PRODUTO.NIVEL, "
    "PRODUTO.COD_PROD_FORN from PEDIDO_ITEM join PRODUTO on (PRODUTO.COD_EMP = PEDIDO_ITEM.COD_EMP and "
    "PRODUTO.COD_PRODUTO = PEDIDO_ITEM.COD_PRODUTO) where %1 "
    "order by PEDIDO_ITEM.COD_PEDIDO, PEDIDO_ITEM.COD_PROD_EMB, PEDIDO_ITEM.NUM_LOTE");

// Binds the values whose parameters the statement has.
void vinculaParametros(data::Params& params, std::initializer_list<std::pair<const char*, db::Value>> valores)
{
    // Names the statement does not have are skipped: with PorPedido there is no COD_CARGA, so a
    // passed load is ignored.
    for (const auto& [nome, valor] : valores)
        if (data::Param* p = params.findParam(QLatin1String(nome)))
            p->setValue(valor);
}

} // namespace

// Sets up the statements and fields of the order reports. The item statement set here is replaced
// on each ImprimePedido, and the boleto fields are only declared: the dataset is created in
// GeraBoletos.
void TDMRelatorio::ConfiguraPedido()
{
    using enum data::FieldType;

    // The order view with no filter and no parameters.
    chain(SdsPedidoCab, DspPedidoCab, cdsPedidoCab, "SELECT * FROM vwpedido_item");
    // An initial statement for one order; ImprimePedido sets the statement again for each print.
    chain(SdsPedidoItem, DspPedidoItem, CdsPedidoItem, ItensPedido.arg(PorPedido.arg("PEDIDO_ITEM.")));
    for (const char* campo : {"VLR_TOTAL_ITEM", "VLR_DESCONTO", "VLR_LIQUIDO"})
        CdsPedidoItem.addField(QLatin1String(campo), Currency, 0, data::FieldKind::Calculated);
    // Quantity and discount as stored (a 2,5 % discount is not taken for 2 %), each amount in cents
    // as the database rounds the order's lines, so the printed lines add up to the order's totals.
    CdsPedidoItem.onCalcFields.set([](data::DataSet& ds) {
        const db::Decimal qtd = ds.field("QTD_PEDIDO").asDecimal();
        const db::Decimal preco = ds.field("VLR_PRC_TABELA").asDecimal();
        // The discount is per unit: PER_DESC 2,5 becomes 0,025 by the division, and times a price
        // of 12,00 gives 0,30.
        const db::Decimal desconto = ds.field("PER_DESC").asDecimal().divided(db::Decimal(100, 0), 6) * preco;
        // With a quantity of 4 and the numbers above: total 48,00, discount 1,20 and net 46,80,
        // each brought to cents on its own.
        ds.field("VLR_TOTAL_ITEM").setAsCurrency(Centavos(qtd * preco));
        ds.field("VLR_DESCONTO").setAsCurrency(Centavos(desconto * qtd));
        ds.field("VLR_LIQUIDO").setAsCurrency(Centavos((preco - desconto) * qtd));
    });

    // The due dates of the order the report shows (a section opened again for each order).
    sdsVencTitulosPed.setConnection(&Conexao());
    // Only titles of invoices not marked 'S' in STA_DEV_CANCEL; the order parameter is the
    // lowercase codpedido, bound by that name below.
    sdsVencTitulosPed.setCommandText(
        "select conta_receber.cod_doc, conta_receber.cod_parc, conta_receber.dat_vencimento, "
        "conta_receber.vlr_titulo from conta_receber "
        "join nota_cab on (nota_cab.cod_emp = conta_receber.cod_emp and "
        "nota_cab.cod_cliente = conta_receber.cod_cliente and "
        "nota_cab.cod_nota_fiscal = conta_receber.cod_nota_fiscal) "
        "where nota_cab.cod_emp = :COD_EMP and nota_cab.cod_pedido = :codpedido and "
        "NOTA_CAB.STA_DEV_CANCEL <> 'S' "
        "order by conta_receber.cod_doc, conta_receber.cod_parc, conta_receber.dat_vencimento");
    // Runs for each order the report shows: the dataset is closed, bound to that master row's
    // company and order, and opened again, so each order gets only its own due dates.
    RvDsVencTitulosPed.onOpen.set([this](report::DataSetConnection& c) {
        sdsVencTitulosPed.close();
        sdsVencTitulosPed.params().param("COD_EMP").setValue(c.masterValue("COD_EMP"));
        sdsVencTitulosPed.params().param("codpedido").setValue(c.masterValue("COD_PEDIDO"));
        sdsVencTitulosPed.open();
    });

    // Its four parameters are bound by ImprimeEspelhoEntrada before the report runs; nothing here
    // gives them values.
    sdsRelEntrada.setConnection(&Conexao());
    sdsRelEntrada.setCommandText(
        "select nota_cab_ent.cod_nota_fiscal, nota_cab_ent.cod_serie, nota_cab_ent.dat_entrada, "
        "nota_cab_ent.dat_emissao, FORNECEDOR.nom_razao_social, fornecedor.nom_fantasia, "
        "nota_itens_ent.cod_produto, PRODUTO.des_produto, PRODUTO.qtd_und_cx, nota_itens_ent.qtd_compra, "
        "PRODUTO.vlr_cue_penultimo, nota_itens_ent.vlr_cue, nota_itens_ent.vlr_total from nota_cab_ent "
        "JOIN nota_itens_ent ON (nota_itens_ent.cod_emp = nota_cab_ent.cod_emp AND "
        "nota_itens_ent.cod_nota_fiscal = nota_cab_ent.cod_nota_fiscal AND "
        "nota_itens_ent.cod_serie = nota_cab_ent.cod_serie AND "
        "nota_itens_ent.cod_fornecedor = nota_cab_ent.cod_fornecedor) "
        "JOIN PRODUTO ON (produto.cod_emp = nota_itens_ent.cod_emp AND "
        "produto.cod_produto = nota_itens_ent.cod_produto) "
        "JOIN FORNECEDOR ON (FORNECEDOR.cod_emp = nota_cab_ent.cod_emp AND "
        "FORNECEDOR.cod_fornecedor = nota_cab_ent.cod_fornecedor) "
        "where nota_cab_ent.cod_emp = :COD_EMP AND nota_cab_ent.cod_nota_fiscal = :COD_NOTA AND "
        "nota_cab_ent.cod_serie = :COD_SERIE AND nota_cab_ent.cod_fornecedor = :COD_FORN "
        "order by nota_itens_ent.cod_prod_emb, nota_itens_ent.num_lote");
    // Reopens with the values bound at that moment, so each run of the mirror reads the current
    // entry.
    RvdsRelEntrada.onOpen.set([this](report::DataSetConnection&) {
        sdsRelEntrada.close();
        sdsRelEntrada.open();
    });

    // CdsSQL starts without a statement; each print below sets its own text before opening it.
    scratch(CdsSQL, dspSQL, {});
    // Only titles of the load whose order's document type has STA_EMITE_BOLETO = 'S'. Every join
    // is inner, so a title whose client has no district, city or current account row is not
    // returned.
    scratch(CdsTituloReceberBoleto, dspSQL,
            "select CONTA_RECEBER.COD_EMP, CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC "
            "from CONTA_RECEBER "
            "join EMPRESA on (EMPRESA.COD_EMP = CONTA_RECEBER.COD_EMP) "
            "join CLIENTE on (CLIENTE.COD_EMP = CONTA_RECEBER.COD_EMP and "
            "CLIENTE.COD_CLIENTE = CONTA_RECEBER.COD_CLIENTE) "
            "join BAIRRO on (CLIENTE.COD_SETOR = BAIRRO.COD_BAIRRO) "
            "join CIDADE on (CIDADE.COD_CIDADE = CLIENTE.COD_CIDADE) "
            "join PEDIDO_CAB on (PEDIDO_CAB.COD_EMP = CONTA_RECEBER.COD_EMP and "
            "PEDIDO_CAB.COD_PEDIDO = CONTA_RECEBER.COD_PEDIDO) "
            "join CONTA_CORRENTE on (CONTA_CORRENTE.COD_EMP = CONTA_RECEBER.COD_EMP and "
            "CONTA_CORRENTE.COD_BANCO = CONTA_RECEBER.COD_BANCO and "
            "CONTA_CORRENTE.COD_AGENCIA = CONTA_RECEBER.COD_AGENCIA and "
            "CONTA_CORRENTE.COD_CONTA_CORRENTE = CONTA_RECEBER.COD_CONTA) "
            "join TIP_DOCUMENTO on (TIP_DOCUMENTO.COD_EMP = PEDIDO_CAB.COD_EMP and "
            "TIP_DOCUMENTO.COD_TIP_DOC = PEDIDO_CAB.COD_TIP_DOC) "
            "where TIP_DOCUMENTO.STA_EMITE_BOLETO = 'S' and CONTA_RECEBER.COD_EMP = :COD_EMP and "
            "CONTA_RECEBER.COD_CARGA = :COD_CARGA "
            "order by CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC");

    // The slip's fields as name, type and size; size 0 is passed for the types that take no
    // length.
    const struct
    {
        const char* Nome;
        data::FieldType Tipo;
        int Tamanho;
    } CamposBoleto[] = {
        {"NomeBanco", String, 30},
        {"CodigoBanco", String, 5},
        {"LinhaDigitavel", String, 80},
        {"DataVencimento", Date, 0},
        {"LocalPagamento", String, 80},
        {"AgenciaCodigoCedente", String, 25},
        {"NomeCedente", String, 80},
        {"NossoNumero", String, 20},
        {"DataDocumento", Date, 0},
        {"NumeroDocumento", String, 25},
        {"EspecieDocumento", String, 2},
        {"Aceite", String, 1},
        {"DataProcessamento", Date, 0},
        {"ValorDocumento", Currency, 0},
        {"UsoBanco", String, 10},
        {"Carteira", String, 5},
        {"Especie", String, 2},
        {"QuantidadeMoeda", Integer, 0},
        {"ValorMoeda", Float, 0},
        {"ValorDescontoAbatimento", Float, 0},
        {"ValorDescontoAbatimentoB", Float, 0},
        {"ValorMoraMulta", Float, 0},
        {"ValorMoraMultaB", Float, 0},
        {"ValorCobrado", Float, 0},
        {"SacadoCPFCGC", String, 18},
        {"CodigoBaixa", String, 20},
        {"InstrucaoLinha1", String, 100},
        {"InstrucaoLinha2", String, 50},
        {"InstrucaoLinha3", String, 50},
        {"InstrucaoLinha4", String, 50},
        {"InstrucaoLinha5", String, 50},
        {"SacadoNome", String, 80},
        {"SacadoRuaNumeroComplemento", String, 80},
        {"SacadoCepBairroCidadeEstado", String, 80},
        {"SacadoCep", String, 10},
        {"SacadoBairro", String, 30},
        {"SacadoEstado", String, 15},
        {"SacadoInscricaoEstadual", String, 30},
        {"CodBarras", Blob, 0},
        {"CodBarrasCodigo", String, 70},
    };
    for (const auto& c : CamposBoleto)
        cdsBoleto.addField(QLatin1String(c.Nome), c.Tipo, c.Tamanho);
}

// Picks the rows to print. A given order selects that order alone. Without one (-1), series "OC"
// selects every quote of the load, and any other series prints nothing. The same selection feeds
// both the view rows and the item statement.
void TDMRelatorio::ImprimePedido(const QString& Relatorio, int CodEmp, int CodCarga, const QString& Serie,
                                 int CodPedido)
{
    QString selecao;
    if (CodPedido != -1)
        selecao = PorPedido; // the load handed with an order is the order's own
    else if (Serie.trimmed() == QLatin1String("OC"))
        selecao = PorOrcamentosDaCarga;
    else
        return;
    // Closed first so the new statement and values take effect on open; here the selection gets no
    // prefix, as it runs on the view.
    CdsSQL.close();
    CdsSQL.setCommandText(QStringLiteral("select * from VWPEDIDO_ITEM where ") + selecao.arg(QString()) +
                          QStringLiteral(" order by COD_PEDIDO, COD_PROD_EMB, NUM_LOTE"));
    // Unused names are skipped: with PorOrcamentosDaCarga the order code -1 has no parameter to
    // fill.
    vinculaParametros(CdsSQL.params(),
                      {{"COD_EMP", CodEmp}, {"COD_CARGA", CodCarga}, {"COD_PEDIDO", CodPedido}});
    CdsSQL.open();
    CdsSQL.first();

    // Closed so its next open runs the statement set below instead of the previous order's.
    CdsPedidoItem.close();
    SdsPedidoItem.setCommandText(ItensPedido.arg(selecao.arg(QStringLiteral("PEDIDO_ITEM."))));
    vinculaParametros(SdsPedidoItem.params(),
                      {{"COD_EMP", CodEmp}, {"COD_CARGA", CodCarga}, {"COD_PEDIDO", CodPedido}});

    // The report is driven by the view rows in CdsSQL.
    RvPedidoVenda.setDataSet(&CdsSQL);
    Executa(Relatorio);
}

// The three order prints differ only in the report they run.
void TDMRelatorio::ImprimePedidoVenda(int CodEmp, int CodCarga, const QString& Serie, int CodPedido)
{
    ImprimePedido(QStringLiteral("RpPedidoVenda"), CodEmp, CodCarga, Serie, CodPedido);
}

void TDMRelatorio::ImprimePedidoVendaRep(int CodEmp, int CodCarga, const QString& Serie, int CodPedido)
{
    ImprimePedido(QStringLiteral("RpPedidoVendaRep"), CodEmp, CodCarga, Serie, CodPedido);
}

void TDMRelatorio::ImprimePedidoVendaRepLat(int CodEmp, int CodCarga, const QString& Serie, int CodPedido)
{
    ImprimePedido(QStringLiteral("RpPedidoVendaRepLat"), CodEmp, CodCarga, Serie, CodPedido);
}

// Shows stock movements from a moment Segundos before the database's current time. With 600
// seconds at 00:05, the start is 23:55 of the day before, so those ten minutes are all included.
void TDMRelatorio::ImprimeMovimentoEstoque(int Segundos, const QDateTime&, const QDateTime&)
{
    // The start is read once from the database's clock: "today, from the time N minutes ago" lost
    // the movements of the day before just after midnight.
    db::Statement agora(Conexao(),
                        "select dateadd(second, 0 - cast(:SEGUNDOS as integer), current_timestamp) "
                        "from rdb$database");
    agora.bind("SEGUNDOS", Segundos);
    agora.execute();
    agora.next();
    // Only the first row of the statement is read; it returns one row.
    AbreMovimentoEstoque(agora.value(0).toDateTime());
    RvDsMovEst.setDataSet(&CdsSQL);
    Executa(QStringLiteral("RptMovEst"));
}

// Opens every movement whose date plus time is at or after Inicio, oldest first.
void TDMRelatorio::AbreMovimentoEstoque(const QDateTime& Inicio)
{
    CdsSQL.close();
    CdsSQL.setCommandText(
        "select movimento_estoque.COD_EMP, movimento_estoque.TIP_ENTRADA, movimento_estoque.COD_PROD, "
        "movimento_estoque.QTD_MOVIMENTO, movimento_estoque.DAT_MOVIMENTO, movimento_estoque.VLR_CUSTO, "
        "movimento_estoque.COD_USUARIO, movimento_estoque.COD_EMB, movimento_estoque.QTD_EST, "
        "movimento_estoque.HORA_MOVI, produto.rua, produto.bloco, produto.nivel, produto.des_produto, "
        "produto.complemento_desc_prod, produto.cod_prod_forn, usuario.nom_usuario, "
        "case movimento_estoque.tip_entrada when 'N' then 'Saida' when 'S' then 'Entrada' end as tpMov "
        "from movimento_estoque "
        "join produto on (produto.cod_emp = movimento_estoque.cod_emp and "
        "produto.cod_produto = movimento_estoque.cod_prod) "
        "join usuario on (usuario.cod_emp = movimento_estoque.cod_emp and "
        "usuario.cod_usuario = movimento_estoque.cod_usuario) "
        "where movimento_estoque.dat_movimento + movimento_estoque.hora_movi >= :INICIO "
        "order by movimento_estoque.dat_movimento, movimento_estoque.hora_movi");
    CdsSQL.params().param("INICIO").setValue(Inicio);
    CdsSQL.open();
    CdsSQL.first();
}

// Lists every allocation of each order that has at least one allocation with status 'M' dated
// today by the database's date. Rows come grouped by exit transaction, then by order.
void TDMRelatorio::ImprimeListaSeparacao()
{
    // One line an allocation: its order's item of the product gives the package (the lowest code
    // when the order holds the product in several packages).
    CdsSQL.close();
    CdsSQL.setCommandText(
        "select pedido_cab.cod_cliente, cliente.nom_razao_social, pedido_cab.cod_pedido, "
        "(select min(pedido_item.cod_prod_emb) from pedido_item "
        "where pedido_item.cod_emp = pedido_item_lote.cod_emp and "
        "pedido_item.cod_pedido = pedido_item_lote.cod_pedido and "
        "pedido_item.cod_produto = pedido_item_lote.cod_produto) as cod_prod_emb, "
        "produto.des_produto, pedido_item_lote.qtd, pedido_item_lote.num_lote, "
        "pedido_item_lote.num_trans_sai, "
        "produto.cod_prod_forn from pedido_item_lote "
        "join pedido_cab on (pedido_cab.cod_emp = pedido_item_lote.cod_emp and "
        "pedido_cab.cod_pedido = pedido_item_lote.cod_pedido) "
        "join cliente on (cliente.cod_emp = pedido_cab.cod_emp and cliente.cod_cliente = "
        "pedido_cab.cod_cliente) "
        "join produto on (produto.cod_emp = pedido_item_lote.cod_emp and "
        "produto.cod_produto = pedido_item_lote.cod_produto) "
        "where exists (select 1 from pedido_item_lote hoje where hoje.cod_emp = pedido_item_lote.cod_emp and "
        "hoje.cod_pedido = pedido_item_lote.cod_pedido and hoje.status = 'M' and hoje.data = current_date) "
        "order by pedido_item_lote.num_trans_sai, pedido_cab.cod_pedido, produto.des_produto, "
        "pedido_item_lote.num_lote");
    CdsSQL.open();
    CdsSQL.first();
    RvDsListaSep.setDataSet(&CdsSQL);
    Executa(QStringLiteral("rptListaSep1"));
}

void TDMRelatorio::ImprimeEspelhoEntrada(int CodEmp, int CodNotaFiscal, int CodFornecedor,
                                         const QString& Serie)
{
    // Binds the mirror's four parameters; the report's onOpen handler then reopens sdsRelEntrada
    // with them.
    vinculaParametros(sdsRelEntrada.params(), {{"COD_EMP", CodEmp},
                                               {"COD_NOTA", CodNotaFiscal},
                                               {"COD_SERIE", Serie},
                                               {"COD_FORN", CodFornecedor}});
    Executa(QStringLiteral("RpEspelhoEntrada"));
}

bool TDMRelatorio::GeraBoletos(int CodEmp, int CodCarga)
{
    // The slip fields are declared in ConfiguraPedido. The dataset is created on the first call
    // and kept open on later ones.
    if (!cdsBoleto.isActive())
        cdsBoleto.createDataSet();
    // Closed so the load bound below is the one the open reads.
    CdsTituloReceberBoleto.close();
    vinculaParametros(CdsTituloReceberBoleto.params(), {{"COD_EMP", CodEmp}, {"COD_CARGA", CodCarga}});
    CdsTituloReceberBoleto.open();
    for (CdsTituloReceberBoleto.first(); !CdsTituloReceberBoleto.eof(); CdsTituloReceberBoleto.next()) {
        cdsBoleto.append();
        cdsBoleto.post();
    }
    return false;
}
