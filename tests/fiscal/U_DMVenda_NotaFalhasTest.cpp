// Stock removal and every way an order's invoicing stops: the message, and nothing of the order
// stored, drawn or taken out of stock.
#include "FaturamentoTeste.h"

#include "comum/U_Filtro.h"
#include "sales/U_DMVenda.h"

namespace {

class FalhasTest : public FaturamentoTest
{
protected:
    db::Decimal valor(const QString& Sql, const QList<db::Value>& Valores = {})
    {
        return cn().scalar(Sql, Valores).toDecimal();
    }
    db::Decimal emEstoque(int Produto)
    {
        return valor("select QTD_EST from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
    }
    db::Decimal reservado(int Produto)
    {
        return valor("select QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
    }

    // Everything invoicing may change, to compare before and after a refused order.
    QString situacao(int Pedido)
    {
        return db.scalar(
            "select (select count(*) from NOTA_CAB) || '|' || (select count(*) from NOTA_ITENS) || "
            "'|' || (select list(VLR_CODIGO, ',') from CONTROLE_NUM where DES_CODIGO in "
            "('COD_NOTA_FISCAL', 'COD_CUPOM_FISCAL')) || '|' || (select list(QTD_EST || '/' || "
            "QTD_A_FATURAR, ',') from PRODUTO where COD_EMP = 1 and COD_PRODUTO <= 20) || '|' || "
            "coalesce((select SIT_FATURADO from PEDIDO_CAB where COD_EMP = 1 and COD_PEDIDO = :P), "
            "'-') from RDB$DATABASE",
            {Pedido});
    }
};

} // namespace

TEST_F(FalhasTest, StockAndReservationFallByTheUnitsOnlyWhenTheSaleTypeIsMarkedSOrLeftEmpty)
{
    const QList<std::pair<QString, bool>> casos = {
        {"S", true}, {QString(), true}, {"N", false}, {"s", false}};
    int pedido = 700;
    for (const auto& [marca, baixa] : casos) {
        SCOPED_TRACE(marca.isNull() ? "NULL" : marca.toStdString());
        cn().execute("update TIP_VENDA set MOVIMENTA_ESTOQUE = :M where COD_TIP_VENDA = 4",
                     {marca.isNull() ? db::Value() : db::Value(marca)});
        GravaPedido(cn(), {.Pedido = ++pedido, .Itens = {{.Produto = 17, .Caixas = 3}}}); // boxes of 12
        const db::Decimal estoque = emEstoque(17), reserva = reservado(17);
        EXPECT_EQ(recusaNota(pedido), "");
        const db::Decimal saida = db::Decimal::fromInt(baixa ? 36 : 0);
        EXPECT_EQ(emEstoque(17), estoque - saida);
        EXPECT_EQ(reservado(17), reserva - saida);
        EXPECT_EQ(itens(pedido, "QTD_VENDA || ' ' || VLR_CUE_TOT"), QStringList{"3.000 212.40"}); // 36 x 5.90
    }
}

TEST_F(FalhasTest, EachRefusalSaysWhyAndLeavesEverythingAsItWas)
{
    struct Caso
    {
        const char* Mensagem;
        QString Prepara = {}, Desfaz = {};
        PedidoTeste Pedido = {};
        bool Cupom = false;
    };
    const QList<ItemTeste> itens = {{.Produto = 1}, {.Produto = 17}};
    const QList<Caso> casos = {
        {"Nao foi encontrado nenhum pedido!!!"},
        {"Nao foi encontrado nenhum pedido!!!",
         "update PEDIDO_CAB set SIT_FATURADO = 'S' where COD_PEDIDO = 902",
         "",
         {.Pedido = 902, .Itens = itens}},
        {"Não existe itens para o pedido de nº 903", "", "", {.Pedido = 903}},
        {"Nao foi encontrado o tipo de venda!!!",
         "update PARAM_EMP set COD_ORCAMENTO = null",
         "update PARAM_EMP set COD_ORCAMENTO = 3",
         {.Pedido = 904, .Itens = itens}},
        {"Nao foi encontrado o tipo de venda!!!",
         "delete from PARAM_EMP",
         "insert into PARAM_EMP (COD_EMP, QTD_ITEM_NOTA, COD_SERIE, PER_PIS, PER_COFINS, COD_ORCAMENTO) "
         "values (1, 20, '01', 0.65, 3, 3)",
         {.Pedido = 905, .Itens = itens}},
        {"Nao foi encontrado a serie da nota fiscal!!!",
         "update PARAM_EMP set COD_SERIE = null",
         "update PARAM_EMP set COD_SERIE = '01'",
         {.Pedido = 906, .Itens = itens}},
        {"Nao foi encontrado a serie da nota fiscal!!!",
         "update PARAM_EMP set COD_SERIE = null",
         "update PARAM_EMP set COD_SERIE = '01'",
         {.Pedido = 907, .Itens = itens},
         true},
        {"Nao existe o cliente buscado.", "", "", {.Pedido = 908, .Cliente = 99, .Itens = itens}},
        {"Nao existe o tipo de venda buscado.",
         "insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA) "
         "select COD_EMP, COD_PRODUTO, COD_UF, 77, COD_CTF_SAIDA from PRODUTO_FISCAL where COD_TIP_OPERACAO "
         "= 4",
         "",
         {.Pedido = 909, .TipoVenda = 77, .Itens = itens}},
        {"Nao existe o tipo de venda buscado.",
         "",
         "",
         {.Pedido = 910, .TipoVenda = std::nullopt, .Itens = itens}},
        {"Codigo fiscal não cadastrado para este produto.\nProduto: 17\nTipo de operação: 4\nUF: GO",
         "delete from PRODUTO_FISCAL where COD_PRODUTO = 17 and COD_UF = 'GO' and COD_TIP_OPERACAO = 4",
         "insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA) "
         "values (1, 17, 'GO', 4, 1)",
         {.Pedido = 911, .TipoVenda = std::nullopt, .Itens = {{.Produto = 17}}}},
        {"Codigo fiscal não cadastrado para este produto.\nProduto: 17\nTipo de operação: 4\nUF: SP",
         "update CLIENTE set DES_UF = 'SP' where COD_CLIENTE = 2; "
         "delete from PRODUTO_FISCAL where COD_PRODUTO = 17 and COD_UF = 'SP' and COD_TIP_OPERACAO = 4",
         "update CLIENTE set DES_UF = 'GO' where COD_CLIENTE = 2",
         {.Pedido = 912, .Itens = itens}},
        {"CFOP não cadastrado para o tipo de venda 4.",
         "update TIP_VENDA set COD_CFOP_ESTADUAL = null where COD_TIP_VENDA = 4",
         "update TIP_VENDA set COD_CFOP_ESTADUAL = '5102' where COD_TIP_VENDA = 4",
         {.Pedido = 913, .Itens = itens}},
        {"CFOP não cadastrado no código fiscal 1.",
         "update COD_FISCAL set COD_CFOP_ESTADUAL = '  ' where COD_CTF = 1",
         "update COD_FISCAL set COD_CFOP_ESTADUAL = '5102' where COD_CTF = 1",
         {.Pedido = 914, .Itens = itens}},
        {"Quantidade de itens por nota fiscal não configurada para a empresa.",
         "",
         "",
         {.Pedido = 915, .Itens = itens}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Mensagem);
        if (c.Pedido.Pedido)
            GravaPedido(cn(), c.Pedido);
        for (const QString& sql : c.Prepara.split("; ", Qt::SkipEmptyParts))
            cn().execute(sql);
        Filtro.QtdItemNota = c.Pedido.Pedido == 915 ? 0 : 20;
        const int pedido = c.Pedido.Pedido ? c.Pedido.Pedido : 901;
        const QString antes = situacao(pedido);
        QString mensagem;
        bool naoEncontrado = false;
        try {
            if (c.Cupom)
                venda().GeraCupomFiscalPedido(1, pedido, 0, 0, QDateTime::currentDateTime(), false);
            else
                venda().GeraNotaFiscalPedido(1, pedido, 0, 0, QDateTime::currentDateTime(), false);
        } catch (const FaturamentoRecusado& e) {
            mensagem = e.message();
            naoEncontrado = e.PedidoNaoEncontrado();
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(naoEncontrado, mensagem.startsWith("Nao foi encontrado nenhum pedido"));
        EXPECT_EQ(situacao(pedido), antes);
        EXPECT_EQ(venda().CdsNotaCab.changeCount(), 0);
        EXPECT_FALSE(venda().Conexao().inTransaction());
        for (const QString& sql : c.Desfaz.split("; ", Qt::SkipEmptyParts))
            cn().execute(sql);
    }
}

TEST_F(FalhasTest, TheItemRoutineReadsTheOrderAndClientItIsGivenAndMovesOneItemForwardPerItem)
{
    GravaPedido(cn(), {.Pedido = 920, .Itens = {{.Produto = 1}, {.Produto = 2}, {.Produto = 17}}});
    TDMVenda& v = venda();
    v.cdsConPedidoItem.params().param("COD_EMP").setValue(1);
    v.cdsConPedidoItem.params().param("COD_PEDIDO").setValue(920);
    v.cdsConPedidoItem.open();
    v.CdsNotaCab.open();
    v.CdsNotaCab.append();
    v.CdsNotaCab.field("COD_TIP_VENDA").setValue(3); // a quote moves no stock
    auto recusa = [&](int Pedido, int Cliente) {
        try {
            v.GeraItemNota(1, 2, 1, Pedido, Cliente, 77, "OC", "OC", "GO", "GO");
        } catch (const FaturamentoRecusado& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(recusa(921, 2), "Nao existe o pedido buscado.");
    EXPECT_EQ(recusa(920, 99), "Nao existe o cliente buscado.");
    v.cdsConPedidoItem.first();
    EXPECT_EQ(recusa(920, 2), "");
    EXPECT_EQ(v.CdsNotaItens.recordCount(), 2);
    EXPECT_EQ(v.cdsConPedidoItem.field("COD_PRODUTO").asInteger(), 17);
    EXPECT_EQ(v.CdsNotaItens.field("COD_NOTA_FISCAL").asInteger(), 77);
    v.CdsNotaCab.cancel();
}
