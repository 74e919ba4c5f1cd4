// Grid exports read back from the .xlsx files written: cells, number formats, header, names.
#include "comum/forms/U_ExportacaoBasico.h"
#include "CadastroTeste.h"
#include "LeitorXlsx.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckListBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QUrl>

// Stands for the program that shows a document.
class Visualizador : public QObject
{
    Q_OBJECT

public:
    // URLs received through abre, in order, so the viewing test can prove that only one file was
    // opened.
    QList<QUrl> abertos;

public slots:
    // QDesktopServices::setUrlHandler invokes this method by name with a QUrl, so it has to stay a
    // slot with this signature.
    void abre(const QUrl& url) { abertos << url; }
};

namespace {

// The executable's folder of a test, where "Planilhas" goes.
class PastaExecutavel
{
public:
    // The variable points at the temporary folder for the lifetime of the object, and the
    // destructor removes it so later tests do not see a folder that has been deleted.
    PastaExecutavel() { qputenv("ZVK_EXE_DIR", m_dir.path().toUtf8()); }
    ~PastaExecutavel() { qunsetenv("ZVK_EXE_DIR"); }
    QString planilhas() const { return m_dir.path() + "/Planilhas/"; }

private:
    // QTemporaryDir deletes the folder and everything written under it when the fixture ends.
    QTemporaryDir m_dir;
};

// A grid over rows in memory: code, name, a value shown with two decimals, a date, a moment and a
// hidden column.
struct Grade
{
    Grade()
    {
        cds.addField("COD", data::FieldType::Integer).setDisplayWidth(4);
        cds.addField("NOME", data::FieldType::String, 30).setDisplayWidth(25);
        // Three decimals are kept while the display format shows two, so a read-back of 1234.57
        // rather than 1234.567 shows that the export writes the shown value.
        cds.addField("VALOR", data::FieldType::Decimal, 0, data::FieldKind::Data, 3)
            .setDisplayFormat(",0.00");
        cds.addField("DATA", data::FieldType::Date);
        cds.addField("QUANDO", data::FieldType::DateTime);
        cds.addField("OCULTO", data::FieldType::String, 5);
        cds.createDataSet();
        grid.setDataSource(&ds);
        grid.addColumn("COD", "Código");
        grid.addColumn("NOME", "Nome");
        grid.addColumn("VALOR", "Valor");
        grid.addColumn("DATA", "Data");
        grid.addColumn("QUANDO", "Quando");
        grid.addColumn("OCULTO", "Oculto");
        // The column is read, changed and written back with setColumn. It still appears in
        // titulos(), so the tests check that a hidden column is left out even when it is asked
        // for.
        ui::GridColumn oculta = grid.column(5);
        oculta.visible = false;
        grid.setColumn(5, oculta);
    }
    // Default-constructed dates are invalid and are not set, which leaves those fields empty for
    // rows that test empty date cells.
    void linha(int cod, const QString& nome, const QString& valor, QDate data = {}, QDateTime quando = {})
    {
        cds.append();
        cds.field("COD").setValue(cod);
        cds.field("NOME").setValue(nome);
        cds.field("VALOR").setText(valor);
        if (data.isValid())
            cds.field("DATA").setValue(data);
        if (quando.isValid())
            cds.field("QUANDO").setValue(quando);
        // The hidden column always has content, so its absence from the sheet cannot come from an
        // empty value.
        cds.field("OCULTO").setValue("x");
        cds.post();
    }
    QStringList titulos() const { return {"Código", "Nome", "Valor", "Data", "Quando", "Oculto"}; }

    data::ClientDataSet cds;
    data::DataSource ds{&cds};
    ui::DBGrid grid;
};

// The spreadsheet serial day number is days since 1899-12-30 plus the fraction of the day.
// 2024-03-05 14:30:15 gives 45356 + 52215000/86400000 ≈ 45356.60434.
double serial(const QDateTime& momento)
{
    return QDate(1899, 12, 30).daysTo(momento.date()) + momento.time().msecsSinceStartOfDay() / 86400000.0;
}

class ExportacaoTest : public ::testing::Test
{
protected:
    ExportacaoTest()
    {
        // Any dialog the test did not script fails the test instead of waiting for input.
        dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    }
    // Exports the grid as the dialog's OK does, answering the save dialog with the default name.
    QString exporta(bool todos = true, const QStringList& campos = {})
    {
        dialogs.answerFile(pasta.planilhas() + "Planilha_ZVK");
        return frm.ExportaExcel(g.grid, campos.isEmpty() ? g.titulos() : campos, " ", false, todos, false);
    }

