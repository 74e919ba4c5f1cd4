// The order's items: the grid, the checks before an item is posted, the reservation of its units,
// the same package entered twice, deletes and the totals.
#include "FPedidoVenda.h"

#include "FPedidoVenda_Calculo.h"
#include "comum/U_Auxiliar.h"
#include "platform/data/Error.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLabel>

namespace {

// Shared by ReservaItem and ItemAntesApagar when the reservation cannot find the product.
const QString NaoEncontrado =
    QString::fromUtf8("Não foi encontrado o produto na base de dados.\rPor Favor!!! "
                      "Verifique...");

} // namespace

// Calls f with the view index of every row except the current one. With 3 rows and row 1 current,
// it calls f(0) and f(2). Callers take the current row from its fields instead, since those hold
// the values being typed.
template <class F> void TF_PedidoVenda::OutrasLinhas(F&& f) const
{
    const data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    const int atual = itens.viewIndex();
    for (int i = 0; i < itens.viewCount(); ++i)
        if (i != atual)
            f(i);
}

// Units each product needs across the order's rows, keyed by product code. It is empty when the
// sale type moves no stock. With ComLinhaAtual the current row's edit buffer is counted too.
QHash<int, qint64> TF_PedidoVenda::Necessario(bool ComLinhaAtual)
{
    QHash<int, qint64> unidades;
    if (!MoveEstoque())
        return unidades;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    data::Field& produto = itens.field("COD_PRODUTO");
    data::Field& venda = itens.field("QTD_VENDA");
    OutrasLinhas([&](int i) {
        const db::Value p = itens.viewValue(i, produto);
        if (!p.isNull())
            unidades[int(p.toInt64())] += itens.viewValue(i, venda).toInt64();
    });
    // An empty set or a row without a product adds nothing.
    if (ComLinhaAtual && !itens.isEmpty() && !produto.isNull())
        unidades[int(produto.asInteger())] += venda.asInteger();
    return unidades;
}

// --- the grid

void TF_PedidoVenda::EntraGrade()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // Only when the header is being edited and no item row is already open.
    if (itens.isEditing() || !Editando())
        return;
    // The header has to be complete and the client's credit in order before an item can be typed.
    try {
        VerificaObrigatorios();
        VerificaSituacaoCredito();
    } catch (...) {
        if (dbgrdItensPedido->hasFocus()) // the box that failed has not taken it
            cbxTipoVenda->setFocus(Qt::OtherFocusReason);
        throw;
    }
    // The term factor is set before the row opens, because BuscaProdutoTabela prices with
    // FatorPrazo.
    CalculaFatorPrazo();
    // ItemAntesInserir moves to the first row first, so the new row opens at the top.
    itens.insert();
    dbgrdItensPedido->setCurrentColumn(dbgrdItensPedido->columnOfField("COD_PROD_EMB"));
}

// Opens a new row at the top when the grid itself gets the focus on an order that already has
// items.
void TF_PedidoVenda::ColunaGradeEntrada(int Coluna)
{
    (void)Coluna;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // The grid itself has the keys (as the window counts them: a message box just closed may leave
    // no window active), not a cell being typed into.
    if (window()->focusWidget() != dbgrdItensPedido || itens.isEditing() || itens.isEmpty() || !Editando())
        return;
    // The new row goes at the top, as in ItemAntesInserir.
    itens.first();
    itens.insert();
    dbgrdItensPedido->setCurrentColumn(dbgrdItensPedido->columnOfField("COD_PROD_EMB"));
}

void TF_PedidoVenda::GradeKeyPress(QKeyEvent* Key)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return;
    // Accepted so that the grid does not also handle the Enter.
    Key->accept();
    // Enter moves on as Tab does (the cell editor first, when one is open).
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The cell editor, when open, holds the focus; otherwise the grid gets the Tab.
    QWidget* alvo = window()->focusWidget() ? window()->focusWidget() : dbgrdItensPedido;
    QCoreApplication::sendEvent(alvo, &tab);
}

// F3 opens the product lookup; the total label is refreshed on every key release.
void TF_PedidoVenda::GradeKeyRelease(QKeyEvent* Key)
{
    if (Key->key() == Qt::Key_F3)
        ConsultaProduto();
    AtualizaTotal();
}

