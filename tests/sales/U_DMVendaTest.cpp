// The sales module's chains: fields as the database has them, statements that run, an order with
// its items in one apply, the reconcile message and the items' unique keys.
#include "VendasTeste.h"

#include "platform/data/Error.h"
#include "sales/U_DMVenda.h"

#include <algorithm>

// Every client dataset of the module is sorted into one case. Nested sets are only checked by name
// and scratch sets by their provider. One set must throw on open. Every other set has each of its
// data fields matched, by case-insensitive name, against the provider's column metadata for type,
// scale and, for non-blob text, size, and is then opened and closed.
TEST_F(VendasTest, EveryDeclaredFieldIsAColumnOfItsStatementWithTheSameTypeSizeAndScale)
{
    // Nested items are checked when their headers read rows; the scratch datasets and CdsAux have no
    // statement of their own; NOTA_ITENS_CST is not in the database.
    const QStringList semStatement = {"cdsSQL", "cdsSQLAux", "cdsConTituloReceber", "CdsAux"};
    QStringList verificados;
    for (data::ClientDataSet* cds : DMVenda->ClientDataSets()) {
        SCOPED_TRACE(cds->name().toStdString());
        // A set with a dataset field lives inside a header. Only the two expected names may appear
        // here, and they are never opened on their own.
        if (cds->dataSetField()) {
            EXPECT_TRUE(cds->name() == "CdsPedidoItem" || cds->name() == "CdsNotaItens");
            continue;
        }
        // The assertion returns from the whole test, so a set without a provider stops the check
        // of every set after it.
        ASSERT_NE(cds->provider(), nullptr);
        if (semStatement.contains(cds->name())) {
            // CdsAux is exempt from the SdsSQL check, so its provider may read from any dataset.
            EXPECT_TRUE(cds->provider()->dataSet()->name() == "SdsSQL" || cds->name() == "CdsAux");
            continue;
        }
        if (cds->name() == "CdsNotaItensCtf") {
            EXPECT_THROW(cds->open(), std::exception);
            continue;
        }
        // The metadata is read with an empty parameter list and gives one definition per column of
        // the provider's statement.
        const QList<data::FieldDef> colunas = cds->provider()->metadata({});
        for (const data::Field* f : cds->fields()) {
            // Only fields of kind Data that do not hold a nested dataset have a column to match.
            // Every other field is skipped.
            if (f->kind() != data::FieldKind::Data || f->type() == data::FieldType::DataSet)
                continue;
            auto c = std::find_if(colunas.begin(), colunas.end(), [f](const data::FieldDef& d) {
                return d.name.compare(f->name(), Qt::CaseInsensitive) == 0;
            });
            // The assertion stops before c is dereferenced on the next lines, and it names the
            // field that has no column.
            ASSERT_NE(c, colunas.end()) << f->name().toStdString();
            EXPECT_EQ(c->type, f->type()) << f->name().toStdString();
            // Size is compared only for text that is not a blob. For every other field only type
            // and scale are checked.
            if (f->isText() && !f->isBlob()) {
                EXPECT_EQ(c->size, f->size()) << f->name().toStdString();
            }
            EXPECT_EQ(c->scale, f->scale()) << f->name().toStdString();
        }
        // The open checks the declared fields again, nested ones included (parameters empty).
        EXPECT_NO_THROW(cds->open());
        cds->close();
        verificados.append(cds->name());
    }
    // Only sets that passed every branch are counted, so adding, removing or exempting a set
    // changes this 16.
    EXPECT_EQ(verificados.size(), 16);
    EXPECT_TRUE(verificados.contains("CdsPedidoCab") && verificados.contains("CdsNotaCab"));
}

