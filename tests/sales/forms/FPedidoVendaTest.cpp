// The order form: its header and the pricing of an item from the seller's sale table.
#include "PedidoTeste.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "sales/U_DMVenda.h"

#include <QApplication>
#include <QLabel>

namespace {

// The header dataset that the order form edits, read directly by the tests.
data::ClientDataSet& cabecalhoPedido()
{
    return DMVenda->CdsPedidoCab;
}

// The items dataset that the order form edits.
data::ClientDataSet& itensPedido()
{
    return DMVenda->CdsPedidoItem;
}

} // namespace

// arroz and arroz1kg hold products 1 and 2's reserved units before the order. Entering the items
// already raises them, before F7 saves.
TEST_F(PedidoTest, AnOrderOfThreeItemsIsSavedWhole)
{
    const int arroz = unidades(1), arroz1kg = unidades(2);
    novo();
    // By the time the form opens, the counter already holds this order's number.
    const int pedido = contador("COD_PEDIDO");
    EXPECT_EQ(form->dbtNumeroPedido->text(), QString::number(pedido));
    cabecalho();
    item("10", "3");
    item("20", "2");
    item("31", "5");
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(linha(10, "DES_PRODUTO;DES_EMBALAGEM;QTD_PEDIDO;QTD_VENDA;VLR_PRC_TABELA"),
              "ARROZ TIPO 1 AGULHINHA 5KG|FD 6UN|3|18|185,90");
    // Three packages of item 10 give 18 units of product 1. Two packages of item 20 give 20 units
    // of product 2.
    EXPECT_EQ(unidades(1), arroz + 18);
    EXPECT_EQ(unidades(2), arroz1kg + 20);
    savePicture(*form, "pedido_venda.png");
    press(*form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_FALSE(form->isVisible());
    const QString onde = "COD_EMP = 1 and COD_PEDIDO = " + QString::number(pedido);
    EXPECT_EQ(db.count("PEDIDO_CAB", onde), 1);
    EXPECT_EQ(db.count("PEDIDO_ITEM", onde), 3);
    EXPECT_EQ(db.count("CARGA", onde), 1);
    // This is the header that cabecalho() fills: client 5, seller 1, sale type 4, document type 1
    // and condition 2. The seller's table 1 is recorded as COD_TAB_PRECO.
    EXPECT_EQ(
        db.scalar("select COD_CLIENTE || '|' || COD_VENDEDOR || '|' || COD_TIP_VENDA || '|' || COD_TIP_DOC "
                  "|| '|' || COD_COND_PGTO || '|' || COD_TAB_PRECO from PEDIDO_CAB where " +
                  onde),
        "5|1|4|1|2|1");
    // The reservation the form computes must equal the stored one, written to three places.
    for (int produto : {1, 2, 3})
        EXPECT_EQ(reservado(produto), reservaGravada(produto) + ".000") << produto;
}

TEST_F(PedidoTest, ANewOrderTakesItsNumberAtOnceAndADiscardedOneLeavesAGap)
{
    const int antes = contador("COD_PEDIDO");
    novo();
    EXPECT_EQ(cabecalhoPedido().field("COD_EMP").asInteger(), 1);
    EXPECT_EQ(cabecalhoPedido().field("COD_PEDIDO").asInteger(), antes + 1);
    EXPECT_EQ(cabecalhoPedido().field("DAT_CADASTRO").asDate(), QDate::currentDate());
    EXPECT_EQ(contador("COD_PEDIDO"), antes + 1);
    press(*form, Qt::Key_F8);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(db.count("PEDIDO_CAB", "COD_PEDIDO > " + QString::number(antes)), 0);
    novo();
    EXPECT_EQ(cabecalhoPedido().field("COD_PEDIDO").asInteger(), antes + 2);
}

TEST_F(PedidoTest, TheItemsWaitForTheHeadersBoxesInTheirOrder)
{
    novo();
    const std::pair<ui::DBEdit*, const char*> caixas[] = {{form->edtCodTipoVenda, "4"},
                                                          {form->edtCodTipoDocumento, "1"},
                                                          {form->edtCodVendedor, "1"},
                                                          {form->edtCodCliente, "2"},
                                                          {form->edtCodCondicao, "2"}};
    const char* rotulos[] = {"Código tipo de venda", "Código tipo documento", "Código vendedor",
                             "Código cliente", "Código condição pagamento"};
    // Each time, the grid refuses the focus and names the first empty box in the header's order.
    // The focus moves to that box and no item row is started. Filling the box moves the refusal on
    // to the next one.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rotulos[i]);
        dialogs.clear();
        form->dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
        // Processing the events lets the focus change run the grid's check before the dialogs are
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.lastMessage(),
                  "Por favor!!!\rSelecione um registro -   " + QString::fromUtf8(rotulos[i]));
        EXPECT_TRUE(itensPedido().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), caixas[i].first);
        digita(caixas[i].first, caixas[i].second);
    }
    dialogs.clear();
    form->dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList());
    // Once all five boxes are filled, the grid starts inserting an item with the cursor on the
    // product code.
    EXPECT_EQ(itensPedido().state(), data::State::Insert);
    EXPECT_EQ(form->dbgrdItensPedido->currentColumn(), form->dbgrdItensPedido->columnOfField("COD_PROD_EMB"));
}

