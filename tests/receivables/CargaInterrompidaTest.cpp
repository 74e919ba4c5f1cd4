// A workstation killed (kill -9) while it invoices a load through a Firebird server: every order has
// all its documents or none, the stock, the reservation and the counter are what the stored documents
// say, no title exists, and a second run finishes the load with its titles.
#include "FaturamentoTeste.h"
#include "ProcessoFilho.h"

#include "comum/U_Acesso.h"
#include "comum/U_Filtro.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int CargaInterrompida = 95;
constexpr int PedidosDaCarga = 50;

void ParametrosDeLogin()
{
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    Filtro.QtdItemNota = 20;
    Filtro.PerJuroAtrazo = db::Decimal(20000, 4);
}

int PortaLivre()
{
    QTcpServer sonda;
    sonda.listen(QHostAddress::LocalHost, 0);
    return sonda.serverPort();
}

int Servidor(const QStringList& Argumentos, QString& Saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZVK_SOURCE_DIR) + "/scripts/firebird-server", Argumentos);
    p.waitForFinished(60000);
    Saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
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

} // namespace

// The killed workstation: invoices the load on the server named in its environment.
ZVK_PROCESSO_FILHO(FaturaCargaInterrompida)
{
    ParametrosDeLogin();
    Estacao estacao(db::ConnectionParams::fromLines(qEnvironmentVariable("ZVK_BANCO_FILHO").split(u'\n')));
    estacao.venda->GeraNotasFiscaisCarga(1, CargaInterrompida, 0, QDateTime::currentDateTime(), false);
    return 0;
}

TEST(CargaInterrompida, AKilledWorkstationLeavesEveryOrderWholeOrAbsentAndASecondRunFinishesTheLoad)
{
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

    QTemporaryDir pasta;
    const QString porta = QString::number(PortaLivre());
    QString saida;
    ASSERT_EQ(Servidor({"start", pasta.path(), porta, "s3cr3t"}, saida), 0) << saida.toStdString();
    const auto para = qScopeGuard([&] { Servidor({"stop", pasta.path()}, saida); });
    db::ConnectionParams servidor = db.params();
    servidor.set("Database", "127.0.0.1/" + porta + ":" + db.path());
    servidor.set("Password", "s3cr3t");
    db::Connection cn;
    cn.open(servidor);
    const auto antes = Estoques(cn);

    QProcess filho;
    QStringList linhas = db.iniLines();
    linhas.replaceInStrings(QRegularExpression("^Database=.*"), "Database=" + servidor.value("Database"));
    linhas.replaceInStrings(QRegularExpression("^Password=.*"), "Password=s3cr3t");
    IniciaFilho(filho, "FaturaCargaInterrompida", {{"ZVK_BANCO_FILHO", linhas.join(u'\n')}});
    ASSERT_TRUE(filho.waitForStarted(10000));
    // Killed once its first orders are committed: most likely in the middle of the next one.
    const QDeadlineTimer limite(60000);
    auto faturados = [&] {
        return cn
            .scalar("select count(*) from PEDIDO_CAB where COD_CARGA = :C and SIT_FATURADO = 'S'",
                    {CargaInterrompida})
            .toInt();
    };
    while (faturados() < 5 && filho.state() == QProcess::Running && !limite.hasExpired())
        QThread::msleep(5);
    filho.kill(); // SIGKILL
    filho.waitForFinished(10000);
    ASSERT_EQ(filho.exitStatus(), QProcess::CrashExit) << filho.readAll().toStdString();
    const int depois = faturados();
    ASSERT_GE(depois, 5);
    ASSERT_LT(depois, PedidosDaCarga) << "the run ended before it was killed";

    // Every order whole or absent.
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
    // Stock and reservation lowered by the units of the stored documents only.
    const QMap<int, qint64> unidades = UnidadesFaturadas(cn);
    const auto agora = Estoques(cn);
    for (auto it = antes.begin(); it != antes.end(); ++it) {
        const db::Decimal tirado = db::Decimal::fromInt(unidades.value(it.key()));
        EXPECT_EQ(agora.value(it.key()).first, it->first - tirado) << "estoque " << it.key();
        EXPECT_EQ(agora.value(it.key()).second, it->second - tirado) << "reserva " << it.key();
    }
    EXPECT_EQ(
        cn.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_NOTA_FISCAL'")
            .toInt(),
        cn.scalar("select max(COD_NOTA_FISCAL) from NOTA_CAB where COD_EMP = 1 and COD_SERIE = '01'")
            .toInt());
    EXPECT_EQ(
        cn.scalar("select count(*) from CONTA_RECEBER where COD_CARGA = :C", {CargaInterrompida}).toInt(), 0);

    // A second run finishes the load and creates its titles.
    ParametrosDeLogin();
    const auto limpa = qScopeGuard([] {
        ControleAcesso = TControleAcesso();
        Filtro = TFiltro();
    });
    Estacao estacao(servidor);
    EXPECT_EQ(
        estacao.venda->GeraNotasFiscaisCarga(1, CargaInterrompida, 0, QDateTime::currentDateTime(), false),
        PedidosDaCarga - depois);
    EXPECT_EQ(faturados(), PedidosDaCarga);
    EXPECT_EQ(cn.scalar("select count(*) from NOTA_ITENS i join PEDIDO_CAB p on p.COD_EMP = i.COD_EMP and "
                        "p.COD_PEDIDO = i.COD_PEDIDO where p.COD_CARGA = :C",
                        {CargaInterrompida})
                  .toInt(),
              PedidosDaCarga * 20);
    EXPECT_EQ(
        cn.scalar("select count(*) from CONTA_RECEBER where COD_CARGA = :C", {CargaInterrompida}).toInt(),
        PedidosDaCarga * 2); // 28/56 days
}
