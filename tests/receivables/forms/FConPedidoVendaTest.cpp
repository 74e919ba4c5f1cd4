// The order lookup as the user drives it on the demo database: the list by dates and situation, what
// each action refuses and asks, and what cancel, print and commission leave in the database.
#include "ConPedidoVendaTeste.h"
#include "PdfTools.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "comum/forms/U_ExportacaoBasico.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "sales/FPedidoVenda.h"
#include "sales/U_DMVenda.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QToolBar>

namespace {

// The colour a row's text is drawn in, not selected.
QColor CorLinha(TF_ConPedidoVenda& Form, int Pedido)
{
    // The grid's cell-style function is applied to a style set up for column 0 of the row holding
    // company 1's order, and the text colour it produces is returned. If no such row is listed,
    // the row is left as the style's default.
    data::ClientDataSet& lista = Form.cdsConsulta;
    ui::CellStyle s;
    s.dataSet = &lista;
    s.column = 0;
    for (int i = 0; i < lista.viewCount(); ++i)
        if (lista.viewValue(i, lista.field("COD_EMP")).toInt() == 1 &&
            lista.viewValue(i, lista.field("COD_PEDIDO")).toInt() == Pedido)
            s.row = i;
    Form.dbgrdConsulta->cellStyle()(s);
    return s.text;
}

} // namespace

