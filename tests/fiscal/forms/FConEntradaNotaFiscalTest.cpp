// The purchase-entry lookup: its columns, the entry forms it opens, the cancellation of an entry
// (15 days, one transaction, the payables another series may own, stock that may not go negative)
// and the mirror's codes.
#include "EntradasTeste.h"

#include "CommitWhenWaitedOn.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "fiscal/CancelaEntrada.h"
#include "fiscal/FConEntradaNotaFiscal.h"
#include "fiscal/FEntradaNotaFiscal.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"

#include <QTest>

namespace {

// One item row as lanca stores it.
struct ItemLancado
{
    int Produto;
    QString Lote;
    // Stored as QTD_COMPRA. The units moved are Caixas times Unidades: 10 boxes of 12 move 120
    // units.
    int Caixas;
    // Stored as QTD_A_RETIRAR.
    int Unidades; // of the package
};

// Each test gets a fresh fixture, so hoje and the recorded dialogs start new for each test.
class ConEntradaTest : public EntradasTest
{
protected:
    // An entry as a save leaves it: header, items (their units put into stock by the database) and
    // payables of 100,00 each.
    void lanca(int Nota, const QString& Serie, const QDate& Entrada, const QList<ItemLancado>& Itens,
               int Parcelas)
    {
        db::Connection& cn = db.connection();
        // Items are written before the header, all of company 1 and supplier 5. COD_PROD_EMB is
        // the product times ten, plus one when the package holds one unit: product 25 with 12
        // units gives 250, and product 1 with 1 unit gives 11.
        for (const ItemLancado& i : Itens)
            cn.execute("insert into NOTA_ITENS_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, "
                       "COD_PRODUTO, COD_PROD_EMB, QTD_A_RETIRAR, QTD_COMPRA, NUM_LOTE) values (1, :NOTA, "
                       ":SERIE, 5, :PRODUTO, "
                       ":EMB, :UNIDADES, :CAIXAS, :LOTE)",
                       {Nota, Serie, i.Produto, i.Produto * 10 + (i.Unidades == 1 ? 1 : 0), i.Unidades,
                        i.Caixas, i.Lote});
        // Emission and entry dates are both Entrada, so the cancellation deadline counts from this
        // day.
        cn.execute(
            "insert into NOTA_CAB_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, DAT_EMISSAO, "
            "DAT_ENTRADA, COD_TIP_VENDA) values (1, :NOTA, :SERIE, 5, :EMISSAO, :ENTRADA, 1)",
            {Nota, Serie, Entrada, Entrada});
        // Payables carry the note number as COD_DOC but no series, so notes of one number in two
        // series share them. They are numbered from 1, each one is 100, and zero Parcelas writes
        // none.
        for (int p = 1; p <= Parcelas; ++p)
            cn.execute(
                "insert into CONTA_PAGAR (COD_EMP, COD_DOC, COD_PARC, COD_FORNECEDOR, VLR_TITULO) values (1, "
                ":NOTA, :PARCELA, 5, 100)",
                {Nota, p});
    }

    // The lookup shown, standing on the entry.
    std::unique_ptr<TF_ConEntradaNotaFiscal> abreConsulta(int Nota = 0, const QString& Serie = "1")
    {
        auto form = std::make_unique<TF_ConEntradaNotaFiscal>();
        form->show();
        activate(*form);
        if (Nota > 0) {
            // EXPECT_TRUE lets a missed row be recorded while the form is still returned, standing
            // on whatever row it holds.
            EXPECT_TRUE(form->cdsConsulta.locate("COD_NOTA_FISCAL;COD_SERIE", {Nota, Serie}));
        }
        return form;
    }

    // Headers, items and payables of the number, "cab/itens/parcelas".
    QString daNota(int Nota)
    {
        // Only the number filters the counts, so every series of the number is counted: notes 1300
        // in series 1 and 2 give two headers.
        const QString onde = "COD_NOTA_FISCAL = " + QString::number(Nota);
        return QString("%1/%2/%3")
            .arg(db.count("NOTA_CAB_ENT", onde))
            .arg(db.count("NOTA_ITENS_ENT", onde))
            .arg(db.count("CONTA_PAGAR", "COD_DOC = " + QString::number(Nota)));
    }

