/*
 * Sets up the single-row form. The constructor empties the navigator, hides the list tab and
 * titles the data tab. Campos builds the row's panel once and fixes the window to its size.
 * FormShow creates the data set if needed, enables the panel after the base show and inserts a
 * row. FormCloseQuery cancels a pending edit before the base check.
 */
#include "FLinhaLocal.h"

#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>

TF_LinhaLocal::TF_LinhaLocal(const QString& Aba, QWidget* parent) : TF_CadastroPadrao(parent)
{
    DBNavigator1->setVisibleButtons({});
    PageControl1->setTabVisible(PageControl1->indexOf(Consulta), false);
    PageControl1->setTabText(PageControl1->indexOf(Cadastro), Aba);
}

ui::FieldPanel* TF_LinhaLocal::Campos()
{
    if (!m_campos) {
        m_campos = bind(CdsLocal);
        m_campos->dataSource()->setEnabled(false); // the base set-up leaves the row alone
        // One row, shown whole: no scrolling.
        ScrollBox1->hide();
        m_campos->setMinimumWidth(560);
        Cadastro->layout()->addWidget(m_campos);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    return m_campos;
}

void TF_LinhaLocal::FormShow()
{
    if (!CdsLocal.isActive())
        CdsLocal.createDataSet();
    TF_CadastroPadrao::FormShow();
    Campos()->dataSource()->setEnabled(true);
    install(CdsLocal.afterInsert, [this] { CdsLocal.field("COD_EMP").setValue(1); });
    CdsLocal.insert();
}

bool TF_LinhaLocal::FormCloseQuery()
{
    if (CdsLocal.isEditing())
        CdsLocal.cancel();
    return TF_CadastroPadrao::FormCloseQuery();
}
