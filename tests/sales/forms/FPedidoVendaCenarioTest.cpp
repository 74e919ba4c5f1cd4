// An order as a new user enters it on the demo company: the header with the client search, one item
// priced by the condition's term, a discount beyond the table's, the save, the reservation seen in
// the product lookup and the order in the open-order analysis.
#include "PedidoTeste.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "sales/FConAnalisaPedido.h"
#include "sales/FConCadCliente.h"
#include "sales/FConProdutoTabela.h"
#include "sales/U_DMVenda.h"

#include <QLabel>

TEST_F(PedidoTest, ANewUserEntersAnOrderFromTheDemoCompany)
{
    const int reservados = unidades(1); // by the demo's open orders
    QString empresa, pedido;
    dialogs.answerForm([&](ui::Form& f) {
        form.reset(&dynamic_cast<TF_PedidoVenda&>(f));
        digita(form->edtCodTipoVenda, "4");
        digita(form->edtCodTipoDocumento, "1");
        digita(form->edtCodVendedor, "1");
        EXPECT_EQ(form->edtTabVenda->text(), "1");
        // "Busca cliente": BOM PRECO by its name.
        dialogs.answerForm([](ui::Form& b) {
            auto& busca = dynamic_cast<TF_ConCadCliente&>(b);
            type(busca.edtRazao, "bom preco");
            click(busca.btnPesquisar);
            ASSERT_TRUE(DMVenda->cdsConCadCliente.locate("COD_CLIENTE", {2}));
            press(busca.DBGrid1, Qt::Key_Return);
        });
        click(form->btnBuscaCliente);
        EXPECT_EQ(form->edtCodCliente->text(), "2");
        EXPECT_EQ(form->cbxCliente->currentText(), "SUPERMERCADO BOM PRECO LTDA");
        EXPECT_EQ(form->edtLimiteCredito->text(), "25.000,00");
        digita(form->edtCodCondicao, "2"); // leaving the client: its overdue titles are told
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QString::fromUtf8("A T E N Ç Ã O:  Cliente possui título(s) vencido(s)")});

        produto("10");
        EXPECT_EQ(linha(10, "VLR_PRC_TABELA"), "185,90"); // 182,25 x 1,02
        celula("QTD_PEDIDO", "3");
        celula("PER_DESC", "6");
        posta();
        EXPECT_TRUE(dialogs.lastMessage().endsWith(QString::fromUtf8("O Valor permitido é 5")));
        celula("PER_DESC", "5");
        posta();
        EXPECT_EQ(linha(10, "QTD_VENDA;PER_DESC"), "18|5,00");
        press(*form, Qt::Key_F7);
        (void)form.release();
    });
    NovoPedidoVenda(empresa, pedido);
    EXPECT_EQ(empresa, "1");
    ASSERT_FALSE(pedido.isEmpty());
    EXPECT_EQ(db.scalar("select COD_CLIENTE || '|' || VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = " +
                        pedido),
              "2|529.80"); // 3 x 185,895 less 5 %: 529,80075 to the cent per line

    // The product lookup shows the 18 units the order holds beside the other open orders'.
    Filtro.CodTabelaVenda = 1;
    dialogs.answerForm([reservados](ui::Form& f) {
        auto& consulta = dynamic_cast<TF_ConProdutoTabela&>(f);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PROD_EMB", {10}));
        EXPECT_EQ(consulta.cdsConsulta.field("QTD_RESERVADO").displayText(),
                  QString::number(reservados + 18));
        f.close();
    });
    DMAcao->actConProdutoTabelaVenda->execute();

    // The analysis lists it, and its client's panels open.
    dialogs.answerForm([&](ui::Form& f) {
        auto& analise = dynamic_cast<TF_ConAnalisaPedido&>(f);
        ASSERT_TRUE(analise.cdsConsulta.locate("COD_PEDIDO", {pedido.toInt()}));
        analise.dbgrdConsultaCellClick();
        EXPECT_EQ(analise.lblQtdTitAberto->text(), db.scalar("select count(*) from CONTA_RECEBER where "
                                                             "COD_CLIENTE = 2 and DAT_PGTO_TOTAL is null"));
        f.close();
    });
    DMAcao->actAnalisaPedido->execute();
    EXPECT_EQ(dialogs.unexpected(), QStringList());
}
