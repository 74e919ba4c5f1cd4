/*
 * Applies one manual stock movement as a single unit of work in TransacaoEstoque. LeEstoque locks
 * and reads the product's PRODUTO row, or the lot's ESTOQUE_LOTE_VENDA row when a lot is given,
 * along with the product's cost. GravaMovimento then checks an outflow against the reserve or used
 * quantity, changes QTD_EST by the signed quantity and logs the movement, so a refusal between
 * these steps leaves nothing written.
 */
#include "MovimentoEstoque.h"

#include "platform/db/Statement.h"

namespace {

// What LeEstoque read under the lock; Estoque also goes into the log as the stock before the
// movement.
struct TEstoqueAtual
{
    db::Decimal Estoque;
    db::Decimal Comprometido; // the product's reserve, or the lot's used quantity
    // Kept as read, NULL included, and written to the log's VLR_CUSTO.
    db::Value Custo;
};

// The stock as it is now, its row locked until the transaction ends.
TEstoqueAtual LeEstoque(db::Connection& Cn, const TMovimentoEstoque& M)
{
    // Only the stock row below is locked; the cost is read without a lock.
    const db::Value custo =
        Cn.scalar("select VLR_CUE from PRODUTO where COD_EMP = :COD_EMP and COD_PRODUTO = :PRODUTO",
                  {M.CodEmp, M.CodProduto});
    // coalesce makes a NULL stock, reserve or used quantity count as 0 in the check.
    db::Statement st(Cn,
                     M.Lote.isEmpty()
                         ? "select coalesce(QTD_EST, 0), coalesce(QTD_A_FATURAR, 0) from PRODUTO "
                           "where COD_EMP = :COD_EMP and COD_PRODUTO = :PRODUTO with lock"
                         : "select coalesce(QTD_EST, 0), coalesce(QTD_UTILIZADA, 0) from ESTOQUE_LOTE_VENDA "
                           "where COD_PRODUTO = :PRODUTO and COD_LOTE = :LOTE with lock");
    // Parameters follow each query's order: company and product, or product and lot, since the lot
    // query has no company filter.
    if (M.Lote.isEmpty())
        st.bindAll({M.CodEmp, M.CodProduto});
    else
        st.bindAll({M.CodProduto, M.Lote});
    st.execute();
    if (!st.next())
        throw EstoqueRecusado(M.Lote.isEmpty()
                                  ? QString::fromUtf8("O produto %1 não existe mais.").arg(M.CodProduto)
                                  : QString::fromUtf8("O lote %1 do produto %2 não existe mais.")
                                        .arg(M.Lote)
                                        .arg(M.CodProduto));
    TEstoqueAtual atual{st.value(0).toDecimal(), st.value(1).toDecimal(), custo};
    st.close();
    return atual;
}

} // namespace

void GravaMovimento(db::Connection& Cn, const TMovimentoEstoque& M)
{
    TransacaoEstoque(Cn, [&] {
        // Read anew on every attempt TransacaoEstoque makes. For an outflow with stock 10 and 3
        // reserved, taking out 7 passes (3 > 3 is false) and taking out 8 is refused (3 > 2); an
        // entry is never checked.
        const TEstoqueAtual atual = LeEstoque(Cn, M);
        // Equality is accepted: what is left may be exactly what is reserved or used.
        if (!M.Entrada && atual.Comprometido > atual.Estoque - M.Quantidade)
            throw EstoqueRecusado(M.Lote.isEmpty()
                                      ? QString::fromUtf8("Quantidade de estoque menor que reserva!!!")
                                      : QString::fromUtf8("Quantidade de estoque menor que já utilizada!!!"));
        // An outflow is applied as a negative change added to the stored stock.
        const db::Decimal variacao = M.Entrada ? M.Quantidade : -M.Quantidade;
        if (M.Lote.isEmpty())
            Cn.execute(
                "update PRODUTO set QTD_EST = coalesce(QTD_EST, 0) + :QTD where COD_EMP = :COD_EMP and "
                "COD_PRODUTO = :PRODUTO",
                {variacao, M.CodEmp, M.CodProduto});
        else
            Cn.execute(
                "update ESTOQUE_LOTE_VENDA set QTD_EST = coalesce(QTD_EST, 0) + :QTD where COD_PRODUTO = "
                ":PRODUTO and COD_LOTE = :LOTE",
                {variacao, M.CodProduto, M.Lote});
        // Day and time from the database's clock, the one the movement print selects by.
        Cn.execute(
            "insert into MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_EMB, COD_USUARIO, VLR_CUSTO, TIP_ENTRADA, "
            "QTD_MOVIMENTO, DAT_MOVIMENTO, QTD_EST, NUM_LOTE, HORA_MOVI) values (:COD_EMP, :PRODUTO, "
            ":EMBALAGEM, :USUARIO, :CUSTO, :TIPO, :QTD, current_date, :ANTES, :LOTE, current_time)",
            {M.CodEmp, M.CodProduto, M.CodEmbalagem, M.CodUsuario, atual.Custo,
             QString(M.Entrada ? "S" : "N"), M.Quantidade, atual.Estoque,
             M.Lote.isEmpty() ? db::Value() : db::Value(M.Lote)});
    });
}
