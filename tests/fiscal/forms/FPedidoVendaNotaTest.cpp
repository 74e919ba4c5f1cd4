// An order typed by a clerk, its total on the screen, the order as saved and the invoice made of it:
// to the cent the same, except where the order's and the invoice's own rules part (each case says
// which rule and by how much).
#include "Keys.h"
#include "PedidoTeste.h"

#include "comum/U_Filtro.h"
#include "sales/U_DMVenda.h"

#include <QLabel>

namespace {

struct Linha
{
    int Produto; // priced in sale table 1 at the cash price below, one package of Unidades
    const char* Preco;
    int Unidades;
    const char* PerIpi;
    const char* Quantidade;
    const char* Desconto; // as typed, "" for none
};

struct Caso
{
    const char* oQue;
    int Condicao; // 1: cash prices; 2: raised 2 % by its term, to 4 decimals
    QList<Linha> Linhas;
    const char* Tela;  // "Tot. Pedido:"
    const char* Salvo; // PEDIDO_CAB.VLR_TOTAL_BRUTO
    const char* Nota;  // NOTA_CAB.VLR_TOT_NOTA
};

} // namespace

TEST_F(PedidoTest, TheOrdersTotalOnScreenIsTheSavedOrdersAndItsInvoicesToTheCent)
{
    Filtro.QtdItemNota = 20;
    const Caso casos[] = {
        // Discounts typed with 0 to 3 decimals (a third decimal is rounded to the column's two as it
        // is typed: 1,255 is 1,26 and 0,125 is 0,12), packages of 12 and 6 units, IPI of 5, 7,5 and
        // 12 %: 1.286,06 of products and 41,6106 of IPI.
        {"the rules agree",
         1,
         {{1601, "100.00", 12, "5", "3", ""},
          {1602, "100.00", 1, "7.5", "2", "2,5"},
          {1603, "100.00", 6, "0", "7", "1,255"},
          {1604, "100.00", 1, "12", "1", "0,125"}},
         "1.327,67",
         "1327.67",
         "1327.67"},
        // 10 x 20,11 less 5 %: the order's line is 191,045; the invoice item keeps the discount of a
        // package, 1,0055, in cents (1,01), and its line is 10 x 19,10.
        {"the invoice's discount of a package in cents",
         1,
         {{1605, "20.11", 1, "0", "10", "5"}},
         "191,05",
         "191.05",
         "191.00"},
        // Two lines of 101 x 1,275 (1,25 raised 2 %): the order adds 128,775 twice and rounds once; the
        // invoice's items are in cents, 128,78 each.
        {"the invoice's lines in cents",
         2,
         {{1606, "1.25", 1, "0", "101", ""}, {1607, "1.25", 1, "0", "101", ""}},
         "257,55",
         "257.55",
         "257.56"},
    };
    int carga = 900;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        for (const Linha& l : c.Linhas)
            produtoNovo(l.Produto, 0, l.Preco, l.Unidades, l.PerIpi);
        dialogs.clear();
        novo();
        const QString pedido = QString::number(contador("COD_PEDIDO"));
        cabecalho(4, 1, 1, 5, c.Condicao);
        saiPara(form->edtPedidoCliente);
        keys("{Tab}"); // into the grid: a new line
        for (const Linha& l : c.Linhas)
            keys(QString::number(l.Produto * 10) + "{Tab}{Tab}{Tab}" + l.Quantidade + "{Tab}{Tab}{Tab}" +
                 l.Desconto + "{Tab}{Tab}{Tab}{Tab}");
        EXPECT_EQ(form->lblTotPedido->text(), c.Tela);
        press(*form, Qt::Key_F7);
        EXPECT_EQ(dialogs.messages(), QStringList());
        EXPECT_EQ(
            db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_EMP = 1 and COD_PEDIDO = " + pedido),
            c.Salvo);
        DMVenda->GeraNotaFiscalPedido(1, pedido.toInt(), ++carga, 0, QDateTime::currentDateTime(), false);
        EXPECT_EQ(db.scalar("select VLR_TOT_NOTA from NOTA_CAB where COD_EMP = 1 and COD_PEDIDO = " + pedido),
                  c.Nota);
        form.reset();
        DMVenda.reset();
        CriaDMVenda();
    }
}
