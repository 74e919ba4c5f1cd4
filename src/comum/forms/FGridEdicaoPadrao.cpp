/*
 * Builds a dialog with a header panel, an editing grid and an OK/Cancel footer, and hooks into the
 * grid so that Enter steps between columns and editable columns stand out. ColunaEditavel alone
 * decides what is editable, and the cell style, the title marking at show time and the column-exit
 * handler all ask it. A subclass must set up its columns before the first show, because titles are
 * marked only then.
 */
#include "FGridEdicaoPadrao.h"

#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

TF_GridEdicaoPadrao::TF_GridEdicaoPadrao(QWidget* parent) : ui::Form(parent)
{
    resize(640, 420);
    pnlCabecalho = new QWidget(this);
    pnlCabecalho->setFixedHeight(41);
    dbgrdEdicao = new ui::DBGrid(this);
    pnlRodape = new QWidget(this);
    pnlRodape->setFixedHeight(49);
    btnOk = new ui::BitBtn("&OK", pnlRodape);
    btnOk->setModalResult(ui::ModalResult::Ok);
    btn2 = new ui::BitBtn("&Cancelar", pnlRodape);
    btn2->setModalResult(ui::ModalResult::Cancel);
    btn2->setCancel(true);

    auto* rodape = new QHBoxLayout(pnlRodape);
    rodape->addStretch(1);
    rodape->addWidget(btnOk);
    rodape->addWidget(btn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlCabecalho);
    layout->addWidget(dbgrdEdicao, 1);
    layout->addWidget(pnlRodape);

    // Only Enter and keypad Enter are taken over; the grid handles every other key as usual.
    dbgrdEdicao->onKeyPress = [this](QKeyEvent* e) { dbgrdEdicaoKeyPress(e); };
    connect(dbgrdEdicao, &ui::DBGrid::columnExited, this,
            [this](int coluna) { ui::Application::guard([&] { dbgrdEdicaoColExit(coluna); }); });
    // This runs for each painted cell, so a column that later becomes read-only loses its bold at
    // the next repaint, while its red title stays.
    dbgrdEdicao->setCellStyle([this](ui::CellStyle& s) {
        if (ColunaEditavel(s.column))
            s.font.setBold(true);
    });
}

void TF_GridEdicaoPadrao::showEvent(QShowEvent* event)
{
    // Called before the base show so the titles are already red on the first paint.
    MarcaTitulos();
    ui::Form::showEvent(event);
}

void TF_GridEdicaoPadrao::dbgrdEdicaoKeyPress(QKeyEvent* Key)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return;
    Key->accept();
    // A Tab as from the keyboard: it reaches the cell editor or the grid, which go to the next column.
    if (QWidget* foco = window()->focusWidget()) // as the window counts the keys
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TF_GridEdicaoPadrao::dbgrdEdicaoColExit(int Coluna)
{
    const data::DataSet* ds = dbgrdEdicao->dataSet();
    // Acts only when leaving an editable column while the dataset reports record number -1.
    if (!ColunaEditavel(Coluna) || !ds || ds->recNo() != -1)
        return;
    // After the grid has finished moving (it may open the next cell's editor meanwhile).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (btnOk->isVisible() && btnOk->isEnabled())
                btnOk->setFocus();
        },
        Qt::QueuedConnection);
}

bool TF_GridEdicaoPadrao::ColunaEditavel(int Coluna) const
{
    // An index out of range, a read-only grid column, a missing field or a read-only field each
    // make the column not editable.
    if (Coluna < 0 || Coluna >= dbgrdEdicao->gridColumnCount() || dbgrdEdicao->column(Coluna).readOnly)
        return false;
    const data::Field* campo = dbgrdEdicao->columnField(Coluna);
    return campo && !campo->isReadOnly();
}

void TF_GridEdicaoPadrao::MarcaTitulos()
{
    for (int i = 0; i < dbgrdEdicao->gridColumnCount(); ++i) {
        if (!ColunaEditavel(i))
            continue;
        // The column is read as a copy, so the change takes effect only through setColumn.
        ui::GridColumn c = dbgrdEdicao->column(i);
        c.titleColor = QColor(255, 0, 0);
        c.titleBold = true;
        dbgrdEdicao->setColumn(i, c);
    }
}
