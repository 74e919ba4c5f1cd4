/*
 * Looks up the logged company's products through TF_ConBasico's dataset. The constructor declares
 * the listed fields, showEvent sets the query for Filtro.CodEmp, and aboutToClose copies the
 * current product into Filtro.
 */
#include "FConProduto.h"

#include "comum/U_Filtro.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Events.h"

TF_ConProduto::TF_ConProduto(QWidget* parent) : TF_ConBasico(parent)
{
    setWindowTitle("Z.V.K - [Consulta produto - Entrada]");
    VaziaAteBuscar = true; // closed at once, it hands over nothing
    // The list's columns, in the grid's order.
    using enum data::FieldType;
    cdsConsulta.declareField("DES_PRODUTO", String, 40).setDisplayLabel("Descrição do Produto");
    cdsConsulta.declareField("COD_PRODUTO", Integer).setDisplayLabel("Cód. Produto");
    for (const auto& [coluna, titulo] :
         {std::pair{"QTD_UND_CX", "Fator Conversão"}, std::pair{"QTD_EST", "Qtd. Estoque"},
          std::pair{"QTD_A_FATURAR", "Qtde. Reservada"}})
        cdsConsulta.declareField(coluna, Decimal, 0, 3)
            .setDisplayLabel(QString::fromUtf8(titulo))
            .setDisplayFormat(",0.000");
    ui::onKeyPress(dbgrdConsulta, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            close();
        }
    });
}

void TF_ConProduto::showEvent(QShowEvent* event)
{
    // The query is rebuilt on every show, so a change of Filtro.CodEmp between shows is picked up.
    // ConsultaInicial is set before the base's showEvent runs.
    SdsConsulta.setCommandText("select * from PRODUTO where COD_EMP = " + QString::number(Filtro.CodEmp));
    ConsultaInicial = SdsConsulta.commandText();
    TF_ConBasico::showEvent(event);
}

void TF_ConProduto::aboutToClose()
{
    // Each value is reset when the list is empty, so a previous choice never survives this lookup.
    const bool vazia = !cdsConsulta.isActive() || cdsConsulta.isEmpty();
    Filtro.CodProduto = vazia ? 0 : int(cdsConsulta.field("COD_PRODUTO").asInteger());
    Filtro.QtdUndCx = vazia ? 0 : cdsConsulta.field("QTD_UND_CX").asFloat();
    Filtro.DesProduto = vazia ? QString() : cdsConsulta.field("DES_PRODUTO").asString();
}
