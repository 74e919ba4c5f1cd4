// The documents of one order: split, kinds and numbers, the header, the shares of the order's
// amounts, the print and what the electronic-document sender owns.
#include "FaturamentoTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "fiscal/ArquivoNfe.h"
#include "fiscal/EnvioEletronico.h"
#include "masterdata/U_DMCadastro.h"
#include "sales/U_DMVenda.h"

namespace {

class DocumentosTest : public FaturamentoTest
{
protected:
    // Items per document of the order's documents, "5,5,1".
    QString divisao(int Pedido)
    {
        // Item counts per document, in document-number order, read straight from the database.
        return db.scalar(
            "select list(N, ',') from (select count(*) as N from NOTA_ITENS where COD_EMP = 1 and "
            "COD_PEDIDO = :P group by COD_NOTA_FISCAL, COD_SERIE order by COD_NOTA_FISCAL)",
            {Pedido});
    }
    // Each document's items carry shares that add up to its header, and the request file of each
    // invoice is accepted: its totals, as the invoice print reads them from the header, are the sums
    // of its items to the cent.
    void confereItens(int Pedido)
    {
        const int n = int(documentos(Pedido, "COD_NOTA_FISCAL").size());
        // For each document, the header's freight, other expenses and discount must equal the sum
        // over its items, which gives one "ok" per document.
        for (const char* coluna : {"VLR_FRETE", "VLR_OUTRAS_DESP", "VLR_DESCONTO_COMERCIAL"})
            EXPECT_EQ(documentos(Pedido, QString("iif(coalesce(%1, 0) = (select coalesce(sum(i.%1), 0) "
                                                 "from NOTA_ITENS i where i.COD_EMP = NOTA_CAB.COD_EMP and "
                                                 "i.COD_NOTA_FISCAL = NOTA_CAB.COD_NOTA_FISCAL and "
                                                 "i.COD_SERIE = NOTA_CAB.COD_SERIE), 'ok', 'no')")
                                             .arg(coluna)),
                      QStringList(n, "ok"))
                << coluna;
        // Each invoice is read back with series 01 and its request file is built.
        for (const QString& numero : documentos(Pedido, "COD_NOTA_FISCAL"))
            EXPECT_NO_THROW(MontaRequisicao(
                TipoRequisicao::NFe, LeDadosNfe(*DMCadastro, TipoRequisicao::NFe, numero.toInt(), "01")))
                << numero.toStdString();
    }
};

} // namespace

TEST_F(DocumentosTest, AnOrderIsSplitByTheItemsPerDocumentIntoConsecutivelyNumberedInvoices)
{
    // Items fill documents of q in turn and the last takes the rest: 11 items at 5 give 5,5,1, and
    // 25 items at 20 give 20,5.
    const QList<std::tuple<int, int, QString>> casos = {{5, 5, "5"},     {6, 5, "5,1"}, {11, 5, "5,5,1"},
                                                        {3, 1, "1,1,1"}, {4, 20, "4"},  {25, 20, "20,5"}};
    int pedido = 600;
    // Documents are numbered on from the counter's value. Three documents take counter + 1 to
    // counter + 3, and the counter ends on the last.
    int numero = contador("COD_NOTA_FISCAL").toInt();
    for (const auto& [n, q, esperado] : casos) {
        SCOPED_TRACE(QString("%1 items, %2 per document").arg(n).arg(q).toStdString());
        Filtro.QtdItemNota = q;
        QList<ItemTeste> lista = ItensDistintos(n);
        std::reverse(lista.begin(), lista.end()); // stored last product first
        GravaPedido(cn(), {.Pedido = ++pedido, .Itens = lista});
        EXPECT_EQ(recusaNota(pedido), "");
        EXPECT_EQ(divisao(pedido), esperado);
        QStringList numeros;
        for (int k = 0; k < esperado.count(',') + 1; ++k)
            numeros.append(QString::number(++numero));
        EXPECT_EQ(documentos(pedido, "COD_NOTA_FISCAL"), numeros);
        EXPECT_EQ(documentos(pedido, "distinct COD_SERIE || TIPO"), QStringList{"01NF"});
        EXPECT_EQ(contador("COD_NOTA_FISCAL"), QString::number(numero));
        // Split in key order: the first document holds the first products.
        QStringList produtos;
        for (int p = 1; p <= n; ++p)
            produtos.append(QString::number(p));
        // itens lists in document order, so reading 1 to n shows the split followed the product
        // keys although the items were stored in reverse.
        EXPECT_EQ(itens(pedido, "COD_PRODUTO"), produtos);
    }
}

