#include "CargasTeste.h"

#include "comum/U_DMAcao.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "sales/AcoesVenda.h"
#include "sales/FMontaPadrao.h"

#include <QMap>
#include <barrier>
#include <thread>

void CargasTest::SetUp()
{
    VendasTest::SetUp();
    LigaAcoesVenda(*DMAcao);
    db::Connection& cn = db.connection();
    for (const char* tabela : {"PEDIDO_ITEM", "PEDIDO_CAB", "CARGA"})
        cn.execute(QString("delete from %1").arg(tabela));
    cn.execute("update PRODUTO set VLR_PESO_UNITARIO = 0.001 where COD_EMP = 1 and COD_PRODUTO = 7");
}

void CargasTest::pedido(int Pedido, int Cliente, const char* Valor, int Gramas, const char* Volume)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA) values (1, :P, :C, 1, 1, current_date, 1, 4)",
               {Pedido, Cliente});
    cn.execute("insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
               "QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA) values (1, :P, 7, 1, 71, 1, :G, :V)",
               {Pedido, Gramas, db::Decimal::parse(QString::fromUtf8(Valor))});
    cn.execute("update PEDIDO_CAB set TOT_VOLUME = :V where COD_EMP = 1 and COD_PEDIDO = :P",
               {*Volume ? db::Value(db::Decimal::parse(QString::fromUtf8(Volume))) : db::Value(), Pedido});
}

QString CargasTest::carga(int Pedido)
{
    return db.scalar(
        "select p.COD_CARGA || ' ' || coalesce(p.COD_PLACA, '-') || '|' || c.COD_CARGA || ' ' || "
        "coalesce(c.COD_PLACA, '-') || '|' || (select list(distinct i.COD_CARGA) from PEDIDO_ITEM i "
        "where i.COD_EMP = 1 and i.COD_PEDIDO = p.COD_PEDIDO) from PEDIDO_CAB p join CARGA c on "
        "c.COD_EMP = p.COD_EMP and c.COD_PEDIDO = p.COD_PEDIDO where p.COD_EMP = 1 and "
        "p.COD_PEDIDO = :P",
        {Pedido});
}

void CargasTest::fatura(int Pedido, int Carga)
{
    db.connection().execute(
        "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, DAT_EMISSAO, "
        "COD_CARGA, COD_PEDIDO, COD_CLIENTE, COD_TIP_VENDA, COD_CFOP) values (1, 5000 + :P, "
        "'01', 'NF', current_date, :C, :P, 2, 4, '5102')",
        {Pedido, Carga});
}

void CargasTest::poeNaCarga(const QList<int>& Pedidos, int Carga, const QString& Placa)
{
    for (int p : Pedidos)
        for (const char* tabela : {"PEDIDO_CAB", "CARGA"})
            db.connection().execute(QString("update %1 set COD_CARGA = :N, COD_PLACA = :PL where COD_EMP = 1 "
                                            "and COD_PEDIDO = :P")
                                        .arg(tabela),
                                    {Carga, Placa, p});
}

void CargasTest::pedidoLotes(int Pedido, const QList<ItemLote>& Itens)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA) values (1, :P, 2, 1, 1, current_date, 1, 4)",
               {Pedido});
    for (const ItemLote& i : Itens)
        cn.execute(
            "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
            "QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, NUM_LOTE) values (1, :P, :PR, :E, :PE, :Q, :U, 10, :L)",
            {Pedido, i.Produto, i.Embalagem, i.Produto * 10 + i.Embalagem, i.Pacotes, i.Unidades, i.Lote});
}

void CargasTest::lotes(int Produto, const QList<Lote>& Lotes)
{
    db::Connection& cn = db.connection();
    cn.execute("delete from ESTOQUE_LOTE_VENDA where COD_PRODUTO = :P", {Produto});
    for (const Lote& l : Lotes)
        cn.execute(
            "insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, QTD_RESERVADA, "
            "QTD_UTILIZADA) values (:P, :L, :D, :Q, 0, 0)",
            {Produto, l.Codigo,
             *l.Producao ? db::Value(QDate::fromString(l.Producao, Qt::ISODate)) : db::Value(), l.Estoque});
}

QString CargasTest::alocado(int Pedido)
{
    return db.scalar("select list(NUM_LOTE || '=' || cast(QTD as integer), ' ') from (select NUM_LOTE, QTD "
                     "from PEDIDO_ITEM_LOTE where COD_EMP = 1 and COD_PEDIDO = :P order by NUM_LOTE, QTD)",
                     {Pedido});
}

int CargasTest::contador(const QString& Nome)
{
    return db.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = :N", {Nome})
        .toInt();
}

QString listados(const TF_MontaPadrao& Form)
{
    data::ClientDataSet& lista = Form.Lista();
    if (!lista.isActive())
        return "-";
    QMap<int, bool> pedidos;
    const data::Field& pedido = lista.field("COD_PEDIDO");
    const data::Field& marcado = lista.field("Marcado");
    for (int i = 0; i < lista.viewCount(); ++i)
        pedidos.insert(lista.viewValue(i, pedido).toInt(), lista.viewValue(i, marcado).toBool());
    QStringList texto;
    for (auto p = pedidos.cbegin(); p != pedidos.cend(); ++p)
        texto << QString::number(p.key()) + (p.value() ? "*" : "");
    return texto.join(' ');
}

void teclaNoPedido(TF_MontaPadrao& Form, int Pedido, int Tecla)
{
    ASSERT_TRUE(Form.Lista().locate("COD_PEDIDO", {Pedido})) << Pedido;
    press(Form.grdPedidos, Tecla);
}

void escolhe(ui::DBLookupComboBox* Combo, const QString& Texto)
{
    const int linha = Combo->findText(Texto);
    ASSERT_GE(linha, 0) << Texto.toStdString();
    Combo->choose(linha);
}

void CargasTest::duasEstacoes(int Rodadas,
                              const std::function<void(db::Connection&, int Estacao, int Rodada)>& Trabalho,
                              const std::function<void()>& EntreRodadas)
{
    QString falha[3];
    auto entre = [&]() noexcept {
        try {
            if (EntreRodadas)
                EntreRodadas();
        } catch (const std::exception& e) {
            falha[2] = QString::fromUtf8(e.what());
        }
    };
    std::barrier juntos(2, entre);
    auto estacao = [&](int e) {
        try {
            db::Connection cn;
            cn.open(db.params());
            for (int r = 0; r < Rodadas; ++r) {
                juntos.arrive_and_wait();
                Trabalho(cn, e, r);
            }
        } catch (const std::exception& ex) { // reported below, not left to end the test program
            falha[e] = QString::fromUtf8(ex.what());
            juntos.arrive_and_drop();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    for (const QString& f : falha)
        EXPECT_EQ(f, "");
}
