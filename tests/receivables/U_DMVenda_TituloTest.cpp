// The titles of a load: one per installment row of each document's payment condition, adding up to
// the document, created once, all or nothing.
#include "CargaTeste.h"

#include "CommitWhenWaitedOn.h"
#include "comum/U_Filtro.h"
#include "platform/ui/Abort.h"
#include "sales/U_DMVenda.h"

namespace {

using TitulosTest = CargaTest;

} // namespace

// Each case invoices a fresh load with one order of a single item at the case's price and
// condition, creates its titles and compares value, days from issue to due date and daily
// interest. Then the titles' sum must equal the document's total, which proves the rounding
// remainder is not lost: 100.00 in three gives 33.33 each with 0.01 left over, and that cent goes
// to the first installment.
TEST_F(TitulosTest, EachInstallmentRowGivesATitleAndTheInstallmentsAddUpToTheDocument)
{
    // Condition 20 is made here with terms of 30, 60 and 90 days. Conditions 1, 3 and 4 are used
    // as the database already holds them.
    condicao(20, {30, 60, 90});
    struct Caso
    {
        const char* nome;
        int condicao;
        QString preco;
        QStringList titulos; // value|days after the emission|daily interest
    };
    // The daily interest follows each title's own value, not the document's: a 30.00 title gets
    // 0.02 and a 617.29 title gets 0.41. For 1234.57 in two, 617.285 splits as 617.29 plus 617.28,
    // and again the first takes the odd cent.
    const QList<Caso> casos = {
        {"90,00 em 30/60/90", 20, "90.00", {"30.00|30|0.02", "30.00|60|0.02", "30.00|90|0.02"}},
        {"100,00 em 28/42/56: o primeiro leva o centavo",
         4,
         "100.00",
         {"33.34|28|0.02", "33.33|42|0.02", "33.33|56|0.02"}},
        {"57,35 à vista", 1, "57.35", {"57.35|0|0.04"}},
        {"1.234,57 em 28/56", 3, "1234.57", {"617.29|28|0.41", "617.28|56|0.41"}},
    };
    // The load number is raised before it is used, so the cases run on loads 71 to 74 with orders
    // 571 to 574. The column check further down relies on load 71 and order 571 belonging to the
    // first case.
    int carga = 70;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++carga;
        faturaCarga(carga, {{.Pedido = 500 + carga, .CondPgto = c.condicao, .Itens = {{.Preco = c.preco}}}});
        // Titles are created only after the load has been invoiced, because they are derived from
        // the load's invoice documents.
        venda().GeraTitulosCarga(1, carga);
        EXPECT_EQ(titulos(carga, "VLR_TITULO, DAT_VENCIMENTO - DAT_CADASTRO, VLR_JURO_DIARIO"), c.titulos);
        EXPECT_EQ(db.scalar("select sum(VLR_TITULO) from CONTA_RECEBER where COD_CARGA = :C", {carga}),
                  db.scalar("select VLR_TOT_NOTA from NOTA_CAB where COD_CARGA = :C", {carga}));
    }
    // None of the four creations may show a dialog.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Every column of a title of the first load.
    const QString nota = db.scalar("select COD_NOTA_FISCAL from NOTA_CAB where COD_CARGA = 71");
    // The expected DAT_CADASTRO is the day the test runs, so the check depends on the clock.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The first title of the 90.00 document: COD_DOC is the invoice number, VLR_FATURA holds the
    // whole document while VLR_TITULO holds only 30.00, and the bank, agency, account, nosso
    // número and payment date stay empty until later steps fill them.
    EXPECT_EQ(
        titulos(71, "COD_EMP, COD_DOC, COD_PARC, COD_NOTA_FISCAL, COD_CLIENTE, COD_VENDEDOR, COD_PEDIDO, "
                    "COD_CARGA, DAT_CADASTRO, VLR_FATURA, PERC_MULTA, TIP_PGTO, DES_OBS, COD_USUARIO, "
                    "STA_CANCELADO, COD_BANCO, COD_AGENCIA, COD_CONTA, COD_NOSSO_NUMERO, DAT_PGTO_TOTAL")
            .first(),
        QStringList(
            {"1", nota, "1", nota, "2", "1", "571", "71", hoje, "90.00", "2.00", "1", "Gerado pelo Sistema",
             "1", "N",  "",  "",   "",  "",  ""})
            .join(u'|'));
    // Installments are numbered from 1, one number per row of the condition.
    EXPECT_EQ(titulos(71, "COD_PARC"), QStringList({"1", "2", "3"}));
}

