#include "Pedidos.h"

#include "FormTest.h"
#include "LinhasTabela.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "sales/FPedidoVenda.h"
#include "sales/U_DMVenda.h"

#include <QCoreApplication>
#include <stdexcept>

namespace {

// Order p of the day: a client of the year's (normal credit, paying by boleto), seller 1 of sale
// table 1, condition 4 (28/42/56 days: three titles an invoice).
int ClienteDoPedido(int p)
{
    return 35 + p * 23 % 4966;
}

// Item i of order p: the box (package 0) of a product kept by lot, every product of the year about
// twice in the day; one to three boxes; every third item with a discount of 2 %, within the table's 5.
struct ItemDoDia
{
    int Produto, Caixas;
    bool Desconto;
};
ItemDoDia Item(int PrimeiroProduto, int Produtos, int p, int i)
{
    return {PrimeiroProduto + (p * ItensPorPedido + i) % Produtos, 1 + (p + i) % 3, i % 3 == 0};
}

// The focus moved into a box: the group it leaves runs its exit, the one it enters its entry.
void Foco(QWidget* Caixa)
{
    Caixa->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

int DigitaPedido(int PrimeiroProduto, int Produtos, int p)
{
    TF_PedidoVenda form;
    form.AbreNovo();
    activate(form);
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    const int numero = int(cab.field("COD_PEDIDO").asInteger());
    // The header's codes, each box left for the next: the seller's sale table, the client's overdue
    // titles and credit, the condition's term.
    cab.field("COD_TIP_VENDA").setValue(4);
    cab.field("COD_TIP_DOC").setValue(1);
    Foco(form.edtCodVendedor);
    cab.field("COD_VENDEDOR").setValue(1);
    Foco(form.edtCodCliente);
    cab.field("COD_CLIENTE").setValue(ClienteDoPedido(p));
    Foco(form.edtCodCondicao);
    cab.field("COD_COND_PGTO").setValue(4);
    // Entering the grid checks the header, takes the term's interest and starts the first item.
    Foco(form.dbgrdItensPedido);
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    for (int i = 0; i < ItensPorPedido; ++i) {
        if (i > 0)
            itens.insert();
        const ItemDoDia item = Item(PrimeiroProduto, Produtos, p, i);
        itens.field("COD_PROD_EMB").setValue(item.Produto * 10);
        itens.field("QTD_PEDIDO").setValue(item.Caixas);
        if (item.Desconto)
            itens.field("PER_DESC").setValue(2);
        itens.post();
    }
    form.btnSalvarClick();
    if (!form.Gravado())
        throw std::runtime_error(QString("order %1 was not saved").arg(numero).toStdString());
    return numero;
}

} // namespace

QList<int> DigitaPedidos(int PrimeiroProduto, int Produtos, Passo& Medida)
{
    QList<int> pedidos;
    Medida.Mede([&] {
        for (int p = 0; p < PedidosDoDia; ++p)
            pedidos << DigitaPedido(PrimeiroProduto, Produtos, p);
    });
    return pedidos;
}

void PisoPedidos(db::Connection& Piso, db::Connection& Sistema, const QList<int>& Pedidos, Passo& Medida)
{
    const QString lista = [&] {
        QStringList numeros;
        for (int p : Pedidos)
            numeros << QString::number(p);
        return numeros.join(", ");
    }();
    const LinhasTabela cabecalhos =
        LeLinhas(Sistema, "select * from PEDIDO_CAB where COD_EMP = 1 and COD_PEDIDO in (" + lista + ")");
    const LinhasTabela itens =
        LeLinhas(Sistema, "select * from PEDIDO_ITEM where COD_EMP = 1 and COD_PEDIDO in (" + lista +
                              ") order by COD_PEDIDO, COD_PROD_EMB");
    // The item rows' reads and reservation, by product and package.
    QList<std::pair<int, int>> lidos; // product, units
    const int produto = int(itens.colunas.indexOf("COD_PRODUTO"));
    const int unidades = int(itens.colunas.indexOf("QTD_VENDA"));
    for (const QList<db::Value>& linha : itens.valores)
        lidos.append({linha[produto].toInt(), linha[unidades].toInt()});

    Medida.MedePiso("each item's statements (3 product procedures, price row, product row, discount "
                    "procedure, reservation), the counter and the same rows inserted, one transaction",
                    [&] {
                        Piso.startTransaction();
                        db::Statement fiscal(Piso, "execute procedure PRC_RET_PRODUTO_FISCAL 1, 'GO', :P, 4");
                        db::Statement custo(Piso, "execute procedure PRC_RET_VLR_CUE 1, :P");
                        db::Statement situacao(Piso, "execute procedure PRC_RET_SITPROD 1, :P");
                        db::Statement preco(
                            Piso,
                            "select tp.*, e.DES_EMBALAGEM, e.QTD_A_RETIRAR from TABELA_PRECO tp join "
                            "EMBALAGEM e on e.COD_EMP = tp.COD_EMP and e.COD_PRODUTO = tp.COD_PRODUTO and "
                            "e.COD_EMBALAGEM = tp.COD_EMBALAGEM where tp.COD_EMP = 1 and "
                            "tp.COD_TABELA_VENDA = 1 and tp.COD_PRODUTO = :P and tp.COD_EMBALAGEM = 0");
                        db::Statement produtoLido(Piso, "select * from PRODUTO where COD_EMP = 1 and "
                                                        "COD_PRODUTO = :P");
                        db::Statement desconto(Piso, "execute procedure PRC_RET_PRCVND_DESC 1, 1, :PE");
                        db::Statement reserva(
                            Piso, "update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) + :Q where "
                                  "COD_EMP = 1 and COD_PRODUTO = :P and coalesce(QTD_EST, 0) - "
                                  "coalesce(QTD_A_FATURAR, 0) >= :Q");
                        db::Statement contador(Piso, "update CONTROLE_NUM set VLR_CODIGO = VLR_CODIGO + 1 "
                                                     "where COD_EMP = 1 and DES_CODIGO = 'COD_PEDIDO' "
                                                     "returning VLR_CODIGO");
                        auto le = [](db::Statement& st, const QList<db::Value>& valores) {
                            st.bindAll(valores);
                            st.execute();
                            while (st.next()) {
                            }
                        };
                        for (int p = 0; p < Pedidos.size(); ++p)
                            le(contador, {});
                        for (const auto& [p, q] : lidos) {
                            for (db::Statement* st : {&fiscal, &custo, &situacao, &preco, &produtoLido})
                                le(*st, {p});
                            le(desconto, {p * 10});
                            reserva.bindAll({q, p});
                            reserva.execute();
                        }
                        InsereLinhas(Piso, "PEDIDO_CAB", cabecalhos);
                        InsereLinhas(Piso, "PEDIDO_ITEM", itens);
                        Piso.commit();
                    });
}
