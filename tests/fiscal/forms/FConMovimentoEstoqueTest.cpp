// Manual stock movements: the prompt, the product's and the lot's stock moved relatively with the
// checks on what is there now, the log row, the company's products only, other workstations, and the
// print of the last minutes.
#include "EntradasTeste.h"

#include "CommitWhenWaitedOn.h"
#include "PdfTools.h"
#include "SaidaEmArquivo.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/forms/U_ExportacaoBasico.h"
#include "comum/reports/AcoesRelatorio.h"
#include "comum/reports/U_DMRelatorio.h"
#include "fiscal/FConMovimentoEstoqueLote.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

class MovimentoTest : public EntradasTest
{
protected:
    // The form shown, standing on the row of the keys ("COD_PRODUTO;COD_EMBALAGEM[;COD_LOTE]").
    template <class TForm>
    std::unique_ptr<TForm> abre(const QString& Campos = {}, const QList<db::Value>& Chave = {})
    {
        auto form = std::make_unique<TForm>();
        form->show();
        activate(*form);
        // The form must open without showing any message.
        EXPECT_EQ(dialogs.messages().join('\n'), "");
        if (!Campos.isEmpty()) {
            EXPECT_TRUE(form->cdsConsulta.locate(Campos, Chave));
        }
        return form;
    }

    // The user presses the button and types over the prompt's quantity, then OK (Cancel when not Ok).
    void movimenta(TF_ConMovimentoEstoque& Form, bool Entrada, const QString& Texto, bool Ok = true)
    {
        // The handler runs during the button's click, so the captured references are still alive
        // when it runs. It records the prompt's title, its label and the preselected text in
        // titulo, and the edit's text after typing in lido.
        dialogs.answerForm([&](ui::Form& f) {
            auto& prompt = static_cast<TInputQuantidade&>(f);
            titulo = prompt.windowTitle() + "|" + prompt.Prompt->text() + "|" + prompt.Edit->selectedText();
            typeOver(prompt.Edit, Texto);
            lido = prompt.Edit->text();
            (Ok ? prompt.btnOk : prompt.btnCancelar)->click();
        });
        (Entrada ? Form.btnEntrada : Form.btnSaida)->click();
    }

    // The log rows, "type|quantity|stock before|package|lot|user|cost", oldest first.
    QString log()
    {
        // MOVIMENTO_ESTOQUE rows are joined with ';' by the database's list aggregate. When there
        // are no rows the tests expect an empty text.
        return db.scalar(
            "select list(l, ';') from (select TIP_ENTRADA || '|' || QTD_MOVIMENTO || '|' || QTD_EST || '|' "
            "|| COD_EMB || '|' || coalesce(NUM_LOTE, '') || '|' || COD_USUARIO || '|' || VLR_CUSTO as l "
            "from MOVIMENTO_ESTOQUE order by DAT_MOVIMENTO, HORA_MOVI)");
    }

    QString estoque(int Produto)
    {
        return db.scalar("select QTD_EST from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
    }

    QString lote(const QString& Lote)
    {
        // Only product 25's lots are read. Lot quantities come back with six decimals (for example
        // "200.000000"), while the product's come back with three.
        return db.scalar("select QTD_EST from ESTOQUE_LOTE_VENDA where COD_PRODUTO = 25 and COD_LOTE = :L",
                         {Lote});
    }

    // The titles of the grid's visible columns, "a|b|c".
    static QString titulos(ui::DBGrid& Grade)
    {
        // Titles come from the columns themselves, not from their fields' labels.
        QStringList t;
        for (int i = 0; i < Grade.gridColumnCount(); ++i)
            if (Grade.column(i).visible)
                t << Grade.columnTitle(i);
        return t.join('|');
    }

    // Set by each call to movimenta.
    QString titulo, lido;
    const QString reserva = QString::fromUtf8("Quantidade de estoque menor que reserva!!!");
    const QString utilizada = QString::fromUtf8("Quantidade de estoque menor que já utilizada!!!");
    const QString invalida = QString::fromUtf8("Não foi digitado um valor válido!!!");
};

} // namespace

