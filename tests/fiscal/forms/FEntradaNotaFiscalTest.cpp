// The purchase invoice entry as the user opens it, the header's CFOP, and the demo's lot entry from
// the first box to the stock it moves.
#include "EntradasTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "fiscal/FEntradaNotaFiscalLote.h"
#include "fiscal/FTipoEntrada.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/FConProduto.h"
#include "platform/data/Error.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"

#include <QApplication>

// The form is modal, so every reading is taken inside the answer callback while it is open and
// stored in the locals above. The comparisons run after execute returns, so a mismatch is reported
// against the expected strings below.
TEST_F(EntradasTest, TheLotEntryOpensFromItsActionWithANewHeaderReadyToBeTyped)
{
    // The count is taken before the action runs so that the EXPECT_GT near the end proves that
    // opening the entry added at least one snapshot row of today for user 1.
    const int diarioAntes = db.count("ESTOQUE_DIARIO", "DAT_ESTOQUE = current_date and COD_USUARIO = 1");
    QString classe, titulo, cabecalho, colunas;
    dialogs.answerForm([&](ui::Form& f) {
        // A dynamic_cast on a reference throws if another form class was shown, so a wrong form
        // fails here instead of being read as the lot entry.
        auto& form = dynamic_cast<TF_EntradaNotaFiscalLote&>(f);
        classe = dialogs.last()->caption;
        titulo = form.windowTitle();
        data::ClientDataSet& cab = DMEntrada->CdsNotaCabEntLote;
        EXPECT_EQ(cab.state(), data::State::Insert);
        QStringList valores;
        for (const char* campo :
             {"COD_EMP", "DAT_ENTRADA", "TIP_FRETE", "VLR_BASE_ICMS", "VLR_TOT_NOTA", "VLR_TOT_MERC",
              "VLR_FRETE", "VLR_DESC", "VLR_ICMS", "VLR_ICMS_SUBS", "VLR_IPI", "VLR_OUTRAS_DESPESAS",
              "VLR_SEGURO", "VLR_BASE_ICMSR", "VLR_FRETE_FOB"})
            valores << cab.field(campo).displayText();
        cabecalho = valores.join('|');
        // Hidden grid columns are skipped, and each visible one adds "title:width ". A width of -1
        // is kept as the grid reports it.
        for (int i = 0; i < form.DBGrid1->gridColumnCount(); ++i)
            if (form.DBGrid1->column(i).visible)
                colunas +=
                    QString("%1:%2 ").arg(form.DBGrid1->columnTitle(i)).arg(form.DBGrid1->column(i).width);
        EXPECT_EQ(Filtro.Programa, "ENTRADANOTALOTE");
        EXPECT_FALSE(form.DBGrid2->isEnabled());
        EXPECT_EQ(form.edtEmpresa->text(), "1");
        EXPECT_EQ(form.btnSalvar->toolTip(), "[F7] - Gravar Registro");
        // The company's decimals: 4 for the price, 3 for the quantity.
        EXPECT_EQ(DMEntrada->CdsNotaItensEntLote.field("VLR_PRC_TABELA").displayFormat(), ",0.0000");
        EXPECT_EQ(DMEntrada->CdsNotaItensEntLote.field("QTD_COMPRA").displayFormat(), ",0.000");
        // The No answer is queued before close() so that the question raised on closing an entry
        // in insert finds it.
        dialogs.answer(ui::ModalResult::No); // leave without saving
        form.close();
    });
    // ASSERT stops the test here if the action did not run, since the callback's locals would then
    // still be empty.
    ASSERT_TRUE(DMAcao->actEntradaNotaFiscalLote->execute());
    EXPECT_EQ(classe, "TF_EntradaNotaFiscalLote");
    EXPECT_EQ(titulo, "Z.V.K. - [Entrada de Nota Fiscal - Controle por lote]");
    EXPECT_EQ(cabecalho, "1|" + QDate::currentDate().toString("dd/MM/yyyy") +
                             "|C.I.F.|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00");
    // The lot column after "Preço Ind."; from there the show step's widths of 50.
    EXPECT_EQ(colunas,
              QString::fromUtf8("Cód. Prod:-1 Descrição do Produto:-1 F. Conv.:50 CFOP:38 Qtd. Compra:63 "
                                "Prc Compra:60 Preço Ind.:50 Núm. Lote:50 Base ICMS:50 Vlr. ICMS:50 "
                                "Vlr. IPI:50 Alq. ICMS:50 Alq. IPI:50 Icms Ret:50 Vlr. Total:55 "));
    // The day's stock snapshot, taken by user 1.
    EXPECT_GT(db.count("ESTOQUE_DIARIO", "DAT_ESTOQUE = current_date and COD_USUARIO = 1"), diarioAntes);
    // Closed without a save: nothing of it stays.
    EXPECT_EQ(DMEntrada->CdsNotaCabEntLote.changeCount(), 0);
    // This is the same reading that becomes "1/1/1" after the demo save below, so "0/0/0" means
    // nothing was stored.
    EXPECT_EQ(gravados(), "0/0/0");
}

