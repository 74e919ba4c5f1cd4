// The order's item grid as a clerk types it: only keys pressed on whatever has the focus and clicks on
// the cells, never a post or a value set by the test. Each case asserts what the clerk sees: the
// grid's row and column, the highlighted row, the cell's text, the messages in order, the row's state
// and the lines the order holds.
#include "Keys.h"
#include "PedidoTeste.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "sales/FConProdutoTabela.h"
#include "sales/U_DMVenda.h"

#include <QApplication>

namespace {

QString vezes(const QString& Tecla, int Quantas)
{
    return Tecla.repeated(Quantas);
}

const QString QtdInvalida = QString::fromUtf8("Quantidade do pedido e inválida.");

class TeclasPedidoTest : public PedidoTest
{
protected:
    ui::DBGrid* grade() { return form->dbgrdItensPedido; }
    data::ClientDataSet& itens() { return DMVenda->CdsPedidoItem; }

    // A new order, its header filled box by box, and the grid reached by Tab from the header's last
    // box: a new line opens, typed from its product.
    void entraNaGrade()
    {
        novo();
        cabecalho();
        saiPara(form->edtPedidoCliente);
        keys("{Tab}");
        ASSERT_TRUE(hasKeys(grade()));
    }
    // A line typed from its product to the last column, where Tab (or Return) goes on to a new line:
    // product, three columns on to the quantity, then the seven columns to the next line.
    void linhaCompleta(const QString& Produto, const QString& Quantidade, const QString& Tecla = "{Tab}")
    {
        keys(Produto + vezes(Tecla, 3) + Quantidade + vezes(Tecla, 7));
    }
    // The highlighted row, the grid's row and the keys are the row the dataset edits.
    void confereLinhaAtual()
    {
        EXPECT_EQ(grade()->currentIndex().row(), itens().viewIndex());
        EXPECT_EQ(highlightedRows(grade()), QList<int>{itens().viewIndex()});
        EXPECT_TRUE(hasKeys(grade()));
    }
    // The lines posted, by product package and quantity, in the grid's order ("" for the new line).
    QStringList linhas()
    {
        QStringList l;
        for (int i = 0; i < itens().viewCount(); ++i)
            l << itens().viewValue(i, itens().field("COD_PROD_EMB")).toString() + "x" +
                     itens().viewValue(i, itens().field("QTD_PEDIDO")).toString();
        return l;
    }
};

} // namespace

TEST_F(TeclasPedidoTest, ReturnOrTabPastTheLastColumnPostsTheLineAndOpensTheNext)
{
    for (const QString tecla : {"{Return}", "{Tab}"}) {
        SCOPED_TRACE(tecla.toStdString());
        const int livres = unidades(26);
        entraNaGrade();
        EXPECT_EQ(onScreen(grade()), (GridScreen{0, "COD_PROD_EMB", "", 1}));
        keys("261" + vezes(tecla, 3));
        EXPECT_EQ(onScreen(grade()).column, "QTD_PEDIDO");
        keys("5" + vezes(tecla, 6));
        EXPECT_EQ(onScreen(grade()), (GridScreen{0, "VLR_TOTAL", "", 1}));
        EXPECT_EQ(itens().state(), data::State::Insert); // not posted before the last column is left
        keys(tecla);
        EXPECT_EQ(dialogs.messages(), QStringList());
        EXPECT_EQ(linhas(), (QStringList{"261x5", "x"}));
        EXPECT_EQ(itens().state(), data::State::Insert);
        EXPECT_EQ(onScreen(grade()), (GridScreen{1, "COD_PROD_EMB", "", 2}));
        confereLinhaAtual();
        EXPECT_EQ(unidades(26), livres + 5);
        // A line that was not the last one posted goes to its place; the grid then stands on the
        // next line, whose column entered opens a new line at the top.
        linhaCompleta("251", "2", tecla);
        EXPECT_EQ(linhas(), (QStringList{"x", "251x2", "261x5"}));
        EXPECT_EQ(onScreen(grade()), (GridScreen{0, "COD_PROD_EMB", "", 3}));
        confereLinhaAtual();
        // The line that goes last: Tab past it finds no line after, and a new one opens there.
        linhaCompleta("271", "1", tecla);
        EXPECT_EQ(linhas(), (QStringList{"251x2", "261x5", "271x1", "x"}));
        EXPECT_EQ(onScreen(grade()), (GridScreen{3, "COD_PROD_EMB", "", 4}));
        confereLinhaAtual();
        EXPECT_EQ(dialogs.messages(), QStringList());
        descarta();
    }
}

