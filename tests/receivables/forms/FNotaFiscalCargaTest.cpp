// The load-invoicing form as the user drives it on the demo database: its checks, the run with its
// progress bar, an order that stops the run and a second run that finishes it, and a window that
// takes nothing while it works.
#include "receivables/FNotaFiscalCarga.h"
#include "CadastrosTeste.h"
#include "CargaTeste.h"

#include "comum/U_DMAcao.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace {

class NotaFiscalCargaTest : public CargaTest
{
protected:
    // Five orders of load Carga, numbered Carga * 10 + 1 .. 5, each of its own products in 28/56 days.
    void cincoPedidos(int Carga)
    {
        // Load 150 gives orders 1501 to 1505, and order p has three items built by
        // ItensDistintos(3, 3 * p).
        for (int p = 1; p <= 5; ++p)
            GravaPedido(cn(), {.Pedido = Carga * 10 + p, .CondPgto = 3, .Itens = ItensDistintos(3, 3 * p)});
        QList<int> pedidos;
        for (int p = 1; p <= 5; ++p)
            pedidos.append(Carga * 10 + p);
        GravaCarga(cn(), 1, Carga, pedidos);
    }
    // The form's row as the user leaves it before "&Gerar".
    static void preenche(TF_NotaFiscalCarga& form, int Carga, const QDate& Saida)
    {
        // The load number is typed over the field's text, while the date goes straight into the
        // dataset field.
        digitaSobre(form.edtCodCarga, QString::number(Carga));
        form.CdsLocal.field("DATA_EMISSAO").setValue(Saida);
    }
    // The title form opened at the end of a run: its class, closed at once.
    void fechaFormTitulos(QStringList& Abertos)
    {
        // Registered before the click, because the run ends by opening the title form. The handler
        // records the form's class and closes it at once.
        dialogs.answerForm([&Abertos](ui::Form& f) {
            Abertos << f.metaObject()->className();
            f.close();
        });
    }
    // Counts the rows of the daily stock snapshot dated today, which the checks test compares with
    // the product count.
    int fotosDeHoje() { return db.count("ESTOQUE_DIARIO", "DAT_ESTOQUE = current_date"); }
    QStringList faturados(int Carga)
    {
        QStringList pedidos;
        for (int p = 1; p <= 5; ++p)
            if (db.count("NOTA_CAB", QString("COD_PEDIDO = %1").arg(Carga * 10 + p)) > 0)
                pedidos << QString::number(Carga * 10 + p);
        return pedidos;
    }

    const QString sucesso = QStringLiteral("Notas geradas com sucesso.");
    const QString atencao = QString::fromUtf8("A T E N Ç Ã O !!! Gerar títulos a receber.");
};

} // namespace

TEST_F(NotaFiscalCargaTest, TheChecksInOrderEachAfterTheStockSnapshot)
{
    cincoPedidos(140);
    cincoPedidos(141);
    const QDate hoje = QDate::currentDate();
    struct Caso
    {
        const char* nome;
        QString empresa;
        int carga; // 0: empty
        QDate saida;
        QStringList mensagens;
    };
    // The refused cases come before "hoje", so load 140 is still uninvoiced when each of them
    // checks it.
    const QList<Caso> casos = {
        {"sem empresa", "", 140, hoje, {"Por favor!!! Selecione uma empresa."}},
        {"sem carga", "1", 0, hoje, {QString::fromUtf8("Por favor!!! Digite o nº de uma carga.")}},
        {"sem data", "1", 140, {}, {"Por favor!!! Digite uma data valida."}},
        {"ontem", "1", 140, hoje.addDays(-1), {QString::fromUtf8("Por favor!!! Digite uma data válida.")}},
        {"carga desconhecida",
         "1",
         149,
         hoje,
         {"Nao foi encontrada esta carga!!!\rPor favor digite novamente a carga."}},
        {"hoje", "1", 140, hoje, {sucesso, atencao}},
        {"amanhã", "1", 141, hoje.addDays(1), {sucesso, atencao}},
    };
    TF_NotaFiscalCarga form;
    form.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied before each click, so the count below shows that this click took a snapshot of
        // every product, whether it was refused or not.
        cn().execute("delete from ESTOQUE_DIARIO");
        // An empty company becomes a null value instead of an empty text.
        form.CdsLocal.field("COD_EMP").setValue(c.empresa.isEmpty() ? db::Value() : db::Value(c.empresa));
        digitaSobre(form.edtCodCarga, c.carga ? QString::number(c.carga) : QString());
        form.CdsLocal.field("DATA_EMISSAO").setValue(c.saida.isValid() ? db::Value(c.saida) : db::Value());
        QStringList abertos;
        dialogs.clear();
        // Only the two successful runs open the title form.
        if (c.mensagens.size() == 2)
            fechaFormTitulos(abertos);
        click(form.btnGerar);
        EXPECT_EQ(dialogs.messages(), c.mensagens);
        EXPECT_EQ(fotosDeHoje(), db.count("PRODUTO"));
        // A date in the past is cleared, and focus returns to the date field.
        if (QString(c.nome) == "ontem") {
            EXPECT_TRUE(form.DBEdit2->hasFocus());
            EXPECT_TRUE(form.CdsLocal.field("DATA_EMISSAO").isNull());
        }
        if (QString(c.nome) == "carga desconhecida") {
            EXPECT_TRUE(form.edtCodCarga->hasFocus());
        }
        if (c.mensagens.size() == 2) {
            EXPECT_EQ(abertos, QStringList{"TF_EmiteTituloReceber"});
            EXPECT_EQ(faturados(c.carga).size(), 5);
            // Every document of the load carries the exit date that was entered, for example
            // tomorrow's date for load 141.
            EXPECT_EQ(
                db.scalar("select list(distinct DAT_SAIDA) from NOTA_CAB where COD_CARGA = :C", {c.carga}),
                c.saida.toString(Qt::ISODate));
        } else {
            EXPECT_TRUE(faturados(140).isEmpty());
        }
    }
}

