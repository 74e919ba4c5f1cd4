// Saving an entry from the form: the code boxes, the totals checked afresh, the installments, the
// database's refusals with nothing half-saved, the cancel and F7.
#include "EntradasTeste.h"

#include "comum/U_DMAcao.h"
#include "fiscal/FEntradaNotaFiscal.h"
#include "fiscal/FTipoEntrada.h"
#include "fiscal/U_DMEntrada.h"

#include <QApplication>

namespace {

// Formats today plus Dias days as ddMMyyyy, with no separators, which is how the installment
// grid's due date cell is typed; for example, 30 gives the date a month or so ahead.
QString vencimentoEm(int Dias)
{
    return QDate::currentDate().addDays(Dias).toString("ddMMyyyy");
}

} // namespace

TEST_F(EntradasTest, TheFourCodeBoxesAreRequiredInOrderBeforeAnythingIsWritten)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    digitaItem(*form, {});
    data::ClientDataSet& cab = DMEntrada->CdsNotaCabEnt;
    // The order of this list is the order the save checks the boxes in, which the loops below
    // prove.
    const std::pair<const char*, const char*> codigos[] = {
        {"COD_COMPRADOR", "Informar Código Comprador!"},
        {"COD_FORNECEDOR", "Informar Código Fornecedor!"},
        {"COD_TIP_VENDA", "Informar Código do Tipo de Venda!"},
        {"COD_EMP", "Informar Código Empresa!"}};
    QList<db::Value> valores;
    // All four are emptied before any save, so each save can report only the first box still
    // empty; putting them back one at a time in this order shows the next message in turn.
    for (const auto& [campo, mensagem] : codigos) {
        valores << cab.field(campo).value();
        cab.field(campo).clear();
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(codigos[i].first);
        EXPECT_EQ(grava(*form), QString::fromUtf8(codigos[i].second));
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        cab.field(codigos[i].first).setValue(valores[i]);
    }
    // Four refused saves left every count at zero: nothing was written on any refusal.
    EXPECT_EQ(gravados(), "0/0/0");
    EXPECT_EQ(grava(*form), "Entrada realizada com sucesso !");
    EXPECT_EQ(gravados(), "1/1/0"); // without installments, no payable
}

TEST_F(EntradasTest, AnEntryWithoutItemsWritesNothing)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    form->DBGrid1->setFocus(); // an item started and left untouched
    EXPECT_EQ(grava(*form), QString::fromUtf8("Cód. Produto é obrigatório"));
    EXPECT_EQ(gravados(), "0/0/0");
    EXPECT_EQ(db.count("LOG_DADOS", "TABELA starting with 'DspNota'"), 0);
}

// Four units at 25,001 make 100,004, which the panel shows as 100,00, so the typed total is
// compared at two decimals.
TEST_F(EntradasTest, TheTypedTotalsAreComparedWithTheItemsAsThePanelShowsThem)
{
    // Items of 100,004: "Total Produtos" 100,00 passes, 100,01 does not.
    struct Caso
    {
        QString totalProdutos;
        QString mensagem;
    };
    const Caso casos[] = {{"100,01", "Existe divergências dos valores informados com os calculados"},
                          {"100,00", "Entrada realizada com sucesso !"}};
    auto form = abreEntrada(true);
    // The header is typed with a wrong total first; the loop then corrects it. Total da Nota is
    // deliberately far from the items.
    digitaCabecalho(*form, {.TotalProdutos = "100,01", .BaseIcms = "0", .Icms = "0", .TotalNota = "999,99"});
    digitaItem(
        *form,
        {.Produto = 26, .Quantidade = "4", .Preco = "25,001", .Base = "", .Aliquota = "", .Lote = "A"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.totalProdutos.toStdString());
        // digitaSobre replaces whatever the box holds, so the second case overwrites the first
        // case's 100,01.
        digitaSobre(form->edtTotalProdutos, c.totalProdutos);
        // No "Totalizar" first: the save computes the totals itself and shows them.
        EXPECT_EQ(grava(*form), QString::fromUtf8(c.mensagem.toUtf8()));
        // Only the refused case leaves nothing written, so the panel and the focus are checked
        // only there.
        if (gravados() == "0/0/0") {
            EXPECT_EQ(form->edtTotMercadorias->text(), "100,00");
            EXPECT_EQ(QApplication::focusWidget(), form->edtTotalProdutos);
        }
    }
    // "Total da Nota" is not compared with "Total Geral".
    EXPECT_EQ(db.scalar("select VLR_TOT_NOTA from NOTA_CAB_ENT"), "999.99");
    EXPECT_EQ(gravados(), "1/1/0");
}

