// A workstation killed (kill -9) at a random moment while it invoices a load through a Firebird server
// and then gives the load's titles their bank data: every order has all its documents or none, the
// stock, the reservation and the counter are what the stored documents say, the load's titles are all
// there or none, each with its invoice, numbered once or not at all, and a second run finishes the
// load with its titles. Each run on a fresh copy of the database; a short loop by default,
// ZVK_FALHAS=<runs> for a longer one.
#include "FaturamentoTeste.h"
#include "ProcessoFilho.h"
#include "ServidorTeste.h"

#include "comum/U_Acesso.h"
#include "comum/U_Filtro.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

namespace {

constexpr int CargaInterrompida = 95;
constexpr int PedidosDaCarga = 50;
constexpr int TitulosDaCarga = PedidosDaCarga * 2; // 28/56 days

void ParametrosDeLogin()
{
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    Filtro.QtdItemNota = 20;
    Filtro.PerJuroAtrazo = db::Decimal(20000, 4);
}

// The load's work as the load-invoicing form and then the title form do it.
void FaturaEDaBanco(Estacao& E)
{
    E.venda->GeraNotasFiscaisCarga(1, CargaInterrompida, 0, QDateTime::currentDateTime(), false);
    E.venda->NumeraTitulosCarga(1, CargaInterrompida, 341, "1584", "23456");
}

// Units of each product, "produto:unidades", that the load's invoiced orders take out.
QMap<int, qint64> UnidadesFaturadas(db::Connection& cn)
{
    QMap<int, qint64> unidades;
    db::Statement st(cn, "select i.COD_PRODUTO, sum(i.QTD_VENDA) from PEDIDO_ITEM i join PEDIDO_CAB p on "
                         "p.COD_EMP = i.COD_EMP and p.COD_PEDIDO = i.COD_PEDIDO where p.COD_CARGA = :C and "
                         "p.SIT_FATURADO = 'S' group by i.COD_PRODUTO");
    st.bind(0, CargaInterrompida);
    st.execute();
    while (st.next())
        unidades.insert(st.value(0).toInt(), st.value(1).toInt64());
    return unidades;
}

// QTD_EST and QTD_A_FATURAR of every product.
QMap<int, std::pair<db::Decimal, db::Decimal>> Estoques(db::Connection& cn)
{
    QMap<int, std::pair<db::Decimal, db::Decimal>> estoques;
    db::Statement st(
        cn, "select COD_PRODUTO, QTD_EST, coalesce(QTD_A_FATURAR, 0) from PRODUTO where COD_EMP = 1");
    st.execute();
    while (st.next())
        estoques.insert(st.value(0).toInt(), {st.value(1).toDecimal(), st.value(2).toDecimal()});
    return estoques;
}

// What a killed or finished run may leave: every order whole or absent, the stock and reservation
// lowered by the stored documents only, the counter at the last invoice, and the load's titles all
// there or none, each with its invoice, their "nosso número" given once and the account at the last.
void ConfereCarga(db::Connection& cn, const QMap<int, std::pair<db::Decimal, db::Decimal>>& Antes)
{
    db::Statement st(cn, "select p.COD_PEDIDO, p.SIT_FATURADO, (select count(*) from NOTA_CAB n where "
                         "n.COD_EMP = 1 and n.COD_PEDIDO = p.COD_PEDIDO), (select count(*) from NOTA_ITENS i "
                         "where i.COD_EMP = 1 and i.COD_PEDIDO = p.COD_PEDIDO) from PEDIDO_CAB p where "
                         "p.COD_CARGA = :C order by p.COD_PEDIDO");
    st.bind(0, CargaInterrompida);
    st.execute();
    while (st.next()) {
        const QString pedido = st.value(0).toString();
        if (st.value(1).toString() == "S")
            EXPECT_EQ(st.value(2).toInt() * 100 + st.value(3).toInt(), 120) << pedido.toStdString();
        else
            EXPECT_EQ(st.value(2).toInt() + st.value(3).toInt(), 0) << pedido.toStdString();
    }
    st.close();
    const QMap<int, qint64> unidades = UnidadesFaturadas(cn);
    const auto agora = Estoques(cn);
    for (auto it = Antes.begin(); it != Antes.end(); ++it) {
        const db::Decimal tirado = db::Decimal::fromInt(unidades.value(it.key()));
        EXPECT_EQ(agora.value(it.key()).first, it->first - tirado) << "estoque " << it.key();
        EXPECT_EQ(agora.value(it.key()).second, it->second - tirado) << "reserva " << it.key();
    }
    auto um = [&cn](const QString& sql) {
        return (sql.contains(":C") ? cn.scalar(sql, {CargaInterrompida}) : cn.scalar(sql)).toString();
    };
    EXPECT_EQ(um("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_NOTA_FISCAL'"),
              um("select max(COD_NOTA_FISCAL) from NOTA_CAB where COD_EMP = 1 and COD_SERIE = '01'"));
    const int titulos = um("select count(*) from CONTA_RECEBER where COD_CARGA = :C").toInt();
    EXPECT_TRUE(titulos == 0 || titulos == TitulosDaCarga) << titulos;
    EXPECT_EQ(um("select count(*) from CONTA_RECEBER r where r.COD_CARGA = :C and not exists (select 1 from "
                 "NOTA_CAB n where n.COD_EMP = r.COD_EMP and n.COD_NOTA_FISCAL = r.COD_DOC)"),
              "0");
    const int numerados =
        um("select count(*) from CONTA_RECEBER where COD_CARGA = :C and COD_NOSSO_NUMERO is "
           "not null")
            .toInt();
    EXPECT_TRUE(numerados == 0 || numerados == titulos) << numerados;
    EXPECT_EQ(um("select count(distinct COD_NOSSO_NUMERO) from CONTA_RECEBER where COD_BANCO = 341"),
              um("select count(COD_NOSSO_NUMERO) from CONTA_RECEBER where COD_BANCO = 341"));
    EXPECT_EQ(um("select COD_NOSSO_NUM from CONTA_CORRENTE where COD_BANCO = 341"),
              um("select max(cast(COD_NOSSO_NUMERO as bigint)) from CONTA_RECEBER where COD_BANCO = 341"));
}

} // namespace