TEST_F(TeclasPedidoTest, ARefusedLineStaysOpenWithItsCorrectionAndTheFocusOnItsField)
{
    const QString semEstoque =
        QString::fromUtf8("Não existe produto suficiente para atender este pedido.\rQuantidade atual : 204  "
                          "UN\rDigite o proximo item!!!  ou cancele o pedido...");
    const QString descontoAlto = QString::fromUtf8("Valor do desconto maior que o valor permitido pela "
                                                   "tabela de preço!!!!\rO Valor permitido é 5");
    struct Caso
    {
        const char* oQue;
        QString teclas;   // after a first line of 211
        QString mensagem; // the one message shown
        const char* campo;
        QString valor;  // the field's value after the refusal
        QString aceita; // keys that accept the corrected line ("" when it cannot be)
        QString aceito; // the line then, package x quantity
    };
    const Caso casos[] = {
        {"quantity -5, Tab past the last column", "251{Tab}{Tab}{Tab}-5" + vezes("{Tab}", 7), QtdInvalida,
         "QTD_PEDIDO", "1", "{Down}", "251x1"},
        {"quantity -5, Down", "251{Return}{Return}{Return}-5{Down}", QtdInvalida, "QTD_PEDIDO", "1", "{Down}",
         "251x1"},
        {"quantity 0, Return past the last column", "251{Return}{Return}{Return}0" + vezes("{Return}", 7),
         QtdInvalida, "QTD_PEDIDO", "1", vezes("{Return}", 7), "251x1"},
        {"250 units of 204 free", "261{Tab}{Tab}{Tab}250" + vezes("{Tab}", 7), semEstoque, "QTD_PEDIDO", "",
         "", ""},
        {"discount 6 of 5 allowed",
         "251{Return}{Return}{Return}2{Return}{Return}{Return}6{Return}{Return}{Return}{Return}",
         descontoAlto, "PER_DESC", "5", "{Down}", "251x2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        const int reservado25 = unidades(25), reservado26 = unidades(26);
        entraNaGrade();
        linhaCompleta("211", "1");
        dialogs.clear();
        keys(c.teclas);
        EXPECT_EQ(dialogs.messages(), QStringList{c.mensagem}); // one post, one message
        EXPECT_EQ(itens().state(), data::State::Insert);
        EXPECT_EQ(itens().field(c.campo).asString(), c.valor);
        EXPECT_EQ(onScreen(grade()).column, c.campo);
        confereLinhaAtual();
        EXPECT_EQ(itens().viewCount(), 2); // the first line and the refused one, open
        EXPECT_EQ(unidades(25), reservado25);
        EXPECT_EQ(unidades(26), reservado26);
        if (!c.aceita.isEmpty()) {
            // The clerk accepts the correction: the line goes on as it stands.
            keys(c.aceita);
            EXPECT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(linhas().contains(c.aceito)) << linhas().join(' ').toStdString();
        }
        descarta();
    }
}

TEST_F(TeclasPedidoTest, TypingGoesIntoTheCellTheClerkSees)
{
    entraNaGrade();
    // A line left with Down from its discount: the next line is typed from its product.
    keys("211{Return}{Return}{Return}1{Return}{Return}{Return}");
    EXPECT_EQ(onScreen(grade()).column, "PER_DESC");
    keys("{Down}");
    EXPECT_EQ(onScreen(grade()), (GridScreen{1, "COD_PROD_EMB", "", 2}));
    // Insert, on the line posted: a new line at the top, typed from its product too.
    keys("{Up}{Insert}");
    EXPECT_EQ(onScreen(grade()), (GridScreen{0, "COD_PROD_EMB", "", 2}));
    keys("261");
    EXPECT_EQ(onScreen(grade()), (GridScreen{0, "COD_PROD_EMB", "261", 2}));
    confereLinhaAtual();
    keys("{Return}");
    EXPECT_EQ(itens().field("COD_PROD_EMB").asString(), "261");
    EXPECT_TRUE(itens().field("PER_DESC").isNull());
    EXPECT_EQ(dialogs.messages(), QStringList());

    // A click on a line's product while a new line is open: the new line is given up and the line
    // clicked is the one the grid stands on, whatever rows the new line moved.
    keys("{Esc}{Insert}");
    linhaCompleta("251", "2");
    linhaCompleta("271", "3");
    keys("{Insert}");
    ASSERT_EQ(linhas(), (QStringList{"x", "211x1", "251x2", "271x3"}));
    clickCell(grade(), 2, "COD_PROD_EMB");
    EXPECT_EQ(itens().state(), data::State::Browse);
    EXPECT_EQ(itens().field("COD_PROD_EMB").asString(), "251");
    EXPECT_EQ(onScreen(grade()), (GridScreen{1, "COD_PROD_EMB", "", 3}));
    confereLinhaAtual();

    // Ctrl+Del takes the line the grid stands on, after the confirmation, and its units back.
    const int reservado = unidades(25);
    dialogs.answer(ui::ModalResult::Ok);
    keys("{C+Delete}");
    EXPECT_EQ(linhas(), (QStringList{"211x1", "271x3"}));
    EXPECT_EQ(unidades(25), reservado - 2);
    confereLinhaAtual();
    // Shift+Tab from a line's first column goes to the line before, in its last column: a column
    // entered on a posted line, which opens a new line at the top, typed from its product.
    keys("{S+Tab}");
    EXPECT_EQ(linhas(), (QStringList{"x", "211x1", "271x3"}));
    EXPECT_EQ(onScreen(grade()), (GridScreen{0, "COD_PROD_EMB", "", 3}));
    confereLinhaAtual();
    descarta();
}

TEST_F(TeclasPedidoTest, ADiscountAboveTheWholePriceIsRefusedWhateverTheTableAllows)
{
    produtoNovo(1234, 0, "10.00");
    db.connection().execute("update TABELA_PRECO set PER_DESC = 150 where COD_PRODUTO = 1234");
    entraNaGrade();
    keys("12340{Return}{Return}{Return}2{Return}{Return}{Return}120{Down}");
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("Valor do desconto maior que o valor permitido pela tabela de "
                                            "preço!!!!\rO Valor permitido é 100")});
    EXPECT_EQ(itens().state(), data::State::Insert);
    EXPECT_EQ(itens().field("PER_DESC").asString(), "100");
    EXPECT_EQ(onScreen(grade()).column, "PER_DESC");
    keys("99{Down}"); // typed over the corrected discount
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(linha(12340, "PER_DESC;VLR_TOTAL"), "99,00|0,20");
    descarta();
}

