// The load save shared by the load assembly and the picking list.
#include "FMontaCarga.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QSet>

namespace {

// One try in the open transaction: the orders whose claim changed no row. Emconflito is the order
// being written, for a conflict raised while writing it.
QList<int> gravaCargaNaTransacao(db::Connection& cn, int CodEmp, int CodCarga, const db::Value& Placa,
                                 const QList<TPedidoCarga>& Pedidos, int& EmConflito)
{
    if (cn.scalar("select count(*) from NOTA_CAB where COD_EMP = :E and COD_CARGA = :N", {CodEmp, CodCarga})
            .toInt() > 0)
        throw db::Error(CargaFaturada);
    // The orders in the load now: of the unmarked ones only these are written.
    QSet<int> naCarga;
    {
        db::Statement st(cn, "select COD_PEDIDO from PEDIDO_CAB where COD_EMP = :E and COD_CARGA = :N");
        st.bindAll({CodEmp, CodCarga});
        st.execute();
        while (st.next())
            naCarga.insert(st.value(0).toInt());
    }
    // An order joins at most one load, and only while it is open.
    db::Statement entra(cn, "update PEDIDO_CAB set COD_CARGA = :N, COD_PLACA = :PLACA where COD_EMP = :E "
                            "and COD_PEDIDO = :P and COD_CARGA in (0, :N) and SIT_FATURADO = 'N' and "
                            "STA_CANCELADO is distinct from 'S'");
    db::Statement entraCarga(cn, "update CARGA set COD_CARGA = :N, COD_PLACA = :PLACA where COD_EMP = :E "
                                 "and COD_PEDIDO = :P");
    db::Statement sai(cn, "update PEDIDO_CAB set COD_CARGA = 0, COD_PLACA = null where COD_EMP = :E and "
                          "COD_PEDIDO = :P and COD_CARGA = :N");
    db::Statement saiCarga(cn, "update CARGA set COD_CARGA = 0, COD_PLACA = null where COD_EMP = :E and "
                               "COD_PEDIDO = :P");
    QList<int> recusados;
    for (const TPedidoCarga& p : Pedidos) {
        EmConflito = p.CodPedido;
        if (p.Marcado) {
            entra.bind("N", CodCarga);
            entra.bind("PLACA", Placa);
            entra.bind("E", CodEmp);
            entra.bind("P", p.CodPedido);
            entra.execute();
            if (entra.rowsAffected() == 0) {
                recusados.append(p.CodPedido);
                continue;
            }
            entraCarga.bindAll({CodCarga, Placa, CodEmp, p.CodPedido});
            entraCarga.execute();
        } else if (naCarga.contains(p.CodPedido)) {
            sai.bindAll({CodEmp, p.CodPedido, CodCarga});
            sai.execute();
            if (sai.rowsAffected() == 0)
                continue; // another workstation moved it meanwhile: left alone
            saiCarga.bindAll({CodEmp, p.CodPedido});
            saiCarga.execute();
        }
    }
    return recusados;
}

void desfazGravacao(db::Connection& cn)
{
    if (cn.inTransaction())
        cn.rollback();
}

} // namespace

QList<int> GravaCarga(db::Connection& Conexao, int CodEmp, int CodCarga, const QString& Placa,
                      const QList<TPedidoCarga>& Pedidos)
{
    const db::Value placa = Placa.trimmed().isEmpty() ? db::Value() : db::Value(Placa);
    // A conflict means another workstation wrote one of these orders: the second try reads what it
    // committed (and then refuses the order), a conflict still there names the order.
    for (int tentativa = 1;; ++tentativa) {
        Conexao.startTransaction(); // never joins a transaction someone else opened
        int emConflito = 0;
        try {
            const QList<int> recusados =
                gravaCargaNaTransacao(Conexao, CodEmp, CodCarga, placa, Pedidos, emConflito);
            if (recusados.isEmpty())
                Conexao.commit();
            else
                Conexao.rollback();
            return recusados;
        } catch (const db::UpdateConflict&) {
            desfazGravacao(Conexao);
            if (tentativa == 2)
                return {emConflito};
        } catch (...) {
            desfazGravacao(Conexao);
            throw;
        }
    }
}

QString MensagemPedidosRecusados(const QList<int>& Pedidos)
{
    QStringList numeros;
    for (int p : Pedidos)
        numeros << QString::number(p);
    return "Pedido(s) " + numeros.join(", ") +
           " já está(ão) em outra carga ou não está(ão) mais em aberto.\rNada foi gravado.";
}
