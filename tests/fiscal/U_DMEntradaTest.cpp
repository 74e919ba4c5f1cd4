// The purchase-entry module: its chains as the tables have them, what they read, and its hook.
#include "EntradaTeste.h"

#include "comum/U_DMAcao.h"
#include "fiscal/U_DMEntrada.h"
#include "platform/db/Statement.h"

#include <QSet>

namespace {

// The columns of a table in the catalogue, with type, length and scale as the declared fields read
// them back.
QStringList colunasTabela(db::Connection& Cn, const QString& Tabela)
{
    // Only the names are read, trimmed of the catalogue's fixed-width padding, in the table's
    // column order.
    db::Statement st(Cn, "select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf "
                         "where rf.RDB$RELATION_NAME = :T order by rf.RDB$FIELD_POSITION");
    st.bind("T", Tabela);
    st.execute();
    QStringList nomes;
    while (st.next())
        nomes << st.value(0).toString();
    return nomes;
}

QStringList camposDeclarados(data::ClientDataSet& Cds)
{
    QStringList nomes;
    // Fields of any other kind are left out, so only data fields are compared with the columns.
    for (const data::Field* f : Cds.fields())
        if (f->kind() == data::FieldKind::Data)
            nomes << f->name();
    return nomes;
}

} // namespace

TEST_F(EntradaTest, EveryChainDeclaresItsTablesColumnsAndOpensOnThem)
{
    TDMEntrada& dm = entrada();
    struct Cadeia
    {
        data::ClientDataSet* cds;
        const char* tabela;
        QStringList foraDaCadeia;
    };
    // The third member lists columns of the table that the chain does not declare: NUM_LOTE on the
    // items without lots, and COD_EMP and STA_EMITE_BOLETO on document types.
    const Cadeia cadeias[] = {
        {&dm.CdsNotaCabEnt, "NOTA_CAB_ENT", {}},
        {&dm.CdsNotaItensEnt, "NOTA_ITENS_ENT", {"NUM_LOTE"}},
        {&dm.CdsNotaCabEntLote, "NOTA_CAB_ENT", {}},
        {&dm.CdsNotaItensEntLote, "NOTA_ITENS_ENT", {}},
        {&dm.CdsContaPagar, "CONTA_PAGAR", {}},
        {&dm.cdsTipoDoc, "TIP_DOCUMENTO", {"COD_EMP", "STA_EMITE_BOLETO"}},
        {&dm.CdsTipEntrada, "TIP_ENTRADA", {}},
        {&dm.CdsFornecedor, "FORNECEDOR", {}},
        {&dm.CdsUf, "UF", {}},
        {&dm.CdsComprador, "COMPRADOR", {}},
        {&dm.CdsEmbalagem, "EMBALAGEM", {}},
        {&dm.CdsParamEmp, "PARAM_EMP", {}},
        {&dm.CdsProduto, "PRODUTO", {}},
    };
    for (const Cadeia& c : cadeias) {
        SCOPED_TRACE(c.cds->name().toStdString());
        // Two chains are compared with NOTA_CAB_ENT and two with NOTA_ITENS_ENT, each against the
        // table's full column list.
        QStringList esperadas = colunasTabela(cn(), c.tabela);
        for (const QString& fora : c.foraDaCadeia)
            esperadas.removeAll(fora);
        const QStringList declarados = camposDeclarados(*c.cds);
        // The names are compared as sets, so neither their order nor a repeat counts.
        EXPECT_EQ(QSet<QString>(declarados.begin(), declarados.end()),
                  QSet<QString>(esperadas.begin(), esperadas.end()));
        // Opening checks each declared field's type, text size and scale against its column.
        EXPECT_NO_THROW(c.cds->open());
    }
    // Both item chains hold the price and the ICMS value at six decimals. Only the quantity's
    // display differs: six decimals without lots, four with them.
    for (data::ClientDataSet* itens : {&dm.CdsNotaItensEnt, &dm.CdsNotaItensEntLote}) {
        EXPECT_EQ(itens->field("VLR_PRC_TABELA").scale(), 6);
        EXPECT_EQ(itens->field("VLR_ICMS").scale(), 6);
    }
    EXPECT_EQ(dm.CdsNotaItensEnt.field("QTD_COMPRA").displayFormat(), "#0.000000");
    EXPECT_EQ(dm.CdsNotaItensEntLote.field("QTD_COMPRA").displayFormat(), "#0.0000");
    // The chain is already open right after the module is created, before any open call here.
    EXPECT_TRUE(dm.cdsTipoDoc.isActive()); // from the module's creation
    dm.CdsContaPagar.append();
    // Setting the document type fills Tipo_documento with that type's description, and the cancel
    // drops the row so nothing is left pending.
    dm.CdsContaPagar.field("COD_TIP_DOC").setValue(1);
    EXPECT_EQ(dm.CdsContaPagar.field("Tipo_documento").asString(),
              db.scalar("select DES_TIP_DOC from TIP_DOCUMENTO where COD_TIP_DOC = 1"));
    dm.CdsContaPagar.cancel();
}

