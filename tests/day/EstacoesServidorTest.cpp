// The day's critical steps run by two workstations at once, each a process of its own on a private
// Firebird server: the last units of a lot ordered from both; two loads invoiced, their titles given
// to one account and the account's remittance written from both.
#include "FaturamentoTeste.h"
#include "ProcessoFilho.h"
#include "ServidorTeste.h"

#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"
#include "receivables/RemessaBancos.h"
#include "receivables/RemessaCNAB400.h"
#include "sales/FMontaListSep.h"
#include "sales/U_DMVenda.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Both workstations start their work at once: each says it is ready (connected), then waits until
// the test creates the file named in ZVK_LARGADA.
void AguardaLargada()
{
    std::printf("pronta\n");
    std::fflush(stdout);
    const QString largada = qEnvironmentVariable("ZVK_LARGADA");
    const QDeadlineTimer limite(30000);
    while (!QFile::exists(largada) && !limite.hasExpired())
        QThread::msleep(1);
}

// Releases the workstations once each has said it is ready (or has ended).
void Larga(const QString& Largada, std::initializer_list<QProcess*> Estacoes)
{
    for (QProcess* p : Estacoes) {
        QByteArray dito;
        const QDeadlineTimer limite(60000);
        while (!dito.contains("pronta\n") && p->state() == QProcess::Running && !limite.hasExpired())
            if (p->waitForReadyRead(100))
                dito += p->readAllStandardOutput();
    }
    QFile(Largada).open(QIODevice::WriteOnly);
}

// Two workstations started as the child Nome, released together; their exit codes and output.
QStringList DuasEstacoes(const QString& Nome, const QMap<QString, QString>& Ambiente, const QString& Largada)
{
    QProcess a, b;
    IniciaFilho(a, Nome, Ambiente);
    IniciaFilho(b, Nome, Ambiente);
    a.waitForStarted(10000);
    b.waitForStarted(10000);
    Larga(Largada, {&a, &b});
    QStringList saidas;
    for (QProcess* p : {&a, &b}) {
        p->waitForFinished(120000);
        saidas << QString("%1 %2")
                      .arg(p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1)
                      .arg(QString::fromUtf8(p->readAll()).trimmed());
    }
    return saidas;
}

} // namespace

// A workstation taking orders of one unit of product 25 as long as its free stock lasts, as the order
// form takes them (the number drawn when the order is started, the unit reserved when the item is
// posted, header and item saved together), each given its lot at once as the picking list does.
// Prints how many orders it took.
ZVK_PROCESSO_FILHO(PedidosDoUltimoLote)
{
    db::Connection cn;
    cn.open(ParametrosDoFilho());
    AguardaLargada();
    int pedidos = 0;
    for (;;) {
        const int pedido = TDMPrincipal::GeraCodigo(cn, 1, "COD_PEDIDO");
        if (ReservaAFaturar(cn, 1, 25, db::Decimal::fromInt(1)) != TReservaAFaturar::Reservado)
            break; // the order is given up: its number stays a gap
        cn.startTransaction();
        cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
                   "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, COD_TAB_PRECO) values (1, :P, 2, 1, 1, "
                   "current_date, 1, 4, 1)",
                   {pedido});
        cn.execute(
            "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_PROD_EMB, COD_EMBALAGEM, "
            "DES_EMBALAGEM, QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC) values (1, :P, 25, 251, 1, "
            "'UN', 1, 1, 5.54, 0)",
            {pedido});
        cn.commit();
        InduzLotePedido(cn, 1, pedido);
        ++pedidos;
    }
    std::printf("pedidos=%d\n", pedidos);
    return 0;
}

