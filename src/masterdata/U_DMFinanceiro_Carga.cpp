// The loads awaiting invoicing.
#include "U_DMFinanceiro.h"

void TDMFinanceiro::CriaCargaAFaturar()
{
    using enum data::FieldType;
    // Load 0 is "in no load"; a load counts as invoiced only by a document of its own company (the
    // same number in another company is another load).
    consulta(
        SdsCargaAFaturar, dspCargaAFaturar, cdsCargaAFaturar,
        "SELECT CARGA.COD_CARGA, CARGA.COD_PEDIDO, CARGA.VLR_PEDIDO, CLIENTE.NOM_RAZAO_SOCIAL, "
        "PEDIDO_CAB.DAT_CADASTRO FROM CARGA "
        "JOIN PEDIDO_CAB ON (PEDIDO_CAB.COD_EMP = CARGA.COD_EMP AND PEDIDO_CAB.COD_PEDIDO = CARGA.COD_PEDIDO "
        "AND PEDIDO_CAB.COD_CARGA = CARGA.COD_CARGA) "
        "JOIN CLIENTE ON (CLIENTE.COD_EMP = PEDIDO_CAB.COD_EMP AND CLIENTE.COD_CLIENTE = "
        "PEDIDO_CAB.COD_CLIENTE) "
        "WHERE CARGA.COD_CARGA > 0 AND NOT EXISTS (SELECT 1 FROM NOTA_CAB WHERE NOTA_CAB.COD_EMP = "
        "CARGA.COD_EMP "
        "AND NOTA_CAB.COD_CARGA = CARGA.COD_CARGA) "
        "ORDER BY CARGA.COD_CARGA, CARGA.COD_PEDIDO",
        {{"COD_CARGA", Integer},
         {"COD_PEDIDO", Integer},
         {"VLR_PEDIDO", Decimal, 15, 2},
         {"NOM_RAZAO_SOCIAL", String, 40},
         {"DAT_CADASTRO", Date}});
    cdsCargaAFaturar.field("COD_CARGA").setRequired(true);
    cdsCargaAFaturar.field("COD_PEDIDO").setRequired(true);
    cdsCargaAFaturar.field("VLR_PEDIDO").setDisplayFormat("0,0.00");
}