TEST_F(EntradasTest, AnItemChangedAfterTotallingIsCheckedAgainAtTheSave)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    digitaItem(*form, {});
    click(form->btnTotalizar);
    // The default item totals 480,00. After the edit below, 528,00 = 11 × 48,00, so its quantity
    // was 10 at 48,00.
    EXPECT_EQ(form->edtTotMercadorias->text(), "480,00");
    data::ClientDataSet& itens = DMEntrada->CdsNotaItensEnt;
    itens.first();
    // The item is changed straight in the dataset, not through the grid, so only the save's own
    // recomputation can catch it.
    itens.edit();
    itens.field("QTD_COMPRA").setValue(11);
    itens.post();
    EXPECT_EQ(grava(*form), "Existe divergências dos valores informados com os calculados");
    EXPECT_EQ(form->edtTotMercadorias->text(), "528,00");
    EXPECT_EQ(QApplication::focusWidget(), form->edtTotalProdutos);
    EXPECT_EQ(gravados(), "0/0/0");
}

TEST_F(EntradasTest, TheInstallmentsTakeTheAccountChosenAndNeedANumberADueDateAndAValue)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    digitaItem(*form, {});
    // The installment grid stays disabled until an account has been chosen.
    EXPECT_FALSE(form->DBGrid2->isEnabled());
    // The lookup closed before any search chooses no account: the installments stay shut.
    dialogs.answerForm([](ui::Form& f) { f.close(); });
    click(form->SpdBttnBuscaConta);
    // Closing the lookup without a choice shows account 0 and leaves the grid disabled.
    EXPECT_EQ(form->edtCodConta->text(), "0");
    EXPECT_FALSE(form->DBGrid2->isEnabled());
    escolheConta(*form, 101);
    EXPECT_EQ(form->edtDesConta->text(), "COMPRA DE MERCADORIAS P/ REVENDA");
    ASSERT_TRUE(form->DBGrid2->isEnabled());
    // The lookup opened again and closed before any search: the account chosen stays.
    dialogs.answerForm([](ui::Form& f) { f.close(); });
    click(form->SpdBttnBuscaConta);
    EXPECT_EQ(dialogs.last()->caption, "TF_ConsContasGerenciais");
    EXPECT_EQ(form->edtCodConta->text(), "101");
    EXPECT_EQ(form->edtDesConta->text(), "COMPRA DE MERCADORIAS P/ REVENDA");

    // A new installment takes the header and the account; it is not written at its post.
    digitaParcela(*form, "1", vencimentoEm(30), "200,00");
    data::ClientDataSet& parcelas = DMEntrada->CdsContaPagar;
    // Posting the installment writes nothing to CONTA_PAGAR; rows reach the database only with the
    // whole entry's save.
    EXPECT_EQ(db.count("CONTA_PAGAR"), 0);
    QStringList valores;
    for (const char* campo : {"COD_EMP", "COD_DOC", "COD_TIP_DOC", "COD_FORNECEDOR", "DAT_CADASTRO",
                              "COD_COMPRADOR", "DES_OBS", "COD_CONTA", "VLR_NOTA_FICAL", "Tipo_documento"})
        valores << parcelas.field(campo).displayText();
    // A new installment copies the header: company 1, document 5501, document type 1, supplier 5,
    // today's date, buyer 1, a fixed observation, the account 101 and the invoice value 480,00.
    // Its type description is read from TIP_DOCUMENTO.
    EXPECT_EQ(valores.join('|'),
              "1|5501|1|5|" + QDate::currentDate().toString("dd/MM/yyyy") +
                  "|1|Entrada de Fornecedor|101|480,00|" +
                  db.scalar("select DES_TIP_DOC from TIP_DOCUMENTO where COD_TIP_DOC = 1"));

    // Each of the three missing, then a number used twice: refused at the post, nothing written.
    struct Caso
    {
        QString numero, data, valor, mensagem;
    };
    const QString falta = QString::fromUtf8("Por favor!!!\rDigite dados do campo - ");
    // The first three cases each leave one field out. The last reuses number 1, which the
    // installment posted above already holds.
    const Caso casos[] = {{"", vencimentoEm(60), "280,00", falta + QString::fromUtf8("Cód. parc.")},
                          {"2", "", "280,00", falta + "Vencimento"},
                          {"2", vencimentoEm(60), "", falta + QString::fromUtf8("Vlr. Parc.")},
                          {"1", vencimentoEm(60), "280,00", QString::fromUtf8("Parcela 1 já informada.")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Drops the row the previous case left in insert, so each case starts a fresh installment.
        parcelas.cancel();
        dialogs.clear();
        digitaParcela(*form, c.numero, c.data, c.valor);
        EXPECT_EQ(dialogs.lastMessage(), c.mensagem);
        EXPECT_EQ(parcelas.state(), data::State::Insert);
        // The save posts the pending row before anything else, so it stops with the same message
        // and writes nothing.
        EXPECT_EQ(grava(*form), c.mensagem); // the save posts it first
        EXPECT_EQ(gravados(), "0/0/0");
    }
    parcelas.cancel();
    // The CHEQUE choice ends up as COD_TIP_DOC 2 in the rows checked below, while installment 1
    // kept type 1.
    digitaParcela(*form, "2", vencimentoEm(60), "280,00", "CHEQUE");
    // A new row the user typed nothing into is left alone by the save.
    if (!parcelas.isEditing())
        press(form->DBGrid2, Qt::Key_Insert);
    EXPECT_EQ(parcelas.state(), data::State::Insert);
    EXPECT_EQ(grava(*form), "Entrada realizada com sucesso !");
    EXPECT_EQ(
        db.scalar("select list(COD_PARC || ':' || VLR_TITULO || ':' || COD_CONTA || ':' || COD_TIP_DOC, ' ') "
                  "from (select * from CONTA_PAGAR order by COD_PARC)"),
        "1:200.00:101:1 2:280.00:101:2");
}

