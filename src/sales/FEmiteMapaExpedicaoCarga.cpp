/*
 * Expedition map print over a load: checks the load has PEDIDO_CAB rows, then runs DMAcao's map
 * action with the company and load in Filtro.
 */
#include "FEmiteMapaExpedicaoCarga.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"

TF_EmiteMapaExpedicaoCarga::TF_EmiteMapaExpedicaoCarga(QWidget* parent)
    : TF_EmiteCarga({QStringLiteral("Z.V.K.- [Emite mapa de expedição por carga]"),
                     QStringLiteral("Emitir mapa de expedição por carga"),
                     QStringLiteral("Carga nao foi montada!!!\rPor favor digite uma outra carga."),
                     QStringLiteral("Mapa de expedição já foi enviado para impressão.")},
                    parent)
{}

void TF_EmiteMapaExpedicaoCarga::Prepara()
{
    // Made once and kept for later prints.
    if (!DMAcao)
        DMAcao = std::make_unique<TDMAcao>();
}

data::ClientDataSet& TF_EmiteMapaExpedicaoCarga::ConsultaCarga(int CodEmp, int CodCarga)
{
    return AbreConsulta(DMAcao->cdsSQL,
                        "SELECT * FROM PEDIDO_CAB WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA",
                        CodEmp, CodCarga);
}

// The rows only prove the load exists; the action reads the company and load from Filtro.
void TF_EmiteMapaExpedicaoCarga::Imprime(data::ClientDataSet&, int CodEmp, int CodCarga)
{
    Filtro.CodEmp = CodEmp;
    Filtro.CodCarga = CodCarga;
    // A false result ends the print through Falha, without the done message.
    if (!DMAcao->actRelMapaExpedicao->execute())
        Falha(QStringLiteral("Erro na impressão do mapa de expedição."));
}