TEST_F(VendasTest, ThePersistentFieldsAreThoseOfTheOrderItemProductSearchAndLoadLists)
{
    // The names are joined in declaration order with commas, so each expected string fixes both
    // which fields exist and their order.
    auto nomes = [](data::DataSet& ds) {
        QStringList out;
        for (const data::Field* f : ds.fields())
            out.append(f->name());
        return out.join(',');
    };
    // The nested items stand last among the header's fields.
    EXPECT_EQ(nomes(DMVenda->CdsPedidoCab),
              "COD_EMP,COD_PEDIDO,COD_CLIENTE,COD_VENDEDOR,COD_COND_PGTO,DAT_CADASTRO,SIT_FATURADO,"
              "COD_CARGA,STA_CANCELADO,BLQ_CREDITO,BLQ_ESTOQUE,VLR_TOTAL_BRUTO,VLR_TOTAL_DESC,COD_TIP_DOC,"
              "COD_TIP_VENDA,TOT_PESO,TOT_VOLUME,COD_PLACA,COD_TRANSPORTADORA,VLR_DESCONTO_COMERCIAL,FRETE,"
              "DATA_ENTREGA,COD_TAB_PRECO,NUM_REMESSA,VLR_IPI,VLR_FRETE,VLR_OUTRAS_DESP,NUM_PEDIDO_CLIENTE,"
              "OBSERVACAO,NUM_VIAS_PEDIDO,PERC_COM,SdsPedidoItem");
    EXPECT_EQ(nomes(DMVenda->CdsPedidoItem),
              "COD_EMP,COD_PEDIDO,COD_PRODUTO,DAT_PEDIDO,COD_CARGA,QTD_PEDIDO,QTD_VENDA,VLR_PRC_TABELA,"
              "PER_DESC,DES_EMBALAGEM,COD_PROD_EMB,COD_EMBALAGEM,PER_DESC_TABELA,VLR_PESO_TOTAL,"
              "VLR_DESCONTO_COMERCIAL,VLR_CUSTO_EMB,PER_IPI,VLR_IPI,NUM_LOTE,DES_PRODUTO,VLR_TOTAL,"
              "VLR_DESC_TOTAL,Vlr_tot_ipi,Vlr_Total_Pedido,Vlr_Desc_Total_Pedido,Qtd_itens,Vlr_total_ipi");
    EXPECT_EQ(nomes(DMVenda->cdsConProduto),
              "COD_EMP,COD_PRODUTO,DES_PRODUTO,COD_FORNECEDOR,COD_GRUPO_PRODUTO,VLR_PESO_UNITARIO,"
              "VLR_CUBAGEM_CX,COD_SIT_PRODUTO,QTD_UND_CX,COD_CTF,DAT_MOVIMENTO,TIP_EST_NEG,PER_IPI,QTD_EST,"
              "QTD_A_FATURAR,ESTOQUEPORLOTE");
    // Only the tail of the client fields is pinned.
    EXPECT_TRUE(nomes(DMVenda->cdsConCadCliente).endsWith("DATA_PROX_CONTATO,DES_NOME,DES_BAIRRO"));
    EXPECT_EQ(nomes(DMVenda->CdsMontaLista),
              "COD_PEDIDO,COD_EMP,COD_ROTA_ENTREGA,DES_CIDADE,NOM_FANTASIA,NOM_RAZAO_SOCIAL,DAT_CADASTRO,"
              "VLR_PEDIDO,TOT_PESO,TOT_VOLUME,COD_CARGA,COD_CLIENTE,COD_CIDADE,DES_ROTA_ENTREGA,SIT_MONTAGEM,"
              "Marcado,VLR_TOTAL,PESO_TOTAL,VOLUME_TOTAL");

    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    EXPECT_EQ(cab.field("COD_TIP_VENDA").displayLabel(), QString::fromUtf8("Código tipo de venda"));
    EXPECT_EQ(cab.field("DAT_CADASTRO").editMask(), "!99/99/9999;1;_");
    EXPECT_EQ(cab.field("VLR_TOTAL_BRUTO").editFormat(), "0.00");
    EXPECT_EQ(cab.field("PERC_COM").displayFormat(), ",0.00");
    // The header reads its rows in packets of one record, while cdsTituloReceber below is set to
    // 0.
    EXPECT_EQ(cab.packetRecords(), 1);
    EXPECT_EQ(DMVenda->DspPedidoCab.updateMode(), data::UpdateMode::KeyOnly);
    EXPECT_EQ(DMVenda->DspPedidoCab.options(),
              (data::ProviderOptions{.autoRefresh = true, .fetchBlobsOnDemand = true}));
    EXPECT_EQ(DMVenda->cdsTituloReceber.packetRecords(), 0);
    // Clients of these providers may replace the provider's statement with their own command text.
    // The last statement test does this for CdsMontaCarga.
    for (data::Provider* dsp : {&DMVenda->DspMontaCarga, &DMVenda->DspMontaLista, &DMVenda->DspVwCabNota,
                                &DMVenda->DspVwCabNotaFiscal, &DMVenda->dspSQL, &DMVenda->dspSQLAux})
        EXPECT_TRUE(dsp->options().allowCommandText) << dsp->name().toStdString();
    EXPECT_TRUE(DMVenda->CdsPedidoItem.field("DES_PRODUTO").isReadOnly());
    EXPECT_EQ(DMVenda->CdsPedidoItem.indexName(), "CDS_PEDIDO_ITEM");
}