TEST_F(MovimentoTest, MovimentoEstoqueMovesTheProductStockFromWhatIsThereNow)
{
    abreForm({DMAcao->actConMovimentoEstoque, "TF_ConMovimentoEstoque",
              "Z.V.K - [Movimentação de estoque dos produtos]"});
    const struct
    {
        bool entrada;
        int embalagem;
        QString texto, mensagem, estoque, log;
    } casos[] = {
        {false, 0, "6", "", "4.000", "N|6.0000|10.0000|0||1|22.500"},
        {false, 0, "7", reserva, "10.000", ""},
        {true, 0, "2,5", "", "12.500", "S|2.5000|10.0000|0||1|22.500"},
        {true, 1, "1,2,5x", "", "11.250",
         "S|1.2500|10.0000|1||1|22.500"},            // the second comma and the letter ignored
        {true, 0, "0,0004", invalida, "10.000", ""}, // nothing at the stock's 3 decimals
    };
    auto form = abre<TF_ConMovimentoEstoque>();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        db.connection().execute(
            "update PRODUTO set QTD_EST = 10, QTD_A_FATURAR = 4 where COD_EMP = 1 and COD_PRODUTO = 1");
        db.connection().execute("delete from MOVIMENTO_ESTOQUE");
        ASSERT_TRUE(form->cdsConsulta.locate("COD_PRODUTO;COD_EMBALAGEM", {1, c.embalagem}));
        dialogs.clear();
        movimenta(*form, c.entrada, c.texto);
        // The title follows the direction, and the prompt starts with "0" selected.
        EXPECT_EQ(titulo,
                  QString(c.entrada ? "Z.V.K - [Acresentar no estoque]" : "Z.V.K - [Diminuir do estoque]") +
                      "|Digite a quantidade!!!|0");
        EXPECT_EQ(dialogs.lastMessage(), c.mensagem);
        EXPECT_EQ(estoque(1), c.estoque);
        EXPECT_EQ(log(), c.log);
        if (c.mensagem == invalida)
            continue; // nothing asked of the database
        // Read again, on the same row; both packages show the product's one stock.
        EXPECT_EQ(form->cdsConsulta.field("COD_EMBALAGEM").asInteger(), c.embalagem);
        EXPECT_EQ(form->cdsConsulta.field("QTD_EST").asDecimal().toString(), c.estoque);
        // 1 - embalagem switches between packages 0 and 1, so the other package of the same
        // product is checked too.
        ASSERT_TRUE(form->cdsConsulta.locate("COD_PRODUTO;COD_EMBALAGEM", {1, 1 - c.embalagem}));
        EXPECT_EQ(form->cdsConsulta.field("QTD_EST").asDecimal().toString(), c.estoque);
    }
    // The edit keeps exactly what the last case typed.
    EXPECT_EQ(lido, "0,0004");
}

TEST_F(MovimentoTest, EnterConfirmsTheQuantity)
{
    db.connection().execute("update PRODUTO set QTD_EST = 10 where COD_EMP = 1 and COD_PRODUTO = 1");
    auto form = abre<TF_ConMovimentoEstoque>("COD_PRODUTO;COD_EMBALAGEM", {1, 0});
    bool fechou = false;
    dialogs.answerForm([&](ui::Form& f) {
        auto& prompt = static_cast<TInputQuantidade&>(f);
        type(prompt.Edit, "2"); // over the quantity shown selected
        press(prompt.Edit, Qt::Key_Return);
        fechou = !prompt.isVisible();
    });
    form->btnEntrada->click();
    EXPECT_TRUE(fechou);
    // Return closes the prompt and confirms: 10 + 2 = 12.
    EXPECT_EQ(estoque(1), "12.000");
}

TEST_F(MovimentoTest, MovimentoEstoqueWritesNothingWithoutAQuantity)
{
    auto form = abre<TF_ConMovimentoEstoque>("COD_PRODUTO;COD_EMBALAGEM", {1, 0});
    // "5" is cancelled, while "0" and "," are confirmed. All three end in the invalid-value
    // message, with the stock left at 312 and no log row written.
    for (const auto& [texto, ok] :
         {std::pair{QString("5"), false}, {QString("0"), true}, {QString(","), true}}) {
        SCOPED_TRACE(texto.toStdString());
        dialogs.clear();
        movimenta(*form, true, texto, ok);
        EXPECT_EQ(dialogs.lastMessage(), invalida);
    }
    EXPECT_EQ(estoque(1), "312.000");
    EXPECT_EQ(db.count("MOVIMENTO_ESTOQUE"), 0);
}