// --- item events

void TF_PedidoVenda::ItemAntesInserir()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    if (!itens.isEmpty())
        itens.first(); // a new row opens at the top
}

// A new row takes the order's keys from the header and today's date. It held nothing before, so
// m_produtoAntes is 0.
void TF_PedidoVenda::ItemAposInserir()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    itens.field("COD_EMP").setValue(cab.field("COD_EMP").value());
    itens.field("COD_PEDIDO").setValue(cab.field("COD_PEDIDO").value());
    itens.field("DAT_PEDIDO").setValue(QDate::currentDate());
    m_produtoAntes = 0;
}

void TF_PedidoVenda::ItemNovaLinha()
{
    // A new line begun in the grid (by entering it, Insert, Down or Tab past the last line) is typed
    // from its product.
    QWidget* foco = window()->focusWidget();
    // Only when the focus is on the grid or on its cell editor, not when a row was opened from
    // code elsewhere.
    if (foco && (foco == dbgrdItensPedido || dbgrdItensPedido->isAncestorOf(foco)))
        dbgrdItensPedido->setCurrentColumn(dbgrdItensPedido->columnOfField("COD_PROD_EMB"));
}

// The product the row held before the edit. ReservaItem gives it back if the product changes, and
// ItemAntesApagar releases it.
void TF_PedidoVenda::ItemAntesEditar()
{
    m_produtoAntes = int(DMVenda->CdsPedidoItem.field("COD_PRODUTO").asInteger());
}

// Runs before an item is posted: required fields, quantity, the table's discount, the price's
// implied discount, the client's credit limit, the units, the lot and the reservation. The
// reservation comes last, so any earlier refusal leaves it untouched.
void TF_PedidoVenda::ValidaItemPedido()
{
    TDMVenda& venda = *DMVenda;
    data::ClientDataSet& itens = venda.CdsPedidoItem;
    if (itens.field("NUM_LOTE").isNull())
        itens.field("NUM_LOTE").setValue(QString()); // stored as '' without a lot
    ValidaCampoObrigatorio(itens, "COD_PROD_EMB", "Por favor informe o produto!!!");
    ValidaCampoObrigatorio(itens, "QTD_PEDIDO", "Por favor informe a quantidade de produto!!!");
    ValidaCampoObrigatorio(itens, "DES_EMBALAGEM",
                           "Por favor informe um produto que tenha embalagem cadastrada!!!");
    data::Field& quantidade = itens.field("QTD_PEDIDO");
    // A quantity of 0 or less is reset to 1 before the refusal.
    if (quantidade.asInteger() <= 0) {
        quantidade.setValue(1);
        quantidade.focusControl();
        MensagemAborta(QString::fromUtf8("Quantidade do pedido e inválida."));
    }

    // The discount the sale table allows; never more than the whole price, whatever the table says.
    const db::Decimal tabela = DescontoPermitido();
    itens.field("PER_DESC_TABELA").setValue(tabela);
    // For example, a table allowing 120 percent is capped at 100.
    const db::Decimal permitido = qMin(tabela, db::Decimal::fromInt(100));
    data::Field& desconto = itens.field("PER_DESC");
    if (!desconto.isNull() && desconto.asDecimal() > permitido) {
        ui::showMessage(QString::fromUtf8("Valor do desconto maior que o valor permitido pela tabela de "
                                          "preço!!!!\rO Valor permitido é ") +
                        text::currToStr(permitido));
        // Cut to the item's decimals: rounded, 6.667 would become 6.67 and be refused again.
        desconto.setValue(permitido.truncated(desconto.scale()));
        desconto.focusControl();
        throw ui::Abort();
    }

    // The discount a typed price implies.
    data::Field& preco = itens.field("VLR_PRC_TABELA");
    data::StoredProc& sp = venda.spValidaDesc;
    sp.params().param("COD_EMP").setValue(CodEmp());
    sp.params().param("COD_TAB").setValue(TabelaVenda());
    // The product code with the package digit appended. Product 123 and package 4 give 1234.
    sp.params()
        .param("COD_PROD_EMB")
        .setValue(
            (itens.field("COD_PRODUTO").asString() + itens.field("COD_EMBALAGEM").asString()).toLongLong());
    sp.execProc();
    const db::Decimal descontoTabela = PedidoVenda::Valor(sp.params().param("PER_DESC").value());
    const db::Decimal precoTabela = PedidoVenda::Valor(sp.params().param("VLR_PRECO").value());
    // A price below zero implies more than the whole price off, which no table allows.
    const bool negativo = PedidoVenda::Valor(preco.value()).sign() < 0;
    // The typed price is checked only when the table grants a discount or the price is negative.
    if (descontoTabela.sign() > 0 || negativo) {
        const std::optional<db::Decimal> implicito =
            PedidoVenda::DescontoImplicito(precoTabela, PedidoVenda::Valor(preco.value()));
        // An implied discount exists only when the table price is above 0. For example, a table
        // price of 50 typed as 45 implies 10 percent. Against an allowed 5 this is refused, and
        // the price returns to 50.
        if (implicito && (*implicito > descontoTabela || negativo)) {
            ui::showMessage("Percentual de desconto maior que o permitido.\r\rPercentual permitido: " +
                            text::currToStr(descontoTabela) +
                            " %\r\rPercentual Calculado: " + text::currToStr(*implicito) + " %");
            preco.setValue(precoTabela);
            preco.focusControl();
            throw ui::Abort();
        }
    }

    // The client's credit: "Tot. Produtos:" as it will be after this post.
    db::Decimal produtos;
    data::Field& total = itens.field("VLR_TOTAL");
    data::Field& ipi = itens.field("Vlr_tot_ipi");
    // Other rows' totals come from the view; the current row's come from its fields, as they stand
    // before the post.
    OutrasLinhas([&](int i) {
        produtos +=
            PedidoVenda::Valor(itens.viewValue(i, total)) + PedidoVenda::Valor(itens.viewValue(i, ipi));
    });
    produtos += PedidoVenda::Valor(total.value()) + PedidoVenda::Valor(ipi.value());
    // The total is compared with the client's credit limit.
    if (produtos > Cliente().Limite) {
        quantidade.focusControl();
        MensagemAborta(QString::fromUtf8("Compra ultrapassou limite de crédito do cliente"));
    }

    // Units sold from the packages. For example, 3 packages of 12 units give 36, or 3 when the
    // package has no units.
    itens.field("QTD_VENDA")
        .setValue(PedidoVenda::QuantidadeVenda(quantidade.asInteger(), UnidadesEmbalagem()));
    VerificaLote();
    ReservaItem();
}

