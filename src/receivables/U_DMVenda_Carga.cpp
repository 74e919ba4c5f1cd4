// The sales module's load invoicing: every order of a load becomes its documents, then the load's
// receivable titles follow.
#include "sales/U_DMVenda.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/db/Statement.h"

#include <algorithm>

namespace {

// How far the load is: its orders (cancelled ones left out) and how many of them are invoiced.
std::pair<int, int> SituacaoCarga(db::Connection& cn, int CodEmp, int CodCarga)
{
    db::Statement st(cn, "select count(*), coalesce(sum(iif(p.SIT_FATURADO = 'S', 1, 0)), 0)\n"
                         "from PEDIDO_CAB p\n"
                         "left join CARGA c on c.COD_EMP = p.COD_EMP and c.COD_PEDIDO = p.COD_PEDIDO\n"
                         "where p.COD_EMP = :COD_EMP and coalesce(c.COD_CARGA, p.COD_CARGA) = :COD_CARGA\n"
                         "  and p.STA_CANCELADO is distinct from 'S'");
    st.bindAll({CodEmp, CodCarga});
    st.execute();
    st.next();
    return {st.value(0).toInt(), st.value(1).toInt()};
}

} // namespace

int TDMVenda::GeraNotasFiscaisCarga(int CodEmp, int CodCarga, int CodEntregador, const QDateTime& DatSaida,
                                    bool Imprime, const std::function<void(int, int)>& Progresso)
{
    // One run, in which no definition changes: the statements of each order are prepared once for
    // all of them, and let go of when the run ends.
    const db::KeepPrepared keep(Conexao());

    // The orders still to invoice, by number.
    CdsVwCabNota.close();
    CdsVwCabNota.params().param("COD_EMP").setValue(CodEmp);
    CdsVwCabNota.params().param("COD_CARGA").setValue(CodCarga);
    CdsVwCabNota.open();
    QList<std::pair<int, int>> pedidos; // company and order of each row
    for (CdsVwCabNota.first(); !CdsVwCabNota.eof(); CdsVwCabNota.next())
        pedidos.append({int(CdsVwCabNota.field("COD_EMP").asInteger()),
                        int(CdsVwCabNota.field("COD_PEDIDO").asInteger())});
    std::sort(pedidos.begin(), pedidos.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });

    const int n = int(pedidos.size());
    for (int k = 0; k < n; ++k) {
        const auto [empresa, pedido] = pedidos[k];
        if (Progresso)
            Progresso(k + 1, n);
        QString motivo;
        try {
            GeraNotaFiscalPedido(empresa, pedido, CodCarga, CodEntregador, DatSaida, Imprime);
            continue;
        } catch (const FaturamentoRecusado& e) {
            if (e.PedidoNaoEncontrado())
                continue; // another workstation invoiced it meanwhile
            motivo = e.message();
        } catch (const text::UserError& e) {
            motivo = e.message();
        } catch (const db::Error& e) {
            motivo = db::shownMessage(e);
        }
        const auto [pedidosCarga, faturados] = SituacaoCarga(Conexao(), CodEmp, CodCarga);
        throw FaturamentoRecusado(
            QString::fromUtf8("Faturamento da carga interrompido no pedido nº %1.\r%2\r"
                              "Nenhum documento deste pedido foi gravado; %3 dos %4 pedidos "
                              "da carga foram faturados.")
                .arg(QString::number(pedido), motivo, QString::number(faturados),
                     QString::number(pedidosCarga)));
    }
    GeraTitulosCarga(CodEmp, CodCarga);
    return n;
}
