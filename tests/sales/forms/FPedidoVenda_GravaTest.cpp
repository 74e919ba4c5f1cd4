// The order form's stock reservation along every road an order takes, its one-transaction save and
// its close.
#include "PedidoTeste.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "sales/U_DMVenda.h"

#include <functional>

namespace {

// Reaches the sales data module's item dataset directly, so a road can locate and edit a row
// without going through the grid.
data::ClientDataSet& itensGravados()
{
    return DMVenda->CdsPedidoItem;
}

} // namespace

// An order of 150,00 under a condition whose minimum is 200,00.
void PedidoTest::pedidoAbaixoDoMinimo()
{
    // Product 1236 sells at 10,00, and condition 23 has VLR_MINIMO 200; after the fifteen packages
    // of 12360, reservado(1236) reads 15.000, which the close tests below rely on.
    produtoNovo(1236, 0, "10.00");
    db.connection().execute(
        "insert into COND_PGTO (COD_COND_PGTO, DES_COND_PGTO, VLR_MINIMO, DES_PRZ_TABELA, "
        "COD_TABELA_VENDA, PRZ_MEDIO) values (23, 'MINIMO 200', 200, 'A VISTA', 1, 0)");
    novo();
    // The header's last argument is the condition just inserted, so its minimum applies to this
    // order.
    cabecalho(4, 1, 1, 5, 23);
    item("12360", "15");
}

TEST_F(PedidoTest, TheCounterAlwaysHoldsWhatTheStoredOpenOrdersNeed)
{
    // Stored open order 960 holds 3 packages of product 1, which is 18 units, and every road runs
    // with it in place.
    pedidoGravado(960, 4, {{1, 0, 3, 18}});
    struct Caminho
    {
        const char* nome;
        std::function<void()> anda;
    };
    // Each road must end with the form closed, by a save, a discard or a close, because the loop
    // checks that after every one.
    const Caminho caminhos[] = {
        {"new item, saved",
         [&] {
             novo();
             cabecalho();
             item("10", "3");
             // While the item is only typed, the counter already holds its 18 units (3 packages of
             // 6) on top of what the stored orders need.
             EXPECT_EQ(reservado(1), QString::number(reservaGravada(1).toInt() + 18) + ".000");
             // F7 saves; the loop then expects the counter to match the stored orders, this one
             // now among them.
             press(*form, Qt::Key_F7);
         }},
        {"quantity changed, saved",
         [&] {
             novo();
             cabecalho();
             item("10", "3");
             altera(10, "QTD_PEDIDO", "5");
             press(*form, Qt::Key_F7);
         }},
        {"edit abandoned, saved",
         [&] {
             novo();
             cabecalho();
             item("10", "3");
             // Editing through the dataset rather than altera leaves the row in edit, so Escape in
             // the grid can throw the change away and bring back the 3.
             itensGravados().locate("COD_PROD_EMB", {10});
             itensGravados().edit();
             celula("QTD_PEDIDO", "5");
             press(form->dbgrdItensPedido, Qt::Key_Escape);
             EXPECT_EQ(linha(10, "QTD_PEDIDO"), "3");
             press(*form, Qt::Key_F7);
         }},
        {"deleted, saved",
         [&] {
             novo();
             cabecalho();
             item("10", "3");
             item("20", "2");
             itensGravados().locate("COD_PROD_EMB", {10});
             // Ctrl+Delete asks "Excluir o registro?", so the answer is queued before the key; the
             // loop accepts that question.
             dialogs.answer(ui::ModalResult::Ok);
             press(form->dbgrdItensPedido, Qt::Key_Delete, Qt::ControlModifier);
             // An empty text means the row is gone.
             EXPECT_EQ(linha(10, "QTD_PEDIDO"), "");
             press(*form, Qt::Key_F7);
         }},
        {"F8",
         [&] {
             novo();
             cabecalho();
             item("10", "3");
             item("20", "2");
             // The road discards an unsaved order with two items, so nothing may stay reserved for
             // them.
             descarta();
         }},
        {"stored order changed then cancelled",
         [&] {
             // The change to the stored order and the new item both move the counter, and refusing
             // the save at the close must undo both.
             abre(960);
             altera(10, "QTD_PEDIDO", "5");
             item("20", "2");
             dialogs.answer(ui::ModalResult::No); // "Deseja salvar o registro antes de sair."
             form->close();
         }},
        {"stored order changed and saved",
         [&] {
             abre(960);
             altera(10, "QTD_PEDIDO", "4");
             press(*form, Qt::Key_F7);
             // 4 packages of 6 units give the stored 24.
             EXPECT_EQ(
                 db.scalar("select QTD_PEDIDO || '|' || QTD_VENDA from PEDIDO_ITEM where COD_PEDIDO = 960"),
                 "4|24");
         }},
        {"stored order's item deleted, then cancelled",
         [&] {
             abre(960);
             dialogs.answer(ui::ModalResult::Ok);
             press(form->dbgrdItensPedido, Qt::Key_Delete, Qt::ControlModifier);
             descarta();
         }},
        {"a type that moves no stock changed to VENDA, saved",
         [&] {
             novo();
             // The counter does not move while this type is in the header; the type changes to 4
             // before the save, which must then reserve both items.
             cabecalho(3); // ORCAMENTO
             item("10", "2");
             item("20", "1");
             EXPECT_EQ(reservado(1), reservaGravada(1) + ".000");
             digita(form->edtCodTipoVenda, "4");
             press(*form, Qt::Key_F7);
         }},
        {"VENDA changed to a type that moves no stock, saved",
         [&] {
             novo();
             cabecalho();
             item("10", "2");
             // This is the opposite road: a reservation taken while typing under VENDA must go
             // once the saved type is 3.
             digita(form->edtCodTipoVenda, "3");
             press(*form, Qt::Key_F7);
         }},
    };
    for (const Caminho& c : caminhos) {
        SCOPED_TRACE(c.nome);
        // A save adds one header and any other road adds none.
        const int pedidos = db.count("PEDIDO_CAB");
        c.anda();
        for (const QString& m : dialogs.messages()) // only the questions each road answers
            EXPECT_TRUE(m.startsWith("Deseja") || m == "Excluir o registro?") << m.toStdString();
        EXPECT_FALSE(form->isVisible());
        // Any dialog the road did not answer fails the road.
        EXPECT_EQ(dialogs.unexpected(), QStringList());
        for (int produto : {1, 2})
            EXPECT_EQ(reservado(produto), reservaGravada(produto) + ".000") << produto;
        EXPECT_LE(db.count("PEDIDO_CAB") - pedidos, 1);
        // Messages are cleared so that the next road's checks see only its own.
        dialogs.clear();
    }
}

