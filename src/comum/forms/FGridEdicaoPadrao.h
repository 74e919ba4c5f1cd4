#pragma once

// The base of the dialogs that edit many rows in one grid and end with OK or Cancel. Editable
// columns show red bold titles and bold cells; Enter moves to the next column; leaving an editable
// column of a new row not yet posted takes the focus to OK, where Enter confirms.
//
// A subclass binds the grid and marks the columns that may not change:
//
//   TF_PrecoItens::TF_PrecoItens(QWidget* parent) : TF_GridEdicaoPadrao(parent)
//   {
//       dbgrdEdicao->setDataSource(&dsItens);
//       dbgrdEdicao->addColumn("DES_PRODUTO", "Produto");
//       dbgrdEdicao->addColumn("VLR_PRECO", "Preço");
//       ui::GridColumn c = dbgrdEdicao->column(0);
//       c.readOnly = true;
//       dbgrdEdicao->setColumn(0, c);
//   }
//
// Its caller shows it modally and applies the rows when the answer is OK.

#include "platform/ui/Form.h"

namespace ui {
class BitBtn;
class DBGrid;
} // namespace ui

class TF_GridEdicaoPadrao : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_GridEdicaoPadrao(QWidget* parent = nullptr);

    QWidget* pnlCabecalho; // the subclass's header
    ui::DBGrid* dbgrdEdicao;
    QWidget* pnlRodape;
    ui::BitBtn* btnOk; // OK; Enter on it clicks it
    ui::BitBtn* btn2;  // Cancel

    void dbgrdEdicaoKeyPress(QKeyEvent* Key);
    void dbgrdEdicaoColExit(int Coluna);

protected:
    // The titles of the editable columns are marked once the subclass has set its columns.
    void showEvent(QShowEvent* event) override;

private:
    bool ColunaEditavel(int Coluna) const;
    void MarcaTitulos();
};
