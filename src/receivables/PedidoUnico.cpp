/*
 * Holds the two stored-order actions and their helpers. Both pass a lambda to TudoOuNada, which
 * runs it through db::unitOfWork on the sales connection and shows a refusal once that call has
 * left. Each lambda starts with LeEstadoPedido and Verifica, so the caller's check sees the order
 * as locked in this transaction before anything is written.
 */
#include "PedidoUnico.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QDateTime>

namespace {

// A refusal met inside the transaction: told once the transaction has ended.
class PedidoRecusado : public text::UserError
{
public:
    using UserError::UserError;
};

QString TextoOuNulo(const db::Value& Valor)
{
    return Valor.isNull() ? QString() : Valor.toString();
}

// Work all or nothing in a transaction of its own, run again while another workstation holds what it
// needs; Desfaz discards what a failed try left in memory. A refusal is shown after the rollback.
template <class Trabalho>
void TudoOuNada(TDMVenda& Venda, Trabalho&& Trabalha, const std::function<void()>& Desfaz)
{
    try {
        db::unitOfWork(Venda.Conexao(), QStringLiteral("ZVK_PEDIDO_UNICO"), Trabalha, Desfaz);
    } catch (const PedidoRecusado& e) {
        // Only these two refusals become messages; any other exception leaves TudoOuNada as it
        // came.
        MensagemAborta(e.message());
    } catch (const FaturamentoRecusado& e) {
        MensagemAborta(e.message());
    }
}

void Verifica(const TVerificaPedido& Verificacao, const TEstadoPedido& Estado)
{
    // An empty text means the check allows the action.
    if (const QString recusa = Verificacao(Estado); !recusa.isEmpty())
        throw PedidoRecusado(recusa);
}

} // namespace

TEstadoPedido LeEstadoPedido(TDMVenda& Venda, int CodEmp, int CodPedido)
{
    db::Connection& cn = Venda.Conexao();
    // The row lock is held until the transaction ends, so a second workstation on the same order
    // waits here.
    db::Statement pedido(cn, "select STA_CANCELADO, SIT_FATURADO, COD_CARGA, COD_TIP_VENDA from PEDIDO_CAB "
                             "where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO with lock");
    pedido.bindAll({CodEmp, CodPedido});
    pedido.execute();
    if (!pedido.next())
        throw PedidoRecusado(QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
    TEstadoPedido e;
    e.StaCancelado = TextoOuNulo(pedido.value(0));
    e.SitFaturado = TextoOuNulo(pedido.value(1));
    // A NULL load reads as 0.
    e.CodCarga = pedido.value(2).isNull() ? 0 : pedido.value(2).toInt();
    const db::Value tipo = pedido.value(3);
    // Closed before the sale-type query runs on the same connection; the type value was copied out
    // first.
    pedido.close();
    if (!tipo.isNull())
        e.DesTipVenda = TextoOuNulo(
            cn.scalar("select DES_TIP from TIP_VENDA where COD_TIP_VENDA = :COD_TIP_VENDA", {tipo}));
    return e;
}

void CancelaPedido(TDMVenda& Venda, int CodEmp, int CodPedido, const TVerificaPedido& Verificacao)
{
    db::Connection& cn = Venda.Conexao();
    TudoOuNada(Venda,
               [&] {
                   Verifica(Verificacao, LeEstadoPedido(Venda, CodEmp, CodPedido));
                   cn.execute("update PEDIDO_CAB set STA_CANCELADO = 'S' where COD_EMP = :COD_EMP and "
                              "COD_PEDIDO = :COD_PEDIDO",
                              {CodEmp, CodPedido});
                   // Inside the same transaction: a failure there also takes back the cancel mark.
                   Venda.EstornaAFaturarPedido(CodEmp, CodPedido);
               },
               {});
}

QList<int> FaturaPedidoUnico(TDMVenda& Venda, TDocumentoPedido Documento, int CodEmp, int CodPedido,
                             const TVerificaPedido& Verificacao)
{
    db::Connection& cn = Venda.Conexao();
    const bool cupom = Documento == TDocumentoPedido::CupomFiscal;
    QList<int> documentos;
    TudoOuNada(
        Venda,
        [&] {
            // Emptied at every try, since the work may run more than once.
            documentos.clear();
            Verifica(Verificacao, LeEstadoPedido(Venda, CodEmp, CodPedido));
            // The order's own load, drawn inside the transaction: a failure gives the number back.
            const int carga = TDMPrincipal::GeraCodigo(cn, CodEmp, QStringLiteral("COD_CARGA"));
            cn.execute(
                "update CARGA set COD_CARGA = :COD_CARGA, COD_PLACA = :COD_PLACA where COD_EMP = :COD_EMP "
                "and COD_PEDIDO = :COD_PEDIDO",
                {carga, QStringLiteral("XXX-0000"), CodEmp, CodPedido});
            const QDateTime agora = QDateTime::currentDateTime();
            if (cupom) {
                Venda.GeraCupomFiscalPedido(CodEmp, CodPedido, carga, 1, agora, false);
            } else {
                Venda.GeraNotaFiscalPedido(CodEmp, CodPedido, carga, 1, agora, false);
                // Inside this transaction: a refused title takes the documents back too.
                Venda.GeraTitulosCarga(CodEmp, carga);
            }
            // The clean-up runs before the query below, which reads NOTA_CAB by company, load and
            // kind.
            Venda.spApagaCarga.execProc();

            db::Statement notas(cn, "select COD_NOTA_FISCAL from NOTA_CAB where COD_EMP = :COD_EMP and "
                                    "COD_CARGA = :COD_CARGA and TIPO = :TIPO order by COD_NOTA_FISCAL");
            // Only documents of the kind built are collected: a cupom run lists CF numbers, an
            // invoice run NF numbers.
            notas.bindAll({CodEmp, carga, cupom ? QStringLiteral("CF") : QStringLiteral("NF")});
            notas.execute();
            while (notas.next())
                documentos.append(notas.value(0).toInt());
            // Throwing here rolls back the load number, the documents and the titles.
            if (documentos.isEmpty())
                throw PedidoRecusado(QStringLiteral("Ocorreu um erro no processamento"));
        },
        [&] { documentos.clear(); });
    return documentos;
}
