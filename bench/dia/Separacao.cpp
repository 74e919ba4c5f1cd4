/*
 * Drives the picking-list form over the day's orders and times it, then times the database floor
 * of the same work. MontaSeparacao picks company and vehicle, searches, and marks each order with
 * Space, all under Lista. It then saves with F7 under Carga and returns the load number read after
 * the search. PisoSeparacao reads from Sistema the lot allocations and served quantities the form
 * wrote, so it needs MontaSeparacao to have run first. It then replays on Piso, in one
 * transaction, the reads and writes the form makes. PisoCarga updates each order's header and load
 * rows with the load number.
 */
#include "Separacao.h"

#include "Apoio.h"

#include "FormTest.h"
#include "LinhasTabela.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "sales/FMontaListSep.h"

#include <QCoreApplication>
#include <stdexcept>

namespace {

// Builds the comma-separated list placed inside the in (...) of PisoSeparacao's queries; {5000,
// 5001} gives "5000, 5001".
QString Numeros(const QList<int>& Pedidos)
{
    QStringList numeros;
    for (int p : Pedidos)
        numeros << QString::number(p);
    return numeros.join(", ");
}

} // namespace

int MontaSeparacao(const QList<int>& Pedidos, Passo& Lista, Passo& Carga)
{
    TF_MontaListSep form;
    activate(form);
    // The load number is read as soon as the search has filled CdsLocal, and returned although the
    // save only happens later, under Carga.
    int numero = 0;
    Lista.Mede([&] {
        Escolhe(form.cbxEmpresa, "DISTRIBUIDORA SERRA DOURADA LTDA");
        Escolhe(form.cbxVeiculo, "FORD CARGO 816");
        click(form.btnPesquisar);
        numero = int(form.CdsLocal.field("COD_CARGA").asInteger());
        for (int p : Pedidos) {
            // Each order must be in the list the search returned; locating it first puts the list
            // on that order before the Space below.
            if (!form.Lista().locate("COD_PEDIDO", {p}))
                throw std::runtime_error(QString("order %1 is not listed").arg(p).toStdString());
            press(form.grdPedidos, Qt::Key_Space); // marked, then its lots (at the key's release)
        }
    });
    // Only the F7 save is timed by Carga, so searching and marking stay in Lista's figure.
    Carga.Mede([&] { press(form, Qt::Key_F7); });
    // After the save the list dataset is expected to be closed; if it is still open, F7 did not
    // save, and the run stops instead of returning a number.
    if (form.Lista().isActive())
        throw std::runtime_error("the picking list was not saved");
    return numero;
}