    // Product 25's stock and its two lots', "produto/L250312A/L250601".
    QString estoque25()
    {
        // A lot with no row gives an empty part. Before any entry of lot L250601 the text is
        // "600/240/".
        return db.scalar(
                   "select cast(QTD_EST as integer) from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 25") +
               "/" +
               db.scalar("select cast(QTD_EST as integer) from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25 and "
                         "COD_LOTE = 'L250312A'") +
               "/" +
               db.scalar("select cast(QTD_EST as integer) from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25 and "
                         "COD_LOTE = 'L250601'");
    }

    // Fixed when the fixture is built, so every date in a test counts from the same day.
    const QDate hoje = QDate::currentDate();
};

const QString Sucesso = QString::fromUtf8("Nota cancelada com sucesso.");

} // namespace

TEST_F(ConEntradaTest, ConsultaListsTheEntriesWithTheirColumnsAndOpensBothEntryForms)
{
    abreForm({DMAcao->actEntradaNotaFiscal, "TF_ConEntradaNotaFiscal", "Z.V.K. - [Entrada de Nota Fiscal]"});
    lanca(1234, "1", hoje, {{25, "L250601", 10, 12}}, 1);
    lanca(1235, "1", hoje, {}, 0);
    auto form = abreConsulta(1235);

    QStringList titulos;
    // Only visible columns bound to a field are listed, by their field's display label.
    for (int i = 0; i < form->dbgrdConsulta->gridColumnCount(); ++i)
        if (form->dbgrdConsulta->column(i).visible && form->dbgrdConsulta->columnField(i))
            titulos << form->dbgrdConsulta->columnField(i)->displayLabel();
    EXPECT_EQ(titulos.join('|'),
              QString::fromUtf8(
                  "Código empresa|Código nota fiscal|Código serie|Código fornecedor|Data emissao|"
                  "Data entrada|Descrição tipo|Código c.n.p.j. cic|Nome razão social fornecedor|"
                  "Código tipo documento|Observação mensagem|Valor tot merc|Valor tot IPI|Valor frete|"
                  "Valor tot nota|Valor desconto|Tipo frete|Valor desconto i"));
    EXPECT_EQ(form->cdsConsulta.field("DAT_ENTRADA").displayText(), hoje.toString("dd/MM/yyyy"));
    EXPECT_EQ(form->cdsConsulta.field("VLR_TOT_NOTA").displayFormat(), ",0.00");
    EXPECT_EQ(form->btnInserir->text(), "&Inserir nota fiscal entrada");
    EXPECT_EQ(form->btnAlterar->text(), "Inserir NF - Controle por lote");
    EXPECT_EQ(form->btnCancelar->text(), "&Cancelar nota fiscal de entrada");
    EXPECT_FALSE(form->btnImprimir->isVisible());
    savePicture(*form, "con_entrada_nota_fiscal.png");

    // The count and the current row are checked after each form opens, to show that opening an
    // entry form neither reads the list again nor moves it.
    const int linhas = form->cdsConsulta.recordCount();
    for (auto [botao, classe] : {std::pair{form->btnInserir, "TF_EntradaNotaFiscal"},
                                 std::pair{form->btnAlterar, "TF_EntradaNotaFiscalLote"}}) {
        SCOPED_TRACE(classe);
        QString aberta;
        // The handler records which form class opened, then answers No to the question asked when
        // the unsaved form is closed.
        dialogs.answerForm([&](ui::Form& f) {
            aberta = f.metaObject()->className();
            dialogs.answer(ui::ModalResult::No); // the new entry is not saved
            f.close();
        });
        botao->click();
        EXPECT_EQ(aberta, classe);
        // The list still has as many rows as before and still stands on note 1235.
        EXPECT_EQ(form->cdsConsulta.recordCount(), linhas);
        EXPECT_EQ(form->cdsConsulta.field("COD_NOTA_FISCAL").asInteger(), 1235);
    }
}