    ui::DialogScript dialogs;
    PastaExecutavel pasta;
    Grade g;
    TfrmExportacaoBasico frm;
};

} // namespace

TEST_F(ExportacaoTest, CellsAreWhatTheGridShowsWithTheFormatOfTheirType)
{
    const QDateTime quando(QDate(2024, 3, 5), QTime(14, 30, 15));
    g.linha(1, "Arroz", "1234,567", QDate(2024, 3, 5), quando);
    g.linha(-2, "Feijão", "-0,5");
    // Moves to the second record, so that recNo() being 1 afterwards shows that the export puts
    // the cursor back on the first record.
    g.cds.next();
    const QString arquivo = exporta();

    EXPECT_EQ(arquivo, pasta.planilhas() + "Planilha_ZVK.xlsx");
    // The save dialog is the first dialog shown; the confirmation message comes after it.
    const ui::DialogScript::Shown& salvar = dialogs.shown().at(0);
    EXPECT_EQ(salvar.file.title, "Salvar planilha gerada pelo sistema " + ui::Application::title());
    EXPECT_EQ(salvar.file.fileName, "Planilha_ZVK");
    EXPECT_EQ(QDir(salvar.file.initialDir), QDir(pasta.planilhas()));
    EXPECT_EQ(dialogs.lastMessage(),
              "Planilha salva no seguinte diretório\r" + pasta.planilhas() + "Planilha_ZVK");
    EXPECT_EQ(dialogs.last()->caption, "Atenção - " + ui::Application::title());
    EXPECT_EQ(g.cds.recNo(), 1); // left on the first record

    const LeitorXlsx xlsx(arquivo);
    ASSERT_TRUE(xlsx.valido());
    EXPECT_EQ(xlsx.planilhas(), QStringList{"Plan1"});
    // One header row plus the two data rows.
    EXPECT_EQ(xlsx.linhas(), 3);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(xlsx.celula(0, c).valor, g.titulos()[c]);
        EXPECT_TRUE(xlsx.celula(0, c).negrito);
    }
    EXPECT_FALSE(xlsx.existe(0, 5));            // the hidden column
    // floor drops any fractional part of the stored width. "Código" has 6 characters, more than
    // the display width of 4, so the title's length sets the width.
    EXPECT_EQ(std::floor(xlsx.largura(0)), 6);  // the title's length
    EXPECT_EQ(std::floor(xlsx.largura(1)), 25); // the field's display width

    // Excel-style codes that show negatives in red parentheses, one for integers and one with two
    // decimals.
    const QString inteiro = "#,##0_);[Red](#,##0)", decimal = "#,##0.00_);[Red](#,##0.00)";
    EXPECT_EQ(xlsx.celula(1, 0).valor, "1");
    EXPECT_EQ(xlsx.celula(1, 0).formato, inteiro);
    EXPECT_EQ(xlsx.celula(2, 0).valor, "-2");
    EXPECT_TRUE(xlsx.celula(1, 1).texto);
    EXPECT_EQ(xlsx.celula(2, 1).valor, "Feijão");
    EXPECT_EQ(xlsx.celula(1, 1).formato, "");
    EXPECT_DOUBLE_EQ(xlsx.celula(1, 2).valor.toDouble(), 1234.57); // as shown, two decimals
    EXPECT_EQ(xlsx.celula(1, 2).formato, decimal);
    EXPECT_DOUBLE_EQ(xlsx.celula(2, 2).valor.toDouble(), -0.5);
    // A Date field exports as the serial at midnight, 45356 for 2024-03-05.
    EXPECT_DOUBLE_EQ(xlsx.celula(1, 3).valor.toDouble(), serial(QDateTime(QDate(2024, 3, 5), QTime())));
    EXPECT_EQ(xlsx.celula(1, 3).formato, "dd/mm/yyyy");
    // The day fraction is not exact in a double; 1e-9 of a day is under a tenth of a millisecond.
    EXPECT_NEAR(xlsx.celula(1, 4).valor.toDouble(), serial(quando), 1e-9);
    EXPECT_EQ(xlsx.celula(1, 4).formato, "dd/mm/yyyy hh:mm:ss AM/PM");
    EXPECT_EQ(xlsx.celula(2, 3).valor, ""); // no date: an empty cell that keeps the format
    EXPECT_EQ(xlsx.celula(2, 3).formato, "dd/mm/yyyy");
}

