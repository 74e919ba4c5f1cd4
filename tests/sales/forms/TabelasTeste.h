#pragma once

// The sale-table and payment-condition forms on the demo database, set up as the program starts
// (see CadastrosTest), with the sales actions wired too.

#include "CadastrosTeste.h"

namespace ui {
class DBGrid;
}

class TabelasTest : public CadastrosTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A column of a price row of company 1, as the database gives it ("" when null).
    QString preco(int Tabela, int Produto, int Embalagem, const QString& Coluna);
    // The user triggers a menu item of the form.
    static void aciona(QAction* item);
    // The next modal forms are closed as soon as they are shown; abertos gets their class names.
    void fechaProximos(int quantos);
    QStringList abertos;
};

// The user clicks a cell of a grid, types into it (over what an open cell holds; an empty text clears
// it) and presses Enter.
void digitaCelula(ui::DBGrid* grade, int linha, const QString& campo, const QString& texto);