TEST_F(EntradasTest, AnInvoiceAlreadyEnteredIsToldAndTheTypedEntryIsKeptToBeCorrected)
{
    auto primeira = abreEntrada(false);
    digitaCabecalho(*primeira, {});
    digitaItem(*primeira, {.Produto = 24});
    ASSERT_EQ(grava(*primeira), "Entrada realizada com sucesso !");
    primeira->close();
    // A snapshot of the counts and the stock of both products, compared after the refused save.
    const QString antes = gravados() + "|" + estoque(24) + "|" + estoque(26);

    // The same invoice with another product and an installment.
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {.TotalProdutos = "100,00", .BaseIcms = "0", .Icms = "0"});
    digitaItem(*form, {.Produto = 26, .Preco = "10,00", .Base = "", .Aliquota = ""});
    escolheConta(*form, 101);
    digitaParcela(*form, "1", vencimentoEm(30), "100,00");
    // The audit log is counted too: a refused save must add no audit rows.
    const int auditoria = db.count("LOG_DADOS");
    EXPECT_EQ(grava(*form),
              QString::fromUtf8("A nota fiscal nº 5501 série 1 do fornecedor 5 já foi lançada."));
    // Although the second entry has a different item and an installment, nothing is partly written
    // and neither stock changes.
    EXPECT_EQ(gravados() + "|" + estoque(24) + "|" + estoque(26), antes);
    EXPECT_EQ(db.count("LOG_DADOS"), auditoria);
    // The typed item is kept in the grid under the old number, so the user can correct it and save
    // again.
    EXPECT_EQ(celulas(*form, 0, "COD_PRODUTO;COD_NOTA_FISCAL"), "26|5501");
    // One entry a form: F5 starts no second header.
    press(*form, Qt::Key_F5);
    // After F5 the header is still browsing its single record, so no second header was started.
    EXPECT_EQ(DMEntrada->CdsNotaCabEnt.state(), data::State::Browse);
    EXPECT_EQ(DMEntrada->CdsNotaCabEnt.recordCount(), 1);

    digitaSobre(form->edtNotaFiscal, "5502");
    EXPECT_EQ(grava(*form), "Entrada realizada com sucesso !");
    // 2/2/1 means a second header, a second item and the entry's one installment.
    EXPECT_EQ(gravados(), "2/2/1");
    // The corrected number reaches both the item and the payable, not only the header.
    EXPECT_EQ(db.scalar("select COD_NOTA_FISCAL from NOTA_ITENS_ENT where COD_PRODUTO = 26"), "5502");
    EXPECT_EQ(db.scalar("select COD_DOC from CONTA_PAGAR"), "5502");
}

