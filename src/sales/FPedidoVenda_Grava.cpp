// Saving the order in one transaction, cancelling it, and closing the form.
#include "FPedidoVenda.h"

#include "FPedidoVenda_Calculo.h"
#include "comum/U_Auxiliar.h"
#include "platform/db/Connection.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <tuple>

namespace {

// Message for a stored order that no longer matches what the form read: its row is gone, its sale
// type changed or its items differ.
const QString Alterado = QString::fromUtf8("Registro não encontrado ou alterado por outro usuário");

// How the database refused the apply.
enum class TRecusa
{
    // Only the first refusal of an apply counts: the handlers in Grava change the value only while
    // it is still Nenhuma.
    Nenhuma,
    Cabecalho,
    Item
};

} // namespace

// Snapshots the stored items and the sale type when the order is loaded, so that
// VerificaPedidoGravado can detect another user's change. It also gives the reservation the units
// the stored order already holds.
void TF_PedidoVenda::LeItensGravados()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    m_tipoLido = cab.field("COD_TIP_VENDA").value();
    const bool move = MoveEstoque();
    m_itensLidos.clear();
    m_retidoGravado.clear();
    for (itens.first(); !itens.eof(); itens.next()) {
        const int produto = int(itens.field("COD_PRODUTO").asInteger());
        const qint64 unidades = itens.field("QTD_VENDA").asInteger();
        m_itensLidos << TItemGravado{int(itens.field("COD_PROD_EMB").asInteger()),
                                     itens.field("NUM_LOTE").asString(),
                                     produto,
                                     itens.field("QTD_PEDIDO").asInteger(),
                                     unidades,
                                     PedidoVenda::Valor(itens.field("VLR_PRC_TABELA").value()),
                                     PedidoVenda::Valor(itens.field("PER_DESC").value())};
        // Without stock movement nothing is held, so the reservation starts empty.
        if (move)
            m_retidoGravado[produto] += unidades;
    }
    // Puts the cursor back on the first row after the loop.
    itens.first();
    auto ordem = [](const TItemGravado& a, const TItemGravado& b) {
        return std::tie(a.CodProdEmb, a.Lote) < std::tie(b.CodProdEmb, b.Lote);
    };
    // Sorted by package code, then lot, the same keys the query in VerificaPedidoGravado orders
    // by, so the two lists can be compared element by element.
    std::sort(m_itensLidos.begin(), m_itensLidos.end(), ordem);
    m_reserva->Inicia(m_retidoGravado);
}

// Prefix shared by the refusal messages: the order number, then the client's trade and legal
// names, each ending in "\r".
QString TF_PedidoVenda::LinhasPedido() const
{
    const TCliente cliente = Cliente();
    return QString::fromUtf8("O pedido nº ") + DMVenda->CdsPedidoCab.field("COD_PEDIDO").asString() + "\r" +
           "do Cliente nome fantasia: " + cliente.Fantasia + "\r" + QString::fromUtf8("é razão social : ") +
           cliente.Razao + "\r";
}

// Runs inside Grava's transaction for an order that already exists. It aborts if the row is gone,
// cancelled, in a load (COD_CARGA above 0), invoiced (SIT_FATURADO other than "N"), has a
// different sale type, or has items that differ from the LeItensGravados snapshot.
void TF_PedidoVenda::VerificaPedidoGravado()
{
    db::Connection& cn = DMVenda->Conexao();
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    const QList<db::Value> chave{cab.field("COD_EMP").value(), cab.field("COD_PEDIDO").value()};
    // The stored order is held by this save until it ends: nobody loads, invoices or cancels it meanwhile.
    db::Statement pedido(cn, "select STA_CANCELADO, COD_CARGA, SIT_FATURADO, COD_TIP_VENDA from PEDIDO_CAB "
                             "where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO with lock");
    pedido.bindAll(chave);
    pedido.execute();
    if (!pedido.next())
        MensagemAborta(Alterado);
    const QList<db::Value> linha = pedido.row();
    // Closed before any abort, so the locked read does not stay open while a message is shown.
    pedido.close();
    if (linha[0].toString() == QLatin1String("S"))
        MensagemAborta(LinhasPedido() + QString::fromUtf8("está cancelado não podendo ser mais alterado..."));
    if (linha[1].toInt64() > 0)
        MensagemAborta(LinhasPedido() + QString::fromUtf8("já está na carga gerada dos pedidos..."));
    if (linha[2].toString() != QLatin1String("N"))
        MensagemAborta(LinhasPedido() + QString::fromUtf8("já foi faturado não podendo ser alterado..."));
    // Compared with the sale type read when the order was loaded, not with the one now on screen.
    if (!(linha[3] == m_tipoLido))
        MensagemAborta(Alterado);

    db::Statement itens(cn,
                        "select COD_PROD_EMB, NUM_LOTE, COD_PRODUTO, QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, "
                        "PER_DESC from PEDIDO_ITEM where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO "
                        "order by COD_PROD_EMB, NUM_LOTE");
    itens.bindAll(chave);
    itens.execute();
    QList<TItemGravado> gravados;
    while (itens.next())
        gravados << TItemGravado{int(itens.value(0).toInt64()),     itens.value(1).toString(),
                                 int(itens.value(2).toInt64()),     itens.value(3).toInt64(),
                                 itens.value(4).toInt64(),          PedidoVenda::Valor(itens.value(5)),
                                 PedidoVenda::Valor(itens.value(6))};
    // Equal only when each item matches in the same position: quantities, units, price and
    // discount, as well as the keys.
    if (gravados != m_itensLidos)
        MensagemAborta(Alterado);
}

