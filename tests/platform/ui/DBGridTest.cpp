/*
 * Checks the data-aware grid, a table view whose rows are the data source's records and whose
 * current row follows the dataset's cursor. The fixture binds a grid to the city dataset with
 * code, name and state columns. It also puts a line edit below the grid to take the focus away,
 * and its helpers read a cell's text, click a cell's centre and read the current city code. Tests
 * use the mouse and keys and then check the dataset's state, the database and what the grid
 * paints. They cover editing, inserting, refusals, masks, lookups, selection, columns and reading
 * records in packets.
 */
#include "platform/ui/DBGrid.h"
#include "DataFormTest.h"
#include "Keys.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

struct DBGridTest : DataFormTest
{
    ui::DBGrid* grid = new ui::DBGrid(&form);
    QLineEdit* other = new QLineEdit(&form);

    DBGridTest()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        layout->addWidget(other);
        // The size leaves room for all three columns and several rows to be seen.
        form.resize(600, 500);
        grid->setDataSource(&dsCidade);
        grid->addColumn("COD_CIDADE", "Código");
        grid->addColumn("DES_NOME", "Cidade");
        grid->addColumn("COD_UF", "UF");
        activate(form);
    }

    // Reads the text the model gives for a cell, which need not belong to the current record.
    QString cell(int row, int column) { return grid->model()->index(row, column).data().toString(); }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }
    // The code of the record under the dataset's cursor.
    int city() { return int(cdsCidade.field("COD_CIDADE").asInteger()); }
};

} // namespace

TEST_F(DBGridTest, FollowsTheCursorAndMovesItWhenAnotherRowIsChosen)
{
    // There is one model row per record, and the first row holds the first city.
    EXPECT_EQ(grid->model()->rowCount(), cdsCidade.recordCount());
    EXPECT_EQ(cell(0, 1), "GOIÂNIA");
    cdsCidade.last();
    // Moving the cursor to the last record moves the grid's current index with it.
    EXPECT_EQ(grid->currentIndex().row(), cdsCidade.recordCount() - 1);
    clickCell(1, 2);
    // Row 1 holds the city with code 2, so clicking it moves the cursor there, and the clicked
    // column becomes current.
    EXPECT_EQ(city(), 2);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_EQ(grid->rowValue(0, "DES_NOME").toString(), "GOIÂNIA");
    EXPECT_EQ(city(), 2) << "reading a row's value does not move the cursor";
}

TEST_F(DBGridTest, TypingInACellEditsTheRowAndLeavingItPostsIt)
{
    grid->setUpperCase(true);
    clickCell(1, 1);
    type(grid, "anapolis");
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    press(grid, Qt::Key_Return); // the cell takes the text
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "ANAPOLIS");
    clickCell(0, 1); // another row: the edited one is posted
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 2"), "ANAPOLIS");
}

TEST_F(DBGridTest, ARowThatCannotBePostedKeepsTheCursorAndTheMessageIsShown)
{
    // Every post is refused with a data error, so the row cannot be posted on the way out.
    auto refuse = cdsCidade.beforePost.install([] { throw data::Error("Cidade sem nome."); });
    clickCell(1, 1);
    type(grid, "x");
    press(grid, Qt::Key_Return);
    // The click on row 0 tries to leave the edited row; the refusal shows its message and keeps
    // the row.
    clickCell(0, 1);
    EXPECT_EQ(dialogs.lastMessage(), "Cidade sem nome.");
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    // Events run first because the current index returns to row 1 only after them.
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

TEST_F(DBGridTest, ATextTheFieldRefusesKeepsTheCellOpenOnTheFieldsValue)
{
    // Only the text X is refused; upper-casing turns the typed x into it.
    auto refuse = cdsCidade.field("DES_NOME").onValidate.install([](data::Field& f) {
        if (f.asString() == "X")
            throw data::Error("Nome recusado.");
    });
    grid->setUpperCase(true);
    clickCell(1, 1);
    const QString antes = cdsCidade.field("DES_NOME").asString();
    type(grid, "x");
    press(grid, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastMessage(), "Nome recusado.");
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), antes);
    // The open editor of the current cell is fetched to check its text and its focus.
    auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(cell->text(), antes);
    EXPECT_TRUE(cell->hasFocus());
    // The cell's text is typed over, and a good one is taken.
    type(grid, "y");
    press(grid, Qt::Key_Return);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "Y");
    // Only the refusal showed a message; the good text raised none.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(DBGridTest, ThePostOfTheRowTakesWhatItsOpenCellHolds)
{
    grid->setUpperCase(true);
    clickCell(1, 1);
    type(grid, "goianesia");
    cdsCidade.post(); // F7 of a form, say, with the cell still open
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "GOIANESIA");
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 2"), "GOIANESIA");
}

