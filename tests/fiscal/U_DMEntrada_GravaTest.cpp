// The save of a purchase entry: all of it in one unit of work, with the header's keys, the stock and
// cost the database keeps, nothing half-saved, and workstations saving at once.
#include "DuasEstacoes.h"
#include "EntradaTeste.h"

#include "CommitWhenWaitedOn.h"
#include "fiscal/U_DMEntrada.h"
#include "platform/data/SqlDataSet.h"

#include <QDate>
#include <atomic>
#include <thread>

namespace {

// The message of a refused save ("" when it went through).
QString recusaEntrada(TDMEntrada& Entrada, bool Lote)
{
    // Only a refusal is caught, and any other exception goes on to the caller.
    try {
        Entrada.GravaEntrada(Lote);
        return {};
    } catch (const EntradaRecusada& e) {
        return e.message();
    }
}

int pendentes(TDMEntrada& Entrada, bool Lote)
{
    // Unsaved changes are counted over the header, the items and the payables of the chosen form;
    // a complete save leaves zero.
    return Entrada.Cabecalho(Lote).changeCount() + Entrada.Itens(Lote).changeCount() +
           Entrada.CdsContaPagar.changeCount();
}

QString hoje()
{
    // The date is in ISO form, as dates read back from the database are compared here.
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

TEST_F(EntradaTest, AFullEntryIsStoredWithTheHeadersKeysTheStockTheLotAndTheCost)
{
    for (bool comLote : {false, true}) {
        SCOPED_TRACE(comLote ? "lot form" : "form without lots");
        // Each form gets its own number, so the second pass does not run into the first pass's
        // invoice.
        const int nota = comLote ? 7101 : 7001;
        // Product 26 (12 a box) and 30 (20 a box, a new lot on the lot form).
        const QString antes26 = produto(26), antes30 = produto(30);
        const QString novoLote = comLote ? "NOVO7101" : QString();
        // The entry is typed under the number just before the right one and renumbered below.
        Preenche(
            entrada(), comLote,
            {.Nota = nota - 1,
             .Itens = {{.Produto = 26, .Quantidade = "10", .Preco = "48.00", .Lote = "L26A"},
                       {.Produto = 30, .Quantidade = "2.5", .Preco = "10.00", .Lote = novoLote}},
             .Parcelas = {{.Numero = 1, .Valor = "250.00"},
                          {.Numero = 2, .Vencimento = QDate::currentDate().addDays(60), .Valor = "255.00"}}});
        // The number corrected after the items were typed: everything takes it.
        data::ClientDataSet& cab = entrada().Cabecalho(comLote);
        cab.edit();
        cab.field("COD_NOTA_FISCAL").setValue(nota);
        cab.post();
        // These are the audit rows so far, so that only this save's rows are counted.
        const int auditoria = db.count("LOG_DADOS");

        EXPECT_EQ(recusaEntrada(entrada(), comLote), "");
        EXPECT_EQ(pendentes(entrada(), comLote), 0);
        EXPECT_EQ(db.count("NOTA_CAB_ENT", QString("COD_NOTA_FISCAL = %1 and COD_FORNECEDOR = 5").arg(nota)),
                  1);
        // Each item carries its form's program name. Without lots the lot is an empty text, since
        // a null would turn the whole concatenation null.
        EXPECT_EQ(db.scalar("select list(COD_PRODUTO || ':' || NUM_LOTE || ':' || PROGRAMA, ' ') from "
                            "(select * from NOTA_ITENS_ENT where COD_NOTA_FISCAL = :N and COD_SERIE = '1' "
                            "and COD_FORNECEDOR = 5 order by COD_PRODUTO)",
                            {nota}),
                  comLote ? "26:L26A:ENTRADANOTALOTE 30:NOVO7101:ENTRADANOTALOTE"
                          : "26::ENTRADANOTA 30::ENTRADANOTA");
        // Both installments carry buyer 1, the emission date two days back and the invoice total
        // 505.00. That total is 10 × 48.00 plus 2.5 × 10.00, and also 250.00 plus 255.00.
        EXPECT_EQ(
            db.scalar("select list(COD_PARC || ':' || VLR_TITULO || ':' || COD_COMPRADOR || ':' || "
                      "DAT_EMISSAO || ':' || VLR_NOTA_FICAL, ' ') from (select * from CONTA_PAGAR where "
                      "COD_DOC = :N order by COD_PARC)",
                      {nota}),
            QString("1:250.00:1:%1:505.00 2:255.00:1:%1:505.00")
                .arg(QDate::currentDate().addDays(-2).toString(Qt::ISODate)));
        // No item was stored under the first number typed.
        EXPECT_EQ(db.count("NOTA_ITENS_ENT", QString("COD_NOTA_FISCAL = %1").arg(nota - 1)), 0);
        // Stock by the boxes' units; the unit cost per stock unit, the former one kept.
        const QString est26 = QString::number(antes26.section('/', 0, 0).toDouble() + 120, 'f', 3);
        EXPECT_EQ(produto(26), est26 + "/4.000/" + antes26.section('/', 1, 1));
        const QString est30 = QString::number(antes30.section('/', 0, 0).toDouble() + 50, 'f', 3);
        EXPECT_EQ(produto(30), est30 + "/0.500/" + antes30.section('/', 1, 1));
        if (comLote) {
            // The new lot holds the 50 units, dated today.
            EXPECT_EQ(lote(30, "NOVO7101"), "50.000000 " + hoje());
        }
        // One audit row a header, an item and an installment, under their providers.
        const QString sufixo = comLote ? "Lote" : "";
        EXPECT_EQ(auditados("Inserido", "DspNotaCabEnt" + sufixo), 1);
        EXPECT_EQ(auditados("Inserido", "DspNotaItensEnt" + sufixo), 2);
        // Headers and items are audited under each form's own provider, but installments under one
        // provider shared by both forms, so the second pass finds 2 + 2. Each pass adds five rows:
        // one header, two items and two installments.
        EXPECT_EQ(auditados("Inserido", "DspContaPagar"), comLote ? 4 : 2);
        EXPECT_EQ(db.count("LOG_DADOS"), auditoria + 5);
        // The chains are reopened so the second pass starts from empty chains.
        for (data::ClientDataSet* cds : {&cab, &entrada().Itens(comLote), &entrada().CdsContaPagar}) {
            cds->close();
            cds->open();
        }
    }
}

TEST_F(EntradaTest, AnEntryWithoutInstallmentsIsSavedWithNoPayable)
{
    // gravados reads headers/items/payables, and with no installments no payable row is written.
    Preenche(entrada(), false, {.Itens = {{.Produto = 26}}});
    EXPECT_EQ(recusaEntrada(entrada(), false), "");
    EXPECT_EQ(gravados(), "1/1/0");
}

TEST_F(EntradaTest, AnInvoiceSavedBeforeLeavesNothingHalfSavedAndTheTypedEntryIsKept)
{
    Preenche(entrada(), true, {.Itens = {{.Produto = 30, .Quantidade = "1", .Lote = "MU2504-01"}}});
    ASSERT_EQ(recusaEntrada(entrada(), true), "");
    // A snapshot of the saved rows, the stock of both products and the lot, to compare after the
    // refusal.
    const QString antes = gravados() + "|" + produto(30) + "|" + produto(31) + "|" + lote(31, "MT250320");
    const int auditoria = db.count("LOG_DADOS");

    // The same invoice again, with other products and an installment.
    for (data::ClientDataSet* cds : {&entrada().CdsNotaCabEntLote, &entrada().CdsNotaItensEntLote}) {
        cds->close();
        cds->open();
    }
    Preenche(
        entrada(), true,
        {.Itens = {{.Produto = 31, .Quantidade = "3", .Lote = "MT250320"}}, .Parcelas = {{.Numero = 1}}});
    // The repeated invoice is refused as already entered, and the rows, stock, lot and audit stay
    // as they were.
    EXPECT_EQ(recusaEntrada(entrada(), true),
              QString::fromUtf8("A nota fiscal nº 7001 série 1 do fornecedor 5 já foi lançada."));
    EXPECT_EQ(gravados() + "|" + produto(30) + "|" + produto(31) + "|" + lote(31, "MT250320"), antes);
    EXPECT_EQ(db.count("LOG_DADOS"), auditoria);
    // The three typed rows are still pending, so the entry can be renumbered and saved again.
    EXPECT_EQ(pendentes(entrada(), true), 3); // header, item and installment, as typed

    data::ClientDataSet& cab = entrada().CdsNotaCabEntLote;
    cab.edit();
    cab.field("COD_NOTA_FISCAL").setValue(7002);
    cab.post();
    EXPECT_EQ(recusaEntrada(entrada(), true), "");
    // The new header, its item and the installment are stored, and the item follows the new number
    // 7002.
    EXPECT_EQ(gravados(), "2/2/1");
    EXPECT_EQ(db.scalar("select COD_NOTA_FISCAL from NOTA_ITENS_ENT where COD_PRODUTO = 31"), "7002");
    EXPECT_EQ(lote(31, "MT250320"), "120.000000 2025-03-20");
}

TEST_F(EntradaTest, AnInstallmentTheDatabaseRefusesTakesTheItemsAndTheirStockBack)
{
    const QString antes = produto(26);
    const int auditoria = db.count("LOG_DADOS");
    // Two installments numbered 1: the payable's key takes one only.
    Preenche(entrada(), false, {.Itens = {{.Produto = 26}}, .Parcelas = {{.Numero = 1}, {.Numero = 1}}});
    // The key violation is reported with the key's fields, and the header, the item and its stock
    // are taken back.
    const QString recusa = recusaEntrada(entrada(), false);
    EXPECT_EQ(recusa, QString::fromUtf8("Já existe um registro com esta chave: COD_EMP 1, COD_DOC 7001, Cód. "
                                        "parc. 1, COD_FORNECEDOR 5."));
    EXPECT_EQ(gravados(), "0/0/0");
    EXPECT_EQ(produto(26), antes);
    EXPECT_EQ(db.count("LOG_DADOS"), auditoria);
    // All four typed rows stay pending: the header, the item and both installments.
    EXPECT_EQ(pendentes(entrada(), false), 4);

    data::ClientDataSet& parcelas = entrada().CdsContaPagar;
    parcelas.last();
    parcelas.edit();
    // Renumbering the last installment to 2 lets the same rows save.
    parcelas.field("COD_PARC").setValue(2);
    parcelas.post();
    EXPECT_EQ(recusaEntrada(entrada(), false), "");
    EXPECT_EQ(gravados(), "1/1/2");
}

TEST_F(EntradaTest, AProductRowAnotherWorkstationHoldsMakesTheSaveWaitAndRunAgain)
{
    Preenche(entrada(), false, {.Itens = {{.Produto = 26}}, .Parcelas = {{.Numero = 1}}});
    // A second connection raises product 26's stock by 1000 and keeps its transaction open, so it
    // holds that row.
    db::Connection outra;
    outra.open(db.params());
    outra.startTransaction();
    outra.execute("update PRODUTO set QTD_EST = QTD_EST + 1000 where COD_EMP = 1 and COD_PRODUTO = 26");
    // This value is read before that commit, so it leaves out the uncommitted 1000; hence 1000 +
    // 120 below.
    const double antes = db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 26").toDouble();
    CommitWhenWaitedOn confirma(outra, db.params(), "NOTA_ITENS_ENT");
    const QString recusa = recusaEntrada(entrada(), false);
    // join waits for the helper to finish, and failure gives its error text, which is empty when
    // it ran through.
    confirma.join();
    EXPECT_EQ(confirma.failure(), "");
    EXPECT_EQ(recusa, "");
    EXPECT_EQ(db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 26").toDouble(), antes + 1000 + 120);
    EXPECT_EQ(gravados(), "1/1/1");
    // There is one audit row for the item although the save ran twice, because the first try's
    // rows were undone with it.
    EXPECT_EQ(auditados("Inserido", "DspNotaItensEnt"), 1); // the first try's rows went with it
}

namespace {

// A workstation of its own: a connection and an entry module on it.
struct EstacaoEntrada
{
    explicit EstacaoEntrada(const db::ConnectionParams& Parametros)
    {
        // The connection is declared first, so it is built before scratch and outlives the module
        // and scratch; the module is made only once the connection is open.
        conexao.open(Parametros);
        entrada = std::make_unique<TDMEntrada>(conexao, scratch);
    }
    db::Connection conexao;
    data::SqlDataSet scratch{&conexao, {}, "SdsSQL"};
    std::unique_ptr<TDMEntrada> entrada;
};

} // namespace

TEST_F(EntradaTest, TwoWorkstationsSavingEntriesOfOneProductAtOnceAddBothToItsStock)
{
    const double antes = db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 26").toDouble();
    const auto falha = DuasEstacoes([&](int i) {
        // Each station saves eight entries on its own connection and module, numbered 8000 to 8007
        // and 8100 to 8107, so no number repeats.
        EstacaoEntrada e(db.params());
        for (int n = 0; n < 8; ++n) {
            Preenche(*e.entrada, false,
                     {.Nota = 8000 + 100 * i + n, .Itens = {{.Produto = 26, .Quantidade = "1"}}});
            e.entrada->GravaEntrada(false);
            // As the entry form leaves them after a save.
            e.entrada->CdsNotaCabEnt.close();
            e.entrada->CdsNotaItensEnt.close();
        }
    });
    EXPECT_EQ(falha[0], "");
    EXPECT_EQ(falha[1], "");
    EXPECT_EQ(gravados(), "16/16/0");
    // Sixteen boxes of 12 make 192 units, so neither station's addition is lost.
    EXPECT_EQ(db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 26").toDouble(), antes + 16 * 12);
}

TEST_F(EntradaTest, TwoWorkstationsSavingTheSameInvoiceAtOnceStoreItOnce)
{
    const double antes = db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 26").toDouble();
    // One refusal text per station, each written only by its own thread.
    QString recusa[2];
    std::atomic<int> prontas{0};
    auto estacao = [&](int i) {
        try {
            EstacaoEntrada e(db.params());
            // Both stations type the default invoice number. Station 0 enters product 26 and
            // station 1 product 25, so the stored item shows which save won.
            Preenche(*e.entrada, false, {.Itens = {{.Produto = 26 - i}}});
            ++prontas;
            // Neither station saves before both have typed their entry.
            while (prontas < 2)
                std::this_thread::yield();
            recusa[i] = recusaEntrada(*e.entrada, false);
        } catch (const std::exception& e) {
            // Any other error's text goes into the same slot, so the assertion prints it.
            recusa[i] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    const QString duplicada =
        QString::fromUtf8("A nota fiscal nº 7001 série 1 do fornecedor 5 já foi lançada.");
    EXPECT_TRUE((recusa[0].isEmpty() && recusa[1] == duplicada) ||
                (recusa[1].isEmpty() && recusa[0] == duplicada))
        << recusa[0].toStdString() << " | " << recusa[1].toStdString();
    EXPECT_EQ(gravados(), "1/1/0");
    const int guardado = db.scalar("select COD_PRODUTO from NOTA_ITENS_ENT").toInt();
    // Product 26's stock rises by 120 only when station 0's entry was the one stored.
    EXPECT_EQ(db.scalar("select QTD_EST from PRODUTO where COD_PRODUTO = 26").toDouble(),
              guardado == 26 ? antes + 120 : antes);
}