// Three loads, one reason each: load 81's order uses sale type 1, load 82 uses condition 21, which
// was made with no terms, and load 83's document is marked cancelled. None of them may get a title
// or show a dialog.
TEST_F(TitulosTest, NoTitleForASaleTypeWithoutTitlesAConditionWithoutTermsOrACancelledDocument)
{
    condicao(21, {});
    faturaCarga(81, {{.Pedido = 581, .TipoVenda = 1, .Itens = {{}}}});
    faturaCarga(82, {{.Pedido = 582, .CondPgto = 21, .Itens = {{}}}});
    faturaCarga(83, {{.Pedido = 583, .CondPgto = 4, .Itens = {{}}}});
    // The cancel mark is set after invoicing, so the document exists and only the mark keeps it
    // from getting titles.
    cn().execute("update NOTA_CAB set STA_DEV_CANCEL = 'S' where COD_CARGA = 83");
    for (int carga : {81, 82, 83}) {
        SCOPED_TRACE(carga);
        venda().GeraTitulosCarga(1, carga);
        EXPECT_EQ(db.count("CONTA_RECEBER", QString("COD_CARGA = %1").arg(carga)), 0);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(TitulosTest, ALoadThatHasATitleGetsNoMore)
{
    faturaCarga(84, {{.Pedido = 584, .CondPgto = 3, .Itens = {{}}}});
    venda().GeraTitulosCarga(1, 84);
    // The stored titles are altered so that any rewrite of them would show up in the comparison
    // below.
    cn().execute("update CONTA_RECEBER set COD_NOSSO_NUMERO = null, VLR_TITULO = 1 where COD_CARGA = 84");
    const QStringList antes = titulos(84, "COD_DOC, COD_PARC, VLR_TITULO");
    // A later order of the same load: its document gets no title, nor are the others made again.
    faturaCarga(84, {{.Pedido = 585, .CondPgto = 3, .Itens = {{}}}});
    // The load already has titles, so this call must neither add titles for order 585's document
    // nor remake the existing ones.
    venda().GeraTitulosCarga(1, 84);
    EXPECT_EQ(titulos(84, "COD_DOC, COD_PARC, VLR_TITULO"), antes);
    // Condition 3 pays in 28/56, so order 584 gave exactly two titles.
    EXPECT_EQ(antes.size(), 2);
}

// The coupon counter is set one below the invoice's number so that the coupon of order 587 takes
// the same number. The titles of both documents would then share the key COD_EMP, COD_DOC,
// COD_PARC 1.
TEST_F(TitulosTest, AnInvoiceAndACouponWithOneNumberStoreNoTitleOfTheLoadAndLeaveNothingPending)
{
    faturaCarga(85, {{.Pedido = 586, .CondPgto = 3, .Itens = {{}}}});
    const int numero = db.scalar("select COD_NOTA_FISCAL from NOTA_CAB where COD_PEDIDO = 586").toInt();
    cn().execute(
        "update CONTROLE_NUM set VLR_CODIGO = :N where COD_EMP = 1 and DES_CODIGO = 'COD_CUPOM_FISCAL'",
        {numero - 1});
    GravaPedido(cn(), {.Pedido = 587, .CondPgto = 4, .Itens = {{}}});
    GravaCarga(cn(), 1, 85, {587});
    venda().GeraCupomFiscalPedido(1, 587, 85, 0, QDateTime::currentDateTime(), false);
    ASSERT_EQ(db.scalar("select COD_NOTA_FISCAL from NOTA_CAB where COD_PEDIDO = 587"),
              QString::number(numero));

    // The collision is reported in a dialog and the call ends with ui::Abort. Nothing is stored,
    // and the module's title dataset keeps no pending rows.
    EXPECT_THROW(venda().GeraTitulosCarga(1, 85), ui::Abort);
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QString::fromUtf8("Titulos não podem ser gerados...\r")))
        << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Titulos não podem ser gerados...\rJá existe um registro com esta chave: "
                                "COD_EMP 1, COD_DOC %1, COD_PARC 1.")
                  .arg(numero));
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 85"), 0);
    EXPECT_EQ(venda().cdsTituloReceber.changeCount(), 0);

    // With the coupon cancelled, the next creation stores the invoice's titles only: nothing of the
    // refused run rode along.
    cn().execute("update NOTA_CAB set STA_DEV_CANCEL = 'S' where COD_PEDIDO = 587");
    // Once the coupon is cancelled, only order 586's two titles (condition 3) are stored, which
    // proves none of the refused rows were still waiting in the dataset.
    venda().GeraTitulosCarga(1, 85);
    EXPECT_EQ(titulos(85, "COD_DOC, COD_PARC, COD_PEDIDO"),
              QStringList({QString("%1|1|586").arg(numero), QString("%1|2|586").arg(numero)}));
}