TEST_F(PedidoTest, TheSellerMustSellFromASaleTable)
{
    // Seller 9 is active but has no sale table.
    db.connection().execute("insert into VENDEDOR (COD_EMP, COD_VENDEDOR, NOM_VENDEDOR, TIP_STA) "
                            "values (1, 9, 'SEM TABELA', 'S')");
    novo();
    digita(form->edtCodVendedor, "9");
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Vendedor sem tabela de preço."));
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(QApplication::focusWidget(), form->edtCodVendedor);
    EXPECT_TRUE(cabecalhoPedido().field("COD_TAB_PRECO").isNull());
    dialogs.clear();
    digita(form->edtCodVendedor, "3");
    EXPECT_EQ(dialogs.messages(), QStringList());
    // Seller 3 is accepted, and their sale table 2 is shown.
    EXPECT_EQ(form->edtTabVenda->text(), "2");
}

TEST_F(PedidoTest, ACompanyThatPaysCommissionsWantsOneOnEveryOrder)
{
    // With the company flag on, the commission box shows. Leaving the seller with no commission
    // asks for one, and saving is refused with the same message.
    empresa("USA_COMISSAO_PEDIDO", "S");
    novo();
    EXPECT_TRUE(form->edtComissao->isVisible());
    digita(form->edtCodVendedor, "1");
    const QString mensagem = QString::fromUtf8("Informe o percentual de comissão para este pedido.");
    EXPECT_EQ(dialogs.lastMessage(), mensagem);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    dialogs.clear();
    click(form->btnSalvar);
    EXPECT_EQ(dialogs.messages(), QStringList{mensagem});
    EXPECT_TRUE(form->isVisible());
    dialogs.clear();
    // The commission is typed over the box with a comma. Leaving the seller again then gives no
    // message.
    digitaSobre(form->edtComissao, "2,5");
    digita(form->edtCodVendedor, "1");
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(PedidoTest, AClientWithOverdueTitlesIsToldOfAndTheEntryGoesOn)
{
    db.connection().execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_VENCIMENTO, "
        "VLR_TITULO) values (1, 900, 1, 3, current_date - 1, 50)");
    novo();
    digita(form->edtCodCliente, "3");
    // The warning comes on leaving the client box. The client is kept and entry goes on.
    saiPara(form->edtCodCondicao);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("A T E N Ç Ã O:  Cliente possui título(s) vencido(s)")});
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(cabecalhoPedido().field("COD_CLIENTE").asInteger(), 3);
    EXPECT_EQ(form->cbxCliente->currentText(), "MERCEARIA SAO JOSE LTDA");
}