TEST_F(MovimentoTest, MovimentoEstoqueListsTheLoggedCompanysProductsEvenWithAPackageOfNoUnits)
{
    db::Connection& cn = db.connection();
    // Company 2 and its product 900 must not appear, since only the logged company's products are
    // listed.
    cn.execute("insert into EMPRESA (COD_EMP, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF) values (2, "
               "'FILIAL', 1, 1, "
               "'GO')");
    cn.execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, ESTOQUEPORLOTE, TIPO_PROD, QTD_EST) "
               "values (2, 900, 'PRODUTO DA FILIAL', 'N', 'PA', 50)");
    cn.execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR) "
               "values (2, 900, 0, 'UN', 1)");
    // Package 0 of product 2 is set to hold no units, and it is still listed.
    cn.execute(
        "update EMBALAGEM set QTD_A_RETIRAR = 0 where COD_EMP = 1 and COD_PRODUTO = 2 and COD_EMBALAGEM = 0");
    auto form = abre<TF_ConMovimentoEstoque>();
    EXPECT_FALSE(form->cdsConsulta.locate("COD_PRODUTO", {900}));
    EXPECT_TRUE(form->cdsConsulta.locate("COD_PRODUTO;COD_EMBALAGEM", {2, 0}));
    EXPECT_FALSE(form->cdsConsulta.locate("COD_PRODUTO", {25})); // kept by lot
    // The list holds one row for each package of company 1's products that are not kept by lot.
    EXPECT_EQ(
        form->cdsConsulta.recordCount(),
        db.scalar(
              "select count(*) from PRODUTO p join EMBALAGEM e on e.COD_EMP = p.COD_EMP and e.COD_PRODUTO = "
              "p.COD_PRODUTO where p.COD_EMP = 1 and p.ESTOQUEPORLOTE = 'N'")
            .toInt());

    EXPECT_EQ(titulos(*form->dbgrdConsulta),
              QString::fromUtf8("Cód. Produto|Descrição do produto|Desc. Complementar|Cód + Emb.|"
                                "Embalagem|Qtd. estoque|Qtd. a faturar|Cód. Fornecedor"));
    QString exportadas;
    dialogs.answerForm([&](ui::Form& f) {
        auto& exportacao = static_cast<TfrmExportacaoBasico&>(f);
        // The export dialog offers the columns checked as the grid's visible titles.
        exportadas = exportacao.CamposMarcados(*exportacao.CheckListBox1).join('|');
        f.close();
    });
    EXPECT_EQ(form->Exportardadosparaexcel1->text(), "&Exportar dados para excel");
    form->Exportardadosparaexcel1->trigger();
    EXPECT_EQ(exportadas, titulos(*form->dbgrdConsulta));
    EXPECT_EQ(form->edtMin->text(), "10");
    form->edtMin->selectAll();
    // Only digits are kept, so "2a,5" becomes "25".
    type(form->edtMin, "2a,5");
    EXPECT_EQ(form->edtMin->text(), "25");
    EXPECT_EQ(form->btnSaida->toolTip().contains("Saida na quantidade de produtos"), true);
    form->cdsConsulta.first();
    savePicture(*form, "con_movimento_estoque.png");
}

TEST_F(MovimentoTest, MovimentoEstoqueLoteMovesTheLotOnlyAndKeepsWhatItUsed)
{
    abreForm({DMAcao->actConMovimentoEstoqueLote, "TF_ConMovimentoEstoqueLote",
              "Z.V.K - [Movimentação de estoque dos produtos por lote]"});
    // The quote in the lot name is doubled inside the SQL literal.
    db.connection().execute("insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, QTD_EST, QTD_UTILIZADA) "
                            "values (25, 'L''01', 10, 0)");
    // Lot L250312A starts at 240; taking out 40 leaves 200, and the product's 600 does not move.
    auto form = abre<TF_ConMovimentoEstoqueLote>("COD_PRODUTO;COD_EMBALAGEM;COD_LOTE", {25, 0, "L250312A"});
    movimenta(*form, false, "40");
    EXPECT_EQ(lote("L250312A"), "200.000000");
    EXPECT_EQ(estoque(25), "600.000"); // the product's total is its own
    EXPECT_EQ(log(), "N|40.0000|240.0000|0|L250312A|1|4.100");
    EXPECT_EQ(form->cdsConsulta.field("QTD_EST").displayText(), "200");
    EXPECT_EQ(form->cdsConsulta.field("COD_LOTE").asString(), "L250312A");

    // With 180 used, taking out 21 would leave 179 and is refused, while 20 leaves exactly 180 and
    // is allowed.
    db.connection().execute("update ESTOQUE_LOTE_VENDA set QTD_UTILIZADA = 180 where COD_LOTE = 'L250312A'");
    movimenta(*form, false, "21");
    EXPECT_EQ(dialogs.lastMessage(), utilizada);
    EXPECT_EQ(lote("L250312A"), "200.000000");
    dialogs.clear();
    movimenta(*form, false, "20"); // leaves exactly what was used
    EXPECT_EQ(dialogs.lastMessage(), "");
    EXPECT_EQ(lote("L250312A"), "180.000000");

    ASSERT_TRUE(form->cdsConsulta.locate("COD_LOTE;COD_EMBALAGEM", {"L'01", 1}));
    // The quoted lot on package 1 goes from 10 to 12,5, and the log row records the lot and the
    // package.
    movimenta(*form, true, "2,5");
    EXPECT_EQ(lote("L'01"), "12.500000");
    EXPECT_EQ(db.scalar("select NUM_LOTE || '|' || COD_EMB from MOVIMENTO_ESTOQUE where TIP_ENTRADA = 'S'"),
              "L'01|1");

    EXPECT_EQ(titulos(*form->dbgrdConsulta),
              QString::fromUtf8("Código|Descrição do produto|Cód. Produto|Embal.|Qtd. Total|Qtd.|"
                                "Qtd. Utilizada|Qtd. Disponível |Núm. Lote"));
    // The lot form has no print button.
    EXPECT_EQ(form->Button1, nullptr);
    savePicture(*form, "con_movimento_estoque_lote.png");
}

