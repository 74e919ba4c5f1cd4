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
    press(Edit, Qt::Key_Tab);
}

void PedidoTest::cabecalho(int Tipo, int Documento, int Vendedor, int Cliente, int Condicao)
{
    digita(form->edtCodTipoVenda, QString::number(Tipo));
    digita(form->edtCodTipoDocumento, QString::number(Documento));
    digita(form->edtCodVendedor, QString::number(Vendedor));
    digita(form->edtCodCliente, QString::number(Cliente));
    digita(form->edtCodCondicao, QString::number(Condicao));
    form->edtVolume->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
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
    digitaCelula(form->dbgrdItensPedido, qMax(0, DMVenda->CdsPedidoItem.viewIndex()), Campo, Texto);
}

void PedidoTest::item(const QString& Codigo, const QString& Quantidade, const QString& Desconto)
{
    produto(Codigo);
    celula("QTD_PEDIDO", Quantidade);
    if (!Desconto.isEmpty())
        celula("PER_DESC", Desconto);
    posta();
}

void PedidoTest::posta()
{
    press(form->dbgrdItensPedido, Qt::Key_Down);
}

QString PedidoTest::linha(int CodProdEmb, const QString& Campos)
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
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