TEST_F(PedidoTest, AClientCodeNoClientHasIsToldAndNotTaken)
{
    novo();
    // An unknown code is refused. The box is emptied, the field stays null and the focus returns
    // to the client box.
    digita(form->edtCodCliente, "9999");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Cliente não cadastrado.")});
    EXPECT_EQ(QApplication::focusWidget(), form->edtCodCliente);
    EXPECT_TRUE(cabecalhoPedido().field("COD_CLIENTE").isNull());
    EXPECT_EQ(form->edtCodCliente->text(), "");
    dialogs.clear();
    // The next step is not reached with no client: the header asks for one.
    digita(form->edtCodTipoVenda, "4");
    digita(form->edtCodTipoDocumento, "1");
    digita(form->edtCodVendedor, "1");
    form->dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Por favor!!!\rSelecione um registro -   Código cliente"));
    dialogs.clear();

    // A client the order had stays when another code is refused.
    digita(form->edtCodCliente, "3");
    digita(form->edtCodCliente, "9999");
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Cliente não cadastrado."));
    EXPECT_EQ(cabecalhoPedido().field("COD_CLIENTE").asInteger(), 3);
    EXPECT_EQ(form->cbxCliente->currentText(), "MERCEARIA SAO JOSE LTDA");
}

TEST_F(PedidoTest, TheCreditSituationOfTheTypedClientIsChecked)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into TIP_DOCUMENTO (COD_EMP, COD_TIP_DOC, DES_TIP_DOC, STA_EMITE_BOLETO) "
               "values (1, 5, ' dinheiro ', 'N')");
    struct Caso
    {
        int cliente;
        int situacao;
        const char* limite; // as shown; "" for none
        int documento;
        const char* mensagem; // "" when accepted
    };
    // A limit of 0 or none is refused regardless of the situation. Situation 2 is always refused.
    // Situation 4 is refused only with document 2. Situation 3 is refused with document 1 but
    // accepted with document 3 and with document 5, whose description is " dinheiro ". Situation 1
    // with a limit is accepted.
    const Caso casos[] = {
        {901, 1, "0,00", 1, "Para este cliente não foi encontrado limite de crédito!!!"},
        {902, 1, "", 1, "Para este cliente não foi encontrado limite de crédito!!!"},
        {903, 2, "1.000,00", 1, "Proibida venda para o cliente deste pedido."},
        {904, 4, "1.000,00", 2, "Proibida venda para o cliente deste pedido com pagamento em cheque."},
        {905, 4, "1.000,00", 1, ""},
        {906, 3, "1.000,00", 1, "Proibida venda para o cliente deste pedido com que não seja em dinheiro."},
        {907, 3, "1.000,00", 3, ""},
        {908, 3, "1.000,00", 5, ""}, // " dinheiro ": trimmed and in capitals
        {909, 1, "1.000,00", 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        // 910 to 919 also start with the digits 91: the client is the one typed.
        clienteNovo(c.cliente, c.situacao,
                    *c.limite ? db::Value(db::Decimal::parse(QString(c.limite))) : db::Value(), c.documento);
        // A client numbered ten times the code (for example 9010 for 901) starts with the same
        // digits and is always refused. The accepted cases therefore prove that the exact code
        // typed is the one checked.
        clienteNovo(c.cliente * 10, 2, 0, 1);
        novo();
        digita(form->edtCodTipoVenda, "4");
        digita(form->edtCodTipoDocumento, QString::number(c.documento));
        digita(form->edtCodVendedor, "1");
        digita(form->edtCodCliente, QString::number(c.cliente)); // its exit checks the situation
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        if (*c.mensagem) {
            ASSERT_NE(dialogs.last(), nullptr);
            EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        }
        // The box shows the client's limit, formatted, and stays empty when there is none.
        EXPECT_EQ(form->edtLimiteCredito->text(), *c.limite ? QString(c.limite) : QString());
        dialogs.clear();
    }
}

