/*
 * Looks up expense accounts joined to their groups through TF_ConBasico's dataset. The constructor
 * declares the fields and the group code's expression, showEvent sets the query, and aboutToClose
 * hands the current account to Filtro.
 */
#include "FCons_contagerencial.h"

#include "comum/U_Filtro.h"
#include "platform/ui/DBGrid.h"

TF_ConsContasGerenciais::TF_ConsContasGerenciais(QWidget* parent) : TF_ConBasico(parent)
{
    setWindowTitle("Z.V.K - [Consulta conta gerencial]");
    VaziaAteBuscar = true; // closed at once, it hands over nothing
    using enum data::FieldType;
    cdsConsulta.declareField("COD_CONTA", Integer).setDisplayLabel("Cód. Conta");
    cdsConsulta.declareField("DES_CONTA", String, 40)
        .setDisplayLabel("Descrição da Conta")
        .setDisplayWidth(40);
    cdsConsulta.declareField("COD_GRUPO", Integer).setDisplayLabel("Cód. Grupo");
    cdsConsulta.declareField("TIPO", String, 1).setDisplayLabel("Tipo da Conta");
    cdsConsulta.declareField("INVESTIMENTO", String, 1).setDisplayLabel("Investimento");
    // Only the account's copy of the group code is shown in the list.
    cdsConsulta.declareField("COD_GRUPO_1", Integer).setVisible(false); // the group table's code
    cdsConsulta.declareField("DES_GRUPO", String, 40)
        .setDisplayLabel("Descrição do Grupo")
        .setDisplayWidth(40);
    // Both tables have the group code.
    ExpressaoCampo.insert("COD_GRUPO", "CONTA.COD_GRUPO");
    dbgrdConsulta->onKeyPress = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            close();
        }
    };
}

void TF_ConsContasGerenciais::showEvent(QShowEvent* event)
{
    // The list holds only accounts of TIPO 'D', each with its group's description. An account
    // whose group is missing from GRUPO_CONTA is not listed.
    SdsConsulta.setCommandText("select * from CONTA, GRUPO_CONTA where CONTA.COD_GRUPO=GRUPO_CONTA.COD_GRUPO "
                               "and CONTA.TIPO = 'D'");
    ConsultaInicial = SdsConsulta.commandText();
    TF_ConBasico::showEvent(event);
}

void TF_ConsContasGerenciais::aboutToClose()
{
    if (!cdsConsulta.isActive() || cdsConsulta.isEmpty())
        return; // the caller keeps what was chosen before
    // Only the code and description are handed over; the group and type stay in the list.
    Filtro.CodConta = int(cdsConsulta.field("COD_CONTA").asInteger());
    Filtro.DesConta = cdsConsulta.field("DES_CONTA").asString();
}
