/*
 * Fixture for the order form. SetUp creates DMVenda after the base setup, and TearDown destroys
 * the form before it releases DMVenda. novo and abre replace the fixture's form and activate it.
 * The input helpers all act through focus changes and key presses, which makes the form's own exit
 * and posting handlers run. The remaining helpers write products, clients, lots and stored orders
 * by statement, and they read stock counters back as text.
 */
#include "PedidoTeste.h"

#include "sales/U_DMVenda.h"

#include "platform/ui/DBGrid.h"

#include <QCoreApplication>

void PedidoTest::SetUp()
{
    TabelasTest::SetUp();
    CriaDMVenda();
}

void PedidoTest::TearDown()
{
    if (form) {
        dialogs.onUnexpected = nullptr; // an open order asks before it goes
        // The form is destroyed before DMVenda is reset.
        form.reset();
    }
    DMVenda.reset();
    TabelasTest::TearDown();
}

TF_PedidoVenda& PedidoTest::novo()
{
    form = std::make_unique<TF_PedidoVenda>();
    form->AbreNovo();
    activate(form.get());
    return *form;
}

TF_PedidoVenda& PedidoTest::abre(int Pedido)
{
    form = std::make_unique<TF_PedidoVenda>();
    form->AbreExistente(1, Pedido);
    activate(form.get());
    return *form;
}

void PedidoTest::digita(QWidget* Edit, const QString& Texto)
{
    digitaSobre(Edit, Texto);
    // Focus moves to edtVolume, or to edtObservacao when edtVolume itself was typed into, so the
    // focus always leaves the typed box.
    saiPara(Edit == form->edtVolume ? static_cast<QWidget*>(form->edtObservacao) : form->edtVolume);
}

void PedidoTest::saiPara(QWidget* Caixa)
{
    Caixa->setFocus(Qt::OtherFocusReason);
    // processEvents delivers the focus-change events before the caller goes on.
    QCoreApplication::processEvents();
}

void PedidoTest::cabecalho(int Tipo, int Documento, int Vendedor, int Cliente, int Condicao)
{
    digita(form->edtCodTipoVenda, QString::number(Tipo));
    digita(form->edtCodTipoDocumento, QString::number(Documento));
    digita(form->edtCodVendedor, QString::number(Vendedor));
    digita(form->edtCodCliente, QString::number(Cliente));
    digita(form->edtCodCondicao, QString::number(Condicao));
    saiPara(form->edtVolume);
}

void PedidoTest::produto(const QString& Codigo)
{
    ui::DBGrid* grade = form->dbgrdItensPedido;
    activate(grade);
    grade->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    celula("COD_PROD_EMB", Codigo);
}

void PedidoTest::celula(const QString& Campo, const QString& Texto)
{
    // viewIndex is -1 when the item set has no row; qMax turns that into row 0.
    digitaCelula(form->dbgrdItensPedido, qMax(0, DMVenda->CdsPedidoItem.viewIndex()), Campo, Texto);
}

void PedidoTest::item(const QString& Codigo, const QString& Quantidade, const QString& Desconto)
{
    produto(Codigo);
    celula("QTD_PEDIDO", Quantidade);
    // An empty discount leaves the cell untouched rather than clearing it.
    if (!Desconto.isEmpty())
        celula("PER_DESC", Desconto);
    posta();
}

void PedidoTest::altera(int CodProdEmb, const QString& Campo, const QString& Texto)
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // When no item has the package code, the helper stops here and nothing is edited.
    ASSERT_TRUE(itens.locate("COD_PROD_EMB", {CodProdEmb}));
    itens.edit();
    celula(Campo, Texto);
    posta();
}

void PedidoTest::descarta()
{
    press(*form, Qt::Key_F8);
}

void PedidoTest::posta()
{
    // Moving down from the row posts it.
    press(form->dbgrdItensPedido, Qt::Key_Down);
}

QString PedidoTest::linha(int CodProdEmb, const QString& Campos)
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // The scan returns the first shown row with the package code. It formats each listed field as
    // displayed and joins them with '|', and gives an empty string when no row matches.
    for (int i = 0; i < itens.viewCount(); ++i) {
        if (itens.viewValue(i, itens.field("COD_PROD_EMB")).toInt64() != CodProdEmb)
            continue;
        QStringList valores;
        for (data::Field* f : itens.fieldList(Campos))
            valores << f->formatValue(itens.viewValue(i, *f));
        return valores.join(u'|');
    }
    return {};
}

void PedidoTest::estoque(int Produto, int Est, int AFaturar)
{
    db.connection().execute(
        "update PRODUTO set QTD_EST = :E, QTD_A_FATURAR = :A where COD_EMP = 1 and COD_PRODUTO = :P",
        {Est, AFaturar, Produto});
}

QString PedidoTest::reservaGravada(int Produto)
{
    // Only unbilled and uncancelled orders count, and only those whose sale type moves stock or
    // has no setting. coalesce gives 0 when there is no such item.
    return db.scalar("select coalesce(sum(i.QTD_VENDA), 0) from PEDIDO_ITEM i join PEDIDO_CAB c on "
                     "c.COD_EMP = i.COD_EMP and c.COD_PEDIDO = i.COD_PEDIDO join TIP_VENDA t on "
                     "t.COD_TIP_VENDA = c.COD_TIP_VENDA where i.COD_EMP = 1 and i.COD_PRODUTO = :P and "
                     "c.SIT_FATURADO = 'N' and c.STA_CANCELADO = 'N' and "
                     "(t.MOVIMENTA_ESTOQUE = 'S' or t.MOVIMENTA_ESTOQUE is null)",
                     {Produto});
}

