/*
 * Writes test orders and loads directly with SQL. GravaPedido inserts the header, then each item,
 * reserving units on the product when the sale type moves stock. GravaCarga then ties already
 * written orders to a load. ItensDistintos builds item lists for PedidoTeste.
 */
#include "PedidosTeste.h"

namespace {

db::Value NumeroOuNulo(const QString& Texto)
{
    // An empty text becomes NULL; any other text is bound as text for the database to convert to
    // the column's type.
    return Texto.isEmpty() ? db::Value() : db::Value(Texto);
}

} // namespace

void GravaPedido(db::Connection& Conexao, const PedidoTeste& Pedido)
{
    const db::Value tipo = Pedido.TipoVenda ? db::Value(*Pedido.TipoVenda) : db::Value();
    Conexao.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
                    "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, VLR_FRETE, VLR_OUTRAS_DESP, "
                    "VLR_DESCONTO_COMERCIAL, OBSERVACAO, COD_PLACA) "
                    "values (:E, :P, :C, :V, :CP, current_date, :TD, :TV, :F, :D, :DC, :O, :PL)",
                    {Pedido.Empresa, Pedido.Pedido, Pedido.Cliente, Pedido.Vendedor, Pedido.CondPgto,
                     Pedido.TipoDoc, tipo, NumeroOuNulo(Pedido.Frete), NumeroOuNulo(Pedido.OutrasDespesas),
                     NumeroOuNulo(Pedido.DescontoComercial),
                     Pedido.Observacao.isEmpty() ? db::Value() : db::Value(Pedido.Observacao),
                     Pedido.Placa.isEmpty() ? db::Value() : db::Value(Pedido.Placa)});
    // A NULL tipo matches no row under SQL comparison, so an order without a sale type reserves
    // nothing.
    const bool reserva = Conexao
                             .scalar("select count(*) from TIP_VENDA where COD_TIP_VENDA = :T and "
                                     "(MOVIMENTA_ESTOQUE is null or MOVIMENTA_ESTOQUE = 'S')",
                                     {tipo})
                             .toInt() > 0;
    for (const ItemTeste& i : Pedido.Itens) {
        // Without explicit units, 3 packages of a package whose QTD_A_RETIRAR is 12 give 36 units.
        const int unidades =
            i.Unidades ? *i.Unidades
                       : i.Caixas * Conexao
                                        .scalar("select QTD_A_RETIRAR from EMBALAGEM where COD_EMP = :E and "
                                                "COD_PRODUTO = :P and COD_EMBALAGEM = :EM",
                                                {Pedido.Empresa, i.Produto, i.Embalagem})
                                        .toInt();
        // COD_PROD_EMB is product × 10 + package, so product 7 with package 2 gives 72;
        // DES_EMBALAGEM is copied from the package row by subselect.
        Conexao.execute(
            "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, DAT_PEDIDO, COD_EMBALAGEM, "
            "COD_PROD_EMB, "
            "DES_EMBALAGEM, QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC, PER_DESC_TABELA, PER_IPI, "
            "NUM_LOTE) "
            "values (:E, :P, :PR, current_date, :EM, :PE, (select DES_EMBALAGEM from EMBALAGEM where COD_EMP "
            "= :E "
            "and COD_PRODUTO = :PR and COD_EMBALAGEM = :EM), :QP, :QV, :PRC, :PD, :PDT, :IPI, :L)",
            {Pedido.Empresa, Pedido.Pedido, i.Produto, i.Embalagem, i.Produto * 10 + i.Embalagem, i.Caixas,
             unidades, i.Preco, NumeroOuNulo(i.Desconto), NumeroOuNulo(i.DescontoTabela), NumeroOuNulo(i.Ipi),
             i.Lote});
        // coalesce lets the first reservation add to a NULL QTD_A_FATURAR as if it were 0.
        if (reserva)
            Conexao.execute("update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) + :Q "
                            "where COD_EMP = :E and COD_PRODUTO = :P",
                            {unidades, Pedido.Empresa, i.Produto});
    }
}

void GravaCarga(db::Connection& Conexao, int Empresa, int Carga, const QList<int>& Pedidos,
                const QString& Placa)
{
    for (int pedido : Pedidos) {
        // Both statements are updates, so a CARGA row for the order must already exist for the
        // load and plate to be written there.
        Conexao.execute(
            "update CARGA set COD_CARGA = :C, COD_PLACA = :PL where COD_EMP = :E and COD_PEDIDO = :P",
            {Carga, Placa, Empresa, pedido});
        Conexao.execute("update PEDIDO_CAB set COD_CARGA = :C where COD_EMP = :E and COD_PEDIDO = :P",
                        {Carga, Empresa, pedido});
    }
}

QList<ItemTeste> ItensDistintos(int Quantos, int Primeiro, const QString& Preco)
{
    QList<ItemTeste> itens;
    // Quantos 3 from Primeiro 5 gives products 5, 6 and 7, each with package 0 and one box;
    // Quantos 0 or less gives an empty list.
    for (int p = Primeiro; p < Primeiro + Quantos; ++p)
        itens.append({.Produto = p, .Preco = Preco});
    return itens;
}