TEST_F(EntradasTest, TheHeaderTakesTheEntryTypesCfopOfTheSupplierStateWhenTheGridIsEntered)
{
    struct Caso
    {
        const char* fornecedor;
        const char* uf; // nullptr: as the demo has it
        const char* cfop;
    };
    const Caso casos[] = {{"5", nullptr, "1102"}, {"2", nullptr, "2102"}, {"5", "", "2102"},
                          {"5", "go", "2102"},    {"5", "GO ", "1102"},   {"5", nullptr, "1102"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fornecedor) + "/" + (c.uf ? c.uf : "demo"));
        // A nullptr UF leaves the row as it is, while "" writes an empty UF.
        if (c.uf)
            db.connection().execute("update FORNECEDOR set DES_UF = :UF where COD_FORNECEDOR = 5",
                                    {QString::fromLatin1(c.uf)});
        // The data module is recreated for each case, because the supplier list it holds was read
        // before the update.
        DMEntrada.reset(); // the supplier list read again
        auto form = abreEntrada(false);
        digitaSobre(form->edtFornecedor, c.fornecedor);
        digitaSobre(form->edtTipoEntrada, "1");
        // Only focusing the grid triggers the CFOP choice and the start of an item; the header
        // boxes alone do not.
        form->DBGrid1->setFocus();
        EXPECT_EQ(DMEntrada->CdsNotaCabEnt.field("COD_CFOP").asString(), c.cfop);
        EXPECT_EQ(DMEntrada->CdsNotaItensEnt.state(), data::State::Insert); // an item started
        // Each case puts GO back on supplier 5, so the next nullptr case sees the demo's value.
        db.connection().execute("update FORNECEDOR set DES_UF = 'GO' where COD_FORNECEDOR = 5");
    }
}

// Entry type 99 does not exist, so entering the grid leaves COD_CFOP null. The header's post is
// then refused with the required-field message, and the header stays in Insert so the user can
// still fill it.
TEST_F(EntradasTest, AnUnknownEntryTypeLeavesTheCfopEmptyAndTheHeaderIsRefused)
{
    auto form = abreEntrada(false);
    digitaCabecalho(*form, {.Tipo = "99"});
    form->DBGrid1->setFocus();
    data::ClientDataSet& cab = DMEntrada->CdsNotaCabEnt;
    EXPECT_TRUE(cab.field("COD_CFOP").isNull());
    // Only data::Error is caught. Any other exception escapes to the test framework and fails the
    // test as well.
    try {
        cab.post();
        ADD_FAILURE() << "a header without CFOP was posted";
    } catch (const data::Error& e) {
        EXPECT_EQ(e.message(), "O campo 'CFOP' deve ser preenchido");
    }
    EXPECT_EQ(cab.state(), data::State::Insert);
}

