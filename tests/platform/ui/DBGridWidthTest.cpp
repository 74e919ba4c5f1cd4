// How wide a grid's columns are: what their titles and their first rows' values need, a width given
// where it is enough, the last column taking the room left, a width the user dragged; a text still
// cut shows whole as its tooltip; each numeric column reads alike on every row.
#include "DataFormTest.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

struct DBGridWidthTest : DataFormTest
{
    // Member initializers run before the constructor body, so this holds the format settings in
    // force before the test; the destructor puts them back, and the Brazilian settings chosen
    // below do not reach later tests.
    const text::FormatSettings previous = text::formatSettings();
    // The form is the grid's Qt parent, so the form deletes it.
    ui::DBGrid* grid = new ui::DBGrid(&form);

    ~DBGridWidthTest() override { text::setFormatSettings(previous); }
    DBGridWidthTest()
    {
        // Brazilian settings use a decimal comma and a dot between thousands, as the numeric test
        // expects: 1234.5 shown as "1.234,50".
        text::setFormatSettings(text::FormatSettings::brazilian());
        (new QVBoxLayout(&form))->addWidget(grid);
        // 700 pixels is more than the columns need, so the last column has room left to fill; the
        // first test narrows the form to 400 to make it give that room back.
        form.resize(700, 400);
        grid->setDataSource(&dsCidade);
        activate(form);
    }

    // The row found at the viewport's bottom pixel is the one cut by the bottom edge. Its index
    // plus one counts every row up to it, so a bottom pixel in row 7 gives 8. When the rows end
    // above that pixel, rowAt gives -1 and every model row is in sight.
    int rowsInSight() const
    {
        const int last = grid->rowAt(grid->viewport()->height() - 1);
        return last < 0 ? grid->model()->rowCount() : last + 1;
    }
    // A column dragged to a width by the user, on its title's border.
    void drag(int column, int width)
    {
        QHeaderView* titles = grid->horizontalHeader();
        // The point is one pixel inside the section's right edge, at mid-height, where the
        // header's resize handle sits.
        const QPoint border(titles->sectionViewportPosition(column) + titles->sectionSize(column) - 1,
                            titles->height() / 2);
        // The width is set between a press and a release on the border, so it arrives during a
        // mouse drag on the titles rather than as a bare resize.
        QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, border);
        titles->resizeSection(column, width);
        QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, border);
    }
    QString tipAt(QWidget* over, QPoint at)
    {
        // Any tooltip left from an earlier call is hidden first, so a stale one is not read as the
        // answer; an empty result means no tooltip showed.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, over->mapToGlobal(at));
        QApplication::sendEvent(over, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

} // namespace

TEST_F(DBGridWidthTest, TitlesAndTheFirstRowsShowWholeAGivenWidthHoldsWhereEnoughAndTheLastColumnFills)
{
    grid->addColumn("COD_UF", "UF", 120);      // more than it needs: kept
    grid->addColumn("DES_NOME", "Cidade", 30); // too narrow for its names: widened
    grid->addColumn("COD_CIDADE", QString::fromUtf8("Código da cidade no cadastro do sistema"));
    // Widths are read only after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), 120);
    // At least two rows must be in sight, so the loop below checks more than a single row.
    ASSERT_GT(rowsInSight(), 1);
    for (int row = 0; row < rowsInSight(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(grid->cutText({column, row}), "") << row << " " << column;
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->cutText({column, -1}), "") << "title " << column;
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width())
        << "the last column takes the room left";

    // The grid narrowed: each column within it, the last one back to what it needs.
    const int last = grid->columnWidth(2);
    form.resize(400, 400);
    QApplication::processEvents();
    EXPECT_LT(grid->columnWidth(2), last);
    EXPECT_LE(grid->columnWidth(1), grid->viewport()->width());
    EXPECT_EQ(grid->cutText({2, -1}), "");
}

TEST_F(DBGridWidthTest, AColumnIsAsWideAsItsFieldsDisplayWidthNeeds)
{
    grid->addColumn("COD_UF", "UF");       // two characters: its title is wider
    grid->addColumn("DES_NOME", "Nome");   // forty characters
    grid->addColumn("COD_CIDADE", "Cód."); // seven digits
    grid->addColumn("COD_IBGE", "IBGE");
    QApplication::processEvents();
    const QFontMetrics fm(grid->font());
    // A two-character field gets no wide column; its width stays below ten X's.
    EXPECT_LT(grid->columnWidth(0), fm.horizontalAdvance("XXXXXXXXXX"));
    // The nine-tenths allows slack, so forty N's at 0.9 is enough.
    EXPECT_GE(grid->columnWidth(1), fm.horizontalAdvance(QString(40, u'N')) * 9 / 10);
    EXPECT_GE(grid->columnWidth(2), fm.horizontalAdvance("9999999"));
    // The width fits seven digits but stays below fourteen.
    EXPECT_LT(grid->columnWidth(2), fm.horizontalAdvance("99999999999999"));
}

TEST_F(DBGridWidthTest, AValueTypedWiderThanItsColumnWidensItAndAWidthTheUserDraggedStays)
{
    grid->addColumn("COD_CIDADE", "Código", 60);
    grid->addColumn("DES_NOME", "Cidade", 80);
    grid->addColumn("COD_UF", "UF");
    // With upper case on, the lowercase text typed below is stored in capitals.
    grid->setUpperCase(true);
    QApplication::processEvents();
    const int before = grid->columnWidth(1);
    // Row 1, column 1 becomes current, so the typing edits DES_NOME of the second row.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    type(grid, "santo antonio do descoberto de goias");
    press(grid, Qt::Key_Return);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "SANTO ANTONIO DO DESCOBERTO DE GOIAS");
    EXPECT_GT(grid->columnWidth(1), before);
    EXPECT_EQ(grid->cutText({1, 1}), "");

    drag(0, 41);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), 41);
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width())
        << "the last column takes the room the drag left";
    // The refresh lays the grid out again, and the dragged width of 41 must survive it.
    cdsCidade.refresh(); // the rows read again: the grid is laid out again
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), 41) << "the user's width stays";
}