TEST_F(ExportacaoTest, ASecondExportUnderTheSameNameTakesTheNextNumber)
{
    g.linha(1, "Primeira", "1");
    EXPECT_EQ(exporta(), pasta.planilhas() + "Planilha_ZVK.xlsx");
    // The same row is changed, so the second file's different name cell proves the first file was
    // not overwritten.
    g.cds.edit();
    g.cds.field("NOME").setValue("Segunda");
    g.cds.post();
    // The same name is answered again, and the export appends 2 and then 3.
    EXPECT_EQ(exporta(), pasta.planilhas() + "Planilha_ZVK2.xlsx");
    EXPECT_EQ(dialogs.lastMessage(),
              "Planilha salva no seguinte diretório\r" + pasta.planilhas() + "Planilha_ZVK2");
    EXPECT_EQ(exporta(), pasta.planilhas() + "Planilha_ZVK3.xlsx");
    EXPECT_EQ(LeitorXlsx(pasta.planilhas() + "Planilha_ZVK.xlsx").celula(1, 1).valor, "Primeira");
    EXPECT_EQ(LeitorXlsx(pasta.planilhas() + "Planilha_ZVK2.xlsx").celula(1, 1).valor, "Segunda");
}

TEST_F(ExportacaoTest, SelectedRowsOnlyWritesTheSelectedRows)
{
    for (int i = 1; i <= 4; ++i)
        g.linha(i, "Linha " + QString::number(i), "0");
    g.grid.setOptions(g.grid.options() | ui::DBGrid::RowSelect);
    // recNo is 1-based, so this is the row with code 3; with RowSelect alone only the current row
    // counts as selected.
    g.cds.setRecNo(3); // a grid that selects one row: the current one
    LeitorXlsx uma(exporta(false));
    ASSERT_TRUE(uma.valido());
    EXPECT_EQ(uma.linhas(), 2);
    EXPECT_EQ(uma.celula(1, 0).valor, "3");

    g.grid.setOptions(g.grid.options() | ui::DBGrid::MultiSelect);
    auto* selecao = g.grid.selectionModel();
    selecao->clearSelection();
    // These are 0-based model rows, the codes 4 and 2. They are selected out of order, and the
    // sheet lists them in grid order, 2 then 4.
    for (int row : {3, 1})
        selecao->select(g.grid.model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    LeitorXlsx duas(exporta(false));
    EXPECT_EQ(duas.linhas(), 3);
    EXPECT_EQ(duas.celula(1, 0).valor, "2");
    EXPECT_EQ(duas.celula(2, 0).valor, "4");
}

TEST_F(ExportacaoTest, CancellingTheSaveDialogWritesNothing)
{
    g.linha(1, "Arroz", "1");
    // An empty file answer stands for cancelling the save dialog.
    dialogs.answerFile("");
    EXPECT_EQ(frm.ExportaExcel(g.grid, g.titulos(), " ", false, true, false), "");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Nothing may be written under Planilhas.
    EXPECT_TRUE(QDir(pasta.planilhas()).isEmpty());
}

TEST_F(ExportacaoTest, ViewingTheDocumentOpensTheFileWritten)
{
    g.linha(1, "Arroz", "1");
    Visualizador visualizador;
    // File URLs go to the Visualizador instead of the system viewer. The handler is removed before
    // the assertion, so it does not outlive the test even when the assertion fails.
    QDesktopServices::setUrlHandler("file", &visualizador, "abre");
    // Because this export does not ask for viewing, the single URL expected below can only come
    // from the second export.
    exporta(); // not asked to show it
    dialogs.answerFile(pasta.planilhas() + "Planilha_ZVK");
    // The last argument true asks for the written file to be shown.
    const QString comVer = frm.ExportaExcel(g.grid, g.titulos(), " ", false, true, true);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(visualizador.abertos, QList<QUrl>{QUrl::fromLocalFile(comVer)});
}

TEST_F(ExportacaoTest, AHundredThousandRowsMakeAValidWorkbook)
{
    constexpr int Linhas = 100000;
    {
        // The braces end congelado's scope before the export, so whatever it holds back during the
        // 100,000 appends is released first.
        data::ControlsDisabled congelado(g.cds);
        for (int i = 1; i <= Linhas; ++i)
            g.linha(i, "Cliente " + QString::number(i), QString::number(i) + ",25",
                    QDate(2024, 1, 1).addDays(i % 365));
    }
    // Only four titles are passed, so the export has no column 4, which existe(1, 4) checks.
    const LeitorXlsx xlsx(exporta(true, {"Código", "Nome", "Valor", "Data"}));
    ASSERT_TRUE(xlsx.valido());
    EXPECT_EQ(xlsx.linhas(), Linhas + 1);
    EXPECT_EQ(xlsx.celula(0, 3).valor, "Data");
    EXPECT_FALSE(xlsx.existe(1, 4));
    // The first, a middle and the last data row; the sheet row equals the code because row 0 is
    // the header.
    for (int i : {1, 54321, Linhas}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(xlsx.celula(i, 0).valor, QString::number(i));
        EXPECT_EQ(xlsx.celula(i, 1).valor, "Cliente " + QString::number(i));
        // i + 0.25 is exact in binary, so EXPECT_DOUBLE_EQ does not depend on rounding.
        EXPECT_DOUBLE_EQ(xlsx.celula(i, 2).valor.toDouble(), i + 0.25);
        EXPECT_EQ(xlsx.celula(i, 2).formato, "#,##0.00_);[Red](#,##0.00)");
        EXPECT_DOUBLE_EQ(xlsx.celula(i, 3).valor.toDouble(),
                         serial(QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime())));
    }
    // The progress bar ends at the number of rows written.
    EXPECT_EQ(frm.ProgressBar1->value(), Linhas);
}