TEST_F(DocumentosTest, CouponsHaveSeries11AndTheirOwnCounterAndAQuoteIsOneDocumentNumberedWithTheOrder)
{
    Filtro.QtdItemNota = 5;
    const QString notas = contador("COD_NOTA_FISCAL");
    const int cupom = contador("COD_CUPOM_FISCAL").toInt();
    GravaPedido(cn(), {.Pedido = 610, .Itens = ItensDistintos(6)});
    venda().GeraCupomFiscalPedido(1, 610, 0, 0, QDateTime::currentDateTime(), false);
    // Coupons use series 11, type CF and their own counter. Six items at 5 a document take cupom +
    // 1 and cupom + 2, and the invoice counter is left alone.
    EXPECT_EQ(divisao(610), "5,1");
    EXPECT_EQ(documentos(610, "COD_NOTA_FISCAL || ' ' || COD_SERIE || ' ' || TIPO"),
              QStringList({QString("%1 11 CF").arg(cupom + 1), QString("%1 11 CF").arg(cupom + 2)}));
    EXPECT_EQ(itens(610, "distinct TIPO || COD_SERIE"), QStringList{"CF11"});
    EXPECT_EQ(contador("COD_NOTA_FISCAL"), notas);

    // Sale type 3 is the demo's quote type: one document of all 11 items, from either routine.
    const QString cupons = contador("COD_CUPOM_FISCAL");
    GravaPedido(cn(), {.Pedido = 611, .TipoVenda = 3, .Itens = ItensDistintos(11)});
    GravaPedido(cn(), {.Pedido = 612, .TipoVenda = 3, .Itens = ItensDistintos(11)});
    venda().GeraNotaFiscalPedido(1, 611, 0, 0, QDateTime::currentDateTime(), false);
    venda().GeraCupomFiscalPedido(1, 612, 0, 0, QDateTime::currentDateTime(), false);
    for (int pedido : {611, 612}) {
        EXPECT_EQ(divisao(pedido), "11");
        // Each quote is one document with series OC and type OC, numbered with its order (611 or
        // 612), and neither counter moves.
        EXPECT_EQ(documentos(pedido, "COD_NOTA_FISCAL || ' ' || COD_SERIE || ' ' || TIPO"),
                  QStringList{QString("%1 OC OC").arg(pedido)});
        EXPECT_EQ(itens(pedido, "distinct TIPO || COD_SERIE"), QStringList{"OCOC"});
    }
    EXPECT_EQ(contador("COD_NOTA_FISCAL"), notas);
    EXPECT_EQ(contador("COD_CUPOM_FISCAL"), cupons);
}

