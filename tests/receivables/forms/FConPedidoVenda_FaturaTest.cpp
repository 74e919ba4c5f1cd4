// One order of the lookup straight into coupons or invoices: the documents, the order's own load,
// stock, the request files, and all or nothing.
#include "ConPedidoVendaTeste.h"
#include "comum/U_DMPrincipal.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Dialogs.h"
#include "sales/U_DMVenda.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Columns of the order's documents (company 1), one text per document by number, "|" between columns.
QStringList Documentos(TestDatabase& Db, int Pedido, const QString& Colunas)
{
    QStringList linhas;
    // Colunas is pasted into the select as given, so it may hold expressions or subselects, as the
    // split-invoice test uses; ordering by COD_NOTA_FISCAL puts consecutive documents in number
    // order.
    db::Statement st(Db.connection(), "select " + Colunas +
                                          " from NOTA_CAB where COD_EMP = 1 and COD_PEDIDO = :P order by "
                                          "COD_NOTA_FISCAL");
    st.bind(0, Pedido);
    st.execute();
    while (st.next()) {
        QStringList valores;
        for (const db::Value& v : st.row())
            valores << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        linhas << valores.join(u'|');
    }
    return linhas;
}

QString Nome(int Numero)
{
    // Request file name of a document, e.g. 57 gives "N57.ini", which is compared with the files
    // found in the sender folders.
    return QStringLiteral("N%1.ini").arg(Numero);
}

} // namespace

TEST_F(ConPedidoVendaTest, ACouponOfOneOrderIsStoredInALoadOfItsOwnAndHandedToTheSender)
{
    // Coupon generation is switched on for every EMPRESA row, so the coupon button produces a CF
    // document instead of refusing.
    db.connection().execute("update EMPRESA set GERA_NFCE = 'S'");
    pedidos();
    // The returned text holds one "first/second" pair per product, separated by a space; these
    // pairs are later compared with estoque(2) and estoque(3).
    const QString devolvido = devolucao(102); // the units leave reservation and stock alike
    // Numbers the coupon should take: the next load and the next coupon number; the invoice
    // counter is only read, because a coupon must not draw an invoice number (checked after the
    // click).
    const int carga = contador("COD_CARGA") + 1;
    const int cupom = contador("COD_CUPOM_FISCAL") + 1;
    const int nota = contador("COD_NOTA_FISCAL");
    abreEm(102);
    // Answers Yes to the confirmation question that the click shows first.
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnGerarCupom);
    EXPECT_EQ(dialogs.messages(), QStringList({Pergunta("Deseja gerar o cupom do pedido nº ", 102),
                                               "Arquivo do Cupom Fiscal Gerado com sucesso !"}));
    // The coupon is stored in NOTA_CAB as type CF, series 11, under the new load, with the plate
    // XXX-0000.
    EXPECT_EQ(Documentos(db, 102, "TIPO, COD_SERIE, COD_NOTA_FISCAL, COD_CARGA, COD_ENTREGADOR, COD_PLACA"),
              QStringList({QStringLiteral("CF|11|%1|%2|1|XXX-0000").arg(cupom).arg(carga)}));
    EXPECT_EQ(
        db.scalar("select COD_CARGA || '|' || COD_PLACA from CARGA where COD_EMP = 1 and COD_PEDIDO = 102"),
        QStringLiteral("%1|XXX-0000").arg(carga));
    EXPECT_EQ(contador("COD_CARGA"), carga);
    EXPECT_EQ(contador("COD_NOTA_FISCAL"), nota);
    // The order is flagged as invoiced, while its own COD_CARGA reads 0; the load number lives
    // only in the CARGA row checked above.
    EXPECT_EQ(coluna(102, "SIT_FATURADO, COD_CARGA"), "S|0");
    // A coupon's load has no receivable titles.
    EXPECT_EQ(db.count("CONTA_RECEBER", QStringLiteral("COD_CARGA = %1").arg(carga)), 0);
    const QStringList quantidades =
        db.scalar("select list(QTD_VENDA, '|') from PEDIDO_ITEM where COD_EMP = 1 "
                  "and COD_PEDIDO = 102")
            .split(u'|');
    // Two items are expected, matching the two products whose stock is checked below.
    ASSERT_EQ(quantidades.size(), 2);
    // Stock and reservation both lowered by the order's units.
    const auto baixado = [](const QString& Antes, const QString& Unidades) {
        // Worked example: Antes "10.000/4.000" with Unidades "3" gives "7.000/4.000"; the first
        // figure drops by the units, the second is only reformatted to three decimals.
        const double u = Unidades.toDouble();
        return QString::number(Antes.section('/', 0, 0).toDouble() - u, 'f', 3) + '/' +
               QString::number(Antes.section('/', 1).toDouble(), 'f', 3);
    };
    const QStringList devolvidos = devolvido.split(u' ');
    EXPECT_EQ(estoque(2), baixado(devolvidos[0], quantidades[0]));
    EXPECT_EQ(estoque(3), baixado(devolvidos[1], quantidades[1]));
    // Exactly one coupon request file is written, and nothing goes to the invoice sender.
    EXPECT_EQ(arquivosNfce(), QStringList{Nome(cupom)});
    EXPECT_EQ(arquivosNfe(), QStringList());
    // The list on that order, invoiced: it left "A Faturar".
    EXPECT_EQ(listados(), QList<int>());

    // "Gerar Arq Cupom" writes the coupon's file again by its number.
    QFile::remove(drive.file("NFC/REQ/" + Nome(cupom)));
    dialogs.clear();
    // The input box will receive the coupon number as if typed, so the button regenerates that
    // coupon's file.
    dialogs.answerInput(QString::number(cupom));
    click(form->btnGerarArqCupom);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // The first box shown is the number prompt, so its caption and text are checked before the
    // success message.
    EXPECT_EQ(dialogs.shown()[0].caption, "Z.V.K - [Gerar Arquivo Cupom Fiscal]");
    EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8("Digite o número!!"));
    EXPECT_EQ(dialogs.lastMessage(), "Arquivo do Cupom Fiscal Gerado com sucesso !");
    EXPECT_EQ(arquivosNfce(), QStringList{Nome(cupom)});
    // Text that is not a whole number writes nothing.
    QFile::remove(drive.file("NFC/REQ/" + Nome(cupom)));
    dialogs.clear();
    dialogs.answerInput("abc");
    click(form->btnGerarArqCupom);
    // Invalid integer text is reported with the text quoted, and no file is written.
    EXPECT_EQ(dialogs.lastMessage(), "'abc' não é um número inteiro válido");
    EXPECT_EQ(arquivosNfce(), QStringList());
}