// Units per package: from the cached price row when there is one, otherwise read from EMBALAGEM
// for the row's product and package.
db::Value TF_PedidoVenda::UnidadesEmbalagem()
{
    if (const TPreco* preco = PrecoDoItem())
        return preco->QtdARetirar;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    return DMVenda->Conexao().scalar("select QTD_A_RETIRAR from EMBALAGEM where COD_EMP = :COD_EMP and "
                                     "COD_EMBALAGEM = :COD_EMBALAGEM and COD_PRODUTO = :COD_PRODUTO",
                                     {itens.field("COD_EMP").value(), itens.field("COD_EMBALAGEM").value(),
                                      itens.field("COD_PRODUTO").value()});
}

// Clears the quantity and reports the free units as packages of the row.
void TF_PedidoVenda::RecusaSemEstoque(const db::Decimal& Unidades)
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    const QString embalagem = itens.field("DES_EMBALAGEM").asString();
    const db::Decimal pacotes = PedidoVenda::EmPacotes(Unidades, UnidadesEmbalagem());
    itens.field("QTD_PEDIDO").clear();
    itens.field("QTD_PEDIDO").focusControl();
    MensagemAborta(MensagemSemEstoque(pacotes, embalagem));
}

void TF_PedidoVenda::VerificaLote()
{
    // Only when stock is checked and the key EXIGE_LOTE_PED_SAIDA requires lots. The product must
    // also be kept by lot (ESTOQUEPORLOTE "S").
    if (!VerificaEstoque() || m_chaves.EXIGE_LOTE_PED_SAIDA != "S")
        return;
    TDMVenda& venda = *DMVenda;
    data::ClientDataSet& itens = venda.CdsPedidoItem;
    const int produto = int(itens.field("COD_PRODUTO").asInteger());
    const db::Value porLote = venda.Conexao().scalar(
        "select ESTOQUEPORLOTE from PRODUTO where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO",
        {CodEmp(), produto});
    if (porLote.toString() != QLatin1String("S"))
        return;
    ValidaCampoObrigatorio(itens, "NUM_LOTE", QString::fromUtf8("Por favor informe o número do lote!!!"));
    const QString lote = itens.field("NUM_LOTE").asString();
    data::StoredProc& sp = venda.spRetQtdLoteDisp;
    sp.params().param("COD_EMP").setValue(CodEmp());
    sp.params().param("COD_PRODUTO").setValue(produto);
    sp.params().param("NUM_LOTE").setValue(lote);
    sp.execProc();
    // What the order's other rows take from the same lot is not free for this one.
    db::Decimal disponivel = PedidoVenda::Valor(sp.params().param("QTDDISP").value());
    data::Field& campoProduto = itens.field("COD_PRODUTO");
    data::Field& campoLote = itens.field("NUM_LOTE");
    OutrasLinhas([&](int i) {
        if (itens.viewValue(i, campoProduto).toInt64() == produto &&
            itens.viewValue(i, campoLote).toString() == lote)
            disponivel -= db::Decimal::fromInt(itens.viewValue(i, itens.field("QTD_VENDA")).toInt64());
    });
    // Compared in units (QTD_VENDA), not packages.
    if (disponivel < db::Decimal::fromInt(itens.field("QTD_VENDA").asInteger())) {
        const QString embalagem = itens.field("DES_EMBALAGEM").asString();
        itens.field("QTD_PEDIDO").clear();
        itens.field("QTD_PEDIDO").focusControl();
        MensagemAborta(MensagemSemEstoqueLote(disponivel, embalagem, lote));
    }
}

