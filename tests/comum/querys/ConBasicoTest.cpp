#include "ConsultaTeste.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/StatusBar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace {

// The column chosen in the combo as a user does it, from the keyboard.
void escolhe(TF_ConBasico& form, int item)
{
    press(form.cbbFiltro, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        press(form.cbbFiltro, Qt::Key_Down);
}

// Pasted with Ctrl+V (whose key text is the control character, as a keyboard sends it).
void cola(QWidget* edit, const QString& texto)
{
    QGuiApplication::clipboard()->setText(texto);
    activate(edit);
    edit->setFocus();
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
}

QList<qint64> ordenados(QList<qint64> codigos)
{
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

QList<qint64> faixa(qint64 de, qint64 ate)
{
    QList<qint64> r;
    for (qint64 i = de; i <= ate; ++i)
        r << i;
    return r;
}

} // namespace

TEST_F(ConsultaTest, OpensWithFiftyRowsAndReadsFiftyMoreWhenTheGridReachesTheEnd)
{
    TF_ConTeste form(Todos);
    mostra(form);
    data::ClientDataSet& cds = form.cdsConsulta;
    EXPECT_EQ(cds.recordCount(), 50);
    EXPECT_EQ(form.dbgrdConsulta->model()->rowCount(), 50);
    // The rows of the list, not those read so far.
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 120");
    EXPECT_EQ(form.cbbFiltro->currentText(), QString::fromUtf8("Código"));
    EXPECT_EQ(form.LblPesquisa->text(), QString::fromUtf8("Buscando por Código"));

    QScrollBar* barra = form.dbgrdConsulta->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    barra->setValue(barra->maximum());
    EXPECT_EQ(cds.recordCount(), 100);
    EXPECT_EQ(form.dbgrdConsulta->model()->rowCount(), 100);
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 120");
    EXPECT_EQ(cds.recNo(), 1) << "scrolling reads rows without moving the cursor";

    // Down on the last row read brings the next packet and goes on into it.
    cds.setRecNo(100);
    press(form.dbgrdConsulta, Qt::Key_Down);
    EXPECT_EQ(cds.recordCount(), 120);
    EXPECT_EQ(cds.field("COD").asInteger(), 101);
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 120");
}

TEST_F(ConsultaTest, ATitleClickSortsAscendingWithoutCaseUntilASearchReplacesTheRows)
{
    TF_ConTeste form(QString(Todos) + " where COD <= 4");
    mostra(form);
    data::ClientDataSet& cds = form.cdsConsulta;
    ui::DBGrid* grid = form.dbgrdConsulta;

    clicaTitulo(grid, 1);
    EXPECT_EQ(codigos(cds), (QList<qint64>{1, 4, 2, 3})); // ABACAXI, AGUA D'OESTE, alface, BETERRABA
    EXPECT_EQ(grid->column(1).titleColor, QColor(255, 0, 0));
    EXPECT_EQ(grid->column(0).titleColor, QColor(0, 0, 128));
    EXPECT_EQ(form.cbbFiltro->currentText(), QString::fromUtf8("Descrição"));
    EXPECT_EQ(form.EdtPesquisa->dataField(), "DES");
    clicaTitulo(grid, 1);
    EXPECT_EQ(codigos(cds), (QList<qint64>{1, 4, 2, 3})) << "a title click always sorts ascending";
    clicaTitulo(grid, 2);
    EXPECT_EQ(codigos(cds), (QList<qint64>{1, 2, 3, 4}));

    clicaTitulo(grid, 1);
    click(form.btnBusca); // nothing typed: every row, in the statement's order
    EXPECT_NE(codigos(cds), (QList<qint64>{1, 4, 2, 3}));
    EXPECT_EQ(cds.indexName(), "");
    EXPECT_EQ(grid->column(1).titleColor, QColor(255, 0, 0)) << "the title colours stay";
    clicaTitulo(grid, 1);
    EXPECT_EQ(codigos(cds), (QList<qint64>{1, 4, 2, 3}));
}

TEST_F(ConsultaTest, AColumnChosenInTheComboMovesToTheSecondPlace)
{
    TF_ConTeste form(Todos);
    mostra(form);
    escolhe(form, 3);
    EXPECT_EQ(form.dbgrdConsulta->column(0).fieldName, "COD");
    EXPECT_EQ(form.dbgrdConsulta->column(1).fieldName, "DAT");
    EXPECT_EQ(form.LblPesquisa->text(), "Buscando por DAT");
    EXPECT_EQ(form.EdtPesquisa->dataField(), "DAT");
    EXPECT_EQ(form.cdsConsulta.indexName(), "DAT");
    // The combo still searches by its own list.
    EXPECT_EQ(form.CamposFiltro, (QStringList{"COD", "DES", "VLR", "DAT", "MOMENTO", "FATOR"}));

    type(form.EdtPesquisa, "12/02/2024");
    EXPECT_EQ(form.cdsConsulta.recNo(), 1) << "no incremental search on a date column";
}

TEST_F(ConsultaTest, TypingMovesToTheNearestRowReadingAsFarAsItNeeds)
{
    TF_ConTeste form(Todos);
    mostra(form);
    data::ClientDataSet& cds = form.cdsConsulta;
    type(form.EdtPesquisa, "110");
    EXPECT_EQ(cds.field("COD").asInteger(), 110);
    EXPECT_EQ(form.dbgrdConsulta->model()->rowCount(), 120);
    EXPECT_EQ(form.dbgrdConsulta->currentIndex().row(), cds.recNo() - 1) << "the grid shows the row found";

    clicaTitulo(form.dbgrdConsulta, 1);
    type(form.EdtPesquisa, "al");
    EXPECT_EQ(cds.field("DES").asString(), "alface");
    type(form.EdtPesquisa, "x");
    EXPECT_EQ(cds.field("DES").asString(), "BETERRABA") << "nothing is ALX: the next row";
}

struct Busca
{
    int coluna; // item of the combo
    const char* texto;
    QList<qint64> codigos;
};

TEST_F(ConsultaTest, TheSearchButtonListsTheRowsOfTheTypedValueReadAsTheColumnsType)
{
    const QList<qint64> todos = faixa(1, 120);
    const QList<Busca> buscas = {
        {1, "tem 11", QList<qint64>{11} + faixa(110, 119)},
        {1, "d'oeste", {4}},
        {1, "' or ''='", {}},
        {1, "abcdefghijklmnopqrstuvwxyzabcd", {}}, // as long as the column: longer as a pattern
        {0, "42", {42}},
        {2, "63", {42}},
        {2, "1,5", {1}},
        {3, "12/02/2024", {42}}, // day first: 2 December would find nothing
        {3, "12/2/24", {42}},    // read as the date format reads it: a two-digit year
        {4, "12/02/2024", {42}}, // a date-time column: that day at midnight
        // No condition (a double column takes none): the base query, read as at the opening.
        {5, "3", todos},
        {1, "", todos},
    };
    for (const Busca& b : buscas) {
        SCOPED_TRACE(std::string(b.texto) + " in item " + std::to_string(b.coluna));
        TF_ConTeste form(Todos);
        mostra(form);
        escolhe(form, b.coluna);
        type(form.EdtPesquisa, QString::fromUtf8(b.texto));
        click(form.btnBusca);
        QCoreApplication::processEvents(); // the list's count runs after its first screen
        // A condition lists its rows at once; the base query its first 50 and the rest as the grid
        // needs them. Either way the status bar tells every row the search found.
        EXPECT_EQ(form.statRegistro->panelText(0),
                  " Quantidade de registros : " + QString::number(b.codigos.size()));
        EXPECT_EQ(form.cdsConsulta.isComplete(), b.codigos != todos);
        form.cdsConsulta.last();
        EXPECT_EQ(ordenados(codigos(form.cdsConsulta)), b.codigos);
        EXPECT_TRUE(form.EdtPesquisa->hasFocus());
    }
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(ConsultaTest, TextThatIsNotANumberOrADateIsRefusedWithoutAQuery)
{
    const QList<std::tuple<int, const char*, const char*, const char*>> casos = {
        {0, "1 or 1=1", "111", "Digite um número inteiro para buscar por Código."},
        {2, "1; delete from CONSULTA_TESTE", "1", "Digite um número para buscar por VLR."},
        {3, "2024-02-12", "2024-02-12", "Digite a data no formato dd/mm/aaaa para buscar por DAT."},
        {3, "31/02/2024", "31/02/2024", "Digite a data no formato dd/mm/aaaa para buscar por DAT."},
    };
    for (const auto& [coluna, texto, colado, mensagem] : casos) {
        SCOPED_TRACE(texto);
        TF_ConTeste form(Todos);
        mostra(form);
        escolhe(form, coluna);
        cola(form.EdtPesquisa, QString::fromUtf8(texto));
        EXPECT_EQ(form.EdtPesquisa->text(), QString::fromUtf8(colado))
            << "a paste keeps what the column takes";
        form.EdtPesquisa->setText(QString::fromUtf8(texto)); // the text, however it came
        const QList<qint64> antes = codigos(form.cdsConsulta);
        click(form.btnBusca);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(mensagem));
        EXPECT_EQ(codigos(form.cdsConsulta), antes) << "the list keeps its rows";
        dialogs.clear();
    }
    EXPECT_EQ(db.count("CONSULTA_TESTE"), 120);
}

TEST_F(ConsultaTest, TheConditionFollowsAWhereOnlyWhenTheBaseQueryHasItsOwn)
{
    const QList<std::pair<QString, int>> consultas = {
        {Todos, 31}, // ITEM 10..19 and 100..120
        {QString(Todos) + " where COD <= 50", 10},
        {QString(Todos) + " WHERE COD <= 50", 10},
        {"select COD, DES, DES_WHERE from CONSULTA_TESTE", 31},
        {"select COD, DES, 'where' as ONDE from CONSULTA_TESTE", 31},
        {"select COD, DES from CONSULTA_TESTE where DES <> 'where'", 31},
        {"select a.COD, a.DES, (select count(*) from CONSULTA_TESTE b where b.COD < a.COD) as ANTES "
         "from CONSULTA_TESTE a",
         31},
    };
    for (const auto& [sql, linhas] : consultas) {
        SCOPED_TRACE(sql.toStdString());
        TF_ConTeste form(sql);
        mostra(form);
        escolhe(form, 1);
        type(form.EdtPesquisa, "item 1");
        click(form.btnBusca);
        EXPECT_EQ(form.cdsConsulta.recordCount(), linhas);
    }
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(ConsultaTest, AColumnBothTablesOfAJoinHaveIsSearchedThroughTheExpressionTheFormNames)
{
    const QString juncao = "select a.COD, a.DES, b.COD from CONSULTA_TESTE a, CONSULTA_TESTE b "
                           "where b.COD = a.COD + 1";
    TF_ConTeste form(juncao);
    form.ExpressaoCampo.insert("COD", "a.COD");
    mostra(form);
    escolhe(form, 0);
    type(form.EdtPesquisa, "42");
    click(form.btnBusca);
    EXPECT_EQ(codigos(form.cdsConsulta), QList<qint64>{42});
    EXPECT_EQ(form.cdsConsulta.field("COD_1").asInteger(), 43);
    EXPECT_EQ(dialogs.messages(), QStringList());

    // Named by the field alone, the database cannot tell which table's column is meant.
    TF_ConTeste semExpressao(juncao);
    mostra(semExpressao);
    escolhe(semExpressao, 0);
    type(semExpressao.EdtPesquisa, "42");
    click(semExpressao.btnBusca);
    EXPECT_TRUE(dialogs.lastMessage().contains("mbiguous")) << dialogs.lastMessage().toStdString();
}

TEST_F(ConsultaTest, WithoutABaseQueryNothingOpensOrSearches)
{
    TF_ConTeste form("");
    mostra(form);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Não existe consulta inicial."));
    EXPECT_FALSE(form.cdsConsulta.isActive());
    click(form.btnBusca);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

// At 10,000 rows the list still opens with its first 50, and the status bar tells the 10,000 (one
// count of the same query, its own parameters bound, a join whose columns repeat a name); the
// count follows what is searched and a list read again.
TEST_F(ConsultaTest, TheStatusBarTellsTheRowsOfTheListWhileItFillsOnDemand)
{
    db.connection().execute(
        "create table CONSULTA_GRANDE (COD integer not null primary key, DES varchar(30))");
    db.connection().execute(QString("insert into CONSULTA_GRANDE ") + NumerosAte100000 +
                            "select I, 'LINHA ' || I from C where I <= 10000");
    class TF_ConGrande : public TF_ConTeste
    {
    public:
        TF_ConGrande()
            : TF_ConTeste(
                  "select * from CONSULTA_GRANDE g, CONSULTA_TESTE t where t.COD = mod(g.COD, 120) + 1 "
                  "and g.COD >= :DESDE")
        {
            ParametrosConsulta = {{"DESDE", 1}};
            ExpressaoCampo = {{"COD", "g.COD"}};
        }
    } form;
    mostra(form);
    EXPECT_EQ(form.cdsConsulta.recordCount(), 50);
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 10000");

    type(form.EdtPesquisa, "9999");
    click(form.btnBusca);
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 1");

    // Searched with nothing typed, then read again after another workstation added a row.
    form.EdtPesquisa->clear();
    click(form.btnBusca);
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros")
        << "counted after the first screen";
    QCoreApplication::processEvents();
    EXPECT_EQ(form.cdsConsulta.recordCount(), 50);
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 10000");
    db.connection().execute("insert into CONSULTA_GRANDE values (10001, 'NOVA')");
    form.AtualizaConsulta({"COD"});
    QCoreApplication::processEvents();
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 10001");

    // Read to the end, the list counts its own rows.
    form.cdsConsulta.last();
    EXPECT_TRUE(form.cdsConsulta.isComplete());
    EXPECT_EQ(form.statRegistro->panelText(0), " Quantidade de registros : 10001");
    EXPECT_EQ(dialogs.messages(), QStringList());
}