TEST_F(ConPedidoVendaTest, AnInvoiceOfOneOrderIsStoredInALoadOfItsOwnAndHandedToTheSender)
{
    pedidos();
    const QString devolvido = devolucao(102);
    const int carga = contador("COD_CARGA") + 1;
    // An invoice does draw the next invoice number, unlike the coupon test, where that counter
    // stays put.
    const int nota = contador("COD_NOTA_FISCAL") + 1;
    abreEm(102);
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnGerarNotaFiscal);
    // The confirmation question uses the same wording as the coupon one.
    EXPECT_EQ(dialogs.messages(), QStringList({Pergunta("Deseja gerar o cupom do pedido nº ", 102),
                                               "Arquivo da Nota Fiscal Gerado com sucesso !"}));
    // The invoice is type NF, series 01, on the new load, with STA_DEV_CANCEL set to N.
    EXPECT_EQ(Documentos(db, 102, "TIPO, COD_SERIE, COD_NOTA_FISCAL, COD_CARGA, COD_PLACA, STA_DEV_CANCEL"),
              QStringList({QStringLiteral("NF|01|%1|%2|XXX-0000|N").arg(nota).arg(carga)}));
    EXPECT_EQ(
        db.scalar("select COD_CARGA || '|' || COD_PLACA from CARGA where COD_EMP = 1 and COD_PEDIDO = 102"),
        QStringLiteral("%1|XXX-0000").arg(carga));
    EXPECT_EQ(coluna(102, "SIT_FATURADO"), "S");
    // Only a change in stock is checked here; the exact amounts are traced in the coupon test.
    EXPECT_NE(estoque(2) + ' ' + estoque(3), devolvido); // stock lowered too (the coupon test counts it)
    EXPECT_EQ(arquivosNfe(), QStringList{Nome(nota)});
    // The load's titles, without bank data, adding up to the invoice to the cent.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) || '|' || count(COD_BANCO) || '|' || "
                                 "count(COD_AGENCIA) || '|' || count(COD_NOSSO_NUMERO) || '|' || "
                                 "min(COD_DOC) || '|' || sum(VLR_TITULO) from CONTA_RECEBER where "
                                 "COD_EMP = 1 and COD_CARGA = %1")
                      .arg(carga)),
        QStringLiteral("%1|0|0|0|%2|%3")
            .arg(db.scalar("select count(*) from COND_PGTO_PRZ p join PEDIDO_CAB c on "
                           "c.COD_COND_PGTO = p.COD_COND_PGTO where c.COD_EMP = 1 and c.COD_PEDIDO = 102"))
            .arg(nota)
            .arg(db.scalar(QStringLiteral("select VLR_TOT_NOTA from NOTA_CAB where COD_EMP = 1 and "
                                          "COD_NOTA_FISCAL = %1 and TIPO = 'NF'")
                               .arg(nota))));
    // "Todos" shows it invoiced.
    pesquisa(Dia(1, 5), Dia(31, 5), 2);
    seleciona(102);
    EXPECT_EQ(form->cdsConsulta.field("SIT_FATURADO").asString(), "S");
}

