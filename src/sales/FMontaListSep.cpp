/*
 * Builds the picking list form on the shared assembly base, adding a print button, a Sit. column
 * for SIT_MONTAGEM and a menu with no actions. The lot allocation for the current order runs after
 * every key the grid releases. Its statements are prepared at the first allocation, on the main
 * connection, and are reused for as long as the form lives.
 */
#include "FMontaListSep.h"

#include "U_DMVenda.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>

TF_MontaListSep::TF_MontaListSep(QWidget* parent)
    : TF_MontaPadrao(CriaDMVenda().CdsMontaLista, "VW_MONTA_LISTA", parent)
{
    setWindowTitle("Monta Lista de Separação (indução de lote de venda)");
    grpNova->setTitle("  Nova Lista");
    lblNumero->setText("Lista :");
    btnImprimir = new ui::BitBtn("Imprimir Lista");
    grpNova->layout()->addWidget(btnImprimir);
    // The new column is moved to position 2, and the grid is widened by the column's 40 pixels.
    const int sit = grdPedidos->addColumn("SIT_MONTAGEM", "Sit.", 40);
    grdPedidos->moveColumn(sit, 2);
    grdPedidos->setMinimumWidth(grdPedidos->minimumWidth() + 40);
    // The menu bar is there, but nothing on it acts.
    Manutencao = addMenu("Manutenção ");

    // Whatever key the grid handled, the order it leaves current gets its lots when marked.
    grdPedidos->onKeyRelease = [this](QKeyEvent*) { InduzLote(); };
    ui::onClick(btnImprimir, [this] { btnImprimirClick(); });
}

void TF_MontaListSep::InduzLote()
{
    data::ClientDataSet& lista = Lista();
    // Only a marked current row of an active, non-empty list is allocated; a repeated key on that
    // row runs the allocation again, but it takes only what the items still lack.
    if (!lista.isActive() || lista.isEmpty() || !lista.field("Marcado").asBoolean())
        return;
    TInducaoLote inducao;
    try {
        if (!m_inducao)
            m_inducao = std::make_unique<TInducaoPreparada>(DMPrincipal->SQLCnctnPrincipal);
        inducao = InduzLotePedido(*m_inducao, int(lista.field("COD_EMP").asInteger()),
                                  int(lista.field("COD_PEDIDO").asInteger()));
    } catch (const db::Error& e) {
        // The database message is shown and the row is left as it was.
        ui::messageBox(db::shownMessage(e), ui::Icon::Error);
        return;
    }
    // When nothing was taken, or the row already shows 'S', the row is not edited; otherwise it is
    // set to the 'S' the run wrote on the order.
    if (inducao.Quantidade.isZero() || lista.field("SIT_MONTAGEM").asString() == "S")
        return;
    lista.edit();
    lista.field("SIT_MONTAGEM").setValue("S");
    lista.post();
}

void TF_MontaListSep::btnImprimirClick()
{
    // execute() returning false is reported as a print failure.
    if (!DMAcao->actRelListaSep->execute())
        ui::showMessage("Erro na impressão da movimentação.");
}