// The killed workstation: invoices the load on the server named in its environment and numbers its
// titles.
ZVK_PROCESSO_FILHO(FaturaCargaInterrompida)
{
    ParametrosDeLogin();
    Estacao estacao(ParametrosDoFilho());
    FaturaEDaBanco(estacao);
    return 0;
}

TEST(CargaInterrompida, AKilledWorkstationLeavesEveryOrderWholeOrAbsentAndASecondRunFinishesTheLoad)
{
    const int execucoes = qMax(2, qEnvironmentVariableIntValue("ZVK_FALHAS"));
    for (int execucao = 0; execucao < execucoes; ++execucao) {
        // Killed once a random number of orders is invoiced, or a random moment after the last one.
        const int alvo = QRandomGenerator::global()->bounded(PedidosDaCarga + 1);
        SCOPED_TRACE(
            QString("execução %1, morta depois de %2 pedidos").arg(execucao).arg(alvo).toStdString());
        TestDatabase db;
        {
            db::Connection& cn = db.connection();
            QList<int> pedidos;
            for (int p = 0; p < PedidosDaCarga; ++p) {
                GravaPedido(cn, {.Pedido = 800 + p,
                                 .Cliente = 2 + p % 10,
                                 .CondPgto = 3,
                                 .Itens = ItensDistintos(20, 1 + p % 25, "7.25")});
                pedidos.append(800 + p);
            }
            GravaCarga(cn, 1, CargaInterrompida, pedidos);
            cn.close(); // the server opens the file alone
        }
        ServidorTeste servidor;
        ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
        db::Connection cn;
        cn.open(servidor.parametros(db));
        const auto antes = Estoques(cn);

        QProcess filho;
        IniciaFilho(filho, "FaturaCargaInterrompida", {{"ZVK_BANCO_FILHO", servidor.linhas(db)}});
        ASSERT_TRUE(filho.waitForStarted(10000));
        const QDeadlineTimer limite(60000);
        auto faturados = [&] {
            return cn
                .scalar("select count(*) from PEDIDO_CAB where COD_CARGA = :C and SIT_FATURADO = 'S'",
                        {CargaInterrompida})
                .toInt();
        };
        while (faturados() < alvo && filho.state() == QProcess::Running && !limite.hasExpired())
            QThread::msleep(2);
        QThread::msleep(QRandomGenerator::global()->bounded(alvo == PedidosDaCarga ? 40 : 4));
        filho.kill(); // SIGKILL
        filho.waitForFinished(10000);
        ConfereCarga(cn, antes);

        // A second run finishes the load and gives every title its number.
        ParametrosDeLogin();
        const auto limpa = qScopeGuard([] {
            ControleAcesso = TControleAcesso();
            Filtro = TFiltro();
        });
        Estacao estacao(servidor.parametros(db));
        FaturaEDaBanco(estacao);
        EXPECT_EQ(faturados(), PedidosDaCarga);
        ConfereCarga(cn, antes);
        EXPECT_EQ(
            cn.scalar("select count(*) from CONTA_RECEBER where COD_CARGA = :C and COD_NOSSO_NUMERO is not "
                      "null",
                      {CargaInterrompida})
                .toInt(),
            TitulosDaCarga);
    }
}