// Order 900 has sale type 4, two items and is marked invoiced. Client 3 gets two titles: one is
// open and due in five days, and the other fell due three days ago and was paid today.
TEST_F(VendasTest, EachStatementOpensWithItsParameters)
{
    gravaPedido(900, 4, {{1, 1, 6}, {2, 1, 12}});
    // Marking the order invoiced takes it out of the view read by CdsVwCabNotaFiscal, whose
    // expected count is 0.
    db.connection().execute("update PEDIDO_CAB set SIT_FATURADO = 'S' where COD_PEDIDO = 900");
    db.connection().execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_VENCIMENTO, VLR_TITULO, "
        "TIP_PGTO) values (1, 77, 1, 3, current_date + 5, 100, '1')");
    db.connection().execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_VENCIMENTO, VLR_TITULO, "
        "DAT_PGTO_TOTAL, VLR_RECEBIDO, TIP_PGTO) values (1, 77, 2, 3, current_date - 3, 50.5, current_date, "
        "50.5, '1')");
    struct Caso
    {
        data::ClientDataSet* cds;
        QList<std::pair<QString, db::Value>> parametros;
        int linhas;
    };
    TDMVenda& v = *DMVenda;
    // Each expected count rests on the demo data plus order 900. For example, cdsConPedidoItem and
    // cdsPedidosLista both see the order's two items.
    const Caso casos[] = {
        {&v.CdsPedidoCab, {{"COD_EMP", 1}, {"COD_PEDIDO", 900}}, 1},
        {&v.cdsConProduto, {{"COD_EMP", 1}, {"COD_PRODUTO", 2}}, 1},
        {&v.cdsHistPedidos, {{"cod_cliente", 2}}, 1},
        {&v.cdsTitAberto, {{"COD_CLIE", 3}}, 1}, // client 2 has the demo invoice's titles
        {&v.cdsTitPagos, {{"COD_CLIE", 3}}, 1},
        {&v.CdsVwCabNotaFiscal, {{"COD_EMP", 1}, {"COD_PEDIDO", 900}}, 0}, // invoiced: left the view
        {&v.CdsVwCabNota, {{"COD_EMP", 1}, {"COD_CARGA", 0}}, 12},         // the demo's orders, in no load
        {&v.CdsParamEmp, {{"COD_EMP", 1}}, 1},
        {&v.cdsConPedidoItem, {{"COD_EMP", 1}, {"COD_PEDIDO", 900}}, 2},
        {&v.cdsPedidosLista, {{"COD_EMP", 1}, {"COD_PEDIDO", 900}}, 2},
        {&v.CdsNotaCab, {{"COD_EMP", 1}, {"COD_NOTA_FISCAL", 1}, {"COD_SERIE", "1"}}, 0},
        {&v.CdsMontaCarga, {}, 12}, // the demo's open orders
        {&v.CdsTipVenda, {}, 5},
        {&v.cdsTituloReceber, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cds->name().toStdString());
        for (const auto& [nome, valor] : c.parametros)
            c.cds->params().param(nome).setValue(valor);
        // The assertion returns on the first set that fails to open, so the later field checks
        // read only sets that are open.
        ASSERT_NO_THROW(c.cds->open());
        EXPECT_EQ(c.cds->recordCount(), c.linhas);
    }
    // CdsPedidoItem is nested in the header, so opening the header on order 900 fills it with the
    // two items without a separate open.
    EXPECT_EQ(v.CdsPedidoItem.recordCount(), 2);
    // With a single row, TotalPedidos must equal that row's VLR_TOTAL_BRUTO.
    EXPECT_EQ(v.cdsHistPedidos.field("TotalPedidos").asDecimal(),
              v.cdsHistPedidos.field("VLR_TOTAL_BRUTO").asDecimal());
    // The due date minus today gives the days: the open title due at today + 5 gives 5, and the
    // paid title due at today - 3 gives -3.
    EXPECT_EQ(v.cdsTitAberto.field("DIASATRASO").asInteger(), 5);
    EXPECT_EQ(v.cdsTitPagos.field("DIASATRASO").asInteger(), -3);
    // The stored 50.5 is shown with two decimals, as "50.50".
    EXPECT_EQ(v.cdsTitPagos.field("VLR_RECEBIDO").asDecimal().toString(), "50.50");

    // The load list in the view of every open order, with its aggregates.
    v.CdsMontaCarga.close();
    // The set is closed before its command text is replaced, and the new statement's own parameter
    // E is set by name.
    v.CdsMontaCarga.setCommandText(" select * from VW_MONTA_CARGA WHERE COD_EMP = :E");
    v.CdsMontaCarga.params().param("E").setValue(1);
    v.CdsMontaCarga.open();
    // The view must hold one row per order whose SIT_FATURADO is 'N', so order 900, marked 'S', is
    // not counted.
    EXPECT_EQ(v.CdsMontaCarga.recordCount(), db.count("PEDIDO_CAB", "SIT_FATURADO = 'N'"));
}