TEST_F(DBGridTest, InsertStartsARowEscapeAndLeavingUntouchedCancelIt)
{
    // The click makes column 2 current, and the new row must keep that column.
    const int rows = cdsCidade.recordCount();
    clickCell(1, 2);
    press(grid, Qt::Key_Insert);
    EXPECT_EQ(cdsCidade.state(), data::State::Insert);
    EXPECT_EQ(grid->model()->rowCount(), rows + 1);
    // The vertical header marks the inserted row with *.
    EXPECT_EQ(grid->model()->headerData(grid->currentIndex().row(), Qt::Vertical).toString(), "*");
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2)) << "the new row, in the same column";
    press(grid, Qt::Key_Escape);
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2));

    press(grid, Qt::Key_Insert);
    // Moving the focus out of the grid cancels the untouched new row.
    other->setFocus();
    EXPECT_EQ(cdsCidade.state(), data::State::Browse) << "cancel on exit";
    EXPECT_EQ(grid->model()->rowCount(), rows);
}

TEST_F(DBGridTest, CtrlDeleteDeletesTheRowAfterTheConfirmation)
{
    // Each delete is applied to the database at once, so the table's row count shows whether the
    // row went.
    cdsCidade.afterDelete.set([this] { cdsCidade.applyUpdates(0); });
    const int before = db.count("CIDADE");
    clickCell(2, 0);
    // The confirmation is answered in advance: first Cancel, which keeps the row, then Ok, which
    // deletes it.
    dialogs.answer(ui::ModalResult::Cancel);
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(db.count("CIDADE"), before);
    dialogs.answer(ui::ModalResult::Ok);
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(db.count("CIDADE"), before - 1);
    // Row 2 held the city with code 3, which is the row deleted.
    EXPECT_EQ(db.count("CIDADE", "COD_CIDADE = 3"), 0);
}

TEST_F(DBGridTest, ATitleClickCanSortTheRows)
{
    // The grid only reports which column's title was clicked; the handler does the sorting by
    // ordering the dataset on that column's field.
    QObject::connect(grid, &ui::DBGrid::titleClicked,
                     [this](int column) { cdsCidade.setIndexFieldNames(grid->column(column).fieldName); });
    // The click lands 5 pixels into the title of the name column.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->columnViewportPosition(1) + 5, 5));
    EXPECT_EQ(cdsCidade.indexFieldNames(), "DES_NOME");
    // Sorted by name, the first row holds the name that comes first.
    EXPECT_EQ(cell(0, 1), "ANÁPOLIS");
}

TEST_F(DBGridTest, KeyHandlersSeeTheCellEditorsKeysFirst)
{
    // Enter in a cell becomes Tab: the grid goes to the next column.
    grid->onKeyPress = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return) {
            // Accepting the key stops the grid's own Return handling, and the Tab sent in its
            // place moves the current column on.
            e->accept();
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(grid, &tab);
        }
    };
    clickCell(0, 1);
    type(grid, "X");
    press(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 2);
    // The cell's text was still written, although Return itself never reached the grid.
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "X");
}

TEST_F(DBGridTest, CellStyleReadsTheRowDrawnWithoutMovingTheCursor)
{
    QStringList seen;
    // The style callback runs for each painted cell and reads the painted row's fields through
    // s.value.
    grid->setCellStyle([&](ui::CellStyle& s) {
        // Collecting names only at column 0 records each painted row once.
        if (s.column == 0)
            seen << s.value("DES_NOME").toString();
        if (s.value("COD_CIDADE").toInt() == 2)
            s.text = Qt::red;
    });
    // grab() paints the grid off screen, which runs the callback for each row in sight.
    grid->grab();
    EXPECT_TRUE(seen.contains("GOIÂNIA"));
    EXPECT_TRUE(seen.contains("ANÁPOLIS"));
    // Painting every row left the dataset's cursor on the first city.
    EXPECT_EQ(city(), 1);
}

