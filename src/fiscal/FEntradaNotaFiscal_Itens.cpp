// The entry's header and items: new rows, the header's CFOP, the item grid's keys, the product
// search and the item's check and computation.
#include "FEntradaNotaFiscal.h"

#include "CalculoEntrada.h"
#include "U_DMEntrada.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QScopeGuard>

// Runs on the module's shared query dataset, which is closed before and after, so it must not be
// called while that dataset is in use elsewhere. A null type binds a null parameter, which matches
// no row and gives an empty CFOP.
QString CfopPorTipoEntrada(const db::Value& TipoEntrada, bool Estadual)
{
    data::ClientDataSet& sql = DMEntrada->cdsSQL;
    sql.close();
    sql.setCommandText(
        " SELECT  *                    FROM TIP_ENTRADA WHERE COD_TIP_ENTRADA = :COD_TIP_ENTRADA");
    sql.params()
        .param("COD_TIP_ENTRADA")
        .setValue(TipoEntrada.isNull() ? db::Value() : db::Value(TipoEntrada.toInt64()));
    sql.open();
    // Estadual selects the state CFOP column; otherwise the interstate one is used.
    const QString cfop =
        sql.isEmpty() ? QString() : sql.field(Estadual ? "COD_CFOP_ESTADUAL" : "COD_CFOP_INTER").asString();
    sql.close();
    return cfop;
}

namespace {

db::Decimal ValorOuZero(const data::Field& Campo)
{
    return Campo.isNull() ? db::Decimal() : Campo.asDecimal();
}

struct TProdutoEntrada
{
    QString Descricao;
    db::Value UnidadesCaixa;
};

// Binds company and product by position, in the order of the two placeholders. Returns nothing
// when the product has no row for that company.
std::optional<TProdutoEntrada> LeProdutoEntrada(const db::Value& Empresa, const db::Value& Produto)
{
    db::Statement st(DMEntrada->Conexao(), "select DES_PRODUTO, QTD_UND_CX from PRODUTO where COD_EMP = "
                                           ":COD_EMP and COD_PRODUTO = :COD_PRODUTO");
    st.bindAll({Empresa, Produto});
    st.execute();
    if (!st.next())
        return std::nullopt;
    return TProdutoEntrada{st.value(0).toString(), st.value(1)};
}

} // namespace

// Company 1, today's date and "C.I.F." freight are the defaults. The twelve value columns start at
// zero rather than null.
void TF_EntradaNotaFiscal::NotaCabEntAfterInsert()
{
    data::ClientDataSet& cab = Cabecalho();
    cab.field("COD_EMP").setValue(1);
    cab.field("DAT_ENTRADA").setValue(QDate::currentDate());
    cab.field("TIP_FRETE").setValue("C.I.F.");
    for (const char* valor :
         {"VLR_BASE_ICMS", "VLR_TOT_NOTA", "VLR_TOT_MERC", "VLR_FRETE", "VLR_DESC", "VLR_ICMS",
          "VLR_ICMS_SUBS", "VLR_IPI", "VLR_OUTRAS_DESPESAS", "VLR_SEGURO", "VLR_BASE_ICMSR", "VLR_FRETE_FOB"})
        cab.field(valor).setValue(0);
}

void TF_EntradaNotaFiscal::NotaCabEntBeforePost()
{
    CalculaCfop();
}

// Runs before every header post and on each entry into the item grid, so a change of type, company
// or supplier is reflected.
void TF_EntradaNotaFiscal::CalculaCfop()
{
    data::ClientDataSet& cab = Cabecalho();
    if (!cab.isActive())
        return;
    // The states as the company's and the supplier's lookups show them.
    const QString ufEmpresa =
        DMCadastro->CdsEmpresa.lookup("COD_EMP", {cab.field("COD_EMP").value()}, "DES_UF").toString();
    const QString ufFornecedor =
        DMEntrada->CdsFornecedor.lookup("COD_FORNECEDOR", {cab.field("COD_FORNECEDOR").value()}, "DES_UF")
            .toString();
    const QString cfop =
        CfopPorTipoEntrada(cab.field("COD_TIP_VENDA").value(), MesmoEstadoEntrada(ufEmpresa, ufFornecedor));
    // Puts the header in edit mode when it is browsing, so entering the item grid can leave the
    // header pending.
    if (!cab.isEditing())
        cab.edit();
    // An unknown type leaves it empty: the header's required column refuses it.
    cab.field("COD_CFOP").setValue(cfop.isEmpty() ? db::Value() : db::Value(cfop));
}