TEST(EstacoesServidor, TwoWorkstationsOrderingTheLastUnitsOfALotTakeEachUnitOnce)
{
    TestDatabase db;
    {
        // Twelve units of milk free, ten in its older lot and two in a newer one; no other order.
        db::Connection& cn = db.connection();
        for (const char* tabela : {"PEDIDO_ITEM", "PEDIDO_CAB", "CARGA", "ESTOQUE_LOTE_VENDA"})
            cn.execute(QString("delete from %1").arg(tabela));
        cn.execute(
            "update PRODUTO set QTD_EST = 12, QTD_A_FATURAR = 0 where COD_EMP = 1 and COD_PRODUTO = 25");
        cn.execute(
            "insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, QTD_RESERVADA, "
            "QTD_UTILIZADA) values (25, 'VELHO', '2025-01-10', 10, 0, 0)");
        cn.execute(
            "insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, QTD_RESERVADA, "
            "QTD_UTILIZADA) values (25, 'NOVO', '2025-02-10', 2, 0, 0)");
        cn.close(); // the server opens the file alone
    }
    ServidorTeste servidor;
    ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
    db::Connection cn;
    cn.open(servidor.parametros(db));
    const int numero = cn.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and "
                                 "DES_CODIGO = 'COD_PEDIDO'")
                           .toInt();

    QTemporaryDir pasta;
    const QString largada = pasta.filePath("largada");
    const QStringList saidas = DuasEstacoes(
        "PedidosDoUltimoLote", {{"ZVK_BANCO_FILHO", servidor.linhas(db)}, {"ZVK_LARGADA", largada}}, largada);
    ASSERT_TRUE(saidas[0].startsWith("0 ") && saidas[1].startsWith("0 ")) << saidas.join(" / ").toStdString();
    int pedidos = 0;
    for (const QString& s : saidas)
        pedidos += QRegularExpression("pedidos=(\\d+)").match(s).captured(1).toInt();
    EXPECT_EQ(pedidos, 12) << saidas.join(" / ").toStdString();

    // Twelve orders of one unit, each number once (the two given up left theirs); the free stock spent
    // to zero, never below it.
    EXPECT_EQ(cn.scalar("select count(distinct COD_PEDIDO) from PEDIDO_CAB where COD_PEDIDO > :N and "
                        "COD_PEDIDO <= :N + 14",
                        {numero})
                  .toInt(),
              12);
    EXPECT_EQ(cn.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_PEDIDO'")
                  .toInt(),
              numero + 14);
    EXPECT_EQ(cn.scalar("select QTD_EST || '|' || QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and "
                        "COD_PRODUTO = 25")
                  .toString(),
              "12.000|12.000");
    // Each order served by one unit of a lot, the older lot first; both lots given out whole.
    EXPECT_EQ(cn.scalar("select count(*) from PEDIDO_ITEM where QTD_ATENDIDA = 1").toInt(), 12);
    EXPECT_EQ(cn.scalar("select list(NUM_LOTE || '=' || q, ' ') from (select NUM_LOTE, sum(QTD) q from "
                        "PEDIDO_ITEM_LOTE group by NUM_LOTE order by NUM_LOTE)")
                  .toString(),
              "NOVO=2.000000 VELHO=10.000000");
    EXPECT_EQ(cn.scalar("select list(COD_LOTE || '=' || QTD_RESERVADA, ' ') from (select * from "
                        "ESTOQUE_LOTE_VENDA order by COD_LOTE)")
                  .toString(),
              "NOVO=2.000000 VELHO=10.000000");
    EXPECT_EQ(cn.scalar("select count(*) from PEDIDO_ITEM_LOTE where QTD <> 1").toInt(), 0);
}

// A workstation invoicing load ZVK_CARGA, giving its titles to the Bradesco account and writing the
// account's remittance of today into its own drive C, as the load-invoicing, title and remittance
// forms do one after the other.
ZVK_PROCESSO_FILHO(FaturaCargaERemessa)
{
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    Filtro.QtdItemNota = 20;
    Filtro.PerJuroAtrazo = db::Decimal(20000, 4);
    ConfiguraRegional();
    Estacao e(ParametrosDoFilho());
    TDMFinanceiro financeiro(e.conexao);
    const int carga = qEnvironmentVariableIntValue("ZVK_CARGA");
    AguardaLargada();
    e.venda->GeraNotasFiscaisCarga(1, carga, 0, QDateTime::currentDateTime(), false);
    e.venda->NumeraTitulosCarga(1, carga, 237, "3110", "0045871");
    data::Params& p = financeiro.sqdsTitulosremessa.params();
    p.param("COD_BANCO").setValue(237);
    p.param("COD_AGENCIA").setValue("3110");
    p.param("COD_CONTA").setValue("0045871");
    p.param("DAT_INICIO").setValue(QDate::currentDate());
    p.param("DAT_FIM").setValue(QDate::currentDate());
    financeiro.cdsTitulosRemessa.open();
    if (financeiro.LeEmpresaConta(237, "3110", "0045871") != 1)
        return 3;
    RemessaCNAB400 remessa(Layout237(), QDate::currentDate());
    remessa.Grava(remessa.Monta(financeiro.cdsTitulosRemessa, financeiro.sdsEmpresaConta));
    return 0;
}

