/*
 * Builds the program's modules on the day's database in the order they depend on each other and
 * fills the login globals. The destructor tears them down, so a following Escritorio starts from
 * defaults.
 */
#include "Escritorio.h"

#include "SaidaEmArquivo.h"
#include "app/Entrada.h"
#include "app/LigaAcoes.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "sales/U_DMVenda.h"

#include <QDir>

Escritorio::Escritorio(const db::ConnectionParams& Banco)
{
    QDir().mkpath(Drive.file("Nfe/Req"));
    QDir().mkpath(Drive.file("Piso")); // where the floors write their bytes
    ConfiguraRegional();
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoes(*DMAcao);
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(Banco);
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    DMAcao->dspSQL.setDataSet(&DMPrincipal->SdsSQL);
    // Both modules are built on the principal connection opened above.
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMCadastro);
    DMAcao->ConfiguraDataModule(*DMFinanceiro);
    // The login of ADMIN, company 1, and the two company parameters it copies.
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    ControleAcesso.NomUsuario = QStringLiteral("ADMIN");
    db::Connection& cn = DMPrincipal->SQLCnctnPrincipal;
    // The two company parameters come from PARAM_EMP of company 1 rather than from defaults.
    Filtro.QtdItemNota = cn.scalar("select QTD_ITEM_NOTA from PARAM_EMP where COD_EMP = 1").toInt();
    Filtro.PerJuroAtrazo = cn.scalar("select PER_JURO_ATRAZO from PARAM_EMP where COD_EMP = 1").toDecimal();
    CriaDMVenda();
    // Report output is redirected to the two PDF paths under the private output folder.
    SaidaEmArquivo(DMPrincipal->RvSystem, Pdf(), Impressora());
}

Escritorio::~Escritorio()
{
    EncerraModulos();
    // Globals are reset to default-constructed values after the modules end, so nothing of this
    // login carries over.
    ControleAcesso = TControleAcesso();
    Filtro = TFiltro();
}

db::Connection& Escritorio::Conexao()
{
    return DMPrincipal->SQLCnctnPrincipal;
}