TEST_F(NotaFiscalCargaTest, FiveOrdersAreInvoicedWhileTheBarMovesThenTheTitlesAndTheTitleForm)
{
    // Load 149 is invoiced before the form opens, and the form then shows it in edtCarga.
    faturaCarga(149, {{.Pedido = 1490, .Itens = {{}}}});
    cincoPedidos(150);
    // A load row whose order is gone: the clean-up after the run takes it away.
    cn().execute("insert into CARGA (COD_EMP, COD_PEDIDO, COD_CARGA) values (1, 99999, 150)");
    TF_NotaFiscalCarga form;
    form.show();
    EXPECT_EQ(form.edtCarga->text(), "149");
    faturaCarga(151, {{.Pedido = 1510, .Itens = {{}}}}); // after the opening: not shown
    QStringList barra;
    QObject::connect(form.pbar, &QProgressBar::valueChanged, [&](int v) {
        // Zero from resets is skipped. Each later value is recorded with the maximum and whether
        // the bar was shown.
        if (v > 0) // the positions of the orders
            barra << QString("%1/%2%3")
                         .arg(v)
                         .arg(form.pbar->maximum())
                         .arg(form.pbar->isVisible() ? "" : " oculta");
    });
    preenche(form, 150, QDate::currentDate().addDays(2));
    QStringList abertos;
    fechaFormTitulos(abertos);
    click(form.btnGerar);

    // The bar goes through five steps of five, so the CARGA row without an order is not counted.
    EXPECT_EQ(barra, QStringList({"1/5", "2/5", "3/5", "4/5", "5/5"}));
    EXPECT_FALSE(form.pbar->isVisible());
    EXPECT_EQ(dialogs.messages(), QStringList({sucesso, atencao}));
    EXPECT_EQ(abertos, QStringList{"TF_EmiteTituloReceber"});
    EXPECT_EQ(faturados(150).size(), 5);
    EXPECT_EQ(
        db.scalar(
            "select list(distinct COD_ENTREGADOR || ' ' || DAT_SAIDA) from NOTA_CAB where COD_CARGA = 150"),
        "0 " + QDate::currentDate().addDays(2).toString(Qt::ISODate));
    // There are two titles for each of the five documents.
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 150"), 10);
    EXPECT_EQ(db.count("CARGA", "COD_PEDIDO = 99999"), 0);
    // After a success the form waits for the next load: a new row with company 1 and no load
    // number, while the last-load box still shows 149.
    EXPECT_EQ(form.CdsLocal.state(), data::State::Insert);
    EXPECT_EQ(form.CdsLocal.field("COD_EMP").asString(), "1");
    EXPECT_TRUE(form.CdsLocal.field("COD_CARGA").isNull());
    EXPECT_EQ(form.edtCarga->text(), "149");
}

