// The sale packages of the product the product list stands on.
#include "masterdata/FEmbalagem.h"
#include "ProdutoTeste.h"

#include <QApplication>
#include <QScrollArea>

using data::State;

namespace {

class EmbalagemTest : public ProdutoTest
{
protected:
    // The product list open and standing on the product, as the product registration leaves it.
    void produto(int codigo)
    {
        // Opens the module's product list and places it on company 1's product with that code. The
        // package form reads its product from there.
        produtos().open();
        ASSERT_TRUE(produtos().locate("COD_EMP;COD_PRODUTO", {1, codigo}));
    }
    void novoProduto(int codigo)
    {
        // Creates a product with no packages, so the codes it gets start at zero.
        db.connection().execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, QTD_UND_CX) "
                                "values (1, :C, 'PRODUTO SEM EMBALAGEM', 12)",
                                {codigo});
    }
    // A package as the user registers it: F5, its name and quantity, F7.
    void cadastra(TF_Embalagem& form, const QString& nome, const QString& quantidade)
    {
        press(form, Qt::Key_F5);
        type(form.edtDescricao, nome);
        type(form.edtQtdRetirar, quantidade);
        press(form, Qt::Key_F7);
    }
    QString codigos(int produto)
    {
        // Returns the product's package codes as one comma-separated string in ascending order,
        // for example "0,1,2,3".
        return db.scalar("select list(COD_EMBALAGEM, ',') from (select COD_EMBALAGEM from EMBALAGEM "
                         "where COD_EMP = 1 and COD_PRODUTO = :P order by COD_EMBALAGEM)",
                         {produto});
    }
};

} // namespace

TEST_F(EmbalagemTest, AProductGetsUpToTenPackagesCodedZeroToNineWithoutAuditRows)
{
    novoProduto(8000);
    produto(8000);
    TF_Embalagem form;
    mostra(form);
    EXPECT_EQ(form.lblProduto->text(), "PRODUTO SEM EMBALAGEM");
    EXPECT_EQ(form.CdsEmbalagem.recordCount(), 0);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        press(form, Qt::Key_F5);
        // Each F5 proposes the smallest free code. With codes 0 to i-1 taken, that is i, and focus
        // goes to the description.
        EXPECT_EQ(form.edtCodigo->text(), QString::number(i));
        EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
        type(form.edtDescricao, QString("CX %1").arg(i + 1));
        type(form.edtQtdRetirar, QString::number(i + 1));
        press(form, Qt::Key_F7);
        // After each save the data set is back in Browse before the next F5.
        EXPECT_EQ(form.CdsEmbalagem.state(), State::Browse);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(codigos(8000), "0,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(
        db.scalar("select DES_EMBALAGEM || '/' || QTD_A_RETIRAR from EMBALAGEM where COD_PRODUTO = 8000 "
                  "and COD_EMBALAGEM = 9"),
        "CX 10/10.000");
    // The eleventh F5 is refused with a message, and no row is started.
    press(form, Qt::Key_F5);
    EXPECT_EQ(dialogs.lastMessage(), "Permitido apenas 10(dez) embalagems para cada produto!!!");
    EXPECT_EQ(form.CdsEmbalagem.state(), State::Browse);
    EXPECT_EQ(form.CdsEmbalagem.recordCount(), 10);
    // Saving packages writes no audit rows at all.
    EXPECT_EQ(auditados(), 0);
    form.close();
    // The module's list, read by the order and price forms, has them too.
    EXPECT_EQ(
        DMCadastro->CdsEmbalagem.lookup("COD_EMP;COD_PRODUTO;COD_EMBALAGEM", {1, 8000, 9}, "DES_EMBALAGEM"),
        db::Value("CX 10"));
}

TEST_F(EmbalagemTest, ANewPackageTakesTheSmallestFreeCodeAndNeedsAQuantityAboveZero)
{
    const int produtoComTres = 8001;
    novoProduto(produtoComTres);
    // Codes 0, 2 and 3 leave a gap at 1 for the smallest-free-code rule to find.
    for (int codigo : {0, 2, 3})
        db.connection().execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, "
                                "QTD_A_RETIRAR) values (1, :P, :E, 'CX', 6)",
                                {produtoComTres, codigo});
    produto(produtoComTres);
    TF_Embalagem form;
    mostra(form);
    // Zero and a negative value are both refused with the same message.
    for (const char* quantidade : {"0", "-1"}) {
        SCOPED_TRACE(quantidade);
        dialogs.clear();
        cadastra(form, "FARDO", quantidade);
        EXPECT_EQ(dialogs.lastMessage(), "A quantidade não pode ter valor menor que 0(zero).");
        // This warning carries no icon, unlike the Error icon of the duplicate-key refusal below.
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
        EXPECT_EQ(QApplication::focusWidget(), form.edtQtdRetirar);
        EXPECT_EQ(form.CdsEmbalagem.state(), State::Insert);
        // F8 drops the refused row, so each loop round starts a new one.
        press(form, Qt::Key_F8);
    }
    // "0,5" uses a comma for the decimal and is above zero, so it is saved. It takes the free code
    // 1.
    cadastra(form, "FARDO", "0,5");
    EXPECT_EQ(codigos(produtoComTres), "0,1,2,3") << "the gap is used again";
    // With 0 to 3 taken, the next package gets 4.
    cadastra(form, "PALETE", "120");
    EXPECT_EQ(codigos(produtoComTres), "0,1,2,3,4");
}

