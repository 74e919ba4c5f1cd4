/*
 * Fixture for the load-print tests. SetUp runs the base setup, wires the sales actions, opens the
 * report project and sends the output system's reports to the fixture's PDF path in its temporary
 * folder, then builds the load-seven data. TearDown releases the report and sales data modules and
 * resets the global filter before the base teardown. The helpers write orders and documents
 * straight into the tables, and imprime drives the form the way a user would.
 */
#include "ImpressaoCargaTeste.h"

#include "CargaSete.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"
#include "sales/AcoesVenda.h"
#include "sales/U_DMVenda.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"

void ImpressaoCargaTest::SetUp()
{
    CadastrosTest::SetUp();
    LigaAcoesVenda(*DMAcao);
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    saida.clearSetupOptions();
    saida.setDestination(report::OutputSystem::Destination::File);
    saida.setOutputFileName(pdf());
    CargaSete::Monta(db.connection());
}

void ImpressaoCargaTest::TearDown()
{
    // The data modules are released first so that none outlives the base fixture's teardown.
    DMRelatorio.reset();
    DMVenda.reset();
    // Filtro is global, so the codes one test leaves in it would otherwise reach the next test.
    Filtro = TFiltro();
    CadastrosTest::TearDown();
}

void ImpressaoCargaTest::pedidoNaCarga(int Empresa, int Pedido, int Carga)
{
    db::Connection& cn = db.connection();
    // The order header has client 2, seller 1, condition 1, document type 1, sale type 4, today's
    // date, and the given load.
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, "
               "COD_TIP_DOC, COD_TIP_VENDA, COD_CARGA) values (?, ?, 2, 1, 1, current_date, 1, 4, ?)",
               {Empresa, Pedido, Carga});
    // The single item is product 3, package 30 ('FD 10UN'): 2 packages, 20 units, table price
    // 52.00 and no discount.
    cn.execute(
        "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_PROD_EMB, COD_EMBALAGEM, "
        "DES_EMBALAGEM, QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC) values (?, ?, 3, 30, 0, 'FD 10UN', "
        "2, 20, 52.00, 0)",
        {Empresa, Pedido});
}

void ImpressaoCargaTest::documentoNaCarga(int Empresa, int Numero, const QString& Serie, int Pedido,
                                          int Carga)
{
    db.connection().execute(
        "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_CARGA, COD_PEDIDO, "
        "COD_CLIENTE) values (?, ?, ?, ?, ?, 2)",
        {Empresa, Numero, Serie, Carga, Pedido});
}

void imprime(TF_EmiteCarga& Form, const QString& Carga)
{
    // typeOver replaces the load code already in the box, rather than appending to it.
    typeOver(Form.edtCodCarga, Carga);
    click(Form.btnImprimir);
}