TEST(PrazoCancelamentoEntrada, AnEntryMayBeCancelledUntilTheEndOfItsFourteenthDayAfter)
{
    const QDate entrada(2026, 3, 1);
    // The entry is dated the first of a month. Its fifteenth day, up to 23:59:59, is still in
    // time, and midnight starting the sixteenth is already late.
    const struct
    {
        QDateTime agora;
        bool vencido;
    } casos[] = {
        {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), false},
        {QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59)), false},
        {QDateTime(QDate(2026, 3, 16), QTime(0, 0)), true},
        {QDateTime(QDate(2026, 4, 2), QTime(12, 0)), true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrazoCancelamentoVencido(entrada, c.agora), c.vencido) << c.agora.toString().toStdString();
    // An entry with no date is always past the deadline.
    EXPECT_TRUE(PrazoCancelamentoVencido(QDate(), QDateTime::currentDateTime()));
}

TEST_F(ConEntradaTest, CancelaWithinFifteenDaysDeletesTheEntryAndGivesItsStockBack)
{
    // The first entry is 14 days old, the second 15. Product 25 gets 120 + 12 units on top of its
    // 600, and lot L250312A gets the same on top of its 240, giving 732 and 372.
    lanca(1234, "1", hoje.addDays(-14), {{25, "L250312A", 10, 12}, {1, "", 5, 1}}, 2);
    lanca(1240, "1", hoje.addDays(-15), {{25, "L250312A", 1, 12}}, 1);
    EXPECT_EQ(estoque25(), "732/372/");
    auto form = abreConsulta(1240);

    form->btnCancelar->click(); // no question: refused
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8(
                  "A nota fiscal nº 1240\rrazão social : LATICINIOS BOA VISTA LTDA\rData de entrada maior "
                  "que 15 dias. Não podendo ser cancelada..."));
    // The refused cancellation deletes none of the header, the item or the payable.
    EXPECT_EQ(daNota(1240), "1/1/1");

    ASSERT_TRUE(form->cdsConsulta.locate("COD_NOTA_FISCAL", {1234}));
    // Answering No keeps the two items and both payables.
    dialogs.answer(ui::ModalResult::No);
    form->btnCancelar->click();
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Deseja cancelar a nota fiscal de entrada nº 1234\rRazão Social : "
                                "LATICINIOS BOA VISTA LTDA"));
    EXPECT_EQ(daNota(1234), "1/2/2");

    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click();
    EXPECT_EQ(dialogs.lastMessage(), Sucesso);
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_EQ(daNota(1234), "0/0/0");
    // 732 - 120 = 612 and 372 - 120 = 252. Product 1 goes back to 312 once its 5 units are taken
    // out.
    EXPECT_EQ(estoque25(), "612/252/");
    EXPECT_EQ(db.scalar("select cast(QTD_EST as integer) from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 1"),
              "312");
    // The list is not read again: the cancelled entry stays until the next search.
    EXPECT_EQ(form->cdsConsulta.field("COD_NOTA_FISCAL").asInteger(), 1234);
}

TEST_F(ConEntradaTest, CancelaTellsWhatHappenedToEntriesWithoutItemsPayablesOrHeader)
{
    lanca(1234, "1", hoje, {}, 0); // neither items nor payables
    // Two notes numbered 1300: the payables are written for series 1, but COD_DOC alone ties them
    // to both.
    lanca(1300, "1", hoje, {}, 2); // the payables of series 1 and 2 cannot be told apart
    lanca(1300, "2", hoje, {}, 0);
    lanca(1400, "1'", hoje, {}, 1); // a series with a quote
    lanca(1400, "1", hoje, {}, 0);
    lanca(1500, "1", hoje, {{1, "", 5, 1}}, 1);
    // %1 is the note's number and %2 is the series of the note of that number that stays stored.
    const QString mantidas =
        QString::fromUtf8("\rAs parcelas a pagar do documento %1 foram mantidas: a nota série %2 "
                          "do mesmo fornecedor continua lançada.");
    auto form = abreConsulta();
    const struct
    {
        int nota;
        QString serie, mensagem, depois;
    } casos[] = {
        {1234, "1", Sucesso, "0/0/0"},
        {1300, "1", Sucesso + mantidas.arg(1300).arg(2), "1/0/2"},
        {1400, "1'", Sucesso + mantidas.arg(1400).arg(1), "1/0/1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        ASSERT_TRUE(form->cdsConsulta.locate("COD_NOTA_FISCAL;COD_SERIE", {c.nota, c.serie}));
        dialogs.answer(ui::ModalResult::Yes);
        form->btnCancelar->click();
        EXPECT_EQ(dialogs.lastMessage(), c.mensagem);
        EXPECT_EQ(daNota(c.nota), c.depois);
    }

    // Another workstation cancelled the header meanwhile: nothing is deleted.
    db.connection().execute("delete from NOTA_CAB_ENT where COD_NOTA_FISCAL = 1500");
    ASSERT_TRUE(form->cdsConsulta.locate("COD_NOTA_FISCAL", {1500}));
    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click();
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("A nota fiscal nº 1500 já foi cancelada."));
    EXPECT_EQ(daNota(1500), "0/1/1");
}