TEST_F(EmbalagemTest, APackageOfAMovedProductCannotBeChangedButANewOneCanBeAdded)
{
    // A movement date on product 2 stands for a product already used on invoices.
    db.connection().execute("update PRODUTO set DAT_MOVIMENTO = current_date where COD_PRODUTO = 2");
    produto(2);
    const QString antes = codigos(2);
    TF_Embalagem form;
    mostra(form);
    ASSERT_GT(form.CdsEmbalagem.recordCount(), 0);
    // F6 on one of its packages is refused, and the data set stays in Browse.
    press(form, Qt::Key_F6);
    EXPECT_EQ(dialogs.lastMessage(),
              "Produto não pode ser alterado pois já se encontra em movimentação de notas fiscal");
    EXPECT_EQ(form.CdsEmbalagem.state(), State::Browse);
    dialogs.clear();
    cadastra(form, "DISPLAY", "3");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The expected code is the count of commas plus one. With "0,1,2" that is 3. This relies on
    // product 2's codes already running from 0 without a gap.
    EXPECT_EQ(codigos(2), antes + "," + QString::number(antes.count(',') + 1));
}

TEST_F(EmbalagemTest, APackageAnotherWorkstationGaveTheSameCodeIsRefusedAndKeptAsTyped)
{
    novoProduto(8002);
    produto(8002);
    TF_Embalagem form;
    mostra(form);
    // Another workstation takes code 0 after the form has read the packages. The form still
    // proposes 0, and the save collides.
    db.connection().execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, "
                            "QTD_A_RETIRAR) values (1, 8002, 0, 'DA OUTRA', 1)");
    cadastra(form, "MINHA", "2");
    EXPECT_EQ(
        dialogs.lastMessage(),
        QString::fromUtf8("Já existe um registro com esta chave: COD_EMP 1, COD_PRODUTO 8002, Código 0."));
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_EQ(form.CdsEmbalagem.state(), State::Insert) << "still typed, to be mended";
    EXPECT_EQ(form.edtDescricao->text(), "MINHA");
    // The database keeps the other workstation's row only.
    EXPECT_EQ(db.scalar("select list(DES_EMBALAGEM) from EMBALAGEM where COD_PRODUTO = 8002"), "DA OUTRA");
    // Given up, the list shows what the database holds; the next package takes the next code.
    press(form, Qt::Key_F8);
    // After F8 the list is read again and shows the other row, so the next proposal is 1.
    EXPECT_EQ(form.CdsEmbalagem.recordCount(), 1);
    dialogs.clear();
    cadastra(form, "MINHA", "2");
    EXPECT_EQ(codigos(8002), "0,1");
}

TEST_F(EmbalagemTest, APackageNeedsItsProductSavedFirst)
{
    produtos().open();
    // The product is in Insert and not yet saved, so a package would have no saved product to
    // belong to.
    produtos().insert();
    produtos().field("COD_PRODUTO").setValue(8003);
    TF_Embalagem form;
    mostra(form);
    // F5 is refused with a message and no row is started.
    press(form, Qt::Key_F5);
    EXPECT_EQ(dialogs.lastMessage(), "Salve o produto antes de cadastrar as embalagens.");
    EXPECT_EQ(form.CdsEmbalagem.state(), State::Browse);
    EXPECT_EQ(db.count("EMBALAGEM", "COD_PRODUTO = 8003"), 0);
    form.close();
    // Cancelling the pending product keeps it from being left in the shared list.
    produtos().cancel();
}

TEST_F(EmbalagemTest, OpeningThePackagesLeavesTheProductListWhereItStood)
{
    produto(10);
    // The row number and description are taken before the database changes, for comparison after
    // the form opens.
    const int linha = produtos().recNo();
    const QString descricao = produtos().field("DES_PRODUTO").asString();
    // Changed by another workstation: the product list is not read again.
    db.connection().execute("update PRODUTO set DES_PRODUTO = 'MUDOU' where COD_PRODUTO = 10");
    TF_Embalagem form;
    mostra(form);
    EXPECT_EQ(produtos().recNo(), linha);
    EXPECT_EQ(produtos().field("COD_PRODUTO").asInteger(), 10);
    // The label shows the description the list already held, not 'MUDOU'. This shows the form did
    // not make the list read the product again.
    EXPECT_EQ(form.lblProduto->text(), descricao);
    // Only this product's packages are loaded into the form.
    EXPECT_EQ(form.CdsEmbalagem.recordCount(), db.count("EMBALAGEM", "COD_EMP = 1 and COD_PRODUTO = 10"));
}

// The numbers stand at the right of their boxes: those boxes stay in sight, so a new package's code
// shows as soon as it is set, whatever the width the product's name gives the rows.
TEST_F(EmbalagemTest, TheCodeAndQuantityBoxesStayInSightSoTheirNumbersShow)
{
    produto(1);
    TF_Embalagem form;
    mostra(form);
    // F5 sets a code, so the box holds a number to be seen.
    press(form, Qt::Key_F5);
    ASSERT_FALSE(form.edtCodigo->text().isEmpty());
    const QWidget* vista = form.ScrollBox1->viewport();
    for (const ui::DBEdit* caixa : {form.edtCodigo, form.edtQtdRetirar}) {
        // Maps each box's top-left corner into the scroll area's viewport, then requires the whole
        // rectangle to lie inside the viewport's own rectangle.
        const QRect naVista(caixa->mapTo(vista, QPoint(0, 0)), caixa->size());
        EXPECT_TRUE(vista->rect().contains(naVista)) << caixa->objectName().toStdString();
    }
    // F8 drops the row this test started.
    press(form, Qt::Key_F8);
}