TEST_F(DBGridTest, AfterEachChangeTheScreenShowsWhatTheGridPaintedAfreshShows)
{
    // Only what changed is painted again; nothing else on the screen may be left as it was.
    grid->setCellStyle([](ui::CellStyle& s) {
        if (s.value("COD_UF").toString() == u"DF")
            s.background = Qt::lightGray;
    });
    grid->setFixedHeight(120); // a few rows in sight, so the cursor scrolls them
    // The pixels of the grid on the screen that differ from the grid painted afresh.
    auto diferentes = [&] {
        QApplication::processEvents();
        // The grid's position in its window, where the screen capture starts.
        const QPoint em = grid->mapTo(grid->window(), QPoint());
        const QImage tela =
            QGuiApplication::primaryScreen()
                ->grabWindow(grid->window()->winId(), em.x(), em.y(), grid->width(), grid->height())
                .toImage();
        const QImage nova = grid->grab().toImage();
        // Captures of different sizes cannot be compared, and the -1 fails the check.
        if (tela.size() != nova.size())
            return -1;
        int n = 0;
        for (int y = 0; y < nova.height(); ++y)
            for (int x = 0; x < nova.width(); ++x)
                n += (tela.pixel(x, y) & 0xffffff) != (nova.pixel(x, y) & 0xffffff);
        return n;
    };
    data::Field& uf = cdsCidade.field("COD_UF");
    // Each step changes the grid in one way the screen must follow: a move, an edit, a post, a
    // cancel, a re-sort or a removal.
    QList<std::pair<const char*, std::function<void()>>> passos{
        {"the cursor on the next row", [&] { cdsCidade.next(); }},
        {"the cursor back on the row before", [&] { cdsCidade.prior(); }},
        {"the row in edit", [&] { cdsCidade.edit(); }},
        {"a value of the row changed", [&] { uf.setValue("DF"); }},
        {"the row posted where it was", [&] { cdsCidade.post(); }},
        {"the row changed in edit again",
         [&] {
             cdsCidade.edit();
             uf.setValue("GO");
         }},
        {"the edit cancelled", [&] { cdsCidade.cancel(); }},
        {"the last row, scrolled to", [&] { cdsCidade.last(); }},
        {"a row posted and moved",
         [&] {
             // Re-sorting by state and then code lets the row posted with DF move to another
             // place.
             cdsCidade.setIndexFieldNames("COD_UF;COD_CIDADE");
             cdsCidade.first();
             cdsCidade.edit();
             uf.setValue("DF");
             cdsCidade.post();
         }},
        {"a row removed", [&] { cdsCidade.remove(); }},
    };
    // Then from the first row down past the rows in sight, row by row, as a user walks the list.
    passos.append({"the first row", [&] { cdsCidade.first(); }});
    for (int i = 0; i < 8; ++i)
        passos.append({"the cursor one row down, the rows scrolled", [&] { cdsCidade.next(); }});
    passos.append({"the row in edit, the rows scrolled", [&] { cdsCidade.edit(); }});
    passos.append({"the edit cancelled, the rows scrolled", [&] { cdsCidade.cancel(); }});
    // The screen must match a fresh paint before any step, so each later difference belongs to its
    // own step.
    ASSERT_EQ(diferentes(), 0);
    for (const auto& [passo, faz] : passos) {
        faz();
        EXPECT_EQ(diferentes(), 0) << passo;
    }
}

TEST_F(DBGridTest, ACellStylesIndentPutsTheTextThatManyPixelsFromTheCellsLeftEdge)
{
    // The first column of the cell holding a dark pixel, counted from the cell's left edge, in the
    // middle band of its rows (clear of the grid's lines).
    auto tinta = [](const QImage& imagem, const QRect& celula) {
        // Scans the columns from left to right, each within a band from 4 pixels above to 4 pixels
        // below the cell's centre line.
        for (int x = celula.left(); x <= celula.right(); ++x)
            for (int y = celula.center().y() - 4; y <= celula.center().y() + 4; ++y)
                if (qGray(imagem.pixel(x, y)) < 128)
                    return x - celula.left();
        // -1 when the cell holds no dark pixel.
        return -1;
    };
    const QRect celula = grid->visualRect(grid->model()->index(1, 1)); // not the current cell
    auto desenhada = [&](int recuo) {
        // Each call installs a style with black text on white and the given indent, then paints
        // the viewport to find where the text starts.
        grid->setCellStyle([recuo](ui::CellStyle& s) {
            s.text = Qt::black;
            s.background = Qt::white;
            s.textIndent = recuo;
        });
        return tinta(grid->viewport()->grab().toImage(), celula);
    };
    // The same text drawn alone 2 pixels from the edge of a cell of that size.
    QImage referencia(celula.size(), QImage::Format_RGB32);
    referencia.fill(Qt::white);
    {
        QPainter p(&referencia);
        p.setFont(grid->font());
        // The reference text is drawn in the grid's font, 2 pixels from its left edge, with no
        // grid around it.
        p.drawText(referencia.rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, cell(1, 1));
    }
    // The reference must show ink at least 2 pixels in, or there would be nothing to compare with.
    ASSERT_GE(tinta(referencia, referencia.rect()), 2);
    EXPECT_EQ(desenhada(2), tinta(referencia, referencia.rect()));
    // 10 more pixels of indent move the first ink 10 pixels to the right.
    EXPECT_EQ(desenhada(12), desenhada(2) + 10);
}