TEST_F(EntradasTest, TheDemoLotEntryFromTheFirstBoxToTheStockItMoves)
{
    {
        // The entry type is made in its own scope, so its form is destroyed before the entry
        // opens. F5 starts a record and F7 saves it, and the description is stored in upper case
        // as code 4.
        TF_TipoEntrada tipos;
        tipos.resize(640, 420);
        tipos.show();
        press(tipos, Qt::Key_F5);
        type(tipos.edtDescricao, "devolucao");
        type(tipos.edtCfopEstadual, "1202");
        type(tipos.edtCfopInter, "2202");
        EXPECT_TRUE(savePicture(tipos, "tipo_entrada.png"));
        press(tipos, Qt::Key_F7);
        EXPECT_EQ(db.scalar("select COD_TIP_ENTRADA from TIP_ENTRADA where DES_TIP = 'DEVOLUCAO'"), "4");
    }
    const QString custoAntes = db.scalar("select VLR_CUE from PRODUTO where COD_PRODUTO = 25");
    auto form = abreEntrada(true);
    digitaCabecalho(*form, {});
    EXPECT_EQ(form->cbxUfFornecedor->currentText(), "GO");
    digitaItem(*form, {.Lote = "L250601"});
    // The ICMS is 12 % of 480: 480 × 0,12 = 57,6.
    EXPECT_EQ(celulas(*form, 0, "DES_PRODUTO;QTD_A_RETIRAR;VLR_ICMS;VLR_TOTAL;VLR_CUE;PROGRAMA"),
              "LEITE UHT INTEGRAL 1L|12.00|57.600000|480.000|48.000|ENTRADANOTALOTE");
    // Totalizar fills the panel from the item. The substitution box stays empty rather than
    // "0,00".
    click(form->btnTotalizar);
    const QStringList painel = {form->edtTotBaseCalculo->text(), form->edtTotIpi->text(),
                                form->edtTotMercadorias->text(), form->edtTotIcms->text(),
                                form->edtTotGeral->text(),       form->edtTotSubst->text()};
    EXPECT_EQ(painel, QStringList({"480,00", "0,00", "480,00", "57,60", "480,00", ""}));
    escolheConta(*form, 101);
    EXPECT_EQ(form->edtDesConta->text(), "COMPRA DE MERCADORIAS P/ REVENDA");
    const QDate vencimento = QDate::currentDate().addDays(30);
    // A single installment of the whole 480,00 is entered, its due date typed as the eight digits
    // ddMMyyyy thirty days ahead.
    digitaParcela(*form, "1", vencimento.toString("ddMMyyyy"), "480,00");
    EXPECT_TRUE(savePicture(*form, "entrada_nota_fiscal_lote.png"));

    EXPECT_EQ(grava(*form), "Entrada realizada com sucesso !");
    EXPECT_FALSE(DMEntrada->CdsNotaCabEntLote.isActive()); // the form stays, its entry closed
    EXPECT_EQ(gravados(), "1/1/1");
    EXPECT_EQ(
        db.scalar("select COD_CFOP || '/' || COD_TIP_VENDA || '/' || COD_COMPRADOR || '/' || VLR_TOT_NOTA "
                  "from NOTA_CAB_ENT where COD_NOTA_FISCAL = 5501 and COD_FORNECEDOR = 5"),
        "1102/1/1/480.00");
    EXPECT_EQ(
        db.scalar("select COD_PARC || '/' || DAT_VENCIMENTO || '/' || VLR_TITULO || '/' || COD_CONTA || "
                  "'/' || COD_TIP_DOC || '/' || DES_OBS from CONTA_PAGAR where COD_DOC = 5501"),
        "1/" + vencimento.toString(Qt::ISODate) + "/480.00/101/1/Entrada de Fornecedor");
    EXPECT_EQ(estoque(25), "720.000"); // 600 + 10 boxes of 12
    // The lot row holds the 120 units of the 10 boxes, dated today.
    EXPECT_EQ(
        db.scalar("select QTD_EST || ' ' || DATA_PRODUCAO from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25 "
                  "and COD_LOTE = 'L250601'"),
        "120.000000 " + QDate::currentDate().toString(Qt::ISODate));
    // The new last cost is per unit: 48,00 a box of 12 gives 4,000. The previous last cost is
    // moved to VLR_CUE_PENULTIMO.
    EXPECT_EQ(db.scalar("select VLR_CUE || '/' || VLR_CUE_PENULTIMO from PRODUTO where COD_PRODUTO = 25"),
              "4.000/" + custoAntes);
    // Exactly one insert is audited for each provider that took part: header, item and payable.
    EXPECT_EQ(auditados("Inserido", "DspNotaCabEntLote"), 1);
    EXPECT_EQ(auditados("Inserido", "DspNotaItensEntLote"), 1);
    EXPECT_EQ(auditados("Inserido", "DspContaPagar"), 1);
    form->close();

    // A new entry: the lookup shows the stock grown; the same invoice again is told.
    auto outra = abreEntrada(true);
    // The second entry's header gets the same defaults, so it names invoice 5501 of supplier 5
    // again.
    digitaCabecalho(*outra, {});
    QString estoqueNaConsulta;
    // Answering the product lookup means searching, locating product 25, reading its stock and
    // pressing Return to pick it into the grid.
    dialogs.answerForm([&](ui::Form& f) {
        auto& consulta = static_cast<TF_ConProduto&>(f);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PRODUTO", {25}));
        estoqueNaConsulta = consulta.cdsConsulta.field("QTD_EST").displayText();
        press(consulta.dbgrdConsulta, Qt::Key_Return);
    });
    outra->DBGrid1->setFocus();
    // F3 on the grid opens the product lookup answered above.
    press(outra->DBGrid1, Qt::Key_F3);
    EXPECT_EQ(estoqueNaConsulta, "720,000");
    for (const auto& [campo, texto] : {std::pair<const char*, const char*>{"COD_CFOP", "1102"},
                                       {"QTD_COMPRA", "10"},
                                       {"VLR_PRC_TABELA", "48,00"},
                                       {"NUM_LOTE", "L250601"},
                                       {"VLR_BASE_ICMS", "480,00"},
                                       {"ALQ_ICMS", "12"}})
        digitaCelula(*outra, campo, texto);
    // Down posts the typed item before the save is tried.
    press(outra->DBGrid1, Qt::Key_Down);
    // The duplicate is refused on save, and neither stock nor the stored counts change.
    EXPECT_EQ(grava(*outra),
              QString::fromUtf8("A nota fiscal nº 5501 série 1 do fornecedor 5 já foi lançada."));
    EXPECT_EQ(estoque(25), "720.000");
    EXPECT_EQ(gravados(), "1/1/1");
}