QString PedidoTest::reservado(int Produto)
{
    return db.scalar("select QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
}

void PedidoTest::produtoNovo(int Produto, int Embalagem, const char* Preco, int Unidades, const char* PerIpi)
{
    db::Connection& cn = db.connection();
    // The product is created as one full set: product row, one package, a price in table 1 and a
    // fiscal row for GO and operation 4. When PerIpi is empty, PER_IPI gets a default db::Value.
    cn.execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, VLR_CUE, COD_SIT_PRODUTO, QTD_EST, "
               "QTD_A_FATURAR, PER_IPI, ESTOQUEPORLOTE) values (1, :P, :D, 1, 3, 1000, 0, :IPI, 'N')",
               {Produto, QStringLiteral("PRODUTO %1").arg(Produto),
                *PerIpi ? db::Value(QString(PerIpi)) : db::Value()});
    cn.execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR) "
               "values (1, :P, :E, 'CX', :U)",
               {Produto, Embalagem, Unidades});
    // The package code is Produto * 10 + Embalagem, for example product 12 with package 3 gives
    // 123. pedidoGravado uses the same formula.
    cn.execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
        "VLR_PRECO_AVISTA, PER_DESC, TIP_STA) values (1, 1, :P, :E, :PE, :V, 5, 'S')",
        {Produto, Embalagem, Produto * 10 + Embalagem, QString(Preco)});
    cn.execute("insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA) "
               "values (1, :P, 'GO', 4, 1)",
               {Produto});
}

void PedidoTest::empresa(const QString& Coluna, const db::Value& Valor)
{
    // Only values can be bound, so the column name goes into the statement text itself.
    db.connection().execute("update EMPRESA set " + Coluna + " = :V where COD_EMP = 1", {Valor});
}

void PedidoTest::clienteNovo(int Cliente, int Situacao, const db::Value& Limite, int Documento)
{
    db.connection().execute(
        "insert into CLIENTE (COD_EMP, COD_CLIENTE, NOM_RAZAO_SOCIAL, NOM_FANTASIA, DES_UF, COD_SETOR, "
        "COD_CIDADE, COD_TIPO_CLIENTE, COD_SIT_CREDITO, VLR_LIMITE_CREDITO, COD_TIP_DOC) "
        "values (1, :C, :N, :N, 'GO', 1, 1, 1, :S, :L, :D)",
        {Cliente, QStringLiteral("CLIENTE %1").arg(Cliente), Situacao, Limite, Documento});
}

void PedidoTest::pedidoGravado(int Pedido, int Tipo, const QList<Item>& Itens)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, COD_TAB_PRECO) values (1, :P, 2, 1, 1, "
               "current_date, 1, :T, 1)",
               {Pedido, Tipo});
    // A null MOVIMENTA_ESTOQUE counts as moving stock, which matches the condition in
    // reservaGravada.
    const bool move =
        db.scalar("select coalesce(MOVIMENTA_ESTOQUE, 'S') from TIP_VENDA where COD_TIP_VENDA = :T",
                  {Tipo}) == "S";
    for (const Item& i : Itens) {
        // The item's own price is used when given; otherwise the price comes from sale table 1 for
        // that product and package.
        const db::Value preco =
            i.Preco
                ? db::Value(QString(i.Preco))
                : cn.scalar(
                      "select VLR_PRECO_AVISTA from TABELA_PRECO where COD_EMP = 1 and COD_TABELA_VENDA = 1 "
                      "and COD_PRODUTO = :P and COD_EMBALAGEM = :E",
                      {i.Produto, i.Embalagem});
        cn.execute(
            "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
            "DES_EMBALAGEM, QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, NUM_LOTE) "
            "values (1, :P, :PR, :E, :PE, 'CX', :QP, :QV, :V, :L)",
            {Pedido, i.Produto, i.Embalagem, i.Produto * 10 + i.Embalagem, i.Pedido, i.Venda, preco, i.Lote});
        // The counter grows by units (Venda), not packages, and a null counter counts as 0. For
        // example, counter 10 plus an item with Venda 12 gives 22.
        if (move)
            cn.execute("update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) + :Q where COD_EMP = 1 "
                       "and COD_PRODUTO = :P",
                       {i.Venda, i.Produto});
    }
}

void PedidoTest::lotes(int Produto, const QList<std::pair<QString, int>>& Lotes)
{
    db::Connection& cn = db.connection();
    // The product is switched to lot stock, and each pair adds one ESTOQUE_LOTE_VENDA row with the
    // lot's free units.
    cn.execute("update PRODUTO set ESTOQUEPORLOTE = 'S' where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
    for (const auto& [lote, livres] : Lotes)
        cn.execute("insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, QTD_EST) values (:P, :L, :Q)",
                   {Produto, lote, livres});
}