TEST_F(DBGridTest, SelectedRowsGiveBookmarksOfTheChosenRows)
{
    // Row select with multi-select makes each click choose whole rows, and Ctrl adds to the
    // choice.
    grid->setOptions(grid->options() | ui::DBGrid::RowSelect | ui::DBGrid::MultiSelect);
    clickCell(0, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(2, 0)).center());
    // Read where the rows stand: the cursor does not move, so no after-scroll handler runs.
    int scrolls = 0;
    auto counting = cdsCidade.afterScroll.install([&] { ++scrolls; });
    const QList<data::Bookmark> marks = grid->selectedRows();
    EXPECT_EQ(scrolls, 0);
    // The cursor is on the last row clicked, the city with code 3.
    EXPECT_EQ(city(), 3);
    ASSERT_EQ(marks.size(), 2);
    QList<int> cities;
    for (const data::Bookmark& b : marks) {
        // Going to each bookmark here reads the chosen rows' codes, 1 and 3, in that order.
        cdsCidade.gotoBookmark(b);
        cities << city();
    }
    EXPECT_EQ(cities, QList<int>({1, 3}));
}

TEST_F(DBGridTest, ColumnsMoveHideAndTellTheCellUnderTheMouse)
{
    // Moving column 2 to position 1 puts the state column second.
    grid->moveColumn(2, 1);
    EXPECT_EQ(grid->columnTitle(1), "UF");
    // column returns a description that is changed and then put back with setColumn.
    ui::GridColumn code = grid->column(0);
    code.visible = false;
    grid->setColumn(0, code);
    EXPECT_TRUE(grid->isColumnHidden(0));
    grid->setColumnVisible(code.fieldName, true);
    EXPECT_FALSE(grid->isColumnHidden(0));
    grid->setColumnVisible(code.fieldName, false);
    EXPECT_TRUE(grid->isColumnHidden(0));
    // Hiding by field name is also recorded in the column's description.
    EXPECT_FALSE(grid->column(0).visible);
    QList<ui::DBGrid::Cell> cells;
    QObject::connect(grid, &ui::DBGrid::mouseMoved, [&](ui::DBGrid::Cell c) { cells << c; });
    // The mouse moves over row 1 of the last column, and the signal must report that cell.
    QTest::mouseMove(grid->viewport(), grid->visualRect(grid->model()->index(1, 2)).center());
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells.last().column, 2);
    EXPECT_EQ(cells.last().row, 1);
}

TEST_F(DBGridTest, ColumnsSetAtOnceComeOutAsColumnsAddedOneByOne)
{
    QList<ui::GridColumn> columns;
    // Copies the first grid's three column descriptions for the second grid.
    for (int i = 0; i < grid->gridColumnCount(); ++i)
        columns << grid->column(i);
    columns[0].width = 150;
    columns[2].visible = false;
    grid->setColumn(0, columns[0]);
    grid->setColumn(2, columns[2]);
    auto* second = new ui::DBGrid(&form);
    form.layout()->addWidget(second);
    second->setDataSource(&dsCidade);
    second->addColumn("DES_NOME"); // replaced
    second->setColumns(columns);
    QApplication::processEvents(); // shown beside the first, as wide: its last column takes the same room
    ASSERT_EQ(second->gridColumnCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(second->columnTitle(i), grid->columnTitle(i));
        EXPECT_EQ(second->columnWidth(i), grid->columnWidth(i));
        EXPECT_EQ(second->isColumnHidden(i), grid->isColumnHidden(i));
    }
    // The width and the hidden flag set on the first grid carry over through setColumns.
    EXPECT_EQ(second->columnWidth(0), 150);
    EXPECT_TRUE(second->isColumnHidden(2));
    EXPECT_EQ(second->model()->index(0, 1).data(), grid->model()->index(0, 1).data());
    // Both grids use the same dataset, so their current rows agree.
    EXPECT_EQ(second->currentIndex().row(), grid->currentIndex().row());
}