TEST_F(MovimentoTest, MovimentoEstoqueRefusedByTheDatabaseWritesNoLog)
{
    db::Connection& cn = db.connection();
    cn.execute("create exception E_TESTE_ESTOQUE 'Estoque bloqueado para inventario'");
    // The trigger refuses any change to a product's stock.
    cn.execute("create trigger T_TESTE_ESTOQUE for PRODUTO before update as begin "
               "if (new.QTD_EST <> old.QTD_EST) then exception E_TESTE_ESTOQUE; end");
    auto form = abre<TF_ConMovimentoEstoque>("COD_PRODUTO;COD_EMBALAGEM", {1, 0});
    movimenta(*form, true, "5");
    EXPECT_TRUE(dialogs.lastMessage().contains("Estoque bloqueado para inventario"))
        << dialogs.lastMessage().toStdString();
    // The refused change leaves no log row, the stock stays at 312, and the list stays on product
    // 1.
    EXPECT_EQ(db.count("MOVIMENTO_ESTOQUE"), 0);
    EXPECT_EQ(estoque(1), "312.000");
    EXPECT_EQ(form->cdsConsulta.field("COD_PRODUTO").asInteger(), 1);
}

TEST_F(MovimentoTest, MovimentoEstoqueMeetsOtherWorkstationsChangesAndCountsThem)
{
    db.connection().execute(
        "update PRODUTO set QTD_EST = 10, QTD_A_FATURAR = 4 where COD_EMP = 1 and COD_PRODUTO = 1");
    auto form = abre<TF_ConMovimentoEstoque>("COD_PRODUTO;COD_EMBALAGEM", {1, 0});
    {
        // Another workstation takes 6 out at the same moment and commits first: 4 are left, all reserved.
        db::Connection outra;
        outra.open(db.params());
        outra.startTransaction();
        // The other connection takes 6 out of 10 and logs it, leaving 4, which are all reserved.
        outra.execute("update PRODUTO set QTD_EST = QTD_EST - 6 where COD_EMP = 1 and COD_PRODUTO = 1");
        outra.execute(
            "insert into MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_EMB, COD_USUARIO, TIP_ENTRADA, "
            "QTD_MOVIMENTO, DAT_MOVIMENTO, QTD_EST, HORA_MOVI) values (1, 1, 0, 2, 'N', 6, current_date, 10, "
            "current_time)");
        CommitWhenWaitedOn confirma(outra, db.params(), "with lock");
        movimenta(*form, false, "6");
        confirma.join();
        EXPECT_EQ(confirma.failure(), "");
    }
    // The second request for 6 is measured against the committed 4 and refused for the
    // reservation; the only log row is the other connection's.
    EXPECT_EQ(dialogs.lastMessage(), reserva);
    EXPECT_EQ(estoque(1), "4.000");
    EXPECT_EQ(db.count("MOVIMENTO_ESTOQUE"), 1);

    {
        // An entry of 6 units saved while 2,5 are put in: both count.
        db::Connection outra;
        outra.open(db.params());
        outra.startTransaction();
        // An entry item of 1 box of 6 units, saved by the other connection, while this form puts
        // in 2,5.
        outra.execute(
            "insert into NOTA_ITENS_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, COD_PRODUTO, "
            "COD_PROD_EMB, QTD_A_RETIRAR, QTD_COMPRA) values (1, 777, '1', 1, 1, 10, 6, 1)");
        CommitWhenWaitedOn confirma(outra, db.params(), "with lock");
        dialogs.clear();
        movimenta(*form, true, "2,5");
        confirma.join();
        EXPECT_EQ(confirma.failure(), "");
    }
    EXPECT_EQ(dialogs.lastMessage(), "");
    // 4 + 6 + 2,5 = 12,5, and the log's stock before is 10 (4 + 6), read after the other's commit.
    EXPECT_EQ(estoque(1), "12.500");
    EXPECT_EQ(db.scalar("select QTD_EST from MOVIMENTO_ESTOQUE where TIP_ENTRADA = 'S'"), "10.0000");
}