// Each procedure must use the module's connection and declare its inputs before the slash and its
// outputs after it. A bare "/" means it has neither.
TEST_F(VendasTest, TheStoredProceduresTakeTheirParametersByName)
{
    TDMVenda& v = *DMVenda;
    const std::pair<data::StoredProc*, const char*> casos[] = {
        {&v.spValidaProdFiscal, "COD_EMP,COD_UF,COD_PRODUTO,COD_TIP_OPERACAO/COD_PROD"},
        {&v.spValidaCusto, "COD_EMP,COD_PRODUTO/VLR_CUE"},
        {&v.spRetSitProd, "COD_EMP,COD_PRODUTO/SIT"},
        {&v.spValidaDesc, "COD_EMP,COD_TAB,COD_PROD_EMB/VLR_PRECO,PER_DESC"},
        {&v.spTituloVenc, "COD_CLIE/COD_CLIENTE"},
        {&v.spRetQtdLoteDisp, "COD_EMP,COD_PRODUTO,NUM_LOTE/QTDDISP"},
        {&v.spApagaCarga, "/"},
    };
    for (const auto& [sp, esperado] : casos) {
        SCOPED_TRACE(sp->procName().toStdString());
        EXPECT_EQ(sp->connection(), &DMVenda->Conexao());
        EXPECT_EQ(sp->inputNames().join(',') + "/" + sp->outputNames().join(','), esperado);
    }
    v.spValidaCusto.params().param("COD_EMP").setValue(1);
    v.spValidaCusto.params().param("COD_PRODUTO").setValue(1);
    // Product 1 of company 1 yields VLR_CUE "22.500", with three decimals.
    v.spValidaCusto.execProc();
    EXPECT_EQ(v.spValidaCusto.params().param("VLR_CUE").value().toString(), "22.500");
    // spApagaCarga takes no parameters and must run without an error.
    EXPECT_NO_THROW(v.spApagaCarga.execProc());
    // Not in the database: named, never run.
    EXPECT_EQ(v.spRetLoteDisp.procName(), "PRC_RET_LOTEDISP");
}

namespace {

// The item always belongs to order 901 and package 1. COD_PROD_EMB is product times ten plus one,
// so product 2 gives 21. QTD_VENDA is six units per package, so 3 packages give 18. The price is
// Decimal(125000, 4), which is 12.5000. A lot is set only when one is given.
void novoItem(data::ClientDataSet& itens, int produto, int quantidade, const QString& lote = {})
{
    itens.append();
    itens.field("COD_EMP").setValue(1);
    itens.field("COD_PEDIDO").setValue(901);
    itens.field("COD_PRODUTO").setValue(produto);
    itens.field("COD_EMBALAGEM").setValue(1);
    itens.field("COD_PROD_EMB").setValue(produto * 10 + 1);
    itens.field("QTD_PEDIDO").setValue(quantidade);
    itens.field("QTD_VENDA").setValue(quantidade * 6);
    itens.field("VLR_PRC_TABELA").setValue(db::Decimal(125000, 4));
    if (!lote.isEmpty())
        itens.field("NUM_LOTE").setValue(lote);
    // The post checks the key of the current index, and a duplicate raises data::KeyViolation, as
    // the last test shows.
    itens.post();
}

// The header is opened on order -1 and left in insert state after the append, so the caller adds
// items and posts it afterwards.
void novoPedido(data::ClientDataSet& cab)
{
    cab.params().param("COD_EMP").setValue(1);
    cab.params().param("COD_PEDIDO").setValue(-1);
    cab.open();
    cab.append();
    cab.field("COD_EMP").setValue(1);
    cab.field("COD_PEDIDO").setValue(901);
    cab.field("COD_CLIENTE").setValue(2);
    cab.field("COD_TIP_VENDA").setValue(4);
    cab.field("DAT_CADASTRO").setValue(QDate(2024, 6, 3));
}

} // namespace