namespace {

// Counts the column titles measured.
struct TitleMeasures : QProxyStyle
{
    int count = 0;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Only header-section size requests are counted; sizeFromContents is const, so the count
        // is raised through a cast.
        if (type == CT_HeaderSection)
            ++const_cast<TitleMeasures*>(this)->count;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

} // namespace

TEST_F(DBGridTest, TitlesAreMeasuredAgainOnlyWhenTheyChangeNotForEachRow)
{
    TitleMeasures measures;
    grid->horizontalHeader()->setStyle(&measures);
    const int height = grid->horizontalHeader()->sizeHint().height();
    // Measures taken while the style was being set up are not counted.
    measures.count = 0;
    for (int i = 0; i < 3; ++i) {
        press(grid, Qt::Key_Insert);
        press(grid, Qt::Key_Escape);
        cdsCidade.refresh(); // the rows read again: the model is reset
        QApplication::processEvents();
    }
    EXPECT_EQ(measures.count, 0) << "the titles were measured again for rows added and read again";

    ui::GridColumn uf = grid->column(2);
    uf.title = "Unidade\nda federação"; // two lines: taller titles
    grid->setColumn(2, uf);
    QApplication::processEvents();
    EXPECT_GT(grid->horizontalHeader()->sizeHint().height(), height);
    EXPECT_GT(grid->horizontalHeader()->height(), height) << "the table laid out the taller titles";
    // The header stops using this style, which is destroyed when the test ends.
    grid->horizontalHeader()->setStyle(nullptr);
}

TEST_F(DBGridTest, DownOnTheLastRowStartsANewRowOnlyWhereRowsCanBeAdded)
{
    // A dataset read straight from a statement, where the test expects that rows cannot be added,
    // for the third case.
    data::SqlDataSet cidades(&db.connection(), "Select * from CIDADE order by COD_CIDADE");
    data::DataSource dsCidades(&cidades);
    cidades.open();
    struct Case
    {
        const char* what;
        data::DataSource* source;
        bool editing;
        bool appends;
    } cases[] = {{"editable grid", &dsCidade, true, true},
                 {"read-only grid", &dsCidade, false, false},
                 {"rows of a statement", &dsCidades, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default options make the grid editable; titles alone leave it read-only.
        grid->setOptions(c.editing ? ui::DBGrid::DefaultOptions : ui::DBGrid::Titles);
        grid->setDataSource(c.source);
        data::DataSet& ds = *c.source->dataSet();
        ds.last();
        const int rows = ds.recordCount();
        // Column 1 is made current so the check below can expect the same column on whatever row
        // Down reaches.
        grid->setCurrentColumn(1);
        grid->setFocus();
        press(grid, Qt::Key_Down);
        EXPECT_EQ(ds.state(), c.appends ? data::State::Insert : data::State::Browse);
        EXPECT_EQ(grid->model()->rowCount(), c.appends ? rows + 1 : rows);
        // Whether or not a row was added, the current cell is on the last row, in column 1.
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(grid->model()->rowCount() - 1, 1));
        if (!c.appends)
            continue;
        press(grid, Qt::Key_Down); // an untouched new row stays as it is
        EXPECT_EQ(grid->model()->rowCount(), rows + 1);
        press(grid, Qt::Key_Up); // and leaving it cancels it
        EXPECT_EQ(ds.state(), data::State::Browse);
        EXPECT_EQ(grid->model()->rowCount(), rows);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(rows - 1, 1));
    }
}

TEST_F(DBGridTest, ANewRowTypedThroughTheFieldsMaskIsPostedByDownWhichStartsAnother)
{
    // The mask belongs to the field, and the grid's cell editor must apply it.
    cdsCidade.field("DES_NOME").setEditMask("99.999-999;1;_");
    cdsCidade.last();
    grid->setCurrentColumn(0);
    grid->setFocus();
    press(grid, Qt::Key_Down);
    // 900 goes into the code column of the new row.
    type(grid, "900");
    press(grid, Qt::Key_Tab);
    type(grid, "74a000000"); // the mask takes no letter
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // The letter was refused, and the digits went on filling the mask.
    EXPECT_EQ(editor->displayText(), "74.000-000");
    press(grid, Qt::Key_Down);
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 900"), "74.000-000");
    // Down posted the row and started another; the new row sits at index recordCount, one past the
    // posted records.
    EXPECT_EQ(cdsCidade.state(), data::State::Insert);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(cdsCidade.recordCount(), 1));
    press(grid, Qt::Key_Escape);
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    // Escape gave up only the second new row, and the posted one stays in the database.
    EXPECT_EQ(db.count("CIDADE", "COD_CIDADE = 900"), 1);
}

