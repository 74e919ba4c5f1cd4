/*
 * A read-only dialog listing the loads awaiting invoicing from DMFinanceiro's cdsCargaAFaturar.
 * Showing it closes both SdsCargaAFaturar and cdsCargaAFaturar, so the grid starts empty.
 * Consultar closes and reopens the source dataset, then the client dataset, so each click reads
 * the rows again. Sair closes both datasets, cancels any edit still pending, and closes the form.
 */
#include "FCCargaFaturar.h"

#include "masterdata/U_DMFinanceiro.h"

#include "platform/ui/Abort.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hint.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

TF_CCargaFaturar::TF_CCargaFaturar(QWidget* parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Z.V.K - [Consulta Cargas a Faturar]"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(720, 440);

    btnConsultar = new ui::BitBtn(QStringLiteral("Consultar Cargas a faturar"), this);
    ui::setHint(btnConsultar, QStringLiteral("Carrega Dados"));
    m_fonte.setDataSet(&DMFinanceiro->cdsCargaAFaturar);
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setDataSource(&m_fonte);
    // Editing is removed from the grid's options, so a cell cannot be opened for typing.
    DBGrid1->setOptions(DBGrid1->options() & ~ui::DBGrid::Editing);
    DBGrid1->addColumn("COD_CARGA", QStringLiteral("Código da Carga"), 100);
    DBGrid1->addColumn("COD_PEDIDO", QStringLiteral("Código do Pedido"), 100);
    DBGrid1->addColumn("VLR_PEDIDO", QStringLiteral("Valor do Pedido"), 110);
    DBGrid1->addColumn("NOM_RAZAO_SOCIAL", QStringLiteral("Razão Social do Cliente"), 260);
    DBGrid1->addColumn("DAT_CADASTRO", QStringLiteral("Data do Pedido"), 100);
    // A list to look at: any character typed in it is refused.
    DBGrid1->onKeyPress = [](QKeyEvent* e) {
        // Only keys carrying printable text are refused; Esc, arrows and other keys with no
        // printable text pass through to the grid.
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            ui::showMessage(QStringLiteral("Tela somente para consulta. Não permitido digitação aqui.\r"
                                           "Pressione a tecla ESC para voltar."));
            // Throwing ui::Abort after the message stops the key from reaching the grid.
            throw ui::Abort();
        }
    };
    btnSair = new ui::BitBtn(QStringLiteral("&Sair"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btnConsultar, 0, Qt::AlignLeft);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(btnSair, 0, Qt::AlignRight);
    connect(btnConsultar, &QPushButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
}

void TF_CCargaFaturar::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Only a show started by the program recenters the dialog and empties the list; restoring a
    // minimized window keeps the rows.
    if (event->spontaneous())
        return;
    centerOnScreen();
    FormShow();
}

void TF_CCargaFaturar::FormShow()
{
    // The list starts empty.
    DMFinanceiro->SdsCargaAFaturar.close();
    DMFinanceiro->cdsCargaAFaturar.close();
}

void TF_CCargaFaturar::btnConsultarClick()
{
    // The source dataset is reopened before the client dataset, so the client reads the source's
    // fresh result.
    DMFinanceiro->SdsCargaAFaturar.close();
    DMFinanceiro->SdsCargaAFaturar.open();
    DMFinanceiro->cdsCargaAFaturar.close();
    DMFinanceiro->cdsCargaAFaturar.open();
}

void TF_CCargaFaturar::btnSairClick()
{
    for (data::DataSet* ds : std::initializer_list<data::DataSet*>{&DMFinanceiro->SdsCargaAFaturar,
                                                                   &DMFinanceiro->cdsCargaAFaturar}) {
        ds->close();
        if (ds->isEditing())
            ds->cancel();
    }
    close();
}