TEST_F(PedidoTest, ATypedCodeIsCheckedPricedAndFilledOrRefused)
{
    // Product 1234 with package 5 is typed as "12345": the product code followed by the package
    // digit.
    produtoNovo(1234, 5, "10.00");
    db::Connection& cn = db.connection();
    novo();
    cabecalho(4, 1, 1, 5, 1); // condition 1: "A VISTA", no interest
    struct Caso
    {
        const char* preparo; // a statement that sets the case up ("" for none)
        const char* codigo;
        const char* mensagem; // "" when there is none
    };
    // The cases build on each other, because each preparation stays in the database for the cases
    // after it. The fiscal row, the zero cost and situation 2 are each refused in turn. Code 12346
    // asks for package 6 and is not found, and a zero table price makes 12345 unknown too.
    const Caso casos[] = {
        {"delete from PRODUTO_FISCAL where COD_PRODUTO = 1234", "12345",
         "Produto sem cadastro fiscal para o estado do cliente.\rCodigo Produto: 1234\rEstado do Cliente: "
         "GO\r"
         "Tipo de operação: 4\rUtilize a rotina \"Produto fiscal\" do menu \"Cadastro\" > \"Dados Produto\""},
        {"insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO) values (1, 1234, 'GO', "
         "4)",
         "", ""},
        {"update PRODUTO set VLR_CUE = 0 where COD_PRODUTO = 1234", "12345",
         "Produto sem preço de custo.\rCodigo Produto: 1234\rUtilize a rotina \"Custo e Margem do produto\" "
         "do "
         "menu \"Manutenção\" da Administração Comercial"},
        {"update PRODUTO set VLR_CUE = 1, COD_SIT_PRODUTO = 2 where COD_PRODUTO = 1234", "12345",
         "Produto desabilitado para venda.\rPara habilitá-lo, mude a situação para normal no cadastro do "
         "produto"},
        {"update PRODUTO set COD_SIT_PRODUTO = 4 where COD_PRODUTO = 1234", "12346",
         "Produto não foi encontrado."},
        {"update TABELA_PRECO set VLR_PRECO_AVISTA = 0 where COD_PRODUTO = 1234", "12345",
         "Produto não foi encontrado."},
        {"", "99999999999", "Produto não foi encontrado."},
        // One digit is a package's digit alone: no product, refused as an unknown code.
        {"", "0", "Produto não foi encontrado."},
        {"", "7", "Produto não foi encontrado."},
    };
    form->dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        dialogs.clear();
        if (*c.preparo)
            cn.execute(c.preparo);
        // A case with only a preparation types no code.
        if (!*c.codigo)
            continue;
        celula("COD_PROD_EMB", c.codigo);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        // Every refusal leaves the item being inserted with no product. Its code is cleared and
        // the cursor returns to the code column.
        EXPECT_TRUE(itensPedido().field("COD_PRODUTO").isNull());
        EXPECT_EQ(itensPedido().state(), data::State::Insert);
        if (*c.mensagem) {
            EXPECT_TRUE(itensPedido().field("COD_PROD_EMB").isNull());
            EXPECT_EQ(form->dbgrdItensPedido->currentColumn(),
                      form->dbgrdItensPedido->columnOfField("COD_PROD_EMB"));
        }
    }
    // Once the table price is restored, code 12345 is accepted, even though product 1234 still has
    // situation 4 from an earlier case.
    cn.execute("update TABELA_PRECO set VLR_PRECO_AVISTA = 10 where COD_PRODUTO = 1234");
    dialogs.clear();
    celula("COD_PROD_EMB", "12345");
    EXPECT_EQ(dialogs.messages(), QStringList());
    data::ClientDataSet& itens = itensPedido();
    EXPECT_EQ(itens.field("COD_PRODUTO").asInteger(), 1234);
    EXPECT_EQ(itens.field("COD_EMBALAGEM").asInteger(), 5);
    EXPECT_EQ(itens.field("DES_EMBALAGEM").asString(), "CX");
    EXPECT_EQ(itens.field("QTD_PEDIDO").asInteger(), 1);
    // At condition 1 the factor is one, so the table's 10 is held as 10.000000.
    EXPECT_EQ(itens.field("VLR_PRC_TABELA").asDecimal().toString(), "10.000000");
    EXPECT_EQ(itens.field("PER_IPI").asDecimal().toString(), "0.00");
    EXPECT_EQ(itens.field("DES_PRODUTO").asString(), "PRODUTO 1234");
}

