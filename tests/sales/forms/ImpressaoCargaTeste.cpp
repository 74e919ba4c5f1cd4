#include "ImpressaoCargaTeste.h"

#include "CargaSete.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"
#include "masterdata/AcoesCadastro.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "sales/AcoesVenda.h"
#include "sales/U_DMVenda.h"

void ImpressaoCargaTest::SetUp()
{
    ConfiguraRegional();
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    ControleAcesso.NomUsuario = "ADMIN";
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoesCadastro(*DMAcao);
    LigaAcoesVenda(*DMAcao);
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMCadastro);
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMFinanceiro);
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    saida.clearSetupOptions();
    saida.setDestination(report::OutputSystem::Destination::File);
    saida.setOutputFileName(pdf());
    CargaSete::Monta(db.connection());
}

void ImpressaoCargaTest::TearDown()
{
    DMRelatorio.reset();
    DMVenda.reset();
    DMFinanceiro.reset();
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    ControleAcesso = TControleAcesso();
    Filtro = TFiltro();
    FormTest::TearDown();
}

void ImpressaoCargaTest::pedidoNaCarga(int Empresa, int Pedido, int Carga)
{
    db::Connection& cn = db.connection();
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, "
               "COD_TIP_DOC, COD_TIP_VENDA, COD_CARGA) values (?, ?, 2, 1, 1, current_date, 1, 4, ?)",
               {Empresa, Pedido, Carga});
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