TEST_F(TeclasPedidoTest, EscapeGivesUpTheLineAndWhatItWouldHaveHeld)
{
    entraNaGrade();
    linhaCompleta("211", "1");
    const int reservado25 = unidades(25), reservado21 = unidades(21);
    // The new line nobody typed into.
    keys("{Esc}");
    EXPECT_EQ(linhas(), QStringList{"211x1"});
    EXPECT_EQ(itens().state(), data::State::Browse);
    // A posted line changed (opened by a double click on its product, the column the grid is in):
    // its quantity comes back, and so does its reservation.
    doubleClickCell(grade(), 0, "COD_PROD_EMB");
    keys("{Tab}{Tab}{Tab}9{Tab}");
    ASSERT_EQ(itens().state(), data::State::Edit);
    EXPECT_EQ(itens().field("QTD_PEDIDO").asString(), "9");
    keys("{Esc}");
    EXPECT_EQ(itens().state(), data::State::Browse);
    EXPECT_EQ(linhas(), QStringList{"211x1"});
    EXPECT_EQ(unidades(21), reservado21);
    // A new line typed into, left in another column.
    keys("{Insert}251{Return}{Return}{Return}7{Return}");
    ASSERT_EQ(itens().state(), data::State::Insert);
    keys("{Esc}");
    EXPECT_EQ(linhas(), QStringList{"211x1"});
    EXPECT_EQ(itens().state(), data::State::Browse);
    // A cell being typed into: the first Escape takes back what was typed, the second the line.
    keys("{Insert}251{Return}{Return}{Return}7");
    EXPECT_EQ(onScreen(grade()).typing, "7");
    keys("{Esc}");
    EXPECT_EQ(itens().state(), data::State::Insert);
    EXPECT_EQ(onScreen(grade()).typing, "");
    EXPECT_EQ(itens().field("QTD_PEDIDO").asString(), "1");
    keys("{Esc}");
    EXPECT_EQ(linhas(), QStringList{"211x1"});
    EXPECT_EQ(itens().state(), data::State::Browse);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(unidades(25), reservado25);
    EXPECT_EQ(unidades(21), reservado21);
    descarta();
}

TEST_F(TeclasPedidoTest, F3OnTheLineTypedPicksItsProductFromTheLookup)
{
    entraNaGrade();
    dialogs.answerForm([](ui::Form& f) {
        auto& consulta = dynamic_cast<TF_ConProdutoTabela&>(f);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PROD_EMB", {251}));
        press(consulta.dbgrdConsulta, Qt::Key_Return); // Enter closes the lookup on its row
    });
    keys("{F3}");
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "TF_ConProdutoTabela");
    activate(*form); // the lookup closed: the window manager gives the order's window back its keys
    EXPECT_EQ(itens().state(), data::State::Insert);
    EXPECT_EQ(itens().field("COD_PROD_EMB").asString(), "251");
    confereLinhaAtual();
    // The line goes on by keys from where the grid stands.
    keys(vezes("{Return}", 3) + "4" + vezes("{Return}", 7));
    QStringList posta = linhas();
    posta.sort();
    EXPECT_EQ(posta, (QStringList{"251x4", "x"})) << "the line posted, and a new one open";
    EXPECT_EQ(itens().state(), data::State::Insert);
    EXPECT_EQ(dialogs.messages(), QStringList());
    descarta();
}