TEST_F(DocumentosTest, FreightExpensesAndDiscountAreSharedOverTheDocumentsAndAddUpToTheOrder)
{
    Filtro.QtdItemNota = 5;
    QList<ItemTeste> itens = ItensDistintos(11); // 10.00 each
    itens[10].Preco = "20.00";                   // the third document's net
    GravaPedido(cn(), {.Pedido = 620,
                       .Frete = "10.00",
                       .OutrasDespesas = "3.00",
                       .DescontoComercial = "5.00",
                       .Itens = itens});
    EXPECT_EQ(recusaNota(620), "");
    // The nets are 50, 50 and 20 out of 120. Freight 10.00 × 50/120 is 4.1667, written 4.17 twice,
    // and the third document takes the 1.66 left. Other expenses of 3.00 split exactly into 1.25,
    // 1.25 and 0.50.
    EXPECT_EQ(documentos(620, "VLR_FRETE"), QStringList({"4.17", "4.17", "1.66"}));
    EXPECT_EQ(documentos(620, "VLR_OUTRAS_DESP"), QStringList({"1.25", "1.25", "0.50"}));
    // 5.00 x 50/120 and x 20/120 all leave the same third of a cent: the cent left goes to the first.
    EXPECT_EQ(documentos(620, "VLR_DESCONTO_COMERCIAL"), QStringList({"2.09", "2.08", "0.83"}));
    // Each total is the net plus freight and other expenses, less the discount: 50 + 4.17 + 1.25 −
    // 2.09 = 53.33, the second gives 53.34 with 2.08, and 20 + 1.66 + 0.50 − 0.83 = 21.33.
    EXPECT_EQ(documentos(620, "VLR_TOT_NOTA"), QStringList({"53.33", "53.34", "21.33"}));
    EXPECT_EQ(db.scalar("select sum(VLR_TOT_NOTA) from NOTA_CAB where COD_PEDIDO = 620"),
              db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = 620"));
    // 120 of goods plus 10 and 3, less 5, gives the order's 128.00, and the documents' totals add
    // up to it.
    EXPECT_EQ(db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = 620"), "128.00");
    confereItens(620);

    // One document keeps the order's amounts whole.
    Filtro.QtdItemNota = 20;
    GravaPedido(cn(),
                {.Pedido = 621, .Frete = "10.00", .OutrasDespesas = "3.00", .Itens = ItensDistintos(3)});
    EXPECT_EQ(recusaNota(621), "");
    // With a single document, the freight of 10.00 and expenses of 3.00 go whole, and an order
    // without a discount writes 0.00.
    EXPECT_EQ(documentos(621, "VLR_FRETE || ' ' || VLR_OUTRAS_DESP || ' ' || VLR_DESCONTO_COMERCIAL"),
              QStringList{"10.00 3.00 0.00"});
}

TEST_F(DocumentosTest, NoShareIsBelowZeroAndADocumentWithoutGoodsGetsNone)
{
    // One item a document; the order's freight, other expenses and commercial discount.
    const struct
    {
        // In the first case, 10.03 over nets of 100 and 100 gives 5.02 and 5.01, and the odd cent
        // goes first; the 0.01 of expenses and the 0.03 discount also put their extra cent first,
        // and the zero-priced document gets nothing. In the second case, the 0.01 of expenses goes
        // to the 70.00 document. In the third, 0.03 of freight over nets of 0.01 and 0.01 gives
        // 0.02 and 0.01.
        QStringList precos;
        const char *frete, *despesas, *desconto;
        QStringList fretes, outras, descontos;
    } casos[] = {
        {{"100.00", "100.00", "0.00"},
         "10.03",
         "0.01",
         "0.03",
         {"5.02", "5.01", "0.00"},
         {"0.01", "0.00", "0.00"},
         {"0.02", "0.01", "0.00"}},
        {{"30.00", "0.00", "70.00"},
         "10.00",
         "0.01",
         "",
         {"3.00", "0.00", "7.00"},
         {"0.00", "0.00", "0.01"},
         {"0.00", "0.00", "0.00"}},
        {{"0.00", "0.01", "0.00", "0.01"},
         "0.03",
         "",
         "0.01",
         {"0.00", "0.02", "0.00", "0.01"},
         {"0.00", "0.00", "0.00", "0.00"},
         {"0.00", "0.01", "0.00", "0.00"}},
        // Nothing to weigh by: all on the last document, shared by its items.
        {{"0.00", "0.00"}, "5.00", "", "", {"0.00", "5.00"}, {"0.00", "0.00"}, {"0.00", "0.00"}},
    };
    // One item per document, so each document is weighed by its single item's price.
    Filtro.QtdItemNota = 1;
    int pedido = 640;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.precos.join('/').toStdString() + " " + c.frete);
        QList<ItemTeste> lista = ItensDistintos(int(c.precos.size()));
        for (qsizetype i = 0; i < lista.size(); ++i)
            lista[i].Preco = c.precos[i];
        GravaPedido(cn(), {.Pedido = ++pedido,
                           .Frete = c.frete,
                           .OutrasDespesas = c.despesas,
                           .DescontoComercial = c.desconto,
                           .Itens = lista});
        EXPECT_EQ(recusaNota(pedido), "");
        EXPECT_EQ(documentos(pedido, "VLR_FRETE"), c.fretes);
        EXPECT_EQ(documentos(pedido, "VLR_OUTRAS_DESP"), c.outras);
        EXPECT_EQ(documentos(pedido, "VLR_DESCONTO_COMERCIAL"), c.descontos);
        // In every case the documents' totals add up to the order's gross total.
        EXPECT_EQ(db.scalar("select sum(VLR_TOT_NOTA) from NOTA_CAB where COD_PEDIDO = :P", {pedido}),
                  db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = :P", {pedido}));
        confereItens(pedido);
    }
}

TEST_F(DocumentosTest, TheHeaderComesFromTheOrderItsLoadAndTheArgumentsAndTheDatabaseTotalsIt)
{
    GravaPedido(
        cn(), {.Pedido = 630,
               .Cliente = 3,
               .Vendedor = 3,
               .CondPgto = 2,
               .TipoDoc = 2,
               .Frete = "12.50",
               .Observacao = "ENTREGAR PELA MANHA",
               .Itens = {{.Produto = 1, .Caixas = 2, .Preco = "30.00"}, {.Produto = 17, .Preco = "40.00"}}});
    // The order names carrier 9 with freight 1. The load is numbered 70 with plate ABC-1234, while
    // the call below passes load 71 and deliverer 2.
    cn().execute("update PEDIDO_CAB set COD_TRANSPORTADORA = 9, FRETE = 1 where COD_PEDIDO = 630");
    GravaCarga(cn(), 1, 70, {630}, "ABC-1234");
    // The date and time passed become DAT_SAIDA without the time, while the emission date is
    // today.
    venda().GeraNotaFiscalPedido(1, 630, 71, 2, QDateTime(QDate(2031, 5, 17), QTime(16, 45)), false);

    const QList<std::pair<const char*, const char*>> esperado = {
        {"COD_CARGA", "71"}, // the argument, not the order's load 70
        {"COD_ENTREGADOR", "2"},
        {"DAT_SAIDA", "2031-05-17"}, // without its time
        {"COD_PEDIDO", "630"},
        {"COD_CLIENTE", "3"},
        {"COD_VENDEDOR", "3"},
        {"COD_SUPERVISOR", "2"}, // the seller's
        {"COD_GERENTE", "1"},
        {"COD_COND_PGTO", "2"},
        {"COD_TIP_DOC", "2"},
        {"COD_TIP_VENDA", "4"},
        {"COD_TRANSPORTADORA", "9"},
        {"FRETE", "1"},
        {"COD_PLACA", "ABC-1234"}, // the load's
        {"OBS_MENSAGEM", "OBRIGADO PELA PREFERENCIA - SAC (62)3201-4500"},
        {"MENSAGEM_NF", "ENTREGAR PELA MANHA"},
        {"COD_CFOP", "5102"},
        {"TIPO", "NF"},
        {"VLR_FRETE", "12.50"},
        {"VLR_TOT_MERC", "100.00"}, // the database's totals
        {"VLR_TOT_NOTA", "112.50"},
        {"VLR_TOT_CUSTO", "340.80"}, // 12 x 22.50 + 12 x 5.90
        {"STA_DEV_CANCEL", "N"}};
    // VLR_TOT_MERC 100.00 is 2 × 30.00 + 40.00, and VLR_TOT_NOTA adds the 12.50 of freight.
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(documentos(630, coluna), QStringList{valor}) << coluna;
    EXPECT_EQ(documentos(630, "DAT_EMISSAO"), QStringList{QDate::currentDate().toString(Qt::ISODate)});
    // The order's SIT_FATURADO becomes S once its document is made.
    EXPECT_EQ(db.scalar("select SIT_FATURADO from PEDIDO_CAB where COD_PEDIDO = 630"), "S");
}

TEST_F(DocumentosTest, WithPrintAskedOnlyTheLastDocumentIsPrintedAfterTheCommit)
{
    Filtro.QtdItemNota = 5;
    GravaPedido(cn(), {.Pedido = 640, .Itens = ItensDistintos(11)});
    QStringList impressos;
    // The handler runs on the print call and records the filter's company, number and series,
    // along with the document count seen on another connection.
    DMAcao->actRelNotaFiscal->setHandler([&] {
        // Another connection sees the documents: they are committed.
        impressos.append(QString("%1 %2 %3 %4")
                             .arg(int(Filtro.CodEmp))
                             .arg(Filtro.CodNotaFiscal)
                             .arg(Filtro.Serie)
                             .arg(db.scalar("select count(*) from NOTA_CAB where COD_PEDIDO = 640")));
    });
    venda().GeraNotaFiscalPedido(1, 640, 0, 0, QDateTime::currentDateTime(), true);
    const QStringList numeros = documentos(640, "COD_NOTA_FISCAL");
    ASSERT_EQ(numeros.size(), 3);
    // Eleven items at 5 a document make three documents. Only the third is printed, and all three
    // were already visible to the other connection when it ran.
    EXPECT_EQ(impressos, QStringList{"1 " + numeros[2] + " 01 3"});

    // Until the pre-printed invoice is wired, the print reports that it did not run.
    DMAcao->actRelNotaFiscal->setHandler({});
    // With no handler, the print returns false but still leaves the document's number and series
    // in the filter.
    EXPECT_FALSE(venda().ImprimeNotaFiscal(1, numeros[0].toInt(), "01"));
    EXPECT_EQ(Filtro.CodNotaFiscal, numeros[0].toInt());
    EXPECT_EQ(Filtro.Serie, "01");
}

TEST_F(DocumentosTest, TheSenderColumnsStayEmptyOnNewDocumentsAndWhatTheSenderWroteSurvives)
{
    GravaPedido(cn(), {.Pedido = 650, .Itens = ItensDistintos(2)});
    GravaPedido(cn(), {.Pedido = 651, .Itens = ItensDistintos(2, 5)});
    // Both orders are on load 80, so the second call works on the same load as the first order's
    // documents.
    GravaCarga(cn(), 1, 80, {650, 651});
    venda().GeraNotaFiscalPedido(1, 650, 80, 0, QDateTime::currentDateTime(), false);
    EXPECT_EQ(
        documentos(650, "coalesce(SITUACAO_NFE, '') || coalesce(CHAVE_NFE, '') || coalesce(COD_MDFE, '')"),
        QStringList{""});
    // An access key is written by hand on the first order's document, together with status 100.
    const QString chave = "52240623817465000135550010000000031384127653";
    cn().execute("update NOTA_CAB set SITUACAO_NFE = 100, CHAVE_NFE = :C where COD_PEDIDO = 650", {chave});
    venda().GeraNotaFiscalPedido(1, 651, 80, 0, QDateTime::currentDateTime(), false);
    // Making the second order's document leaves the first document's status and key as they were
    // written.
    EXPECT_EQ(documentos(650, "SITUACAO_NFE || ' ' || CHAVE_NFE"), QStringList{"100 " + chave});
    EXPECT_EQ(documentos(651, "coalesce(SITUACAO_NFE, '') || coalesce(CHAVE_NFE, '')"), QStringList{""});
    // The header chain declares none of the sender's columns, so its saves have no field for them.
    for (const QString& coluna : ColunasDoEnvio)
        EXPECT_EQ(venda().CdsNotaCab.findField(coluna), nullptr) << coluna.toStdString();
}