TEST_F(DBGridTest, ADatasetReadInPacketsGivesTheGridRowsAsItNeedsThem)
{
    // Adds 100 cities, with codes 100 to 199, through a recursive query, so the dataset holds far
    // more than one packet.
    db.connection().execute("insert into CIDADE (COD_CIDADE, DES_NOME) with recursive N as (select 100 as I "
                            "from RDB$DATABASE union all select I + 1 from N where I < 199) select I, "
                            "'CIDADE ' || I from N");
    cdsCidade.close();
    // The dataset is reopened to read 5 records per packet.
    cdsCidade.setPacketRecords(5);
    cdsCidade.open();
    // Right after opening, the grid has only the first packet.
    EXPECT_EQ(grid->model()->rowCount(), 5);
    for (int i = 0; i < 20; ++i) // the grid reads until its last row read is out of sight
        QApplication::processEvents();
    const int filled = grid->model()->rowCount();
    EXPECT_GT(filled, 5);
    // Records are still unread, so the scroll bar has a packet left to read.
    ASSERT_FALSE(cdsCidade.isComplete());
    EXPECT_EQ(cdsCidade.recordCount(), filled);

    QScrollBar* bar = grid->verticalScrollBar();
    const int end = bar->maximum();
    bar->setValue(end);
    EXPECT_EQ(grid->model()->rowCount(), filled + 5) << "the scroll bar at its end reads a packet";
    EXPECT_EQ(bar->value(), end) << "and stays where it was";
    EXPECT_EQ(cdsCidade.recordCount(), filled + 5);
    EXPECT_EQ(city(), 1) << "the cursor stays where it was";
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Rows read by a move of the cursor are rows of the grid too.
    cdsCidade.setRecNo(filled + 5);
    // The cursor is on the last record read, so Down has to read the next packet.
    press(grid, Qt::Key_Down);
    EXPECT_EQ(cdsCidade.recNo(), filled + 6);
    EXPECT_EQ(grid->model()->rowCount(), cdsCidade.recordCount());
    const int read = cdsCidade.recordCount();
    cdsCidade.setRecNo(read);
    press(grid, Qt::Key_PageDown); // a page on from the last row read
    EXPECT_GT(cdsCidade.recNo(), read + 1);
    EXPECT_EQ(grid->model()->rowCount(), cdsCidade.recordCount());
    EXPECT_EQ(grid->currentIndex().row(), cdsCidade.recNo() - 1);
    // last() reads every remaining record, and the grid must take them all as rows.
    cdsCidade.last();
    EXPECT_EQ(grid->model()->rowCount(), cdsCidade.recordCount());
    EXPECT_EQ(grid->currentIndex().row(), cdsCidade.recordCount() - 1);
}

TEST_F(DBGridTest, TypingIntoAMaskedDateCellWithoutOpeningItFillsTheMaskFromItsStart)
{
    data::ClientDataSet datas;
    datas.addField("COD", data::FieldType::Integer);
    datas.addField("DATA_FIM", data::FieldType::Date);
    datas.createDataSet();
    // Code 1 gets a date, and code 2 is left empty.
    for (int cod : {1, 2}) { // a cell holding a date, and an empty one
        datas.append();
        datas.field("COD").setValue(cod);
        if (cod == 1)
            datas.field("DATA_FIM").setValue(QDate(2026, 12, 31));
        datas.post();
    }
    // The mask is day, month and year, so typing 13032027 gives 13/03/2027.
    datas.field("DATA_FIM").setEditMask("!99/99/9999;1;_");
    datas.first();
    data::DataSource ds{&datas};
    ui::DBGrid* fim = new ui::DBGrid(&form);
    form.layout()->addWidget(fim);
    fim->setDataSource(&ds);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        // A single click selects the date cell, and typing starts without an editor being opened
        // first.
        QTest::mouseClick(fim->viewport(), Qt::LeftButton, {},
                          fim->visualRect(fim->model()->index(row, 1)).center());
        type(fim, "13032027");
        press(fim, Qt::Key_Return);
        EXPECT_EQ(datas.field("DATA_FIM").asDate(), QDate(2027, 3, 13));
    }
    // The grid is deleted before the data source it uses goes out of scope.
    delete fim;
}

// A text that is no date is told in Portuguese and left in the open cell as typed, ready to be mended.
TEST_F(DBGridTest, ATextThatIsNoDateStaysInTheCellAsTypedAndIsToldInPortuguese)
{
    data::ClientDataSet datas;
    datas.addField("DATA_FIM", data::FieldType::Date);
    datas.createDataSet();
    datas.append();
    datas.field("DATA_FIM").setValue(QDate(2026, 12, 31));
    datas.post();
    datas.field("DATA_FIM").setEditMask("!99/99/9999;1;_");
    data::DataSource ds{&datas};
    ui::DBGrid* fim = new ui::DBGrid(&form);
    form.layout()->addWidget(fim);
    fim->setDataSource(&ds);
    QTest::mouseClick(fim->viewport(), Qt::LeftButton, {},
                      fim->visualRect(fim->model()->index(0, 0)).center());
    // 31 February is no date, so the text is refused.
    type(fim, "31022026");
    press(fim, Qt::Key_Return);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("'31/02/2026' não é uma data válida")});
    // The field keeps its earlier date.
    EXPECT_EQ(datas.field("DATA_FIM").asDate(), QDate(2026, 12, 31));
    auto* cell = qobject_cast<QLineEdit*>(fim->indexWidget(fim->currentIndex()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->displayText(), "31/02/2026");
    EXPECT_TRUE(cell->hasFocus());
    // The new digits type over the open cell's text from its start.
    type(fim, "28022026");
    press(fim, Qt::Key_Return);
    EXPECT_EQ(datas.field("DATA_FIM").asDate(), QDate(2026, 2, 28));
    // Only the refused text produced a message.
    EXPECT_EQ(dialogs.messages().size(), 1);
    delete fim;
}