TEST_F(NotaFiscalCargaTest, AnOrderThatIsRefusedStopsTheRunThereAndASecondRunFinishesTheLoad)
{
    cincoPedidos(160);
    // Product 9 is order 1603's only: without its tax row the run stops at that order.
    const QString codigo = db.scalar("select COD_CTF_SAIDA from PRODUTO_FISCAL where COD_EMP = 1 and "
                                     "COD_PRODUTO = 9 and COD_UF = 'GO' and COD_TIP_OPERACAO = 4");
    cn().execute(
        "delete from PRODUTO_FISCAL where COD_PRODUTO = 9 and COD_UF = 'GO' and COD_TIP_OPERACAO = 4");
    TF_NotaFiscalCarga form;
    form.show();
    preenche(form, 160, QDate::currentDate());
    click(form.btnGerar);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(
                                      "Faturamento da carga interrompido no pedido nº 1603.\r"
                                      "Codigo fiscal não cadastrado para este produto.\nProduto: 9\n"
                                      "Tipo de operação: 4\nUF: GO\r"
                                      "Nenhum documento deste pedido foi gravado; 2 dos 5 pedidos da carga "
                                      "foram faturados.")});
    EXPECT_EQ(faturados(160), QStringList({"1601", "1602"}));
    // A stopped run creates no titles, not even for the two orders it invoiced.
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 160"), 0);
    EXPECT_FALSE(form.pbar->isVisible());
    EXPECT_EQ(form.CdsLocal.field("COD_CARGA").asString(), "160"); // the row is kept for another try
    EXPECT_TRUE(form.btnGerar->isEnabled());

    // With the tax row back, the same click runs again and invoices only the orders still missing.
    tributa(9, "GO", 4, codigo.toInt());
    dialogs.clear();
    QStringList abertos;
    fechaFormTitulos(abertos);
    click(form.btnGerar);
    EXPECT_EQ(dialogs.messages(), QStringList({sucesso, atencao}));
    EXPECT_EQ(faturados(160).size(), 5);
    // Five documents, not seven, so 1601 and 1602 are not invoiced twice.
    EXPECT_EQ(db.scalar("select count(*) from NOTA_CAB where COD_CARGA = 160"), "5");
    EXPECT_EQ(db.count("CONTA_RECEBER", "COD_CARGA = 160"), 10); // every document's two, once
}

TEST_F(NotaFiscalCargaTest, DuringTheRunAClickOnGerarOrSairOrAClosingOfTheWindowDoesNothing)
{
    cincoPedidos(170);
    TF_NotaFiscalCarga form;
    form.show();
    preenche(form, 170, QDate::currentDate());
    // These start values fail the checks below if the queued lambda never runs.
    bool fechou = true, faturando = false;
    // Once the first order is under way, the user's clicks wait in the queue the window works through
    // between orders.
    QObject::connect(form.pbar, &QProgressBar::valueChanged, &form, [&](int v) {
        // Acts only on the first order's step and lets later values pass.
        if (v != 1)
            return;
        // A zero-delay timer queues the clicks and the close instead of running them inside
        // valueChanged.
        QTimer::singleShot(0, &form, [&] {
            faturando = form.faturando();
            click(form.btnGerar);
            click(form.BitBtn4);
            fechou = form.close();
        });
    });
    QStringList abertos;
    fechaFormTitulos(abertos);
    click(form.btnGerar);
    EXPECT_TRUE(faturando);
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.messages(), QStringList({sucesso, atencao}));
    // The second click on Gerar started no second run: one title form opened and five documents
    // were written.
    EXPECT_EQ(abertos.size(), 1);
    EXPECT_EQ(db.scalar("select count(*) from NOTA_CAB where COD_CARGA = 170"), "5");
}

TEST_F(NotaFiscalCargaTest, ClickingOrEnteringTheExitDateShowsToday)
{
    TF_NotaFiscalCarga form;
    form.show();
    data::Field& saida = form.CdsLocal.field("DATA_EMISSAO");
    EXPECT_TRUE(saida.isNull());
    click(form.DBEdit2);
    EXPECT_EQ(saida.asDate(), QDate::currentDate());
    // A click on the field replaces a date that is already set with today's date as well.
    saida.setValue(QDate(2030, 1, 2));
    click(form.DBEdit2);
    EXPECT_EQ(saida.asDate(), QDate::currentDate());
    saida.clear();
    form.edtCodCarga->setFocus();
    // Tabbing into the empty date field fills it too, and the field shows the date as dd/MM/yyyy.
    press(form.edtCodCarga, Qt::Key_Tab);
    ASSERT_TRUE(form.DBEdit2->hasFocus());
    EXPECT_EQ(saida.asDate(), QDate::currentDate());
    EXPECT_EQ(form.DBEdit2->text(), QDate::currentDate().toString("dd/MM/yyyy"));
}

TEST_F(NotaFiscalCargaTest, TheActionOpensTheFormWithItsCaptionTabAndHiddenPrintBox)
{
    QString titulo, aba;
    // The action opens the form through this handler, which checks the form as shown and then
    // closes it.
    dialogs.answerForm([&](ui::Form& f) {
        auto& form = static_cast<TF_NotaFiscalCarga&>(f);
        titulo = form.windowTitle();
        aba = form.PageControl1->tabText(form.PageControl1->currentIndex());
        EXPECT_FALSE(form.chkImprime->isVisible());
        EXPECT_FALSE(form.chkImprime->isChecked());
        EXPECT_FALSE(form.pbar->isVisible());
        EXPECT_EQ(form.CdsLocal.field("COD_EMP").asString(), "1");
        savePicture(form, "nota_fiscal_carga.png");
        form.close();
    });
    EXPECT_TRUE(DMAcao->actGeraNotaFiscalporCarga->execute());
    EXPECT_EQ(titulo, "Z.V.K.- [Gerar nota fiscal por carga]");
    EXPECT_EQ(aba, "Gerar nota fiscal carga");
}
