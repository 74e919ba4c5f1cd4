/*
 * Quote print over a load: the load must have nota_cab rows of series OC, and DMAcao's order print
 * then runs with company, load and series in Filtro.
 */
#include "FEmitePedidoVendaCarga.h"

#include "U_DMVenda.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"

TF_EmitePedidoVendaCarga::TF_EmitePedidoVendaCarga(QWidget* parent)
    : TF_EmiteCarga(
          {QStringLiteral("Z.V.K.- [Emite orçamentos por carga]"), QStringLiteral("Emitir nota fiscal"),
           QStringLiteral("Nao foi orçamentos para esta carga!!!\rPor favor digite uma nova carga."),
           QStringLiteral("Orcamentos já foram enviados para impressão.")},
          parent)
{}

void TF_EmitePedidoVendaCarga::Prepara()
{
    CriaDMVenda();
}

data::ClientDataSet& TF_EmitePedidoVendaCarga::ConsultaCarga(int CodEmp, int CodCarga)
{
    // Only series OC counts: a load with other series alone gets the 'none' message.
    return AbreConsulta(DMVenda->cdsSQL,
                        "select nota_cab.cod_serie from nota_cab where nota_cab.cod_serie = 'OC' and "
                        "nota_cab.COD_EMP = :COD_EMP AND nota_cab.COD_CARGA = :COD_CARGA",
                        CodEmp, CodCarga);
}

void TF_EmitePedidoVendaCarga::Imprime(data::ClientDataSet&, int CodEmp, int CodCarga)
{
    Filtro.CodEmp = CodEmp;
    Filtro.CodCarga = CodCarga;
    // Matches the series the query checked.
    Filtro.Serie = QStringLiteral("OC");
    // A false result ends the print through Falha, so the done message is not shown.
    if (!DMAcao->actRelPedidoVenda->execute())
        Falha(QStringLiteral("Erro na impressão dos orçamentos."));
}