TEST_F(DBGridTest, AFieldsFocusRequestPutsTheFocusInItsColumn)
{
    other->setFocus();
    // A focus request for a field the grid shows focuses the grid and makes that field's column
    // current.
    cdsCidade.field("DES_NOME").focusControl();
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentColumn(), 1);
    cdsCidade.field("COD_UF").focusControl();
    EXPECT_EQ(grid->currentColumn(), 2);
    // A field the grid does not show, or shows in a hidden column, is left to other controls.
    other->setFocus();
    grid->setColumnVisible("COD_UF", false);
    cdsCidade.field("COD_UF").focusControl();
    // COD_IBGE has no column in this grid.
    cdsCidade.field("COD_IBGE").focusControl();
    EXPECT_TRUE(other->hasFocus());
    // A grid out of sight leaves it to the other controls.
    grid->hide();
    cdsCidade.field("DES_NOME").focusControl();
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DBGridTest, ALookupCellPicksTheRowOfItsListAndSetsTheKey)
{
    // A city's state chosen by its name.
    data::ClientDataSet cities{nullptr, "Cities"};
    cities.addField("COD_CIDADE", data::FieldType::Integer);
    cities.addField("COD_UF", data::FieldType::String, 2);
    // STATE shows DES_NOM from the state row whose COD_UF matches the city's COD_UF.
    cities.addLookupField("STATE", data::FieldType::String, 40, "COD_UF", cdsUF, "COD_UF", "DES_NOM");
    cities.createDataSet();
    cities.append();
    cities.field("COD_CIDADE").setValue(1);
    cities.field("COD_UF").setValue("GO");
    cities.post();
    data::DataSource source(&cities);
    grid->setDataSource(&source);
    grid->addColumn("STATE");
    grid->moveColumn(grid->columnOfField("STATE"), 0); // Tab from it stays in the row
    const int column = grid->columnOfField("STATE");
    const QModelIndex cell = grid->model()->index(0, column);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    // A double click (its first press on the cell) lists the choices.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    auto* choices = grid->findChild<QComboBox*>();
    ASSERT_NE(choices, nullptr);
    // The list holds one choice per state, with the city's state selected.
    EXPECT_EQ(choices->count(), cdsUF.recordCount());
    EXPECT_EQ(choices->currentText(), cdsUF.lookup("COD_UF", {"GO"}, "DES_NOM").toString());
    choices->setCurrentIndex(choices->findText(cdsUF.lookup("COD_UF", {"MG"}, "DES_NOM").toString()));
    press(grid, Qt::Key_Tab);
    // Choosing by the shown name writes the matching key into COD_UF.
    EXPECT_EQ(cities.field("COD_UF").asString(), "MG");
    EXPECT_EQ(cities.state(), data::State::Edit);
    // Down in the list moves the grid, as in a text cell: the row is posted, not its choice changed.
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    ASSERT_NE(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);
    // The list has the focus, but Down moves the grid rather than the choice.
    press(grid, Qt::Key_Down);
    EXPECT_EQ(cities.viewValue(0, cities.field("COD_UF")).toString(), "MG");
    // The only row was also the last, so moving down from it starts a new row.
    EXPECT_EQ(cities.state(), data::State::Insert); // a new row after the last one
}