TEST_F(CadastroTest, TheListsPopupExportsTheColumnsTickedInTheDialog)
{
    struct Case
    {
        const char* what;
        QList<int> desmarcados;
        QStringList cabecalho;
    };
    const Case cases[] = {
        {"one column unticked", {0}, {"Descrição bairro"}},
        {"every column unticked: an empty workbook", {0, 1}, {}},
    };
    PastaExecutavel pasta;
    TF_TesteBairro form(*dm);
    form.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callback runs when the export dialog opens. Both columns are expected ticked on each
        // run, so the dialog starts fresh every time. The listed items are unticked before OK is
        // clicked.
        dialogs.answerForm([&](ui::Form& f) {
            auto& dlg = static_cast<TfrmExportacaoBasico&>(f);
            EXPECT_EQ(dlg.windowTitle(), "Exportação de dados - [ Dados dos clientes]");
            EXPECT_EQ(dlg.CheckListBox1->checkedItems(), QStringList({"Código", "Descrição bairro"}));
            for (int i : c.desmarcados)
                dlg.CheckListBox1->setChecked(i, false);
            click(dlg.BitBtn1);
        });
        // The case description serves as the file name under Planilhas.
        const QString nome = pasta.planilhas() + c.what;
        dialogs.answerFile(nome);
        form.E1->trigger();
        const LeitorXlsx xlsx(nome + ".xlsx");
        ASSERT_TRUE(xlsx.valido());
        QStringList cabecalho;
        // The header is read up to the first missing cell, so an empty workbook gives an empty
        // list.
        for (int col = 0; xlsx.existe(0, col); ++col)
            cabecalho << xlsx.celula(0, col).valor;
        EXPECT_EQ(cabecalho, c.cabecalho);
        // With no column ticked the sheet has no rows at all. Otherwise it holds one row per
        // BAIRRO record plus the header.
        EXPECT_EQ(xlsx.linhas(), c.cabecalho.isEmpty() ? 0 : db.count("BAIRRO") + 1);
    }
}

#include "U_ExportacaoBasicoTest.moc"
