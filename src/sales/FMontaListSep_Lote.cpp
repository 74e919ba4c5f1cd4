// The lot allocation of one order, run by the picking list for each order the user marks.
#include "FMontaListSep.h"

#include "comum/U_DMPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// A statement of the run changed no row: what it was computed from changed meanwhile (or the order
// is no longer open).
struct LinhaNaoAlterada
{
    QString Mensagem;
};

// Runs the statement with the values bound in the order of its parameters; it must change one row.
void alteraLinha(db::Statement& st, const QList<db::Value>& valores, const QString& mensagem)
{
    st.bindAll(valores);
    st.execute();
    if (st.rowsAffected() == 0)
        throw LinhaNaoAlterada{mensagem};
}

struct ItemPedido
{
    int CodProduto;
    int CodProdEmb;
    QString NumLote; // '' when the order chose no lot
    db::Decimal Falta;
};

struct LoteLivre
{
    QString CodLote;
    db::Decimal Livre;
};

const QString Livre =
    QStringLiteral("coalesce(qtd_est,0) - coalesce(qtd_reservada,0) - coalesce(qtd_utilizada,0)");

QString lotesLivres(const QString& condicao)
{
    return "select cod_lote, " + Livre +
           " as Qtd_disp from estoque_lote_venda where cod_produto = :cod_prod and " + Livre + " > 0 " +
           condicao + " order by data_producao nulls last, cod_lote";
}

} // namespace

struct TInducaoPreparada::Comandos
{
    // An item's columns are read as the run uses them, in this order.
    explicit Comandos(db::Connection& cn)
        : itens(cn, "select pedido_item.cod_produto, pedido_item.cod_prod_emb, pedido_item.num_lote, "
                    "coalesce(pedido_item.qtd_venda,0) - "
                    "coalesce(pedido_item.qtd_atendida,0) as Qtd_AFat from pedido_item where "
                    "pedido_item.cod_emp = :cod_emp and pedido_item.cod_pedido = :cod_pedido "
                    "order by pedido_item.cod_prod_emb, pedido_item.num_lote"),
          lotesProduto(cn, lotesLivres({}))
    {}

    db::Statement itens;
    db::Statement lotesProduto;
    std::optional<db::Statement> loteEscolhido; // prepared for the first item that names its lot

    bool preparados() const
    {
        return itens.isPrepared() && lotesProduto.isPrepared() &&
               (!loteEscolhido || loteEscolhido->isPrepared());
    }
};

TInducaoPreparada::TInducaoPreparada(db::Connection& Conexao) : m_conexao(Conexao) {}

TInducaoPreparada::~TInducaoPreparada() = default;

TInducaoPreparada::Comandos& TInducaoPreparada::comandos()
{
    if (!m_comandos || !m_comandos->preparados())
        m_comandos = std::make_unique<Comandos>(m_conexao);
    return *m_comandos;
}

