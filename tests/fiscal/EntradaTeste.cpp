/*
 * Test helpers for purchase entries on top of the invoicing fixture. SetUp creates the entry
 * module and, on its header, item, lot and payable datasets, installs an empty afterPost handler
 * and a reconcile handler that skips each failed row. The guards from those installs are kept
 * until TearDown. Preenche fills those datasets as an entry form would, computing each item's
 * values with CalculaItemEntrada from the note's total. The other helpers read stock, lots, audit
 * rows and stored counts back as short strings or numbers for assertions.
 */
#include "EntradaTeste.h"

#include "fiscal/CalculoEntrada.h"
#include "fiscal/U_DMEntrada.h"

void EntradaTest::SetUp()
{
    // The invoicing fixture runs first so the shared modules and the logged user exist when the
    // entry module is created.
    FaturamentoTest::SetUp();
    TDMEntrada& dm = CriaDMEntrada();
    for (data::ClientDataSet* cds : {&dm.CdsNotaCabEnt, &dm.CdsNotaItensEnt, &dm.CdsNotaCabEntLote,
                                     &dm.CdsNotaItensEntLote, &dm.CdsContaPagar}) {
        // Each install returns a guard that is kept in m_formulario, so the hooks stay in place
        // until TearDown clears them.
        m_formulario.push_back(cds->afterPost.install([] {}));
        m_formulario.push_back(cds->onReconcileError.install(
            [](data::ClientDataSet&, const data::ReconcileError&, data::UpdateKind,
               data::ReconcileAction& a) { a = data::ReconcileAction::Skip; }));
    }
}

void EntradaTest::TearDown()
{
    // The guards are cleared while the entry module they were installed on still exists, then the
    // module goes, then the base fixture, the reverse of SetUp.
    m_formulario.clear();
    DMEntrada.reset();
    FaturamentoTest::TearDown();
}

TDMEntrada& EntradaTest::entrada()
{
    return *DMEntrada;
}