TEST_F(ConPedidoVendaTest, AnOrderSplitOverTwoInvoicesHandsBothToTheSender)
{
    // An order with 25 distinct items is more than one invoice holds.
    pedido(120, Dia(2, 5), 4, ItensDistintos(25));
    const int nota = contador("COD_NOTA_FISCAL");
    abreEm(120);
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnGerarNotaFiscal);
    // The 25 items split as 20 on the first invoice and 5 on the second, numbered nota+1 and
    // nota+2.
    EXPECT_EQ(Documentos(db, 120,
                         "COD_NOTA_FISCAL, (select count(*) from NOTA_ITENS i where i.COD_EMP = "
                         "NOTA_CAB.COD_EMP and i.COD_NOTA_FISCAL = NOTA_CAB.COD_NOTA_FISCAL and "
                         "i.COD_SERIE = NOTA_CAB.COD_SERIE)"),
              QStringList({QStringLiteral("%1|20").arg(nota + 1), QStringLiteral("%1|5").arg(nota + 2)}));
    // Both request files are written, in invoice number order.
    EXPECT_EQ(arquivosNfe(), QStringList({Nome(nota + 1), Nome(nota + 2)}));
    // Each invoice has its titles.
    EXPECT_EQ(
        db.scalar("select count(distinct COD_DOC) from CONTA_RECEBER where COD_EMP = 1 and COD_PEDIDO = 120"),
        "2");
    // The success message appears once for each invoice.
    EXPECT_EQ(dialogs.messages().count("Arquivo da Nota Fiscal Gerado com sucesso !"), 2);
}

TEST_F(ConPedidoVendaTest, AFileThatCannotBeWrittenIsToldAndTheInvoicesStayStored)
{
    pedido(120, Dia(2, 5), 4, ItensDistintos(25));
    const int nota = contador("COD_NOTA_FISCAL");
    // Removing the sender's request folder makes every file write fail, while the database work
    // goes ahead.
    QDir(drive.file("Nfe/Req")).removeRecursively(); // the sender's folder is gone
    abreEm(120);
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnGerarNotaFiscal);
    // Each invoice's file was tried and its failure told.
    const QStringList mensagens = dialogs.messages();
    // Three messages: the confirmation question, then one error per invoice.
    ASSERT_EQ(mensagens.size(), 3);
    // Index 0 is the question, so message k belongs to invoice nota+k.
    for (int k : {1, 2}) {
        EXPECT_EQ(dialogs.shown()[k].icon, ui::Icon::Error);
        EXPECT_TRUE(mensagens[k].contains(Nome(nota + k))) << mensagens[k].toStdString();
    }
    // Both invoices, the order's flag and its titles are kept even though no file was written.
    EXPECT_EQ(Documentos(db, 120, "COD_NOTA_FISCAL"),
              QStringList({QString::number(nota + 1), QString::number(nota + 2)}));
    EXPECT_EQ(coluna(120, "SIT_FATURADO"), "S");
    EXPECT_GT(db.count("CONTA_RECEBER", "COD_EMP = 1 and COD_PEDIDO = 120"), 0);
}

TEST_F(ConPedidoVendaTest, AnOrderThatBuildsNoDocumentOfTheKindStoresNothing)
{
    // The " VENDA " sale type as the company's quote type: the order becomes a quote, no invoice.
    pedidos();
    // The company's quote type is set to the sale type of order 105, so invoicing it produces no
    // NF document.
    db.connection().execute("update PARAM_EMP set COD_ORCAMENTO = 6 where COD_EMP = 1");
    const QString estoques = estoque(2);
    const int carga = contador("COD_CARGA");
    abreEm(105);
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnGerarNotaFiscal);
    // Only a general error message is shown.
    EXPECT_EQ(dialogs.lastMessage(), "Ocorreu um erro no processamento");
    EXPECT_EQ(db.count("NOTA_CAB", "COD_PEDIDO = 105"), 0);
    EXPECT_EQ(db.count("NOTA_ITENS", "COD_PEDIDO = 105"), 0);
    // No load number was drawn.
    EXPECT_EQ(contador("COD_CARGA"), carga);
    // The CARGA row keeps load 0, and its null plate is shown as "-".
    EXPECT_EQ(
        db.scalar("select COD_CARGA || '|' || coalesce(COD_PLACA, '-') from CARGA where COD_EMP = 1 and "
                  "COD_PEDIDO = 105"),
        "0|-");
    EXPECT_EQ(coluna(105, "SIT_FATURADO"), "N");
    // Stock is left as it was.
    EXPECT_EQ(estoque(2), estoques);
    EXPECT_EQ(arquivosNfe(), QStringList());
}