TEST_F(DBGridWidthTest, ATitleOrCellItsColumnCutsShowsWholeAsItsTooltip)
{
    grid->addColumn("COD_CIDADE", "Código");
    grid->addColumn("DES_NOME", "Cidade");
    grid->addColumn("COD_UF", "UF");
    QApplication::processEvents();
    // At its first width, column 0 shows its cell whole, so no tooltip comes from the cell itself.
    EXPECT_EQ(tipAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center()), "")
        << "a cell shown whole has no tooltip of its own";
    // At 25 pixels, the city name in row 0 no longer fits.
    drag(1, 25);
    const QString name = grid->model()->index(0, 1).data().toString();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(grid->cutText({1, 0}), name);
    EXPECT_EQ(grid->cutText({0, 0}), "");
    EXPECT_TRUE(
        tipAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center()).contains(name));

    QHeaderView* titles = grid->horizontalHeader();
    drag(0, 12);
    EXPECT_EQ(grid->cutText({0, -1}), QString::fromUtf8("Código"));
    // The point is 6 pixels into a title that is 12 pixels wide, so it falls on the cut title.
    const QPoint title(titles->sectionViewportPosition(0) + 6, titles->height() / 2);
    EXPECT_TRUE(tipAt(titles->viewport(), title).contains(QString::fromUtf8("Código")));
}

TEST_F(DBGridWidthTest, EachNumericColumnReadsAlikeOnEveryRow)
{
    data::ClientDataSet itens;
    itens.addField("VLR_TOTAL", data::FieldType::Decimal, 0, data::FieldKind::Data, 2);
    itens.addField("QTD_COMPRA", data::FieldType::Decimal, 0, data::FieldKind::Data, 4)
        .setDisplayFormat("#0.0000");
    itens.addField("QTD_ITENS", data::FieldType::Integer);
    itens.createDataSet();
    // Both decimal fields get the same parsed value on each row, so the two columns differ only in
    // how each is formatted.
    for (const char* total : {"98.4", "0", "1234.5"}) {
        itens.append();
        itens.field("VLR_TOTAL").setValue(db::Decimal::parse(QString::fromLatin1(total)));
        itens.field("QTD_COMPRA").setValue(db::Decimal::parse(QString::fromLatin1(total)));
        itens.field("QTD_ITENS").setValue(qint64(0));
        itens.post();
    }
    data::DataSource fonte(&itens);
    grid->setDataSource(&fonte);
    QApplication::processEvents();
    auto column = [&](int c) {
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << grid->model()->index(row, c).data().toString();
        return shown;
    };
    // 1234.5 at scale 2 under Brazilian settings gives "1.234,50", while "#0.0000" below has no
    // grouping and gives "1234,5000".
    EXPECT_EQ(column(0), (QStringList{"98,40", "0,00", "1.234,50"})) << "its scale's decimals";
    EXPECT_EQ(column(1), (QStringList{"98,4000", "0,0000", "1234,5000"})) << "its display format";
    EXPECT_EQ(column(2), (QStringList{"0", "0", "0"}));
}

TEST_F(DBGridWidthTest, ATitleMadeBoldStaysWholeAndTheRowBeingEditedStaysOpen)
{
    grid->addColumn("COD_UF", "Unidade da federação");
    grid->addColumn("DES_NOME", "Cidade");
    QApplication::processEvents();
    // The row is left in edit with an unposted value, so the column change below must neither post
    // nor cancel it.
    cdsCidade.edit();
    cdsCidade.field("DES_NOME").setValue("TYPED");
    // The column is copied, changed and set back; the bold title is wider than the plain one.
    ui::GridColumn title = grid->column(0);
    title.titleBold = true;
    title.titleColor = QColor(255, 0, 0);
    grid->setColumn(0, title);
    QApplication::processEvents();
    EXPECT_EQ(grid->cutText({0, -1}), "") << "the bold title needs more room than the plain one had";
    EXPECT_EQ(cdsCidade.state(), data::State::Edit);
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "TYPED");
}

TEST_F(DBGridWidthTest, AGridGivenItsColumnsOutOfSightIsMeasuredWhenItShows)
{
    // The columns are added while the grid is hidden, so their widths can only be taken once it
    // shows. The column given 30 must then widen to fit its names.
    grid->hide();
    grid->addColumn("COD_UF", "UF");
    grid->addColumn("DES_NOME", "Cidade", 30);
    grid->addColumn("COD_CIDADE", QString::fromUtf8("Código da cidade no cadastro do sistema"));
    grid->show();
    QApplication::processEvents();
    for (int row = 0; row < rowsInSight(); ++row)
        EXPECT_EQ(grid->cutText({1, row}), "") << row;
    EXPECT_EQ(grid->cutText({2, -1}), "");
}