TEST_F(PedidoTest, ASaveTheDatabaseRefusesLeavesNothingAndTheOrderAsTyped)
{
    // A trigger on the item table refuses package 20, so the save fails inside the database even
    // though package 10 would pass.
    db::Connection& cn = db.connection();
    cn.execute("create exception E_TESTE 'item recusado'");
    cn.execute("create trigger TESTE_RECUSA for PEDIDO_ITEM before insert as begin "
               "if (new.COD_PROD_EMB = 20) then exception E_TESTE; end");
    // Stock units of products 1 and 2 are read before anything, to show that the failed save took
    // no reservation.
    const int arroz = unidades(1), arroz1kg = unidades(2);
    novo();
    // Read after novo, the counter gives the number this order will take.
    const QString pedido = QString::number(contador("COD_PEDIDO"));
    cabecalho(3); // moves no stock: the save reserves
    item("10", "3");
    item("20", "2");
    digita(form->edtCodTipoVenda, "4");
    // Changing the type to 4 while typing reserves nothing yet, because the reservation belongs to
    // the save.
    EXPECT_EQ(unidades(1), arroz);
    press(*form, Qt::Key_F7);
    const QStringList mensagens = dialogs.messages();
    // The database's refusal comes first, then the form's own message.
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[0].contains("item recusado")) << mensagens[0].toStdString();
    EXPECT_EQ(mensagens[1], "Um item pedido não poderá ser gravado no sistema.");
    const QString onde = "COD_EMP = 1 and COD_PEDIDO = " + pedido;
    // Header, item and load rows share the one transaction, so none of them stays.
    EXPECT_EQ(db.count("PEDIDO_CAB", onde), 0);
    EXPECT_EQ(db.count("PEDIDO_ITEM", onde), 0);
    EXPECT_EQ(db.count("CARGA", onde), 0);
    EXPECT_EQ(unidades(1), arroz); // as before the save
    EXPECT_EQ(unidades(2), arroz1kg);
    // The order stays in the form as typed, and can be saved once the database takes it.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(DMVenda->CdsPedidoCab.isEditing());
    EXPECT_EQ(itensGravados().recordCount(), 2);
    // Once the trigger is gone, the same order, still in the form, saves with no message and
    // reserves 3 packages of 6, which is 18 units.
    cn.execute("drop trigger TESTE_RECUSA");
    dialogs.clear();
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(db.count("PEDIDO_ITEM", onde), 2);
    EXPECT_EQ(unidades(1), arroz + 18);
}