TEST_F(EntradasTest, CancellingAsksAndThenDropsTheEntry)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    digitaItem(*form, {});
    // Answering No keeps the entry open and its datasets active.
    dialogs.answer(ui::ModalResult::No);
    click(form->btnCancelar);
    EXPECT_EQ(dialogs.last()->text, "Tem certeza que deseja cancelar a entrada ?");
    EXPECT_TRUE(DMEntrada->CdsNotaCabEnt.isActive());
    dialogs.answer(ui::ModalResult::Yes);
    click(form->btnCancelar);
    // Answering Yes closes the header, item and installment datasets together.
    for (data::ClientDataSet* cds :
         {&DMEntrada->CdsNotaCabEnt, &DMEntrada->CdsNotaItensEnt, &DMEntrada->CdsContaPagar})
        EXPECT_FALSE(cds->isActive()) << cds->name().toStdString();
    EXPECT_EQ(gravados(), "0/0/0");
    form->close(); // nothing pending: no question
}

TEST_F(EntradasTest, F7SavesTheEntryAuditedOnceWhicheverFormWasOpenedFirst)
{
    // The second pass types invoice 5502 because the first pass already saved 5501.
    for (bool tiposAntes : {false, true}) {
        SCOPED_TRACE(tiposAntes ? "entry types opened first" : "entry form first");
        if (tiposAntes) {
            TF_TipoEntrada tipos;
            tipos.show();
            tipos.close();
        }
        auto form = abreEntrada(false);
        digitaCabecalho(*form, {.Nota = tiposAntes ? "5502" : "5501"});
        digitaItem(*form, {});
        escolheConta(*form, 101);
        digitaParcela(*form, "1", vencimentoEm(30), "480,00");
        dialogs.clear();
        press(*form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), "Entrada realizada com sucesso !");
        // The audit counts add up over the passes, so each save adds exactly one row for each
        // dataset provider, whichever form was opened first.
        const int vezes = tiposAntes ? 2 : 1;
        EXPECT_EQ(auditados("Inserido", "DspNotaCabEnt"), vezes);
        EXPECT_EQ(auditados("Inserido", "DspNotaItensEnt"), vezes);
        EXPECT_EQ(auditados("Inserido", "DspContaPagar"), vezes);
        form->close();
    }
}

namespace {

// The entry form on a shared server (CadastrosTest::NoServidor).
class EntradasNoServidorTest : public EntradasTest
{
protected:
    // Every test of this fixture runs against a separate server process, so the server can be
    // stopped and restarted.
    EntradasNoServidorTest() { NoServidor(); }
};

} // namespace

TEST_F(EntradasNoServidorTest, AnEntryWhoseServerIsGoneStaysAsTypedAndIsSavedWhenItIsBack)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {});
    digitaItem(*form, {.Produto = 24});
    // The server is stopped after the entry is typed and before it is saved.
    servidor->mata();
    EXPECT_EQ(grava(*form), QString::fromUtf8("A conexão com o banco de dados foi perdida."));
    // The lost connection is reported once, with no further messages after it.
    EXPECT_EQ(dialogs.messages().size(), 1);
    // Not shown as saved: being edited, so leaving asks; the item as typed.
    EXPECT_TRUE(DMEntrada->CdsNotaCabEnt.isEditing());
    EXPECT_EQ(celulas(*form, 0, "COD_PRODUTO;COD_NOTA_FISCAL"), "24|5501");

    // If the restart fails, the server's output is shown to explain why.
    ASSERT_TRUE(servidor->reinicia()) << servidor->saida().toStdString();
    // The failed save left nothing in the database.
    EXPECT_EQ(gravados(), "0/0/0");
    // The same form saves the entry it kept once the server is back, without anything retyped.
    EXPECT_EQ(grava(*form), "Entrada realizada com sucesso !");
    EXPECT_EQ(gravados(), "1/1/0");
}
