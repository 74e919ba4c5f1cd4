// The open-order analysis with its client panels, and the sale table's product lookup.
#include "sales/FConAnalisaPedido.h"
#include "PedidoTeste.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "sales/FConProdutoTabela.h"
#include "sales/U_DMVenda.h"

#include <QLabel>
#include <QTest>

namespace {

// Clicks the center of the cell's rectangle on the grid's viewport, as a mouse click would, so
// that the form reacts to a click and not to a move of the dataset's cursor.
void clicaLinha(ui::DBGrid* grade, int linha, int coluna)
{
    activate(grade);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(linha, coluna)).center());
}

// A receivable title of the client, due some days from today, paid when Recebido is given.
void titulo(db::Connection& cn, int Doc, int Cliente, const char* Valor, int Vence,
            const char* Recebido = nullptr)
{
    // The due date is today plus Vence days; a paid title gets today as its payment date and
    // Recebido as the amount received, and an open title leaves both NULL.
    cn.execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_VENCIMENTO, VLR_TITULO, "
        "TIP_PGTO, DAT_PGTO_TOTAL, VLR_RECEBIDO) values (1, :D, 1, :C, :V, :T, '1', :P, :R)",
        {Doc, Cliente, QDate::currentDate().addDays(Vence), QString(Valor),
         Recebido ? db::Value(QDate::currentDate()) : db::Value(),
         Recebido ? db::Value(QString(Recebido)) : db::Value()});
}

} // namespace

TEST_F(PedidoTest, TheAnalysisShowsTheClickedOrdersClientPanels)
{
    db::Connection& cn = db.connection();
    clienteNovo(970, 1, 5000, 1);
    clienteNovo(971, 1, 5000, 1);
    // All three orders are written with items and then given their clients: 980 and 981 go to
    // client 970, 982 to client 971.
    pedidoGravado(980, 4, {{1, 0, 1, 6}});
    pedidoGravado(981, 4, {{1, 0, 1, 6}});
    pedidoGravado(982, 4, {{2, 0, 1, 10}});
    cn.execute("update PEDIDO_CAB set COD_CLIENTE = 970 where COD_PEDIDO in (980, 981)");
    cn.execute("update PEDIDO_CAB set COD_CLIENTE = 971 where COD_PEDIDO = 982");
    // Two invoiced orders of client 970, of 100,00 and 33,33 (one invoice each).
    for (const auto& [pedido, total] : {std::pair{983, "100.00"}, {984, "33.33"}}) {
        // An order with no items whose total is carried by VLR_OUTRAS_DESP, marked invoiced and
        // given one invoice numbered like the order.
        pedidoGravado(pedido, 4, {});
        cn.execute("update PEDIDO_CAB set COD_CLIENTE = 970, SIT_FATURADO = 'S', VLR_OUTRAS_DESP = :T where "
                   "COD_PEDIDO = :P",
                   {QString(total), pedido});
        cn.execute("insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_PEDIDO, COD_CARGA, "
                   "COD_CFOP, DAT_EMISSAO) values (1, :P, '01', 'NF', :P, 0, '5102', current_date)",
                   {pedido});
    }
    // Client 970 gets one open title due in 5 days, one open title 3 days overdue, and one title
    // of 80.00 paid with 81.60.
    titulo(cn, 990, 970, "100.00", 5);
    titulo(cn, 991, 970, "50.50", -3);
    titulo(cn, 992, 970, "80.00", -10, "81.60");

    TF_ConAnalisaPedido form;
    activate(form);
    EXPECT_EQ(form.windowTitle(), "Z.V.K - [Analisa pedidos em aberto]");
    EXPECT_EQ(form.ConsultaInicial, "select * from vwanalisapedido");
    EXPECT_FALSE(form.EdtPesquisa->isEnabled());
    data::ClientDataSet& lista = form.cdsConsulta;
    ASSERT_TRUE(lista.locate("COD_PEDIDO", {981}));
    clicaLinha(form.dbgrdConsulta, lista.viewIndex(), 5); // any cell of the row
    // The open titles add up to 100.00 + 50.50 = 150.50.
    EXPECT_EQ(form.lblQtdTitAberto->text(), "2");
    EXPECT_EQ(form.lblTotalTitAberto->text(), "R$ 150,50");
    EXPECT_EQ(form.lblQtdPedidos->text(), "2");
    // The two invoiced orders add up to 100.00 + 33.33 = 133.33; the average ticket is 133.33 / 2
    // = 66.665, shown as 66,67.
    EXPECT_EQ(form.lblTotalPedidos->text(), "R$ 133,33");
    EXPECT_EQ(form.lblTicketMedio->text(), "R$ 66,67"); // 66,665
    EXPECT_EQ(form.lblQtdTitPagos->text(), "1");
    EXPECT_EQ(form.lblTotalTitPagos->text(), "R$ 80,00");
    EXPECT_EQ(form.lblTotalRecebido->text(), "R$ 81,60");
    data::ClientDataSet& abertos = DMVenda->cdsTitAberto;
    // DIASATRASO is the same number of days that titulo was given, with the same sign.
    EXPECT_EQ(abertos.lookup("COD_DOC", {990}, "DIASATRASO").toInt(), 5);
    EXPECT_EQ(abertos.lookup("COD_DOC", {991}, "DIASATRASO").toInt(), -3);
    EXPECT_EQ(DMVenda->cdsTitPagos.lookup("COD_DOC", {992}, "DIASATRASO").toInt(), -10);
    savePicture(form, "analisa_pedido.png");

    // Another row of another client: its own panels; a client without invoiced orders spent nothing.
    ASSERT_TRUE(lista.locate("COD_PEDIDO", {982}));
    clicaLinha(form.dbgrdConsulta, lista.viewIndex(), 0);
    // Client 971 has no invoiced orders and no titles, so every panel shows zero, and the average
    // ticket shows 0,00 rather than a division by zero.
    EXPECT_EQ(form.lblQtdPedidos->text(), "0");
    EXPECT_EQ(form.lblTicketMedio->text(), "R$ 0,00");
    EXPECT_EQ(form.lblQtdTitAberto->text(), "0");
    EXPECT_EQ(form.lblTotalTitAberto->text(), "R$ 0,00");
    form.close();
    // Closing the form also closes the order history dataset.
    EXPECT_FALSE(DMVenda->cdsHistPedidos.isActive());
}