// The header and both items go out in a single apply. The apply must report no error and show no
// message, and the totals are then read back from the header and the table.
TEST_F(VendasTest, AnOrderWithTwoItemsIsWrittenByOneApply)
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    novoPedido(cab);
    EXPECT_EQ(cab.field("VLR_FRETE").displayText(), "0,00"); // its defaults
    novoItem(itens, 1, 2);
    novoItem(itens, 2, 3);
    // Qtd_itens counts the item rows once both are posted.
    EXPECT_EQ(itens.field("Qtd_itens").asInteger(), 2);
    cab.post();
    // applyUpdates returns its error count, so 0 means the header and both items were stored.
    EXPECT_EQ(cab.applyUpdates(0), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(db.scalar("select COD_CLIENTE || '/' || COD_TIP_VENDA || '/' || DAT_CADASTRO from PEDIDO_CAB "
                        "where COD_PEDIDO = 901"),
              "2/4/2024-06-03");
    EXPECT_EQ(db.scalar("select list(COD_PROD_EMB || ':' || QTD_PEDIDO || ':' || NUM_LOTE || '.', ',') from "
                        "(select * from PEDIDO_ITEM where COD_PEDIDO = 901 order by COD_PROD_EMB)"),
              "11:2:.,21:3:.");
    // Read back: the totals the database keeps, to the cent of its items (5 x 12.50).
    EXPECT_EQ(cab.field("VLR_TOTAL_BRUTO").asDecimal().toString(), "62.50");
    EXPECT_EQ(db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = 901"), "62.50");
}

// A check constraint rejects the second item's quantity of 0. The single apply then reports one
// error and one message, shown with no icon and naming the constraint, and stores neither the
// header nor the first item.
TEST_F(VendasTest, AnItemTheDatabaseRefusesShowsItsMessageAndStoresNothingOfTheOrder)
{
    // The constraint exists only for this test and refuses a QTD_PEDIDO of 0.
    db.connection().execute("alter table PEDIDO_ITEM add constraint CK_TESTE_QTD check (QTD_PEDIDO > 0)");
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    novoPedido(cab);
    novoItem(itens, 1, 2);
    novoItem(itens, 2, 0);
    cab.post();
    EXPECT_EQ(cab.applyUpdates(0), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("CK_TESTE_QTD")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    // The header is absent as well as both items, so the statements of one apply are undone
    // together.
    EXPECT_EQ(db.count("PEDIDO_CAB", "COD_PEDIDO = 901"), 0);
    EXPECT_EQ(db.count("PEDIDO_ITEM", "COD_PEDIDO = 901"), 0);
    // The header and its two items count as one pending change.
    EXPECT_EQ(cab.changeCount(), 1); // left pending, as the data layer does by default
}

// Under CDS_PEDIDO_ITEM, two items of product 1 in package 1 collide even with different lots.
// CDS_PEDIDO_ITEM_LOTE makes the lot part of the key, so L1 and L2 can both exist.
TEST_F(VendasTest, ASecondItemOfThePackageIsAKeyViolationUnlessTheLotIndexTellsThemApart)
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    novoPedido(cab);
    novoItem(itens, 1, 2, "L1");
    try {
        novoItem(itens, 1, 1, "L2");
        ADD_FAILURE() << "the same package twice";
    } catch (const data::KeyViolation& e) {
        EXPECT_EQ(e.message(), "Key violation.");
    }
    // The cancel discards the rejected append, so the index can be switched and the item appended
    // again.
    itens.cancel();
    itens.setIndexName("CDS_PEDIDO_ITEM_LOTE");
    novoItem(itens, 1, 1, "L2");
    EXPECT_EQ(itens.recordCount(), 2);
    // The quantity differs (4), yet the same product, package and lot L2 is still a duplicate, so
    // the quantity is not part of the key.
    EXPECT_THROW(novoItem(itens, 1, 4, "L2"), data::KeyViolation);
}