// A title of load 999 holds installment 2 of the document's number. Inside a transaction the
// caller opened on the module's connection, the refusal comes as a FaturamentoRecusado exception
// and no dialog is shown. The transaction stays open with the caller's own update, so committing
// it keeps the new plate and stores no titles.
TEST_F(TitulosTest, InsideTheCallersTransactionARefusalTakesBackOnlyTheTitles)
{
    faturaCarga(86, {{.Pedido = 588, .CondPgto = 3, .Itens = {{}}}});
    // A title of another load already holds the document's second installment.
    const int numero = db.scalar("select COD_NOTA_FISCAL from NOTA_CAB where COD_PEDIDO = 588").toInt();
    cn().execute("insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CARGA) values (1, :N, 2, 999)",
                 {numero});
    db::Connection& modulo = venda().Conexao(); // the caller works on the module's connection
    modulo.startTransaction();
    modulo.execute("update CARGA set COD_PLACA = 'ABC-1234' where COD_PEDIDO = 588");
    try {
        venda().GeraTitulosCarga(1, 86);
        ADD_FAILURE() << "no refusal";
    } catch (const FaturamentoRecusado& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Titulos não podem ser gerados...\r")))
            << e.what();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()); // the caller tells it once its transaction has ended
    ASSERT_TRUE(modulo.inTransaction());
    modulo.commit();
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 86"), 0);
    EXPECT_EQ(db.scalar("select COD_PLACA from CARGA where COD_PEDIDO = 588"), "ABC-1234");

    // With the blocking title removed, the titles are written inside the caller's transaction.
    // They can only be seen through that connection, and the caller's rollback removes them.
    cn().execute("delete from CONTA_RECEBER where COD_CARGA = 999");
    modulo.startTransaction();
    venda().GeraTitulosCarga(1, 86);
    EXPECT_EQ(modulo.scalar("select count(*) from CONTA_RECEBER where COD_CARGA = 86").toInt(), 2);
    modulo.rollback(); // the caller's unit decides
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 86"), 0);
}

// The other workstation has its own connection. It creates the load's four titles in an open
// transaction: order 589 on condition 4 gives three and order 590 on condition 1 gives one.
// CommitWhenWaitedOn commits that transaction only once this workstation is waiting on
// CONTA_RECEBER. This workstation must then find the titles already there and stop without a
// message or any pending rows.
TEST_F(TitulosTest, WhenAnotherWorkstationStoresTheLoadsTitlesFirstTheLaterOneEndsWithoutAWord)
{
    faturaCarga(
        87, {{.Pedido = 589, .CondPgto = 4, .Itens = {{}}}, {.Pedido = 590, .CondPgto = 1, .Itens = {{}}}});
    // The other workstation creates them inside its transaction and commits once this one waits.
    Estacao outra(db.params());
    outra.conexao.startTransaction();
    outra.venda->GeraTitulosCarga(1, 87);
    CommitWhenWaitedOn confirma(outra.conexao, db.params(), "CONTA_RECEBER");
    venda().GeraTitulosCarga(1, 87);
    confirma.join();
    EXPECT_EQ(confirma.failure(), "");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 87"), 4);
    EXPECT_EQ(venda().cdsTituloReceber.changeCount(), 0);
}