void EntradaTest::Preenche(TDMEntrada& Entrada, bool Lote, const EntradaTeste& Dados)
{
    db::Connection& cn = Entrada.Conexao();
    QList<ValoresItemEntrada> valores;
    // The total is the unrounded sum of quantity times price over all items, e.g. 10 × 10 and 3 ×
    // 2.5 give 107.5. It feeds both the header totals and each item's calculation.
    db::Decimal total;
    for (const ItemTeste& i : Dados.Itens)
        total += db::Decimal::parse(i.Quantidade) * db::Decimal::parse(i.Preco);

    data::ClientDataSet& cab = Entrada.Cabecalho(Lote);
    // A dataset is opened only when inactive, so a second Preenche on the same module appends to
    // the rows already there.
    if (!cab.isActive())
        cab.open();
    cab.append();
    // Merchandise and note totals are the same rounded value, since no freight or other charges
    // are filled in.
    const QList<std::pair<const char*, db::Value>> cabecalho = {
        {"COD_EMP", 1},
        {"COD_NOTA_FISCAL", Dados.Nota},
        {"COD_SERIE", Dados.Serie},
        {"COD_FORNECEDOR", Dados.Fornecedor},
        {"COD_COMPRADOR", 1},
        {"COD_TIP_VENDA", 1},
        {"COD_CFOP", "1102"},
        {"DAT_EMISSAO", QDate::currentDate().addDays(-2)},
        {"DAT_ENTRADA", QDate::currentDate()},
        {"TIP_FRETE", "C.I.F."},
        {"VLR_TOT_MERC", total.rounded(2)},
        {"VLR_TOT_NOTA", total.rounded(2)}};
    for (const auto& [campo, valor] : cabecalho)
        cab.field(campo).setValue(valor);
    cab.post();

    data::ClientDataSet& itens = Entrada.Itens(Lote);
    if (!itens.isActive())
        itens.open();
    for (const ItemTeste& i : Dados.Itens) {
        // Only quantity and price are given; the other five item values stay default.
        const ItemEntrada item{
            db::Decimal::parse(i.Quantidade), db::Decimal::parse(i.Preco), {}, {}, {}, {}, {}};
        // The calculation gets the note total with its other three values empty; the last argument
        // is 6 for the lot form and 3 otherwise.
        const ValoresItemEntrada v = CalculaItemEntrada(item, {total, {}, {}, {}}, Lote ? 6 : 3);
        itens.append();
        const QList<std::pair<const char*, db::Value>> campos = {
            {"COD_EMP", 1},
            {"COD_NOTA_FISCAL", Dados.Nota},
            {"COD_SERIE", Dados.Serie},
            {"COD_FORNECEDOR", Dados.Fornecedor},
            {"COD_PRODUTO", i.Produto},
            {"COD_PROD_EMB", i.Produto},
            {"QTD_A_RETIRAR",
             cn.scalar("select QTD_UND_CX from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {i.Produto})},
            {"COD_CFOP", "1102"},
            {"QTD_COMPRA", item.Quantidade},
            {"VLR_PRC_TABELA", item.Preco},
            {"VLR_TOTAL", v.Total},
            {"VLR_CUE", v.Cue},
            {"STA_DEV_CANCEL", "N"},
            {"PROGRAMA", Lote ? "ENTRADANOTALOTE" : "ENTRADANOTA"}};
        for (const auto& [campo, valor] : campos)
            itens.field(campo).setValue(valor);
        // Only the lot form's items carry NUM_LOTE; on the plain form ItemTeste::Lote is ignored.
        if (Lote)
            itens.field("NUM_LOTE").setValue(i.Lote);
        itens.post();
    }

    data::ClientDataSet& parcelas = Entrada.CdsContaPagar;
    if (!parcelas.isActive())
        parcelas.open();
    // With no installments the payables dataset is still opened but gets no rows.
    for (const ParcelaTeste& p : Dados.Parcelas) {
        parcelas.append();
        const QList<std::pair<const char*, db::Value>> campos = {{"COD_EMP", 1},
                                                                 {"COD_DOC", Dados.Nota},
                                                                 {"COD_PARC", p.Numero},
                                                                 {"COD_FORNECEDOR", Dados.Fornecedor},
                                                                 {"COD_TIP_DOC", 1},
                                                                 {"DAT_VENCIMENTO", p.Vencimento},
                                                                 {"VLR_TITULO", p.Valor},
                                                                 {"COD_CONTA", 101},
                                                                 {"DAT_CADASTRO", QDate::currentDate()}};
        for (const auto& [campo, valor] : campos)
            parcelas.field(campo).setValue(valor);
        parcelas.post();
    }
}

QString EntradaTest::produto(int Produto)
{
    // coalesce keeps a missing cost from nulling the whole concatenation: a product with stock 10
    // and no previous cost reads like "10/5.00/".
    return db.scalar(
        "select QTD_EST || '/' || coalesce(VLR_CUE, '') || '/' || coalesce(VLR_CUE_PENULTIMO, '') "
        "from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P",
        {Produto});
}

QString EntradaTest::lote(int Produto, const QString& Lote)
{
    return db.scalar("select QTD_EST || ' ' || DATA_PRODUCAO from ESTOQUE_LOTE_VENDA where COD_PRODUTO = :P "
                     "and COD_LOTE = :L",
                     {Produto, Lote});
}

int EntradaTest::auditados(const QString& Acao, const QString& Provider)
{
    // Counts LOG_DADOS rows whose ACAO and TABELA equal the two arguments.
    return db.count("LOG_DADOS", QString("ACAO = '%1' and TABELA = '%2'").arg(Acao, Provider));
}

QString EntradaTest::gravados()
{
    // The three counts are joined with slashes, e.g. one entry with two items and one installment
    // gives "1/2/1".
    return QString("%1/%2/%3")
        .arg(db.count("NOTA_CAB_ENT"))
        .arg(db.count("NOTA_ITENS_ENT"))
        .arg(db.count("CONTA_PAGAR"));
}