TEST_F(PedidoTest, TheAnalysisOpensFromItsAction)
{
    abreForm({DMAcao->actAnalisaPedido, "TF_ConAnalisaPedido", "Z.V.K - [Analisa pedidos em aberto]"});
    abreForm({DMAcao->actConProdutoTabelaVenda, "TF_ConProdutoTabela",
              "Z.V.K - [Consulta produto da tabela de preço]"});
}

TEST_F(PedidoTest, TheProductLookupHandsTheCurrentRowBackHoweverItCloses)
{
    // The product's QTD_A_FATURAR is listed in the lookup as QTD_RESERVADO.
    db.connection().execute("update PRODUTO set QTD_A_FATURAR = 18 where COD_PRODUTO = 1");
    Filtro.CodEmp = 1;
    Filtro.CodTabelaVenda = 1;
    // Return and Escape each close the lookup and both hand back the current row.
    for (const int tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(tecla);
        // The product is reset on each pass, so the value 10 seen afterwards can only come from
        // that pass's lookup.
        Filtro.CodProduto = 0;
        TF_ConProdutoTabela consulta;
        activate(consulta);
        data::ClientDataSet& lista = consulta.cdsConsulta;
        click(consulta.btnBusca);
        ASSERT_TRUE(lista.locate("COD_PROD_EMB", {10}));
        EXPECT_EQ(lista.field("QTD_RESERVADO").displayText(), "18");
        EXPECT_EQ(lista.field("VLR_PRECO_AVISTA").displayText(), "182,25");
        press(consulta.dbgrdConsulta, tecla);
        EXPECT_FALSE(consulta.isVisible());
        EXPECT_EQ(Filtro.CodProduto, 10);
        EXPECT_EQ(Filtro.ControlePorLote, "N");
        EXPECT_EQ(Filtro.NumLote, "");
    }
    // Closed before any search (the table's rows are not listed yet), or after a search of another
    // sale table's rows that found none: the caller's values stay.
    for (const int tabela : {1, 99}) {
        SCOPED_TRACE(tabela);
        Filtro.CodProduto = 0;
        // "?" marks the caller's values, so that any value written by the lookup would show.
        Filtro.ControlePorLote = "?";
        Filtro.NumLote = "?";
        Filtro.CodTabelaVenda = tabela;
        TF_ConProdutoTabela vazia;
        activate(vazia);
        if (tabela == 99)
            click(vazia.btnBusca);
        EXPECT_TRUE(vazia.cdsConsulta.isEmpty());
        press(vazia.dbgrdConsulta, Qt::Key_Escape);
        EXPECT_FALSE(vazia.isVisible());
        EXPECT_EQ(Filtro.CodProduto, 0);
        EXPECT_EQ(Filtro.ControlePorLote, "?");
        EXPECT_EQ(Filtro.NumLote, "?");
    }
}

TEST_F(PedidoTest, F3PricesTheRowChosenInTheLookupWithItsLot)
{
    produtoNovo(1240, 0, "10.00");
    // Two lots of the same product, so that choosing L2 proves the lot comes from the chosen row.
    lotes(1240, {{"L1", 50}, {"L2", 50}});
    novo();
    cabecalho(4, 1, 1, 5, 1);
    // F3 is pressed with the focus on the items grid, where it opens the lookup.
    form->dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // Runs when the lookup opens: it checks the filter it was given, searches, picks package 12400
    // with lot L2 and confirms with Return.
    dialogs.answerForm([](ui::Form& f) {
        auto& consulta = dynamic_cast<TF_ConProdutoTabela&>(f);
        EXPECT_EQ(Filtro.CodTabelaVenda, 1);
        EXPECT_EQ(Filtro.CodProduto, 0);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PROD_EMB;NUM_LOTE", {12400, "L2"}));
        press(consulta.dbgrdConsulta, Qt::Key_Return);
    });
    press(form->dbgrdItensPedido, Qt::Key_F3);
    // No message is shown while pricing the item.
    EXPECT_EQ(dialogs.messages(), QStringList());
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    EXPECT_EQ(itens.field("COD_PROD_EMB").asInteger(), 12400);
    EXPECT_EQ(itens.field("NUM_LOTE").asString(), "L2");
    // The item takes the table price of 10.00 and shows it with six decimals.
    EXPECT_EQ(itens.field("VLR_PRC_TABELA").asDecimal().toString(), "10.000000");
    // The lot in Filtro is emptied once the item has used it.
    EXPECT_EQ(Filtro.NumLote, "");

    // The lookup closed again at once: the row keeps its product and lot.
    dialogs.answerForm([](ui::Form& f) { f.close(); });
    press(form->dbgrdItensPedido, Qt::Key_F3);
    // The lookup was opened; closing it at once leaves the item as it was.
    EXPECT_EQ(dialogs.last()->caption, "TF_ConProdutoTabela");
    EXPECT_EQ(itens.field("COD_PROD_EMB").asInteger(), 12400);
    EXPECT_EQ(itens.field("NUM_LOTE").asString(), "L2");
}