TEST_F(ConPedidoVendaTest, OpensOnTheCurrentMonthsOrdersToInvoiceWithItsColumnsAndButtons)
{
    TF_ConPedidoVenda& f = abre();
    EXPECT_EQ(f.windowTitle(), "Z.V.K - [Consulta pedidos de venda]");
    const QDate hoje = QDate::currentDate();
    // The default range covers the current month from its first day to its last: first day plus a
    // month minus a day gives 29 February in 2024.
    EXPECT_EQ(f.dtpDataInicial->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(f.dtpDataFinal->date(), QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    EXPECT_EQ(f.rdgSituacao->itemText(), "A Faturar");
    EXPECT_EQ(f.rdgSituacao->columns(), 3);
    EXPECT_EQ(f.ConsultaInicial,
              " select * from vwpedidovenda WHERE dat_cadastro between :d1 and :d2 and sit_faturado = 'N'");
    EXPECT_NE(DMVenda, nullptr);
    // The demo's open orders of the last days that fall in this month.
    const int esteMes =
        db.scalar("select count(*) from PEDIDO_CAB where SIT_FATURADO = 'N' and DAT_CADASTRO >= :D",
                  {f.dtpDataInicial->date()})
            .toInt();
    EXPECT_EQ(f.cdsConsulta.recordCount(), esteMes);

    QStringList titulos;
    // Only the visible columns are collected, because the export is expected to offer exactly
    // those.
    for (int i = 0; i < f.dbgrdConsulta->gridColumnCount(); ++i)
        if (f.dbgrdConsulta->column(i).visible)
            titulos << f.dbgrdConsulta->columnTitle(i);
    EXPECT_EQ(titulos,
              QStringList({QString::fromUtf8("Código pedido"), "Nome fantasia cliente",
                           QString::fromUtf8("Razão social cliente"), "NOM_CIDADE", "DES_UF", "CNPJ_CIC",
                           "COD_VENDEDOR", "NOM_VENDEDOR", "DES_COND_PGTO", "DES_TIP_DOC", "DES_TIP_VENDA",
                           "DAT_CADASTRO", "Faturado", "Cancelado"}));
    EXPECT_EQ(f.statRegistro->panelText(2), QString::fromUtf8("Pedido na cor vermelha. Pedido já impresso"));
    QStringList ferramentas;
    for (QAction* a : f.tlbPedido->actions())
        ferramentas << a->text();
    EXPECT_EQ(ferramentas, QStringList({"&Inserir novo pedido de venda", "&Alterar pedido de venda",
                                        "&Cancelar pedido de venda", "Im&primir pedido de venda"}));
    EXPECT_EQ(f.ExportarDadosExcel->text(), "&Exportar dados para excel");
    QStringList exportadas;
    // The export form is answered by a script that records its checked fields and closes it, so
    // nothing is exported.
    dialogs.answerForm([&](ui::Form& e) {
        exportadas = dynamic_cast<TfrmExportacaoBasico&>(e).CamposMarcados(
            *dynamic_cast<TfrmExportacaoBasico&>(e).CheckListBox1);
        e.close();
    });
    f.ExportarDadosExcel->trigger();
    EXPECT_EQ(exportadas, titulos); // the grid's visible columns
    // Coupons and commissions only when the company uses them.
    EXPECT_FALSE(f.btnGerarCupom->isVisible());
    EXPECT_FALSE(f.btnGerarArqCupom->isVisible());
    EXPECT_FALSE(f.btnAltComissao->isVisible());
    EXPECT_TRUE(f.btnGerarNotaFiscal->isVisible());
    // The form is rebuilt after the flags change, which shows that the buttons are chosen when the
    // form opens.
    form.reset();

    // The update has no filter, so it switches the flags on for every company.
    db.connection().execute("update EMPRESA set GERA_NFCE = 'S', USA_COMISSAO_PEDIDO = 'S'");
    TF_ConPedidoVenda& g = abre();
    EXPECT_TRUE(g.btnGerarCupom->isVisible());
    EXPECT_TRUE(g.btnGerarArqCupom->isVisible());
    EXPECT_TRUE(g.btnAltComissao->isVisible());
}

TEST_F(ConPedidoVendaTest, ListsTheOrdersOfTheDatesInTheChosenSituationNarrowedByTheTypedText)
{
    pedidos();
    abre();
    // Only May's orders are listed: 101 and 109 fall outside the range, and company 2's 102 is
    // dated in April. "A Faturar" keeps the cancelled order 110 and order 106 in a load, and
    // leaves out invoiced 107 and null 108. The third situation lists every May order.
    const QList<std::pair<int, QList<int>>> casos = {
        {0, {102, 103, 104, 105, 106, 110, 111}}, // "A Faturar": a null situation is neither
        {1, {107}},                               // "Faturado"
        {2, {102, 103, 104, 105, 106, 107, 108, 110, 111}},
    };
    for (const auto& [situacao, pedidos] : casos) {
        SCOPED_TRACE(situacao);
        pesquisa(Dia(1, 5), Dia(31, 5), situacao);
        EXPECT_EQ(listados(), pedidos);
        EXPECT_EQ(form->statRegistro->panelText(0),
                  " Quantidade de registros : " + QString::number(pedidos.size()));
    }
    // One day: both ends count.
    pesquisa(Dia(31, 5), Dia(31, 5), 2);
    EXPECT_EQ(listados(), QList<int>({103}));

    // The typed text narrows the dates' orders: the client's name, then an order number.
    form->cbbFiltro->setCurrentIndex(form->cbbFiltro->findText("Nome fantasia cliente"));
    form->cbbFiltroChange();
    type(form->EdtPesquisa, "sao jose");
    // Typing alone does not filter: the text is applied when the search runs. It still applies to
    // a new date range, so client 2's April order 101 does not match.
    pesquisa(Dia(1, 5), Dia(31, 5), 0);
    EXPECT_EQ(listados(), QList<int>({111}));
    pesquisa(Dia(1, 4), Dia(30, 4), 2);
    EXPECT_EQ(listados(), QList<int>());
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(ConPedidoVendaTest, EachActionRefusesAnOrderItMayNotTouchAndAsksForTheOthers)
{
    // Coupons are switched on so the coupon button is there to click.
    db.connection().execute("update EMPRESA set GERA_NFCE = 'S'");
    pedidos();
    abre();
    pesquisa(Dia(1, 5), Dia(31, 5), 2);
    enum Acao
    {
        Alterar,
        Cancelar,
        Cupom,
        Nota
    };
    auto executa = [this](Acao a) {
        switch (a) {
        case Alterar:
            form->actAlterar->trigger();
            break;
        case Cancelar:
            form->actCancelar->trigger();
            break;
        case Cupom:
            click(form->btnGerarCupom);
            break;
        case Nota:
            click(form->btnGerarNotaFiscal);
            break;
        }
    };
    // The invoice action asks the same question as the coupon action.
    const char* const perguntas[] = {"Deseja alterar o pedido nº ", "Deseja cancelar o pedido nº ",
                                     "Deseja gerar o cupom do pedido nº ",
                                     "Deseja gerar o cupom do pedido nº "};
    const char* const faturado = "está cancelado ou ja foi faturado não podendo ser mais faturado...";
    const char* const carga = "já está na carga gerada dos pedidos...";
    // Per order: the refusal of each action (nullptr: the question is asked).
    const QList<std::pair<int, std::array<const char*, 4>>> casos = {
        {110, {"está cancelado não podendo ser mais alterado...", "já foi cancelado...", faturado, faturado}},
        {106, {carga, carga, carga, carga}},
        {107,
         {"já foi faturado não podendo ser alterado...", "já foi faturado não podendo ser cancelado...",
          faturado, faturado}},
        {108,
         {"já foi faturado não podendo ser alterado...", "já foi faturado não podendo ser cancelado...",
          faturado, faturado}},
        {103,
         {nullptr, nullptr, "não será faturado devido ao tipo de venda ser diferente de 4",
          "não será gerado processamento com a sefaz"}},
        {104,
         {nullptr, nullptr, "não será faturado devido ao tipo de venda ser diferente de 4",
          "não será gerado processamento com a sefaz"}},
        {105, {nullptr, nullptr, nullptr, nullptr}}, // " VENDA " is the plain sale
        {102, {nullptr, nullptr, nullptr, nullptr}},
    };
    // A snapshot of every order's cancel and invoice state. It must be unchanged afterwards, since
    // each question is answered No and each refusal stops the action.
    const QString antes =
        db.scalar("select list(COD_PEDIDO || STA_CANCELADO || coalesce(SIT_FATURADO, '-'), ',') "
                  "from PEDIDO_CAB");
    for (const auto& [pedido, fins] : casos)
        for (Acao a : {Alterar, Cancelar, Cupom, Nota}) {
            SCOPED_TRACE(std::to_string(pedido) + " " + std::to_string(a));
            seleciona(pedido);
            dialogs.clear();
            // A No answer is queued only where a question is expected. A refusal is just an
            // information box.
            if (!fins[a])
                dialogs.answer(ui::ModalResult::No);
            executa(a);
            // Each action must show exactly one dialog, either the refusal or the question.
            ASSERT_EQ(dialogs.shown().size(), 1);
            if (fins[a]) {
                EXPECT_EQ(dialogs.lastMessage(), Recusa(pedido, fins[a]));
                EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
            } else {
                EXPECT_EQ(dialogs.lastMessage(), Pergunta(perguntas[a], pedido));
                EXPECT_EQ(dialogs.last()->buttons, ui::Buttons::YesNo);
            }
        }
    EXPECT_EQ(db.scalar("select list(COD_PEDIDO || STA_CANCELADO || coalesce(SIT_FATURADO, '-'), ',') "
                        "from PEDIDO_CAB"),
              antes);
    EXPECT_EQ(db.count("NOTA_CAB", "COD_PEDIDO > 100"), 0);

    // With no order listed no action does anything.
    pesquisa(Dia(1, 1), Dia(2, 1), 2);
    dialogs.clear();
    for (Acao a : {Alterar, Cancelar, Cupom, Nota})
        executa(a);
    form->actImprimir->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ConPedidoVendaTest, CancellingMarksTheOrderAndGivesItsReservationBack)
{
    pedidos();
    // The expected stock is worked out before the cancel, while the order's quantities still count
    // as reserved.
    const QString devolvido = devolucao(102);
    abreEm(102);
    dialogs.answer(ui::ModalResult::Yes);
    form->actCancelar->trigger();
    EXPECT_EQ(dialogs.lastMessage(), "Pedido cancelado com sucesso.");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_EQ(coluna(102, "STA_CANCELADO, SIT_FATURADO"), "S|N");
    // The cancel touches only company 1's order 102, not company 2's order of the same number.
    EXPECT_EQ(coluna(102, "STA_CANCELADO", 2), "N"); // the other company's order of that number
    EXPECT_EQ(db.count("PEDIDO_ITEM", "COD_EMP = 1 and COD_PEDIDO = 102"), 2);
    EXPECT_EQ(estoque(2) + ' ' + estoque(3), devolvido);
    // The list on that order, still "A Faturar", now cancelled.
    EXPECT_EQ(listados(), QList<int>({102}));
    EXPECT_EQ(form->cdsConsulta.field("STA_CANCELADO").asString(), "S");
}

TEST_F(ConPedidoVendaTest, ACancelThatCannotGiveBackEveryItemLeavesTheOrderAsItWas)
{
    pedidos();
    const QString antes = estoque(2);
    // With product 3 deleted, the second item cannot be given back, so the whole cancel is rolled
    // back.
    db.connection().execute("delete from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 3");
    abreEm(102);
    dialogs.answer(ui::ModalResult::Yes);
    QList<bool> emTransacao; // whether the cancel's transaction was open as each box was shown
    // Records, for each dialog shown, whether the module's connection was in a transaction. The
    // two false values show that the question came before the transaction and the error came after
    // the rollback.
    dialogs.onShown = [&](const ui::DialogScript::Shown&) {
        emTransacao << DMVenda->Conexao().inTransaction();
    };
    form->actCancelar->trigger();
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Não foi encontrado o produto na base de dados.\rPor Favor!!! Verifique..."));
    EXPECT_EQ(emTransacao, (QList<bool>{false, false})); // told after the rollback
    EXPECT_EQ(coluna(102, "STA_CANCELADO"), "N");
    EXPECT_EQ(estoque(2), antes);
    // The list row is not marked as cancelled either.
    EXPECT_EQ(form->cdsConsulta.field("STA_CANCELADO").asString(), "N");
}

TEST_F(ConPedidoVendaTest, TwoWorkstationsCancellingOneOrderGiveItsReservationBackOnce)
{
    pedidos();
    const QString devolvido = devolucao(102);
    abreEm(102);
    // The other workstation cancels it first and holds it until this one waits for it.
    Estacao outra(db.params());
    outra.conexao.startTransaction();
    LeEstadoPedido(*outra.venda, 1, 102);
    outra.conexao.execute("update PEDIDO_CAB set STA_CANCELADO = 'S' where COD_EMP = 1 and COD_PEDIDO = 102");
    outra.venda->EstornaAFaturarPedido(1, 102);
    CommitWhenWaitedOn commit(outra.conexao, db.params(), "PEDIDO_CAB");
    dialogs.answer(ui::ModalResult::Yes);
    form->actCancelar->trigger();
    commit.join();
    EXPECT_EQ(commit.failure(), "");
    EXPECT_EQ(dialogs.lastMessage(), Recusa(102, "já foi cancelado..."));
    EXPECT_EQ(coluna(102, "STA_CANCELADO"), "S");
    EXPECT_EQ(estoque(2) + ' ' + estoque(3), devolvido);
}

TEST_F(ConPedidoVendaTest, PrintingCountsTheOrdersCopiesAndDrawsItInRed)
{
    pedidos();
    abreEm(102);
    // Before printing, the row is drawn in black.
    EXPECT_EQ(CorLinha(*form, 102), QColor(Qt::black));
    form->actImprimir->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList());
    // Each print adds one to the company 1 order's copy count. Company 2's order of the same
    // number stays null.
    EXPECT_EQ(coluna(102, "NUM_VIAS_PEDIDO"), "1");
    EXPECT_EQ(coluna(102, "NUM_VIAS_PEDIDO", 2), "<null>"); // the other company's order of that number
    const QString impresso = pdfText(pdf());
    EXPECT_TRUE(impresso.contains("102")) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("SUPERMERCADO BOM PRECO LTDA")) << impresso.toStdString();
    // The whole list is still there, on the same order, now red.
    EXPECT_EQ(listados(), QList<int>({102, 103, 104, 105, 106, 110, 111}));
    EXPECT_EQ(form->cdsConsulta.field("COD_PEDIDO").asInteger(), 102);
    EXPECT_EQ(CorLinha(*form, 102), QColor(255, 0, 0));
    EXPECT_EQ(CorLinha(*form, 103), QColor(Qt::black));
    // The report action gives its order code back to -1 once it has run.
    EXPECT_EQ(Filtro.CodPedido, -1); // the report action took its codes back
    seleciona(103);
    EXPECT_TRUE(savePicture(*form, "con_pedido_venda.png"));
    seleciona(102);

    form->actImprimir->trigger();
    EXPECT_EQ(coluna(102, "NUM_VIAS_PEDIDO"), "2");
    // A print that does not run is told; the copy was counted before.
    DMAcao->actRelPedidoVenda->setHandler({});
    form->actImprimir->trigger();
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Erro na impressão do pedido de venda."));
    EXPECT_EQ(coluna(102, "NUM_VIAS_PEDIDO"), "3");
}

TEST_F(ConPedidoVendaTest, TheCommissionTypedIsStoredOnThatCompanysOrder)
{
    db.connection().execute("update EMPRESA set USA_COMISSAO_PEDIDO = 'S'");
    pedidos();
    abreEm(102);
    // The answer is typed with a decimal comma, and "2,5" is stored as 2.50 on company 1's order
    // only.
    dialogs.answerInput("2,5");
    click(form->btnAltComissao);
    ASSERT_GE(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].caption,
              QString::fromUtf8("Z.V.K - [Informar / Alterar Comissão do pedido]"));
    EXPECT_EQ(dialogs.shown()[0].text, "Digite o percentual!!!");
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Percentual de comissão alterado."));
    EXPECT_EQ(coluna(102, "PERC_COM"), "2.50");
    EXPECT_EQ(coluna(102, "PERC_COM", 2), "0.00");
    EXPECT_EQ(form->cdsConsulta.field("COD_PEDIDO").asInteger(), 102);

    // A thousands separator is not accepted as a number. Fourteen whole digits with four decimals
    // run past the 15-digit limit. Each refusal leaves the stored percentage unchanged.
    const QList<std::pair<const char*, QString>> recusas = {
        {"dois", QString::fromUtf8("Não foi digitado um valor válido!!!")},
        {"1.234,5", QString::fromUtf8("Não foi digitado um valor válido!!!")},
        {"99999999999999", QString::fromUtf8("O valor 99999999999999.0000 excede o limite de 15 dígitos")},
    };
    for (const auto& [texto, mensagem] : recusas) {
        SCOPED_TRACE(texto);
        dialogs.clear();
        dialogs.answerInput(texto);
        click(form->btnAltComissao);
        EXPECT_EQ(dialogs.lastMessage(), mensagem);
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
        EXPECT_EQ(coluna(102, "PERC_COM"), "2.50");
    }
    // Cancel changes nothing.
    dialogs.clear();
    // When the input is cancelled, only the input dialog is shown and nothing is stored.
    dialogs.cancelInput();
    click(form->btnAltComissao);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(coluna(102, "PERC_COM"), "2.50");
}