// The item's four keys are copied from the header at insert time. STA_DEV_CANCEL starts as "N".
void TF_EntradaNotaFiscal::NotaItensEntAfterInsert()
{
    data::ClientDataSet& itens = Itens();
    data::ClientDataSet& cab = Cabecalho();
    for (const char* chave : {"COD_EMP", "COD_NOTA_FISCAL", "COD_SERIE", "COD_FORNECEDOR"})
        itens.field(chave).setValue(cab.field(chave).value());
    itens.field("STA_DEV_CANCEL").setValue("N");
    // A new line begun in the grid is typed from its product.
    if (ComFoco(DBGrid1))
        DBGrid1->setCurrentColumn(0);
}

// Entering the grid begins a new item unless a row is already being edited, and the product column
// gets the focus.
void TF_EntradaNotaFiscal::DBGrid1Enter()
{
    CalculaCfop();
    data::ClientDataSet& itens = Itens();
    if (!itens.isActive() || itens.isEditing())
        return;
    itens.insert();
    DBGrid1->setCurrentColumn(0);
}

// Moving between columns of a non-empty grid being browsed begins a new item, positioned from the
// first row.
void TF_EntradaNotaFiscal::DBGrid1ColEnter()
{
    data::ClientDataSet& itens = Itens();
    if (!ComFoco(DBGrid1) || !itens.isActive() || itens.state() != data::State::Browse || itens.isEmpty())
        return;
    itens.first();
    itens.insert();
    // After the grid has finished moving to the column entered.
    QMetaObject::invokeMethod(
        this, [this] { DBGrid1->setCurrentColumn(0); }, Qt::QueuedConnection);
}