TEST_F(PedidoTest, AStoredOrderAnotherWorkstationMovedOnIsNotWritten)
{
    // Order 961 serves the header cases, and 962 serves an item changed elsewhere.
    pedidoGravado(961, 4, {{1, 0, 3, 18}});
    pedidoGravado(962, 4, {{1, 0, 1, 6}});
    // The counter at the start; each case discards its edit, so the counter must come back to
    // this.
    const QString inicio = reservado(1);
    struct Caso
    {
        int pedido;
        const char* outra; // what another workstation does meanwhile
        const char* mensagem;
    };
    const QString linhas =
        QString::fromUtf8("do Cliente nome fantasia: BOM PRECO\ré razão social : SUPERMERCADO "
                          "BOM PRECO LTDA\r");
    // Each update undoes the flag of the one before it, so only one reason stands at a time: the
    // load is cleared when the order is cancelled, and the cancel is cleared when it is invoiced.
    const Caso casos[] = {
        {961, "update PEDIDO_CAB set COD_CARGA = 12 where COD_PEDIDO = 961",
         "já está na carga gerada dos pedidos..."},
        {961, "update PEDIDO_CAB set COD_CARGA = 0, STA_CANCELADO = 'S' where COD_PEDIDO = 961",
         "está cancelado não podendo ser mais alterado..."},
        {961, "update PEDIDO_CAB set STA_CANCELADO = 'N', SIT_FATURADO = 'S' where COD_PEDIDO = 961",
         "já foi faturado não podendo ser alterado..."},
        {962, "update PEDIDO_ITEM set QTD_PEDIDO = 2, QTD_VENDA = 12 where COD_PEDIDO = 962",
         "Registro não encontrado ou alterado por outro usuário"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        abre(c.pedido);
        altera(10, "QTD_PEDIDO", "4");
        const QString reservaDigitada = reservado(1);
        // A second connection makes the change committed outside the form's own.
        db::Connection outra;
        outra.open(db.params());
        outra.execute(c.outra);
        // These are the stored quantities before the save, which a refused save must leave as they
        // were.
        const QString antes =
            db.scalar("select list(QTD_PEDIDO) from PEDIDO_ITEM where COD_PEDIDO = :P", {c.pedido});
        press(*form, Qt::Key_F7);
        // Header states come with the order number and the client's two names before the reason;
        // the item conflict gives its message alone.
        const QString esperada = c.pedido == 962
                                     ? QString::fromUtf8(c.mensagem)
                                     : "O pedido nº 961\r" + linhas + QString::fromUtf8(c.mensagem);
        EXPECT_EQ(dialogs.lastMessage(), esperada);
        EXPECT_EQ(db.scalar("select list(QTD_PEDIDO) from PEDIDO_ITEM where COD_PEDIDO = :P", {c.pedido}),
                  antes);
        // The refused save keeps the typed reservation in the counter until the discard below.
        EXPECT_EQ(reservado(1), reservaDigitada);
        EXPECT_TRUE(form->isVisible());
        dialogs.clear();
        descarta();
        dialogs.clear();
    }
    EXPECT_EQ(reservado(1), inicio);
}

TEST_F(PedidoTest, AnOrderWithoutItemsIsNotSaved)
{
    // A header with no items.
    novo();
    cabecalho();
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8(
                  "É necessario ter itens cadastrados para se confirmar o pedido de venda.")});
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(DMVenda->CdsPedidoCab.isEditing());
    // Nothing is stored under the number the order would take.
    EXPECT_EQ(db.count("PEDIDO_CAB", "COD_PEDIDO = " + QString::number(contador("COD_PEDIDO"))), 0);
}