TEST(EstacoesServidor, TwoLoadsInvoicedAndSentToOneAccountAtOnceDrawEveryNumberOnce)
{
    TestDatabase db;
    {
        // Two loads of four orders each, in two or three installments, all selling product 1.
        db::Connection& cn = db.connection();
        for (int carga : {61, 62}) {
            QList<int> pedidos;
            for (int p = 0; p < 4; ++p) {
                const int pedido = carga * 100 + p;
                QList<ItemTeste> itens = ItensDistintos(3, 2 + 3 * p + (carga - 61) * 12, "9.90");
                itens.prepend({.Produto = 1, .Caixas = 1});
                GravaPedido(cn, {.Pedido = pedido, .Cliente = 2 + p, .CondPgto = 3 + p % 2, .Itens = itens});
                pedidos << pedido;
            }
            GravaCarga(cn, 1, carga, pedidos);
        }
        cn.close(); // the server opens the file alone
    }
    ServidorTeste servidor;
    ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
    db::Connection cn;
    cn.open(servidor.parametros(db));
    auto um = [&cn](const QString& sql) { return cn.scalar(sql).toString(); };
    const int nota =
        um("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_NOTA_FISCAL'")
            .toInt();
    const QStringList conta = um("select COD_NOSSO_NUM || '|' || COD_REMESSA from CONTA_CORRENTE where "
                                 "COD_BANCO = 237")
                                  .split(u'|');
    const QString estoque1 =
        um("select p.QTD_EST - (select sum(i.QTD_VENDA) from PEDIDO_ITEM i join PEDIDO_CAB c on "
           "c.COD_EMP = i.COD_EMP and c.COD_PEDIDO = i.COD_PEDIDO where c.COD_CARGA in (61, 62) and "
           "i.COD_PRODUTO = 1) from PRODUTO p where p.COD_EMP = 1 and p.COD_PRODUTO = 1");

    QTemporaryDir pasta;
    const QString largada = pasta.filePath("largada");
    QProcess a, b;
    for (auto& [processo, carga] : {std::pair<QProcess*, int>{&a, 61}, {&b, 62}}) {
        QDir().mkpath(pasta.filePath(QString("C%1").arg(carga)));
        IniciaFilho(*processo, "FaturaCargaERemessa",
                    {{"ZVK_BANCO_FILHO", servidor.linhas(db)},
                     {"ZVK_LARGADA", largada},
                     {"ZVK_CARGA", QString::number(carga)},
                     {"ZVK_DRIVE_C", pasta.filePath(QString("C%1").arg(carga))}});
        ASSERT_TRUE(processo->waitForStarted(10000));
    }
    Larga(largada, {&a, &b});
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    // Eight invoices, one an order, numbered in a row after the counter; the stock lowered once.
    EXPECT_EQ(
        um("select count(*) || '|' || count(distinct COD_PEDIDO) || '|' || min(COD_NOTA_FISCAL) || '|' || "
           "max(COD_NOTA_FISCAL) from NOTA_CAB where COD_CARGA in (61, 62)"),
        QString("8|8|%1|%2").arg(nota + 1).arg(nota + 8));
    EXPECT_EQ(um("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = 'COD_NOTA_FISCAL'"),
              QString::number(nota + 8));
    EXPECT_EQ(um("select QTD_EST from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 1"), estoque1);
    // Every title belongs to an invoice and the invoice's titles add up to it.
    EXPECT_EQ(
        um("select count(*) from CONTA_RECEBER r where r.COD_CARGA in (61, 62) and not exists (select 1 "
           "from NOTA_CAB n where n.COD_EMP = r.COD_EMP and n.COD_NOTA_FISCAL = r.COD_DOC)"),
        "0");
    EXPECT_EQ(
        um("select count(*) from NOTA_CAB n where n.COD_CARGA in (61, 62) and n.VLR_TOT_NOTA is distinct "
           "from (select sum(r.VLR_TITULO) from CONTA_RECEBER r where r.COD_EMP = n.COD_EMP and "
           "r.COD_DOC = n.COD_NOTA_FISCAL)"),
        "0");
    // The account's next numbers, each given once and in a row; two runs counted.
    const int titulos = um("select count(*) from CONTA_RECEBER where COD_CARGA in (61, 62)").toInt();
    EXPECT_EQ(titulos, 20); // 2 + 3 + 2 + 3 a load
    EXPECT_EQ(
        um("select count(distinct COD_NOSSO_NUMERO) || '|' || min(cast(COD_NOSSO_NUMERO as bigint)) || '|' "
           "|| max(cast(COD_NOSSO_NUMERO as bigint)) from CONTA_RECEBER where COD_CARGA in (61, 62)"),
        QString("%1|%2|%3").arg(titulos).arg(conta[0].toLongLong() + 1).arg(conta[0].toLongLong() + titulos));
    EXPECT_EQ(um("select COD_NOSSO_NUM || '|' || COD_REMESSA from CONTA_CORRENTE where COD_BANCO = 237"),
              QString("%1|%2").arg(conta[0].toLongLong() + titulos).arg(conta[1].toInt() + 2));

    // Each workstation's remittance whole: a header carrying one of the two runs, one detail a title
    // of the account the moment it read them, the trailer.
    const QString nome = "CB" + QDate::currentDate().toString("ddMMyy") + ".REM";
    for (int carga : {61, 62}) {
        SCOPED_TRACE(carga);
        QFile f(pasta.filePath(QString("C%1/Bradesco/%2").arg(carga).arg(nome)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> registros = f.readAll().split('\n');
        ASSERT_EQ(registros.takeLast(), QByteArray());
        for (const QByteArray& r : registros)
            ASSERT_EQ(r.size(), 401);
        const int execucao = registros.first().mid(110, 7).toInt();
        EXPECT_TRUE(execucao == conta[1].toInt() + 1 || execucao == conta[1].toInt() + 2) << execucao;
        EXPECT_TRUE(registros.last().startsWith('9'));
        EXPECT_GE(registros.size() - 2, 10); // at least its own load's titles
    }
}