TEST_F(ConEntradaTest, CancelaInAnEmptyListDoesNothing)
{
    auto form = abreConsulta();
    // With no row, neither cancelling nor printing shows any dialog.
    ASSERT_TRUE(form->cdsConsulta.isEmpty());
    form->btnCancelar->click();
    form->btnImprimir->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ConEntradaTest, CancelaRefusesStockBelowZeroUnlessTheCompanyAllowsIt)
{
    // Lot L250601 holds 70 against the 120 to take out, and product 1 holds 2 against 5, so both
    // are listed in the refusal.
    lanca(1234, "1", hoje, {{25, "L250601", 10, 12}, {1, "", 5, 1}}, 1);
    db.connection().execute(
        "update ESTOQUE_LOTE_VENDA set QTD_EST = 70 where COD_PRODUTO = 25 and COD_LOTE = 'L250601'");
    db.connection().execute("update PRODUTO set QTD_EST = 2 where COD_EMP = 1 and COD_PRODUTO = 1");
    auto form = abreConsulta(1234);
    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click();
    EXPECT_EQ(
        dialogs.lastMessage(),
        QString::fromUtf8("A nota fiscal nº 1234 não pode ser cancelada: o estoque ficaria negativo."
                          "\rProduto 1 ARROZ TIPO 1 AGULHINHA 5KG: estoque 2, a retirar 5."
                          "\rProduto 25 LEITE UHT INTEGRAL 1L, lote L250601: estoque 70, a retirar 120."));
    EXPECT_EQ(daNota(1234), "1/2/1");
    // Nothing changed: product 25 still holds 600 + 120, lot L250312A still holds 240, and lot
    // L250601 still holds 70.
    EXPECT_EQ(estoque25(), "720/240/70");

    // Once the company allows negative stock, the same cancellation goes through.
    db.connection().execute("update EMPRESA set ESTOQUE_NEGATIVO = 'S'");
    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click();
    EXPECT_EQ(dialogs.lastMessage(), Sucesso);
    EXPECT_EQ(daNota(1234), "0/0/0");
    // 720 - 120 = 600 and 70 - 120 = -50; product 1 goes from 2 - 5 to -3, and lot L250312A keeps
    // its 240.
    EXPECT_EQ(estoque25(), "600/240/-50");
    EXPECT_EQ(db.scalar("select cast(QTD_EST as integer) from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 1"),
              "-3");
}

TEST_F(ConEntradaTest, CancelaRefusedByTheDatabaseLeavesEverythingAsItWas)
{
    lanca(1234, "1", hoje, {{25, "L250312A", 10, 12}}, 2);
    db::Connection& cn = db.connection();
    cn.execute("create exception E_TESTE_PAGAR 'Parcela paga: exclusao recusada'");
    // The trigger refuses every deletion of a payable, so the cancellation fails while deleting
    // payables.
    cn.execute(
        "create trigger T_TESTE_PAGAR for CONTA_PAGAR before delete as begin exception E_TESTE_PAGAR; end");
    auto form = abreConsulta(1234);
    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click();
    EXPECT_TRUE(dialogs.lastMessage().contains("Parcela paga: exclusao recusada"))
        << dialogs.lastMessage().toStdString();
    // The header, the item and both payables stay, and the stock is still 600 + 120 and 240 + 120:
    // the stock returned for the items is undone along with the rest.
    EXPECT_EQ(daNota(1234), "1/1/2");
    EXPECT_EQ(estoque25(), "720/360/");
}

