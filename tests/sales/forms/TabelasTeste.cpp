/*
 * Helpers for the sale-table form tests. Each test starts from CadastrosTest's setup with the
 * sales actions bound to the shared DMAcao, and ends with the global filter reset before the base
 * teardown. In between, tests read price columns straight from TABELA_PRECO, trigger menu items
 * and let the events they queue run, queue closers for the next modal forms, and type into grid
 * cells as a user would.
 */
#include "TabelasTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"
#include "sales/AcoesVenda.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>

void TabelasTest::SetUp()
{
    CadastrosTest::SetUp();
    LigaAcoesVenda(*DMAcao);
}

void TabelasTest::TearDown()
{
    // Reset before the base teardown so a filter left by one test does not carry into the next.
    Filtro = TFiltro();
    CadastrosTest::TearDown();
}

QString TabelasTest::preco(int Tabela, int Produto, int Embalagem, const QString& Coluna)
{
    return db.scalar(
        "select " + Coluna +
            " from TABELA_PRECO where COD_EMP = 1 and COD_TABELA_VENDA = :T and COD_PRODUTO = :P "
            "and COD_EMBALAGEM = :E",
        {Tabela, Produto, Embalagem});
}

void TabelasTest::aciona(QAction* item)
{
    item->trigger();
    QCoreApplication::processEvents();
}

void TabelasTest::fechaProximos(int quantos)
{
    for (int i = 0; i < quantos; ++i)
        dialogs.answerForm([this](ui::Form& f) {
            abertos << f.metaObject()->className();
            f.close();
        });
}

void digitaCelula(ui::DBGrid* grade, int linha, const QString& campo, const QString& texto)
{
    const QModelIndex celula = grade->model()->index(linha, grade->columnOfField(campo));
    activate(grade);
    if (QWidget* aberta = grade->indexWidget(celula)) { // the cell is being typed into: typed over
        QTest::mouseClick(aberta, Qt::LeftButton);
        QTest::keyClick(aberta, Qt::Key_A, Qt::ControlModifier);
    } else {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    }
    if (texto.isEmpty()) {
        // An empty text would type nothing, so "0" is typed to put the cell into editing and
        // Backspace then leaves it empty.
        type(grade, "0");
        press(grade, Qt::Key_Backspace);
    } else {
        type(grade, texto);
    }
    press(grade, Qt::Key_Return);
}