// Keys pressed on whatever has the focus, clicks on the cells: a person at the grid.
TEST_F(DBGridTest, TabGoesOnToTheNextRowAndToANewRowAfterTheLastOneShiftTabBack)
{
    grid->setUpperCase(true);
    const int rows = cdsCidade.recordCount();
    clickCell(rows - 2, 1);
    keys("{Tab}");
    // From the name column, Tab goes to the state column of the same row.
    EXPECT_EQ(onScreen(grid), (GridScreen{rows - 2, "COD_UF", "", rows}));
    keys("{Tab}"); // past the last column: the next row's first
    EXPECT_EQ(onScreen(grid), (GridScreen{rows - 1, "COD_CIDADE", "", rows}));
    EXPECT_EQ(highlightedRows(grid), QList<int>{rows - 1});
    keys("{S+Tab}"); // back before the first column: the previous row's last
    EXPECT_EQ(onScreen(grid), (GridScreen{rows - 2, "COD_UF", "", rows}));
    // From the state column of row rows-2, three Tabs walk the next row's columns and the fourth
    // starts a new row.
    keys("{Tab}{Tab}{Tab}{Tab}"); // past the last row: a new row
    EXPECT_EQ(cdsCidade.state(), data::State::Insert);
    EXPECT_EQ(onScreen(grid), (GridScreen{rows, "COD_CIDADE", "", rows + 1}));
    keys("{Tab}{Tab}{Tab}"); // an untouched new row stays, in its first column
    EXPECT_EQ(onScreen(grid), (GridScreen{rows, "COD_CIDADE", "", rows + 1}));
    // A full new row: the last Tab posts it and starts another.
    keys("901{Tab}goiatuba{Tab}go{Tab}");
    EXPECT_EQ(db.scalar("select DES_NOME || COD_UF from CIDADE where COD_CIDADE = 901"), "GOIATUBAGO");
    EXPECT_EQ(onScreen(grid), (GridScreen{rows + 1, "COD_CIDADE", "", rows + 2}));
    keys("{S+Tab}"); // the untouched new row given up, on the row posted
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(onScreen(grid), (GridScreen{rows, "COD_UF", "", rows + 1}));
}

TEST_F(DBGridTest, ARefusedRowStaysWhereItsCheckPutTheFocusAfterOnePost)
{
    // A check as the system's forms write them: the value corrected, the field's control focused,
    // the post given up.
    int posts = 0;
    // The check reads the row's current values, and only XX is refused.
    auto check = cdsCidade.beforePost.install([&] {
        ++posts;
        data::Field& uf = cdsCidade.field("COD_UF");
        if (uf.asString() != "XX")
            return;
        uf.setValue("GO");
        cdsCidade.field("DES_NOME").focusControl();
        // The abort gives up the post silently; the grid must stay where the check just put the
        // focus.
        throw data::Abort();
    });
    grid->setUpperCase(true);
    clickCell(1, 2);
    // Each way of leaving the row must try the post only once and stay on the refused row.
    for (const char* leave : {"{Tab}", "{Down}", "{Up}", "{PgDown}"}) {
        SCOPED_TRACE(leave);
        posts = 0;
        keys(QStringLiteral("xx") + QLatin1String(leave));
        // One post per attempt to leave: the refusal must not be retried on the way.
        EXPECT_EQ(posts, 1);
        EXPECT_EQ(cdsCidade.state(), data::State::Edit);
        EXPECT_EQ(cdsCidade.field("COD_CIDADE").asInteger(), 2);
        EXPECT_EQ(cdsCidade.field("COD_UF").asString(), "GO");
        // The grid stays on row 1 in the name column, where the check put the focus.
        EXPECT_EQ(onScreen(grid), (GridScreen{1, "DES_NOME", "", cdsCidade.recordCount()}));
        EXPECT_EQ(highlightedRows(grid), QList<int>{1});
        keys("{Tab}"); // back to the state's column
    }
    // Row 3 holds the city with code 4.
    clickCell(3, 2); // a click on another row: the same
    posts = 0;
    keys("xx");
    clickCell(0, 2);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(cdsCidade.field("COD_CIDADE").asInteger(), 4);
    EXPECT_EQ(onScreen(grid).row, 3);
    EXPECT_EQ(highlightedRows(grid), QList<int>{3});
}

TEST_F(DBGridTest, AClickLandsOnTheRowClickedWhenTheRowLeftGoesAway)
{
    clickCell(1, 1);
    keys("{Insert}"); // a new row above the second, nobody types into it
    ASSERT_EQ(cdsCidade.viewIndex(), 1);
    // The new row at index 1 pushes the others down, so row 3 now shows the third city.
    const QString third = grid->rowValue(3, "DES_NOME").toString();
    clickCell(3, 1);
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), third);
    // Giving up the new row moves the clicked record from row 3 to row 2, and the grid lands
    // there.
    EXPECT_EQ(onScreen(grid).row, 2);
    EXPECT_EQ(highlightedRows(grid), QList<int>{2});
}

TEST_F(DBGridTest, EscapeTakesBackTheTypedCellThenGivesUpTheRow)
{
    grid->setUpperCase(true);
    clickCell(1, 1);
    const QString name = cdsCidade.field("DES_NOME").asString();
    keys("anapolis{Tab}go");
    // Tab took the name into the field, while GO is still only in the open cell.
    EXPECT_EQ(onScreen(grid).typing, "GO");
    keys("{Esc}"); // the cell's text back; the row still edited
    EXPECT_EQ(onScreen(grid).typing, "");
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "ANAPOLIS");
    keys("{Esc}");
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), name);
    clickCell(1, 1);
    keys("goianesia{Tab}{Esc}"); // a row whose cells were all taken: one Escape
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), name);
}