TEST_F(ConEntradaTest, CancelaOfAnEntryAnotherWorkstationIsCancellingTellsItWasCancelled)
{
    lanca(1234, "1", hoje, {{25, "L250312A", 10, 12}}, 1);
    auto form = abreConsulta(1234);
    // A second connection deletes the whole entry in a transaction it has not yet committed.
    db::Connection outra;
    outra.open(db.params());
    outra.startTransaction();
    for (const char* tabela : {"NOTA_ITENS_ENT", "NOTA_CAB_ENT"})
        outra.execute(QString("delete from %1 where COD_NOTA_FISCAL = 1234").arg(tabela));
    outra.execute("delete from CONTA_PAGAR where COD_DOC = 1234");
    CommitWhenWaitedOn confirma(outra, db.params(), "NOTA_ITENS_ENT");
    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click(); // waits for the items, meets the other's commit, tries again
    confirma.join();
    // An empty failure text means the helper connection finished without error.
    EXPECT_EQ(confirma.failure(), "");
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("A nota fiscal nº 1234 já foi cancelada."));
    EXPECT_EQ(daNota(1234), "0/0/0");
    // 720 - 120 = 600: the 120 units come off once, even though both connections deleted the
    // items.
    EXPECT_EQ(estoque25(), "600/240/"); // taken back once
}

TEST_F(ConEntradaTest, ImprimirHandsTheEntrysCodesAndComesBackToItsRow)
{
    // Series 2 is used so the filter's series can be told from the default "1".
    lanca(1234, "2", hoje, {}, 0);
    lanca(1235, "1", hoje, {}, 0);
    auto form = abreConsulta(1234, "2");
    // Even when nothing runs, the list stays on its row and the grid is redrawn again.
    form->btnImprimir->click(); // the mirror's report is not there: the action does not run
    EXPECT_EQ(form->cdsConsulta.field("COD_NOTA_FISCAL").asInteger(), 1234);
    EXPECT_TRUE(form->dbgrdConsulta->updatesEnabled());

    QString codigos;
    // The handler records the filter's codes, moves the list to its last row, and throws.
    DMAcao->actRelEspelhoEntrada->setHandler([&] {
        codigos = QString("%1/%2/%3/%4")
                      .arg(Filtro.CodEmp)
                      .arg(Filtro.CodNotaFiscal)
                      .arg(Filtro.CodFornecedor)
                      .arg(Filtro.Serie);
        form->cdsConsulta.last();
        throw std::runtime_error("impressora desligada");
    });
    form->btnImprimir->click();
    // Company 1, note 1234, supplier 5 (as lanca writes it) and series 2.
    EXPECT_EQ(codigos, "1/1234/5/2");
    EXPECT_EQ(dialogs.lastMessage(), "impressora desligada");
    // The error is shown as a message, and the list comes back to the printed entry's row with its
    // grid updates enabled again.
    EXPECT_EQ(form->cdsConsulta.field("COD_NOTA_FISCAL").asInteger(), 1234);
    EXPECT_TRUE(form->dbgrdConsulta->updatesEnabled());
}

TEST_F(ConEntradaTest, ALotEntrySavedFromTheLookupIsListedAndCancelledWithItsStock)
{
    auto form = abreConsulta();
    QString gravou;
    dialogs.answerForm([&](ui::Form& f) {
        auto& entrada = static_cast<TF_EntradaNotaFiscal&>(f);
        activate(entrada);
        digitaCabecalho(entrada, {});
        // The default header gives note 5501, and the default item is 10 boxes of 12 of product
        // 25.
        digitaItem(entrada, {.Lote = "L250601"}); // 10 boxes of 12
        gravou = grava(entrada);
        f.close();
    });
    // btnAlterar opens the lot-controlled entry form.
    form->btnAlterar->click();
    EXPECT_EQ(gravou, "Entrada realizada com sucesso !");
    // Product 25 goes from 600 to 720, lot L250312A keeps its 240, and lot L250601 now holds 120.
    EXPECT_EQ(estoque25(), "720/240/120");
    EXPECT_TRUE(form->cdsConsulta.isEmpty()); // listed from the next search on
    form->btnBusca->click();
    ASSERT_TRUE(form->cdsConsulta.locate("COD_NOTA_FISCAL", {5501}));
    dialogs.answer(ui::ModalResult::Yes);
    form->btnCancelar->click();
    EXPECT_EQ(dialogs.lastMessage(), Sucesso);
    // Lot L250601's row remains with 0 after its 120 units are taken back.
    EXPECT_EQ(estoque25(), "600/240/0");
    EXPECT_EQ(daNota(5501), "0/0/0");
}