TEST_F(PedidoTest, ClosingBelowTheConditionsMinimumAsksAndNoKeepsTheForm)
{
    pedidoAbaixoDoMinimo();
    const QString minimo =
        QString::fromUtf8("Valor total do pedido menor que valor minimo da condição de pagamento "
                          "selecionada.\rO Pedido será cancelado!!! \rDeseja sair assim mesmo?");
    // Answers are used in order: the first for the save question, the second for the minimum
    // question.
    dialogs.answer(ui::ModalResult::No); // "Deseja salvar o registro antes de sair."
    // No to the minimum keeps the form and its 15 reserved units.
    dialogs.answer(ui::ModalResult::No);
    form->close();
    EXPECT_EQ(dialogs.messages(), (QStringList{"Deseja salvar o registro antes de sair.", minimo}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(reservado(1236), "15.000");
    dialogs.clear();
    dialogs.answer(ui::ModalResult::No);
    // Yes leaves without saving and releases the 15 units.
    dialogs.answer(ui::ModalResult::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reservado(1236), "0.000");
    // An empty order counts as nothing against the minimum.
    dialogs.clear();
    // A total of 0 under condition 23 still falls below 200, so the question comes again.
    novo();
    cabecalho(4, 1, 1, 5, 23);
    dialogs.answer(ui::ModalResult::No);
    dialogs.answer(ui::ModalResult::Yes);
    form->close();
    EXPECT_EQ(dialogs.messages(), (QStringList{"Deseja salvar o registro antes de sair.", minimo}));
    // Saying Yes to the first question keeps the form.
    dialogs.clear();
    novo();
    dialogs.answer(ui::ModalResult::Yes);
    form->close();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PedidoTest, AfterASaveTheFormClosesWithoutAQuestion)
{
    pedidoAbaixoDoMinimo();
    // The save stores the order below the minimum without a question, and the 15 units stay
    // reserved for the stored order.
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reservado(1236), "15.000");
}

TEST_F(PedidoTest, TheOpenersShowTheFormModallyAndHandBackTheKeptOrder)
{
    QString empresa = "x", pedido = "x";
    // answerForm runs while the opener shows the form modally; closing without saving hands back
    // empty strings in place of the "x" values.
    dialogs.answerForm([this](ui::Form& f) {
        dialogs.answer(ui::ModalResult::No); // "Deseja salvar o registro antes de sair."
        f.close();
    });
    NovoPedidoVenda(empresa, pedido);
    EXPECT_EQ(empresa, "");
    EXPECT_EQ(pedido, "");

    // The counter is read before the opener starts its order, which takes the next number.
    const int numero = contador("COD_PEDIDO") + 1;
    dialogs.answerForm([this](ui::Form& f) {
        // The fixture's pointer holds the modal form only while its helpers run, and it is
        // released at the end so that the fixture stops holding a form it did not create.
        form.reset(&dynamic_cast<TF_PedidoVenda&>(f)); // the fixture's helpers drive it
        cabecalho();
        item("10", "1");
        press(*form, Qt::Key_F7);
        (void)form.release();
    });
    NovoPedidoVenda(empresa, pedido);
    EXPECT_EQ(empresa, "1");
    // A saved order hands back the company and its number.
    EXPECT_EQ(pedido, QString::number(numero));
    EXPECT_EQ(db.count("PEDIDO_ITEM", "COD_PEDIDO = " + pedido), 1);

    dialogs.answerForm([this, numero](ui::Form& f) {
        // The reopened order is the one just saved, already in edit with its customer shown.
        EXPECT_EQ(DMVenda->CdsPedidoCab.field("COD_PEDIDO").asString(), QString::number(numero));
        EXPECT_EQ(DMVenda->CdsPedidoCab.state(), data::State::Edit);
        EXPECT_EQ(dynamic_cast<TF_PedidoVenda&>(f).cbxCliente->currentText(),
                  "SUPERMERCADO ALIANCA CAMPINAS LTDA");
        dialogs.answer(ui::ModalResult::No);
        f.close();
    });
    AbrePedidoVenda("1", pedido, QDate::currentDate().addDays(-3)); // read by its key, whatever the date
    EXPECT_EQ(dialogs.unexpected(), QStringList());
}

namespace {

// The order form on a shared server (CadastrosTest::NoServidor).
class PedidoNoServidorTest : public PedidoTest
{
protected:
    // NoServidor runs before each test of this fixture, so the tests have a server they can kill
    // and restart.
    PedidoNoServidorTest() { NoServidor(); }
};

} // namespace

TEST_F(PedidoNoServidorTest, AnOrderWhoseServerDiesDuringTheSaveStaysAsTypedAndIsSavedWhenItIsBack)
{
    const int arroz = unidades(1);
    novo();
    const QString pedido = QString::number(contador("COD_PEDIDO"));
    cabecalho(3); // moves no stock: the save reserves
    item("10", "3");
    item("20", "2");
    digita(form->edtCodTipoVenda, "4");
    {
        // The hook kills the server while the header provider applies the save, and the guard
        // removes the hook at the end of the block, before the restart.
        const data::Guard morre = DMVenda->DspPedidoCab.onUpdateData.install(
            [this](data::Provider&, data::Delta&) { servidor->mata(); });
        press(*form, Qt::Key_F7);
    }
    // The lost connection gives a message of its own, and the typed order stays in the form.
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("A conexão com o banco de dados foi perdida.")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(DMVenda->CdsPedidoCab.isEditing());
    EXPECT_EQ(itensGravados().recordCount(), 2);

    ASSERT_TRUE(servidor->reinicia()) << servidor->saida().toStdString();
    const QString onde = "COD_EMP = 1 and COD_PEDIDO = " + pedido;
    // The restarted server shows no header, because the save never committed.
    EXPECT_EQ(db.count("PEDIDO_CAB", onde), 0);
    EXPECT_EQ(unidades(1), arroz); // the reservation went with the save
    dialogs.clear();
    // The same form saves once the server is back and reserves 3 packages of 6.
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(db.count("PEDIDO_ITEM", onde), 2);
    EXPECT_EQ(unidades(1), arroz + 18);
}