TEST_F(EntradaTest, ItemsAndPayablesOpenEmptyAndTheHeadersHoldOnlyTheNewEntry)
{
    // A thousand headers and a thousand payables go in through two statements, rebound for each
    // number inside one transaction; one item for invoice 1 follows.
    cn().startTransaction();
    {
        db::Statement cab(cn(),
                          "insert into NOTA_CAB_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, "
                          "COD_CFOP) values (1, :N, '1', 5, '1102')");
        db::Statement parcela(cn(), "insert into CONTA_PAGAR (COD_EMP, COD_DOC, COD_PARC, COD_FORNECEDOR) "
                                    "values (1, :N, 1, 5)");
        for (int n = 1; n <= 1000; ++n)
            for (db::Statement* st : {&cab, &parcela}) {
                st->bind("N", n);
                st->execute();
            }
    }
    cn().commit();
    cn().execute(
        "insert into NOTA_ITENS_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, COD_PRODUTO, "
        "COD_PROD_EMB, QTD_COMPRA) values (1, 1, '1', 5, 26, 26, 1)");
    TDMEntrada& dm = entrada();
    // Every chain opens empty although these rows are stored, so none of them loads stored
    // entries.
    for (data::ClientDataSet* cds : {&dm.CdsNotaItensEnt, &dm.CdsNotaItensEntLote, &dm.CdsContaPagar,
                                     &dm.CdsNotaCabEnt, &dm.CdsNotaCabEntLote}) {
        SCOPED_TRACE(cds->name().toStdString());
        cds->open();
        EXPECT_EQ(cds->recordCount(), 0);
        EXPECT_TRUE(cds->eof());
    }
    data::ClientDataSet& cab = dm.CdsNotaCabEntLote;
    cab.insert();
    for (const auto& [campo, valor] : {std::pair<const char*, db::Value>{"COD_EMP", 1},
                                       {"COD_NOTA_FISCAL", 5501},
                                       {"COD_SERIE", "1"},
                                       {"COD_FORNECEDOR", 5},
                                       {"COD_CFOP", "1102"}})
        cab.field(campo).setValue(valor);
    // The posted row stays in the chain, and the count of 1 shows the thousand stored headers were
    // not loaded with it.
    cab.post(); // written by nothing: an entry form is open
    cab.last();
    EXPECT_EQ(cab.recordCount(), 1);
    EXPECT_EQ(cab.field("COD_NOTA_FISCAL").asInteger(), 5501);
}

TEST_F(EntradaTest, TheModuleIsHookedOnceWhenCreated)
{
    // Hooking it again, as the entry-type form does, installs the same handlers once.
    DMAcao->ConfiguraDataModule(entrada());
    data::ClientDataSet& tipos = entrada().CdsTipEntrada;
    tipos.open();
    tipos.append();
    tipos.field("COD_TIP_ENTRADA").setValue(40);
    tipos.field("DES_TIP").setValue("TRANSFERENCIA");
    tipos.field("COD_CFOP_ESTADUAL").setValue("1152");
    tipos.field("COD_CFOP_INTER").setValue("2152");
    tipos.post();
    // One row in the table and one audit row after the post show that the handlers ran once after
    // the second hook, not twice.
    EXPECT_EQ(db.count("TIP_ENTRADA", "COD_TIP_ENTRADA = 40"), 1); // written at the post
    EXPECT_EQ(auditados("Inserido", "DspTipEntrada"), 1);
    // The post also leaves no change pending.
    EXPECT_EQ(tipos.changeCount(), 0);
}