TEST_F(MovimentoTest, ImprimirMovimentacaoPrintsTheMovementsOfTheLastMinutes)
{
    auto form = abre<TF_ConMovimentoEstoque>("COD_PRODUTO;COD_EMBALAGEM", {1, 0});
    // With no handler, printing ends in an error message, and clearing the minutes asks for them.
    DMAcao->actRelMovEst->setHandler(nullptr); // the report is not there
    form->Button1->click();
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Erro na impressão da movimentação."));
    form->edtMin->clear();
    form->Button1->click();
    EXPECT_EQ(dialogs.lastMessage(), "Informe os minutos.");

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("movimento.pdf");
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    SaidaEmArquivo(DMPrincipal->RvSystem, pdf, pasta.filePath("impressora.pdf"));
    LigaAcoesRelatorio(*DMAcao);
    // A movement dated 20 minutes ago is outside the 10-minute window typed below, so its product
    // is left out of the report.
    db.connection().execute(
        "insert into MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_EMB, COD_USUARIO, TIP_ENTRADA, "
        "QTD_MOVIMENTO, DAT_MOVIMENTO, QTD_EST, HORA_MOVI) select 1, 3, 0, 1, 'S', 7, "
        "cast(t as date), 1260, cast(t as time) from (select dateadd(-20 minute to "
        "current_timestamp) as t from rdb$database)");
    movimenta(*form, true, "2,5");
    ASSERT_TRUE(form->cdsConsulta.locate("COD_PRODUTO;COD_EMBALAGEM", {2, 0}));
    movimenta(*form, false, "4");
    // Typed into the box that was cleared above.
    type(form->edtMin, "10");
    form->Button1->click();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.lastMessage().toStdString();
    const QString texto = pdfPages(pdf).join('\n');
    EXPECT_TRUE(texto.contains("ARROZ TIPO 1 AGULHINHA 5KG")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("ARROZ TIPO 1 AGULHINHA 1KG"));
    EXPECT_FALSE(texto.contains("ARROZ PARBOILIZADO 1KG"));
    EXPECT_EQ(int(Filtro.CodCarga), -1);
    DMRelatorio.reset();
}

// Searching any column by the value its first row shows lists that row: every column is named as
// the query computes it (a product's code is in three of the joined tables, the lots' quantities are
// computed).
TEST_F(MovimentoTest, EachColumnSearchesByTheValueItShows)
{
    // Each filter choice is applied, and the first row's shown value for that column is typed and
    // searched. The search must show no message and must list that row's product. An empty search
    // then lists everything again before the next column is tried.
    auto confere = [this](TF_ConMovimentoEstoque& form) {
        for (int i = 0; i < form.cbbFiltro->count(); ++i) {
            form.cbbFiltro->setCurrentIndex(i);
            form.cbbFiltroChange();
            form.cdsConsulta.first();
            const data::Field& campo = form.cdsConsulta.field(form.CamposFiltro[i]);
            // A column that is null on the first row has nothing to search for, so it is skipped.
            if (campo.isNull())
                continue; // nothing to type
            const QString valor = campo.displayText();
            SCOPED_TRACE(form.CamposFiltro[i].toStdString() + " = " + valor.toStdString());
            const QString codigo = form.cdsConsulta.field("COD_PRODUTO").asString();
            typeOver(form.EdtPesquisa, valor);
            click(form.btnBusca);
            EXPECT_EQ(dialogs.messages().join('\n'), "");
            dialogs.clear();
            EXPECT_TRUE(form.cdsConsulta.locate("COD_PRODUTO", {codigo.toInt()}));
            typeOver(form.EdtPesquisa, {});
            click(form.btnBusca);
        }
    };
    confere(*abre<TF_ConMovimentoEstoque>());
    confere(*abre<TF_ConMovimentoEstoqueLote>());
}