// Brings every product's reservation to what all rows now need, the current one included. Products
// held but no longer needed are part of the union, so they drop back to 0.
void TF_PedidoVenda::AcertaReservas(bool Verifica)
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    const QHash<int, qint64> necessario = Necessario(true);
    QList<int> produtos = m_reserva->Retidos().keys();
    for (auto i = necessario.cbegin(); i != necessario.cend(); ++i)
        if (!produtos.contains(i.key()))
            produtos << i.key();
    std::sort(produtos.begin(), produtos.end()); // the same order on every workstation
    for (int p : std::as_const(produtos)) {
        const qint64 antes = m_reserva->Retido(p);
        const TReservaPedido::TAjuste ajuste = m_reserva->Ajusta(p, necessario.value(p), Verifica);
        // Reserved means this product is settled; anything else ends the save with a message.
        if (ajuste.Resultado == TReservaAFaturar::Reservado)
            continue;
        if (ajuste.Resultado == TReservaAFaturar::SemProduto)
            MensagemAborta(QString::fromUtf8("Não foi encontrado o produto na base de dados.\rPor Favor!!! "
                                             "Verifique..."));
        // The first row of the product, with what is free for it.
        itens.locate("COD_PRODUTO", {p});
        // Units free for the located row: what is free, less the increase the order asks for, plus
        // the row's own units. For example, Livre 10, needed 15, held before 3 and a row of 6 give
        // 10 - 12 + 6 = 4.
        const db::Decimal livre = ajuste.Livre - db::Decimal::fromInt(necessario.value(p) - antes) +
                                  db::Decimal::fromInt(itens.field("QTD_VENDA").asInteger());
        // The message is in packages of the located row.
        MensagemAborta(MensagemSemEstoque(PedidoVenda::EmPacotes(livre, UnidadesEmbalagem()),
                                          itens.field("DES_EMBALAGEM").asString()));
    }
}

// Applies the header with its items in one transaction that is retried on conflict. A refused
// apply or any exception rolls back and puts the reservation back as it was before the save.
void TF_PedidoVenda::Grava()
{
    TDMVenda& venda = *DMVenda;
    db::Connection& cn = venda.Conexao();
    data::ClientDataSet& cab = venda.CdsPedidoCab;
    TRecusa recusa = TRecusa::Nenhuma;
    // Both handlers note what was refused first, then pass on to the data module's own reconcile
    // handlers.
    const data::Guard recusaCabecalho =
        cab.onReconcileError.install([&](data::ClientDataSet& ds, const data::ReconcileError& e,
                                         data::UpdateKind k, data::ReconcileAction& a) {
            if (recusa == TRecusa::Nenhuma)
                recusa = TRecusa::Cabecalho;
            venda.CdsPedidoCabReconcileError(ds, e, k, a);
        });
    const data::Guard recusaItem = venda.CdsPedidoItem.onReconcileError.install(
        [&](data::ClientDataSet& ds, const data::ReconcileError& e, data::UpdateKind k,
            data::ReconcileAction& a) {
            if (recusa == TRecusa::Nenhuma)
                recusa = TRecusa::Item;
            venda.CdsPedidoItemReconcileError(ds, e, k, a);
        });
    // Held amounts before the save, restored after each rollback so that a retry starts from the
    // same state.
    const QHash<int, qint64> retido = m_reserva->Retidos();
    const bool verifica = VerificaEstoque();
    // Every workstation's change is tried again on what the other committed.
    db::retryOnConflict(cn, [&] {
        // Reset on each attempt, so only the last try's refusal is reported.
        recusa = TRecusa::Nenhuma;
        cn.startTransaction();
        try {
            if (m_existente)
                VerificaPedidoGravado();
            AcertaReservas(verifica);
            // The number of errors applyUpdates returns. Only 0 commits; any refused row falls
            // through to the rollback below.
            if (cab.applyUpdates(0) == 0) {
                cn.commit();
                return;
            }
        } catch (...) {
            // Any exception, including a failed check in VerificaPedidoGravado or AcertaReservas,
            // undoes both the database and the reservation before it propagates.
            cn.rollback();
            m_reserva->Restaura(retido);
            throw;
        }
        // Some rows were refused: nothing is kept.
        cn.rollback();
        m_reserva->Restaura(retido);
    });
    // An item refusal takes precedence in the message; any other refusal names the whole order.
    if (recusa == TRecusa::Item)
        MensagemAborta("Um item pedido não poderá ser gravado no sistema.");
    if (recusa != TRecusa::Nenhuma)
        MensagemAborta(QString::fromUtf8("O pedido não poderá ser gravado no sistema."));
}

