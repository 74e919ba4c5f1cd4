#include "FormTest.h"
#include "comum/forms/FGridEdicaoPadrao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QTest>

namespace {

// Two price rows: the product code may not change, price and quantity may.
class TF_PrecosTeste : public TF_GridEdicaoPadrao
{
public:
    TF_PrecosTeste()
    {
        itens.addField("COD_PRODUTO", data::FieldType::Integer);
        itens.addField("VLR_PRECO", data::FieldType::Decimal, 0, data::FieldKind::Data, 2);
        itens.addField("QTD", data::FieldType::Integer);
        itens.createDataSet();
        for (int cod : {10, 20}) {
            itens.append();
            itens.field("COD_PRODUTO").setValue(cod);
            itens.post();
        }
        itens.first();
        dbgrdEdicao->setDataSource(&dsItens);
        dbgrdEdicao->addColumn("COD_PRODUTO", "Produto");
        dbgrdEdicao->addColumn("VLR_PRECO", QString::fromUtf8("Preço"));
        dbgrdEdicao->addColumn("QTD", "Qtd");
        ui::GridColumn produto = dbgrdEdicao->column(0);
        produto.readOnly = true;
        dbgrdEdicao->setColumn(0, produto);
    }

    data::ClientDataSet itens;
    data::DataSource dsItens{&itens};
};

struct GridEdicaoTest : FormTest
{
    TF_PrecosTeste form;

    GridEdicaoTest() { activate(form); }

    void clicaCelula(int linha, int coluna)
    {
        ui::DBGrid* grid = form.dbgrdEdicao;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(linha, coluna)).center());
    }
    bool negrito(int coluna)
    {
        ui::CellStyle s;
        s.column = coluna;
        s.dataSet = &form.itens;
        form.dbgrdEdicao->cellStyle()(s);
        return s.font.bold();
    }
};

} // namespace

TEST_F(GridEdicaoTest, EditableColumnsHaveRedBoldTitlesAndBoldCells)
{
    EXPECT_FALSE(form.dbgrdEdicao->column(0).titleColor.isValid());
    EXPECT_FALSE(negrito(0));
    for (int coluna : {1, 2}) {
        EXPECT_EQ(form.dbgrdEdicao->column(coluna).titleColor, QColor(255, 0, 0));
        EXPECT_TRUE(form.dbgrdEdicao->column(coluna).titleBold);
        EXPECT_TRUE(negrito(coluna));
    }
}

TEST_F(GridEdicaoTest, EnterMovesToTheNextColumnAndTheFocusStaysOnAnExistingRow)
{
    clicaCelula(1, 1);
    type(form.dbgrdEdicao, "5");
    press(form.dbgrdEdicao, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.dbgrdEdicao->currentColumn(), 2);
    EXPECT_EQ(form.itens.field("VLR_PRECO").asString(), "5");
    EXPECT_TRUE(form.dbgrdEdicao->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.dbgrdEdicao);
    EXPECT_EQ(form.itens.field("COD_PRODUTO").asInteger(), 20);
}

TEST_F(GridEdicaoTest, OnANewRowLeavingAnEditableCellGoesToOkAndEnterThereConfirms)
{
    clicaCelula(0, 1);
    press(form.dbgrdEdicao, Qt::Key_Insert);
    ASSERT_EQ(form.itens.recNo(), -1);
    clicaCelula(0, 1);
    type(form.dbgrdEdicao, "7");
    press(form.dbgrdEdicao, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid ends its move first
    EXPECT_EQ(QApplication::focusWidget(), form.btnOk);
    EXPECT_EQ(form.itens.field("VLR_PRECO").asString(), "7");
    press(form.btnOk, Qt::Key_Return);
    EXPECT_EQ(form.modalResult(), ui::ModalResult::Ok);
    EXPECT_FALSE(form.isVisible());
}