TEST_F(ConPedidoVendaTest, ARefusedTitleTakesTheWholeInvoiceBack)
{
    pedidos();
    db::Connection& cn = db.connection();
    // The exception and trigger refuse every insert into CONTA_RECEBER, so title creation fails
    // after the invoice rows are already written.
    cn.execute(QString::fromUtf8("create exception E_TESTE_TITULO 'Título recusado pelo teste'"));
    cn.execute("create trigger T_TESTE_TITULO for CONTA_RECEBER before insert as begin exception "
               "E_TESTE_TITULO; end");
    // Snapshot of everything the invoicing touches: load row, both counters, stock, order flag,
    // document and item counts, and the total number of titles.
    const auto situacao = [this] {
        return QStringList{
            db.scalar("select COD_CARGA || '|' || coalesce(COD_PLACA, '-') from CARGA where COD_EMP = 1 and "
                      "COD_PEDIDO = 102"),
            QString::number(contador("COD_CARGA")),
            QString::number(contador("COD_NOTA_FISCAL")),
            estoque(2) + ' ' + estoque(3),
            coluna(102, "SIT_FATURADO"),
            QString::number(db.count("NOTA_CAB", "COD_EMP = 1 and COD_PEDIDO = 102")),
            QString::number(db.count("NOTA_ITENS", "COD_EMP = 1 and COD_PEDIDO = 102")),
            QString::number(db.count("CONTA_RECEBER"))};
    };
    const QStringList antes = situacao();
    abreEm(102);
    dialogs.answer(ui::ModalResult::Yes);
    // Each shown box records whether the sales connection still had a transaction open.
    QList<bool> emTransacao; // whether the invoicing's transaction was open as each box was shown
    dialogs.onShown = [&](const ui::DialogScript::Shown&) {
        emTransacao << DMVenda->Conexao().inTransaction();
    };
    click(form->btnGerarNotaFiscal);
    ASSERT_EQ(dialogs.messages().size(), 2);
    // Both the question and the refusal are shown with no open transaction, so nothing is left
    // pending while the user reads them.
    EXPECT_EQ(emTransacao, (QList<bool>{false, false})); // the refusal is told after the rollback
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QString::fromUtf8("Titulos não podem ser gerados...\r")))
        << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains(QString::fromUtf8("Título recusado pelo teste")));
    // An equal snapshot shows the rollback undid the load, the counters, the stock, the flag and
    // the documents together.
    EXPECT_EQ(situacao(), antes);
    // The order really was not invoiced before, so the equality above is meaningful.
    EXPECT_EQ(antes[4], "N");
    EXPECT_EQ(arquivosNfe(), QStringList());
}

TEST_F(ConPedidoVendaTest, TwoWorkstationsInvoicingOneOrderStoreOneSetOfDocuments)
{
    pedidos();
    abreEm(102);
    // The other workstation invoices it first and holds it until this one waits for it.
    Estacao outra(db.params());
    // Everything the other station does stays uncommitted inside this transaction until the helper
    // below commits it.
    outra.conexao.startTransaction();
    LeEstadoPedido(*outra.venda, 1, 102);
    // The other station draws the load number itself, so this station's counter check can expect
    // exactly that number.
    const int carga = TDMPrincipal::GeraCodigo(outra.conexao, 1, "COD_CARGA");
    outra.conexao.execute("update CARGA set COD_CARGA = :C where COD_EMP = 1 and COD_PEDIDO = 102", {carga});
    // The invoice is generated on the other station's connection, inside its open transaction.
    outra.venda->GeraNotaFiscalPedido(1, 102, carga, 1, QDateTime::currentDateTime(), false);
    CommitWhenWaitedOn commit(outra.conexao, db.params(), "PEDIDO_CAB");
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnGerarNotaFiscal);
    // Waits for the helper to finish before its outcome is checked; an empty failure means its
    // commit went through.
    commit.join();
    EXPECT_EQ(commit.failure(), "");
    // Once the other commit is visible, this station finds the order already invoiced and refuses
    // it.
    EXPECT_EQ(dialogs.lastMessage(),
              Recusa(102, "está cancelado ou ja foi faturado não podendo ser mais faturado..."));
    // Only the other station's document exists, under its load.
    EXPECT_EQ(Documentos(db, 102, "COD_CARGA"), QStringList{QString::number(carga)});
    // This station drew no load number of its own.
    EXPECT_EQ(contador("COD_CARGA"), carga);
    EXPECT_EQ(arquivosNfe(), QStringList());
}