TEST_F(PedidoTest, ThePriceIsTheTablesRaisedByTheTermOfTheCurrentCondition)
{
    db::Connection& cn = db.connection();
    produtoNovo(1234, 0, "10.00", 1, "");
    produtoNovo(1235, 0, "10.10");
    produtoNovo(1236, 0, "10.00");
    // Table 1 gets the term T3 at 3% and the term T325 at 3.25%.
    cn.execute(
        "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (1, 1, 'T3', 3)");
    cn.execute(
        "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (1, 1, 'T325', 3.25)");
    empresa("QTD_CASAS_PEDIDO", 4); // prices shown with four decimals
    // Each condition names its term through DES_PRZ_TABELA. Condition 22's term is not in table 1,
    // so its factor must be 1.
    for (const auto& [condicao, prazo] : {std::pair{20, "T3"}, {21, "T325"}, {22, "NENHUM"}})
        cn.execute("insert into COND_PGTO (COD_COND_PGTO, DES_COND_PGTO, VLR_MINIMO, DES_PRZ_TABELA, "
                   "COD_TABELA_VENDA, PRZ_MEDIO) values (:C, :D, 0, :D, 1, 30)",
                   {condicao, QString(prazo)});
    novo();
    cabecalho(4, 1, 1, 5, 20);
    item("12340", "1");
    // At condition 20, 10.00 x 1.03 = 10.30, shown to four places as 10,3000.
    EXPECT_EQ(linha(12340, "VLR_PRC_TABELA;PER_IPI"), "10,3000|0,00");
    EXPECT_EQ(form->FatorPrazo.toString(), "1.0300");
    digita(form->edtCodCondicao, "21");
    item("12350", "1");
    // At condition 21, 10.10 x 1.0325 = 10.42825, which is held as 10.428200.
    EXPECT_EQ(itensPedido().lookup("COD_PROD_EMB", {12350}, "VLR_PRC_TABELA").toDecimal().toString(),
              "10.428200");
    EXPECT_EQ(linha(12350, "VLR_PRC_TABELA"), "10,4282");
    // A condition whose term the seller's table lacks: no interest (items entered keep their prices).
    digita(form->edtCodCondicao, "22");
    EXPECT_EQ(form->FatorPrazo.toString(), "1.0000");
    item("12360", "1");
    EXPECT_EQ(linha(12360, "VLR_PRC_TABELA"), "10,0000");
    // The item entered under condition 20 keeps its 10,3000 after the condition changes.
    EXPECT_EQ(linha(12340, "VLR_PRC_TABELA"), "10,3000");
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(PedidoTest, TheAuxiliaryMenuOpensTheClientAndSellerRegistrations)
{
    novo();
    // fechaProximos(2) lets the next two forms that open be closed and recorded in abertos, so
    // each menu item's form can be checked by its class name.
    fechaProximos(2);
    aciona(form->CadastroClientes);
    aciona(form->CadastroVendedor);
    EXPECT_EQ(abertos, (QStringList{"TF_Cliente", "TF_Vendedor"}));
    // The prepared answer goes to the question that Sair raises.
    dialogs.answer(ui::ModalResult::No); // "Deseja salvar o registro antes de sair."
    aciona(form->Sair);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PedidoTest, AProductGoneBeforeItsItemIsPostedIsNotFound)
{
    produtoNovo(1236, 0, "10.00");
    novo();
    cabecalho(4, 1, 1, 5, 1);
    produto("12360");
    // The product is deleted after its code was accepted but before the item is posted.
    db.connection().execute("delete from PRODUTO where COD_PRODUTO = 1236");
    posta();
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Não foi encontrado o produto na base de dados.\rPor Favor!!! Verifique..."));
    // The post fails with the message, and the item stays in insert mode for correction.
    EXPECT_EQ(itensPedido().state(), data::State::Insert);
}