// Sets the reservation to what the order now needs, including this row, before the post. If stock
// is not moved but is checked, it only checks the free stock.
void TF_PedidoVenda::ReservaItem()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    const int produto = int(itens.field("COD_PRODUTO").asInteger());
    const qint64 linha = itens.field("QTD_VENDA").asInteger();
    const bool verifica = VerificaEstoque();
    // Records each product's held amount from before this post, so that DesfazReservaItem can
    // restore it if the post fails.
    m_antesDoItem.clear();
    if (!MoveEstoque()) {
        if (!verifica)
            return;
        // Checked, though the order holds nothing of it: the free stock less the other rows.
        db::Decimal livre =
            DMVenda->Conexao()
                .scalar("select coalesce(QTD_EST, 0) - coalesce(QTD_A_FATURAR, 0) from PRODUTO "
                        "where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO",
                        {CodEmp(), produto})
                .toDecimal();
        OutrasLinhas([&](int i) {
            if (itens.viewValue(i, itens.field("COD_PRODUTO")).toInt64() == produto)
                livre -= db::Decimal::fromInt(itens.viewValue(i, itens.field("QTD_VENDA")).toInt64());
        });
        if (db::Decimal::fromInt(linha) > livre)
            RecusaSemEstoque(livre);
        return;
    }
    // The needs include the row being posted, through its edit buffer.
    const QHash<int, qint64> necessario = Necessario(true);
    QList<int> produtos{produto};
    if (m_produtoAntes != 0 && m_produtoAntes != produto)
        produtos << m_produtoAntes; // the row left it: given back
    for (int p : std::as_const(produtos)) {
        const qint64 antes = m_reserva->Retido(p);
        const TReservaPedido::TAjuste ajuste = m_reserva->Ajusta(p, necessario.value(p), verifica);
        // An adjustment that changed something is recorded so it can be undone.
        if (ajuste.Resultado == TReservaAFaturar::Reservado) {
            if (necessario.value(p) != antes)
                m_antesDoItem.insert(p, antes);
            continue;
        }
        // Undoes products already adjusted earlier in this loop before the refusal.
        DesfazReservaItem();
        if (ajuste.Resultado == TReservaAFaturar::SemProduto)
            MensagemAborta(NaoEncontrado);
        // Free for this row: the free stock, what the order holds, less what its other rows need.
        RecusaSemEstoque(ajuste.Livre - db::Decimal::fromInt(necessario.value(p) - antes) +
                         db::Decimal::fromInt(linha));
    }
}

