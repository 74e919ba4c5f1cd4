/*
 * Tests the grid-edit form through two fixtures. The first builds an in-memory list of two price
 * rows with a read-only product column, shows it, and drives it with real mouse clicks and keys to
 * check title styling, where Enter moves the cursor, and the path from a new row to OK. The second
 * opens the principal connection, then the action module, then a cities module that the action
 * module configures. It checks that a new row the database refuses is kept as typed, with one
 * message. That setup order is needed, and teardown undoes it in reverse.
 */
#include "FormTest.h"
#include "comum/DataModule.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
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
    // Only COD_PRODUTO gets a value (10 and 20), so price and quantity start null on both rows.
    TF_PrecosTeste()
    {
        itens.addField("COD_PRODUTO", data::FieldType::Integer);
        itens.addField("VLR_PRECO", data::FieldType::Decimal, 0, data::FieldKind::Data, 2);
        itens.addField("QTD", data::FieldType::Integer);
        // The dataset is created after every field is declared, because append and field() need
        // the created structure.
        itens.createDataSet();
        for (int cod : {10, 20}) {
            itens.append();
            itens.field("COD_PRODUTO").setValue(cod);
            itens.post();
        }
        // Going back to the first row leaves product 10 current, so a test that clicks row 1 is
        // what moves the cursor to product 20.
        itens.first();
        dbgrdEdicao->setDataSource(&dsItens);
        dbgrdEdicao->addColumn("COD_PRODUTO", "Produto");
        dbgrdEdicao->addColumn("VLR_PRECO", QString::fromUtf8("Preço"));
        dbgrdEdicao->addColumn("QTD", "Qtd");
        // column() gives a GridColumn by value, so the readOnly change reaches the grid only
        // through setColumn.
        ui::GridColumn produto = dbgrdEdicao->column(0);
        produto.readOnly = true;
        dbgrdEdicao->setColumn(0, produto);
    }

    data::ClientDataSet itens;
    // Declared after itens, so this source is destroyed before the dataset it points at.
    data::DataSource dsItens{&itens};
};

struct GridEdicaoTest : FormTest
{
    TF_PrecosTeste form;

    // Each test starts with the form already shown and its layout done.
    GridEdicaoTest() { activate(form); }

    // linha and coluna are model indexes, and the click lands at the centre of that cell's visible
    // rectangle.
    void clicaCelula(int linha, int coluna)
    {
        ui::DBGrid* grid = form.dbgrdEdicao;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(linha, coluna)).center());
    }
    // Runs the grid's own cell-style callback on a style for that column and the current row of
    // itens, then reports whether the callback made the font bold.
    bool negrito(int coluna)
    {
        ui::CellStyle s;
        s.column = coluna;
        s.dataSet = &form.itens;
        form.dbgrdEdicao->cellStyle()(s);
        return s.font.bold();
    }
};

// The cities in a grid-edit form, over a module whose posts the system's hook writes at once.
class ModuloCidades : public TDataModule
{
public:
    explicit ModuloCidades(db::Connection& cn) : TDataModule(cn)
    {
        // Links the SQL dataset, provider and client dataset over the city query, so CdsCidade is
        // filled through the provider.
        chain(SdsCidade, DspCidade, CdsCidade, "select * from CIDADE");
    }
    data::SqlDataSet SdsCidade;
    data::Provider DspCidade{nullptr, "DspCidade"};
    data::ClientDataSet CdsCidade{nullptr, "CdsCidade"};
};

class TF_CidadesTeste : public TF_GridEdicaoPadrao
{
public:
    // The form does not own the dataset; the fixture's module keeps it alive longer than the form.
    explicit TF_CidadesTeste(data::ClientDataSet& cidades) : dsCidades(&cidades)
    {
        dbgrdEdicao->setDataSource(&dsCidades);
        dbgrdEdicao->addColumn("COD_CIDADE", QString::fromUtf8("Código"));
        dbgrdEdicao->addColumn("DES_NOME", "Cidade");
        dbgrdEdicao->addColumn("COD_UF", "UF");
        dbgrdEdicao->addColumn("VLR_POPULACAO", QString::fromUtf8("População"));
    }
    data::DataSource dsCidades;
};

struct GridEdicaoRecusaTest : FormTest
{
    GridEdicaoRecusaTest()
    {
        // The module takes the open principal connection, and DMAcao must exist before it
        // configures the module, so these steps run in this order.
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        DMAcao = std::make_unique<TDMAcao>();
        modulo = std::make_unique<ModuloCidades>(DMPrincipal->SQLCnctnPrincipal);
        DMAcao->ConfiguraDataModule(*modulo);
        modulo->CdsCidade.open();
    }
    // Reverse of setup: the module goes before the action module, and that before the connection's
    // module.
    ~GridEdicaoRecusaTest() override
    {
        modulo.reset();
        DMAcao.reset();
        DMPrincipal.reset();
    }