TEST_F(ConPedidoVendaTest, ANewOrderSavedInTheOrderFormIsListedAlone)
{
    pedidos();
    abre();
    int numero = 0;
    // The order form is filled by a script. After each code, focus moves to the volume box and
    // pending events are processed, so each box's exit handling runs before the next code is
    // typed. One item is appended and F7 saves the order.
    dialogs.answerForm([&](ui::Form& f) {
        auto& pedido = dynamic_cast<TF_PedidoVenda&>(f);
        numero = int(DMVenda->CdsPedidoCab.field("COD_PEDIDO").asInteger());
        for (const auto& [caixa, codigo] :
             {std::pair{pedido.edtCodTipoVenda, "4"}, std::pair{pedido.edtCodTipoDocumento, "1"},
              std::pair{pedido.edtCodVendedor, "1"}, std::pair{pedido.edtCodCliente, "5"},
              std::pair{pedido.edtCodCondicao, "2"}}) {
            digitaSobre(caixa, codigo);
            pedido.edtVolume->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
        }
        data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
        itens.append();
        itens.field("COD_PROD_EMB").setValue(100);
        itens.field("QTD_PEDIDO").setValue(2);
        itens.post();
        press(pedido, Qt::Key_F7);
    });
    form->actInserir->trigger();
    ASSERT_GT(numero, 0);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(coluna(numero, "COD_CLIENTE, SIT_FATURADO"), "5|N");
    // After a new order is saved, the list shows that order and nothing else.
    EXPECT_EQ(listados(), QList<int>({numero}));

    // Closed without saving: the list stays as it was.
    dialogs.answerForm([](ui::Form& f) { f.close(); });
    dialogs.answer(ui::ModalResult::No); // "Deseja salvar o registro antes de sair."
    form->actInserir->trigger();
    EXPECT_EQ(listados(), QList<int>({numero}));
}