void PisoSeparacao(db::Connection& Piso, db::Connection& Sistema, const QList<int>& Pedidos, Passo& Lista)
{
    const QString numeros = Numeros(Pedidos);
    // Read before the clock, from Sistema: the lot allocations the form inserted, replayed row by
    // row below.
    const LinhasTabela alocacoes = LeLinhas(
        Sistema, "select * from PEDIDO_ITEM_LOTE where COD_EMP = 1 and COD_PEDIDO in (" + numeros + ")");
    // The column order here fixes the indices used below: s[3] quantity served, s[0] order, s[1]
    // package, s[2] lot, matching the :Q, :P, :PE, :L order of the item update.
    const LinhasTabela servidos =
        LeLinhas(Sistema, "select COD_PEDIDO, COD_PROD_EMB, NUM_LOTE, QTD_ATENDIDA from PEDIDO_ITEM where "
                          "COD_EMP = 1 and COD_PEDIDO in (" +
                              numeros + ")");
    // Positions are looked up by name because select * gives no fixed column order; they bind each
    // reservation from an allocation row.
    const int produto = int(alocacoes.colunas.indexOf("COD_PRODUTO"));
    const int lote = int(alocacoes.colunas.indexOf("NUM_LOTE"));
    const int quantidade = int(alocacoes.colunas.indexOf("QTD"));
    Lista.MedePiso(
        "the open orders read; for each order the counter, its items and each item's free lots; the "
        "same allocations written, one transaction",
        [&] {
            // Every read and write goes into one transaction, committed at the end.
            Piso.startTransaction();
            db::Statement lista(Piso, "select * from VW_MONTA_LISTA where COD_EMP = 1 and COD_CARGA = 0");
            db::Statement contador(Piso,
                                   "update CONTROLE_NUM set VLR_CODIGO = VLR_CODIGO + 1 where COD_EMP = 1 "
                                   "and DES_CODIGO = 'NUM_TRANS_SAI' returning VLR_CODIGO");
            db::Statement itens(Piso, "select * from PEDIDO_ITEM where COD_EMP = 1 and COD_PEDIDO = :P");
            db::Statement lotes(Piso, "select COD_LOTE, QTD_EST - QTD_RESERVADA - QTD_UTILIZADA from "
                                      "ESTOQUE_LOTE_VENDA where COD_PRODUTO = :P order by DATA_PRODUCAO");
            db::Statement item(Piso, "update PEDIDO_ITEM set QTD_ATENDIDA = :Q where COD_EMP = 1 and "
                                     "COD_PEDIDO = :P and COD_PROD_EMB = :PE and NUM_LOTE = :L");
            db::Statement reserva(Piso, "update ESTOQUE_LOTE_VENDA set QTD_RESERVADA = QTD_RESERVADA + :Q "
                                        "where COD_PRODUTO = :P and COD_LOTE = :L");
            db::Statement montado(Piso, "update PEDIDO_CAB set SIT_MONTAGEM = 'S' where COD_EMP = 1 and "
                                        "COD_PEDIDO = :P");
            // Binds, runs and fetches every row, so each read pays its full fetch; the rows
            // themselves are thrown away.
            auto le = [](db::Statement& st, const QList<db::Value>& valores) {
                st.bindAll(valores);
                st.execute();
                QList<QList<db::Value>> linhas;
                while (st.next())
                    linhas << st.row();
                return linhas;
            };
            le(lista, {});
            for (int p : Pedidos) {
                le(contador, {});
                // Items are walked by hand to keep each item's product for the lots query that
                // follows.
                itens.bindAll({p});
                itens.execute();
                QList<db::Value> produtos;
                while (itens.next())
                    produtos << itens.value("COD_PRODUTO");
                for (const db::Value& produtoItem : std::as_const(produtos))
                    le(lotes, {produtoItem});
                montado.bindAll({p});
                montado.execute();
            }
            // Served quantities and reservations are written from the form's own results rather
            // than recomputed from the lots read above.
            for (const QList<db::Value>& s : servidos.valores) {
                item.bindAll({s[3], s[0], s[1], s[2]});
                item.execute();
            }
            for (const QList<db::Value>& a : alocacoes.valores) {
                reserva.bindAll({a[quantidade], a[produto], a[lote]});
                reserva.execute();
            }
            // The allocation rows themselves are inserted last, before the single commit.
            InsereLinhas(Piso, "PEDIDO_ITEM_LOTE", alocacoes);
            Piso.commit();
        });
}

void PisoCarga(db::Connection& Piso, const QList<int>& Pedidos, int Carga, Passo& Medida)
{
    Medida.MedePiso("each order's header and load row updated, one transaction", [&] {
        Piso.startTransaction();
        db::Statement cabecalho(Piso, "update PEDIDO_CAB set COD_CARGA = :N, COD_PLACA = 'OGA-1207' where "
                                      "COD_EMP = 1 and COD_PEDIDO = :P");
        db::Statement carga(Piso, "update CARGA set COD_CARGA = :N, COD_PLACA = 'OGA-1207' where COD_EMP = 1 "
                                  "and COD_PEDIDO = :P");
        // The two updates each run once per order: cabecalho over all orders, then carga over all
        // orders, so 2 × orders executions, e.g. 400 for 200 orders.
        for (db::Statement* st : {&cabecalho, &carga})
            for (int p : Pedidos) {
                // The load number binds to :N and the order to :P, in that sequence.
                st->bindAll({Carga, p});
                st->execute();
            }
        Piso.commit();
    });
}