    // The cell of the current row typed into (and Enter, that moves on to the next cell).
    void celula(ui::DBGrid* grid, const QString& campo, const QString& texto, bool enter = true)
    {
        // The grid is activated and focused before the column is chosen by field name, so the
        // typed text goes into that cell's editor.
        activate(grid);
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentColumn(grid->columnOfField(campo));
        type(grid, texto);
        if (enter)
            press(grid, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ModuloCidades> modulo;
};

} // namespace

// A new row the database refuses stays as typed, still being inserted, its column named by its title.
TEST_F(GridEdicaoRecusaTest, ARowTheDatabaseRefusesStaysAsTyped)
{
    // This check constraint gives the third case a rule to break.
    db.connection().execute(
        "alter table CIDADE add constraint CK_CIDADE_POPULACAO check (VLR_POPULACAO >= 0)");
    struct Caso
    {
        const char* oQue;
        const char* codigo;
        const char* populacao;
        QString mensagem;
    };
    // One case per kind of refusal: a duplicate key (code 1 already exists), a population the
    // column cannot hold, and a value the check rule rejects. Each case has its exact message.
    const Caso casos[] = {
        {"a code taken", "1", "10", QString::fromUtf8("Já existe um registro com esta chave: Código 1.")},
        {"too large", "9001", "3000000000",
         QString::fromUtf8("O valor de População excede o limite da coluna.")},
        {"a rule", "9002", "-5",
         QString::fromUtf8("O valor de População não atende à regra CK_CIDADE_POPULACAO.")},
    };
    data::ClientDataSet& cidades = modulo->CdsCidade;
    TF_CidadesTeste form(cidades);
    activate(form);
    // Counted before the loop so each case can prove that no refused row reached the table.
    const int linhas = db.count("CIDADE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        // Cleared so that each case sees only its own message.
        dialogs.clear();
        cidades.first();
        form.dbgrdEdicao->setCurrentColumn(0); // (leaving a column of a new row would go to OK)
        press(form.dbgrdEdicao, Qt::Key_Insert);
        celula(form.dbgrdEdicao, "COD_CIDADE", c.codigo);
        celula(form.dbgrdEdicao, "DES_NOME", "nova");
        celula(form.dbgrdEdicao, "COD_UF", "GO");
        celula(form.dbgrdEdicao, "VLR_POPULACAO", c.populacao, false);
        press(form.dbgrdEdicao, Qt::Key_Down); // leaving the row posts it
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.messages(), QStringList{c.mensagem});
        // After the refusal the row is still being inserted, and its fields keep the typed text.
        EXPECT_EQ(cidades.state(), data::State::Insert);
        EXPECT_EQ(cidades.field("COD_CIDADE").asString(), c.codigo);
        EXPECT_EQ(cidades.field("DES_NOME").asString(), "nova");
        EXPECT_EQ(cidades.field("VLR_POPULACAO").asString(), c.populacao);
        EXPECT_EQ(db.count("CIDADE"), linhas);
        // Escape cancels the pending insert, which returns the dataset to Browse so the next case
        // starts clean.
        press(form.dbgrdEdicao, Qt::Key_Escape);
        EXPECT_EQ(cidades.state(), data::State::Browse);
    }
}

TEST_F(GridEdicaoTest, EditableColumnsHaveRedBoldTitlesAndBoldCells)
{
    // The read-only product column has no title colour and no bold cells; only the editable
    // columns do.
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
    // Row 1 is product 20, and column 1 is its price.
    clicaCelula(1, 1);
    type(form.dbgrdEdicao, "5");
    press(form.dbgrdEdicao, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.dbgrdEdicao->currentColumn(), 2);
    EXPECT_EQ(form.itens.field("VLR_PRECO").asString(), "5");
    // The focus may be on the cell editor inside the grid or on the grid itself, so both are
    // accepted.
    EXPECT_TRUE(form.dbgrdEdicao->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.dbgrdEdicao);
    EXPECT_EQ(form.itens.field("COD_PRODUTO").asInteger(), 20);
}

TEST_F(GridEdicaoTest, OnANewRowLeavingAnEditableCellGoesToOkAndEnterThereConfirms)
{
    clicaCelula(0, 1);
    press(form.dbgrdEdicao, Qt::Key_Insert);
    // recNo is -1 while the inserted row has not been posted.
    ASSERT_EQ(form.itens.recNo(), -1);
    // The new row now sits at row 0, so this click lands on its price cell.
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