TEST_F(ConPedidoVendaTest, AChangedOrderIsOpenedOnExactlyItsClientAndListedAloneAfterwards)
{
    pedidos();
    abreEm(102);
    dialogs.answer(ui::ModalResult::Yes);
    dialogs.answerForm([&](ui::Form& f) {
        auto& pedido = dynamic_cast<TF_PedidoVenda&>(f);
        EXPECT_EQ(DMVenda->CdsPedidoCab.field("COD_PEDIDO").asInteger(), 102);
        // The client lookup must land on code 2 exactly, not on a code from 20 to 29 that starts
        // with the same digit.
        EXPECT_EQ(DMVenda->cdsConCadCliente.field("COD_CLIENTE").asInteger(), 2); // not 20 to 29
        EXPECT_EQ(pedido.cbxCliente->currentText(), "SUPERMERCADO BOM PRECO LTDA");
        digitaSobre(pedido.edtObservacao, "entregar pela manha");
        press(pedido, Qt::Key_F7);
    });
    form->actAlterar->trigger();
    // The typed note is stored in upper case, and only on company 1's order.
    EXPECT_EQ(coluna(102, "OBSERVACAO"), "ENTREGAR PELA MANHA");
    EXPECT_EQ(coluna(102, "OBSERVACAO", 2), "<null>");
    EXPECT_EQ(listados(), QList<int>({102}));
}