namespace {

// Enter in a grid goes to the next column, as Tab from the keyboard does (to the widget that has the
// keys as the window counts them: a message box just closed may leave no window active).
void EnterComoTab(QKeyEvent* Key, QWidget* Grade)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return;
    // Accepted so the grid does not act on Enter itself. The Tab is posted rather than sent, so it
    // arrives after the current key has been handled.
    Key->accept();
    if (QWidget* foco = Grade->window()->focusWidget())
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace

void TF_EntradaNotaFiscal::DBGrid1KeyPress(QKeyEvent* Key)
{
    EnterComoTab(Key, DBGrid1);
}

void TF_EntradaNotaFiscal::DBGrid2KeyPress(QKeyEvent* Key)
{
    EnterComoTab(Key, DBGrid2);
}

// F3 in the item grid does what the column's edit button does.
void TF_EntradaNotaFiscal::DBGrid1KeyUp(QKeyEvent* Key)
{
    if (Key->key() != Qt::Key_F3)
        return;
    Key->accept();
    DBGrid1EditButtonClick();
}

void TF_EntradaNotaFiscal::DBGrid1EditButtonClick()
{
    data::ClientDataSet& itens = Itens();
    if (!itens.isActive() || !itens.isEditing())
        return;
    // The search's result fields are cleared before it opens, so a search closed without a choice
    // leaves CodProduto at 0.
    Filtro.CodEmp = int(itens.field("COD_EMP").asInteger());
    Filtro.CodProduto = 0;
    Filtro.QtdUndCx = 0;
    Filtro.DesProduto.clear();
    AbreConProduto();
    // Closed without a choice: the item stays as it was.
    if (Filtro.CodProduto <= 0 || !itens.isEditing())
        return;
    // While the flag is set, CompletaProduto returns at once, so setting the code here does not
    // trigger a second product read.
    m_buscandoProduto = true;
    const auto fim = qScopeGuard([this] { m_buscandoProduto = false; });
    itens.field("COD_PROD_EMB").setValue(Filtro.CodProduto);
    itens.field("COD_PRODUTO").setValue(Filtro.CodProduto);
    // Units per box are kept at 2 decimals, so 12 is stored as 12.00.
    itens.field("QTD_A_RETIRAR").setValue(db::Decimal::fromDouble(Filtro.QtdUndCx, 2));
    itens.field("DES_PRODUTO").setValue(Filtro.DesProduto);
    itens.field("PROGRAMA").setValue(Filtro.Programa);
    // A product picked again starts with zero price, quantity and tax values, and these are typed
    // afresh.
    for (const char* zero : {"VLR_PRC_TABELA", "VLR_BASE_ICMS", "VLR_ICMS", "ALQ_ICMS", "PER_IPI",
                             "QTD_COMPRA", "VLR_PRECO_IND", "VLR_ICMS_RET"})
        itens.field(zero).setValue(0);
}

// Does nothing for a null code, or while a search or an earlier completion is writing the fields,
// which prevents re-entry when the code column is changed.
void TF_EntradaNotaFiscal::CompletaProduto(data::Field& Codigo)
{
    if (m_buscandoProduto || Codigo.isNull())
        return;
    // A typed code is completed as the search completes it: the units enter stock by its factor.
    data::ClientDataSet& itens = Itens();
    m_buscandoProduto = true;
    const auto fim = qScopeGuard([this] { m_buscandoProduto = false; });
    itens.field("COD_PROD_EMB").setValue(Codigo.value());
    const std::optional<TProdutoEntrada> produto =
        LeProdutoEntrada(itens.field("COD_EMP").value(), Codigo.value());
    // For an unknown code, the description and units are cleared but COD_PROD_EMB keeps the code;
    // the post then refuses the line as not registered.
    if (!produto) {
        itens.field("DES_PRODUTO").clear();
        itens.field("QTD_A_RETIRAR").clear();
        return;
    }
    itens.field("DES_PRODUTO").setValue(produto->Descricao);
    itens.field("QTD_A_RETIRAR").setValue(produto->UnidadesCaixa);
    itens.field("PROGRAMA").setValue(Filtro.Programa);
}

// Aborting leaves the post undone, so the row stays pending with the focus on the offending field.
void TF_EntradaNotaFiscal::RecusaLinha(const QString& Mensagem, data::Field& Campo)
{
    ui::messageBox(Mensagem, ui::Icon::Information);
    Campo.focusControl();
    throw ui::Abort();
}

void TF_EntradaNotaFiscal::ConfereItemRepetido()
{
    data::ClientDataSet& itens = Itens();
    const data::Field& produto = itens.field("COD_PROD_EMB");
    const data::Field* lote = m_lote ? &itens.field("NUM_LOTE") : nullptr;
    const QString meuLote = lote ? lote->asString().trimmed() : QString();
    // Rows are matched on COD_PROD_EMB; the current row is skipped.
    for (int i = 0; i < itens.viewCount(); ++i) {
        if (i == itens.viewIndex() || !(itens.viewValue(i, produto) == produto.value()))
            continue;
        // With lots, the same product may appear once per lot. Lots are compared after trimming,
        // so "A1 " and "A1" count as the same lot.
        if (lote && itens.viewValue(i, *lote).toString().trimmed() != meuLote)
            continue;
        const QString codigo = itens.field("COD_PRODUTO").asString();
        RecusaLinha(
            lote ? QString::fromUtf8("Produto %1, lote %2, já informado nesta nota.").arg(codigo, meuLote)
                 : QString::fromUtf8("Produto %1 já informado nesta nota.").arg(codigo),
            itens.field("COD_PRODUTO"));
    }
}

// The checks run in this order, and the first failure refuses the line with its message and field.
void TF_EntradaNotaFiscal::NotaItensEntBeforePost()
{
    data::ClientDataSet& itens = Itens();
    ValidaCampoObrigatorio(itens, "COD_PRODUTO", QString::fromUtf8("Cód. Produto é obrigatório"));
    ValidaCampoObrigatorio(itens, "COD_EMP", QString());
    ValidaCampoObrigatorio(itens, "COD_NOTA_FISCAL", QString::fromUtf8("Preencher o número da nota"));
    if (m_lote)
        ValidaCampoObrigatorio(itens, "NUM_LOTE", QString::fromUtf8("Número do lote é obrigatório !"));
    ValidaCampoObrigatorio(itens, "COD_SERIE", QString::fromUtf8("Preencher a série da nota !"));
    ValidaCampoObrigatorio(itens, "COD_CFOP", QString::fromUtf8("CFOP não pode ser nulo ! "));
    ValidaCampoObrigatorio(itens, "QTD_COMPRA", QString::fromUtf8("Quantidade nao pode ser nulo !"));
    // A zero quantity would divide the costs by zero.
    if (itens.field("QTD_COMPRA").asDecimal().isZero())
        RecusaLinha(QString::fromUtf8("Quantidade nao pode ser nulo !"), itens.field("QTD_COMPRA"));
    ValidaCampoObrigatorio(itens, "VLR_PRC_TABELA", QString::fromUtf8("Preço de compra não pode ser nulo !"));
    // A product with no row for the item's company is refused, even when it was typed and
    // completed.
    if (!LeProdutoEntrada(itens.field("COD_EMP").value(), itens.field("COD_PRODUTO").value()))
        RecusaLinha(
            QString::fromUtf8("Produto %1 não cadastrado.").arg(itens.field("COD_PRODUTO").asString()),
            itens.field("COD_PRODUTO"));
    ConfereItemRepetido();

    // The form without lots keeps the price at 3 decimals, as its item columns always stored it.
    if (!m_lote)
        itens.field("VLR_PRC_TABELA").setValue(itens.field("VLR_PRC_TABELA").asDecimal().rounded(3));
    // Null item and header values enter the computation as zero.
    const ItemEntrada item{
        ValorOuZero(itens.field("QTD_COMPRA")),    ValorOuZero(itens.field("VLR_PRC_TABELA")),
        ValorOuZero(itens.field("VLR_PRECO_IND")), ValorOuZero(itens.field("VLR_BASE_ICMS")),
        ValorOuZero(itens.field("ALQ_ICMS")),      ValorOuZero(itens.field("PER_IPI")),
        ValorOuZero(itens.field("VLR_ICMS_RET"))};
    data::ClientDataSet& cab = Cabecalho();
    const RateioEntrada rateio{ValorOuZero(cab.field("VLR_TOT_MERC")),
                               ValorOuZero(cab.field("VLR_FRETE_FOB")), ValorOuZero(cab.field("VLR_FRETE")),
                               ValorOuZero(cab.field("VLR_OUTRAS_DESPESAS"))};
    ValoresItemEntrada v;
    try {
        // The computation uses 6 decimals with lots and 3 without.
        v = CalculaItemEntrada(item, rateio, m_lote ? 6 : 3);
    } catch (const ItemEntradaRecusado& e) {
        // VLR_TOT_MERC is a header column, so its refusal puts the focus on the header's field;
        // any other refusal names an item field.
        RecusaLinha(e.message(),
                    e.Campo() == u"VLR_TOT_MERC" ? cab.field(e.Campo()) : itens.field(e.Campo()));
    }
    // These seven columns are overwritten on every post, so the values typed into them do not
    // last.
    itens.field("VLR_TOTAL").setValue(v.Total);
    itens.field("VLR_IPI").setValue(v.Ipi);
    itens.field("VLR_ICMS").setValue(v.Icms);
    itens.field("VLR_FRETE_FOB").setValue(v.FreteFob);
    itens.field("VLR_FRETE_NOTA").setValue(v.FreteNota);
    itens.field("VLR_OUTRAS_DESPESAS").setValue(v.OutrasDespesas);
    itens.field("VLR_CUE").setValue(v.Cue);
}
