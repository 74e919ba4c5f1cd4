/*
 * Builds and tears down the report fixture. SetUp first sets the regional settings, the logged
 * user and company, and 20 item rows a form. It then builds the principal module, opens its
 * connection, builds the action module and loads the installation's report project. Last, it
 * points the output system at the two PDF files. TearDown frees the three modules in the reverse
 * order they were built and resets the session and filter globals, so each test starts as after a
 * fresh login.
 */
#include "RelatorioTeste.h"
#include "SaidaEmArquivo.h"

#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"

#include <QFile>
#include <QRegularExpression>

void RelatorioTest::SetUp()
{
    ConfiguraRegional();
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    ControleAcesso.NomUsuario = "ADMIN";
    Filtro.QtdItemNota = 20;
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    SaidaEmArquivo(DMPrincipal->RvSystem, pdf(), impressora());
}

void RelatorioTest::TearDown()
{
    DMRelatorio.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    ControleAcesso = TControleAcesso();
    Filtro = TFiltro();
    FormTest::TearDown();
}

QStringList RelatorioTest::imprime(ui::Action* Acao)
{
    // The old file goes first, so an action that writes nothing yields an empty list rather than
    // the pages of an earlier run.
    QFile::remove(pdf());
    EXPECT_TRUE(Acao->execute()) << Acao->name().toStdString();
    return QFile::exists(pdf()) ? pdfPages(pdf()) : QStringList();
}

QStringList linhas(const QString& Pagina)
{
    QStringList resultado;
    for (const QString& l : Pagina.split('\n'))
        if (!l.trimmed().isEmpty())
            resultado.append(l.simplified());
    return resultado;
}