// Checks commission, posts the header and saves only when something changed. On success the form
// closes without asking.
void TF_PedidoVenda::btnSalvarClick()
{
    VerificaComissao();
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    DMVenda->CdsPedidoItem.checkBrowseMode(); // an untouched new row is dropped
    if (cab.isEditing())
        cab.post();
    if (cab.hasChanges()) {
        try {
            Grava();
        } catch (...) {
            // The order stays as typed, to be saved again or abandoned.
            if (cab.isActive() && !cab.isEmpty() && !cab.isEditing())
                cab.edit();
            throw;
        }
    }
    // Lets FormCloseQuery close without asking to save.
    m_gravado = true;
    close();
}

// Refuses to post a header that has no items and puts the focus on the grid.
void TF_PedidoVenda::CabecalhoAntesAplicar()
{
    if (!DMVenda->CdsPedidoItem.isEmpty())
        return;
    dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
    MensagemAborta(
        QString::fromUtf8("É necessario ter itens cadastrados para se confirmar o pedido de venda."));
}

// --- abandoning the order

void TF_PedidoVenda::CabecalhoAntesCancelar()
{
    // Every product back to what the stored order holds (nothing, for a new order).
    m_reserva->AjustaTodos(m_retidoGravado);
}

// Drops all pending changes after a cancel. The form closes itself unless FormClose started the
// cancel.
void TF_PedidoVenda::CabecalhoAposCancelar()
{
    DMVenda->CdsPedidoCab.cancelUpdates();
    // m_fechando is set by FormClose, so a cancel made while closing does not call close a second
    // time.
    if (!m_fechando)
        close();
}

// Returning false keeps the form open. This happens when the user chooses to save first, or
// refuses to leave an order below the payment condition's minimum.
bool TF_PedidoVenda::FormCloseQuery()
{
    if (m_gravado)
        return true;
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    if (cab.isActive() && (cab.isEditing() || cab.hasChanges()) &&
        Confirma("Deseja salvar o registro antes de sair."))
        return false;
    // Without an active header or a payment condition there is no minimum to check.
    const db::Value condicao = cab.isActive() ? cab.field("COD_COND_PGTO").value() : db::Value();
    if (condicao.isNull())
        return true;
    data::ClientDataSet& condicoes = DMCadastro->CdsCondPgto;
    if (!condicoes.isActive() || !condicoes.locate("COD_COND_PGTO", {condicao}))
        return true;
    const db::Value minimo = condicoes.field("VLR_MINIMO").value();
    const db::Decimal produtos = PedidoVenda::Valor(DMVenda->CdsPedidoItem.field("Vlr_Total_Pedido").value());
    // Leaves freely when the condition has no minimum or the products' total reaches it; otherwise
    // asks. For example, a minimum of 100 and products worth 80 ask.
    return minimo.isNull() || !(produtos < minimo.toDecimal()) ||
           Confirma(QString::fromUtf8("Valor total do pedido menor que valor minimo da condição de pagamento "
                                      "selecionada.\rO Pedido será cancelado!!! \rDeseja sair assim mesmo?"));
}

// Undoes an unsaved order on the way out. An open edit is cancelled through its handlers; posted
// but unapplied changes first give the held units back, then are dropped.
void TF_PedidoVenda::FormClose()
{
    m_fechando = true;
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    if (!m_gravado && cab.isActive()) {
        if (cab.isEditing()) {
            cab.cancel(); // its handlers give the units back and drop the changes
        } else if (cab.hasChanges()) {
            CabecalhoAntesCancelar();
            cab.cancelUpdates();
        }
    }
    // The base form closes first; the client list is released after it.
    TF_CadastroPadrao::FormClose();
    LiberaListaClientes();
}