namespace {

// What one try does, inside its transaction.
TInducaoLote induzNaTransacao(TInducaoPreparada::Comandos& c, db::Connection& cn, int CodEmp, int CodPedido)
{
    TInducaoLote inducao;
    inducao.NumTransSai = TDMPrincipal::GeraCodigo(cn, 1, "NUM_TRANS_SAI");
    QList<ItemPedido> itens;
    c.itens.bindAll({CodEmp, CodPedido});
    c.itens.execute();
    while (c.itens.next())
        if (!c.itens.value(0).isNull())
            itens.append({c.itens.value(0).toInt(), c.itens.value(1).toInt(), c.itens.value(2).toString(),
                          c.itens.value(3).toDecimal()});
    // The writes fire the tables' triggers as they are now: prepared for this run.
    db::Statement item(cn, "update pedido_item set QTD_ATENDIDA = coalesce(QTD_ATENDIDA,0) + :Q where "
                           "COD_EMP = :E and COD_PEDIDO = :P and COD_PROD_EMB = :PE and NUM_LOTE = :L and "
                           "QTD_VENDA - coalesce(QTD_ATENDIDA,0) >= :Q");
    db::Statement lote(cn, "update estoque_lote_venda set QTD_RESERVADA = coalesce(QTD_RESERVADA,0) + :Q "
                           "where COD_PRODUTO = :PROD and COD_LOTE = :LOTE and " +
                               Livre + " >= :Q");
    db::Statement registro(cn, "insert into pedido_item_lote (COD_EMP, COD_PEDIDO, COD_PRODUTO, QTD, "
                               "NUM_LOTE, STATUS, DATA, NUM_TRANS_SAI) values (:E, :P, :PROD, :Q, :LOTE, "
                               "'M', current_date, :N)");
    const QString mudou = QStringLiteral("Os itens ou os lotes do pedido %1 foram alterados por outra "
                                         "estação.\rNada foi gravado.")
                              .arg(CodPedido);
    for (ItemPedido& i : itens) {
        if (i.Falta <= db::Decimal())
            continue;
        // A lot chosen on the order is the one the invoice will name: only that one serves the item.
        if (!i.NumLote.isEmpty() && !c.loteEscolhido)
            c.loteEscolhido.emplace(cn, lotesLivres("and cod_lote = :cod_lote"));
        db::Statement& consulta = i.NumLote.isEmpty() ? c.lotesProduto : *c.loteEscolhido;
        consulta.bindAll(i.NumLote.isEmpty() ? QList<db::Value>{i.CodProduto}
                                             : QList<db::Value>{i.CodProduto, i.NumLote});
        consulta.execute();
        QList<LoteLivre> livres;
        while (consulta.next())
            livres.append({consulta.value(0).toString(), consulta.value(1).toDecimal()});
        for (const LoteLivre& l : livres) {
            if (i.Falta <= db::Decimal())
                break;
            const db::Decimal q = std::min(l.Livre, i.Falta);
            alteraLinha(item, {q, CodEmp, CodPedido, i.CodProdEmb, i.NumLote}, mudou);
            alteraLinha(lote, {q, i.CodProduto, l.CodLote}, mudou);
            registro.bindAll({CodEmp, CodPedido, i.CodProduto, q, l.CodLote, inducao.NumTransSai});
            registro.execute();
            i.Falta -= q;
            inducao.Quantidade += q;
        }
    }
    if (!inducao.Quantidade.isZero()) {
        db::Statement cabecalho(cn, "update pedido_cab set SIT_MONTAGEM = 'S' where COD_EMP = :E and "
                                    "COD_PEDIDO = :P and SIT_FATURADO = 'N' and STA_CANCELADO is distinct "
                                    "from 'S'");
        alteraLinha(cabecalho, {CodEmp, CodPedido},
                    QStringLiteral("O pedido %1 não está mais em aberto.\rNada foi gravado.").arg(CodPedido));
    }
    return inducao;
}

} // namespace

TInducaoLote InduzLotePedido(db::Connection& Conexao, int CodEmp, int CodPedido)
{
    TInducaoPreparada preparada(Conexao);
    return InduzLotePedido(preparada, CodEmp, CodPedido);
}

TInducaoLote InduzLotePedido(TInducaoPreparada& Preparada, int CodEmp, int CodPedido)
{
    db::Connection& Conexao = Preparada.Conexao();
    // A conflict waits for the other workstation and tries again as long as they race; a statement
    // that finds its row changed tries again a few times only (the order may be gone).
    constexpr int TentativasSemLinha = 3;
    const QDeadlineTimer prazo(std::chrono::seconds(60));
    int semLinha = 0;
    int pausa = 1; // milliseconds before the next try, doubled up to a ceiling
    for (;;) {
        Conexao.startTransaction(); // never joins a transaction someone else opened
        try {
            const TInducaoLote inducao = induzNaTransacao(Preparada.comandos(), Conexao, CodEmp, CodPedido);
            Conexao.commit();
            return inducao;
        } catch (const LinhaNaoAlterada& e) {
            Conexao.rollback();
            if (++semLinha == TentativasSemLinha)
                throw db::Error(e.Mensagem);
        } catch (const db::UpdateConflict&) {
            Conexao.rollback();
            if (prazo.hasExpired())
                throw;
        } catch (const db::KeyViolation&) { // the run counter's row made by two workstations at once
            Conexao.rollback();
            if (prazo.hasExpired())
                throw;
        } catch (...) {
            if (Conexao.inTransaction())
                Conexao.rollback();
            throw;
        }
        QThread::msleep(pausa + QRandomGenerator::global()->bounded(pausa + 1));
        pausa = std::min(pausa * 2, 64);
    }
}