// Puts each product touched by ReservaItem back to its held amount, without checking stock, then
// forgets the list.
void TF_PedidoVenda::DesfazReservaItem()
{
    for (auto i = m_antesDoItem.cbegin(); i != m_antesDoItem.cend(); ++i)
        m_reserva->Ajusta(i.key(), i.value(), false);
    m_antesDoItem.clear();
}

// The post stands, so there is nothing to undo; the product before an edit no longer matters.
void TF_PedidoVenda::ItemAposGravar()
{
    m_antesDoItem.clear();
    m_produtoAntes = 0;
    AtualizaTotal();
}

void TF_PedidoVenda::ItemAntesApagar()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // A row still being inserted has reserved nothing.
    if (itens.state() == data::State::Insert)
        return; // nothing of it is held yet
    // During an edit the held product is the one before the edit, which the fields may no longer
    // show.
    const int produto =
        itens.state() == data::State::Edit ? m_produtoAntes : int(itens.field("COD_PRODUTO").asInteger());
    if (produto == 0)
        return;
    // The product is set to what the other rows need, which releases this row's units.
    if (m_reserva->Ajusta(produto, Necessario(false).value(produto), false).Resultado ==
        TReservaAFaturar::SemProduto)
        MensagemAborta(NaoEncontrado);
}

// Any failed post first undoes this row's reservation. A key violation means the package (and the
// lot, when lots are required) is already in the order. The user can then add the quantity to that
// row or edit it.
void TF_PedidoVenda::ItemErroGravar(const std::exception& Erro, data::DataAction& Acao)
{
    DesfazReservaItem(); // the post did not happen
    if (data::errorMessage(Erro).trimmed() != QLatin1String("Key violation."))
        return;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    const bool lote = m_chaves.EXIGE_LOTE_PED_SAIDA == "S";
    const QString chave =
        lote ? "COD_EMP;COD_PEDIDO;COD_PROD_EMB;NUM_LOTE" : "COD_EMP;COD_PEDIDO;COD_PROD_EMB";
    QList<db::Value> valores;
    // The key values are read before cancel discards the row.
    for (data::Field* f : itens.fieldList(chave))
        valores << f->value();
    const qint64 quantidade = itens.field("QTD_PEDIDO").asInteger();
    itens.cancel();
    // The error has been handled here, so the post is not retried or reported.
    Acao = data::DataAction::Abort;
    const int colunaProduto = dbgrdItensPedido->columnOfField("COD_PROD_EMB");
    if (Confirma(QString::fromUtf8("Produto já cadastrado.\rDeseja acumular a quantidade do produto?"))) {
        // The duplicate's quantity is added to the existing row, and that row is posted again.
        if (itens.locate(chave, valores)) {
            itens.edit();
            itens.field("QTD_PEDIDO").setValue(itens.field("QTD_PEDIDO").asInteger() + quantidade);
            itens.post();
        }
        // A fresh row is opened for the next product.
        itens.insert();
        dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
        dbgrdItensPedido->setCurrentColumn(colunaProduto);
    } else if (Confirma("Deseja alterar dados do produto?")) {
        if (itens.locate(chave, valores)) {
            itens.edit();
            itens.field("QTD_PEDIDO").focusControl();
        }
    }
}

// --- totals

db::Decimal TF_PedidoVenda::TotalPedido()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // Without a header row there is nothing to add up.
    if (!cab.isActive() || (cab.isEmpty() && !cab.isEditing()))
        return {};
    return PedidoVenda::TotalPedido(itens.field("Vlr_Total_Pedido").value(), cab.field("VLR_FRETE").value(),
                                    cab.field("VLR_OUTRAS_DESP").value(),
                                    cab.field("VLR_DESCONTO_COMERCIAL").value());
}

void TF_PedidoVenda::AtualizaTotal()
{
    // The data module may no longer exist when a key is released during closing.
    if (DMVenda)
        lblTotPedido->setText(text::formatFloat("###,###,##0.00", TotalPedido()));
}
