/*
 * Brings the program up before the message loop and down after it. PreparaEntrada builds the
 * action module and the main window while the splash is up, MostraPrincipal shows the window, and
 * EncerraModulos frees the global data modules.
 */
#include "Entrada.h"

#include "FInicio.h"
#include "FPrincipal.h"
#include "LigaAcoes.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/md_modulo.h"
#include "comum/reports/U_DMRelatorio.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/ui/Application.h"
#include "sales/U_DMVenda.h"

#include <QScreen>

std::unique_ptr<TF_Principal> PreparaEntrada()
{
    auto inicio = std::make_unique<TF_Inicio>();
    inicio->show();
    inicio->repaint();
    ui::Application::setTitle(QStringLiteral("Z.V.K - Faturamento"));
    // The action module first: the main window builds its menu from the actions.
    DMAcao = std::make_unique<TDMAcao>();
    // The actions are wired before TF_Principal is built because its constructor only builds the
    // menu when DMAcao is already set.
    LigaAcoes(*DMAcao);
    auto principal = std::make_unique<TF_Principal>();
    inicio->close();
    return principal;
}

void MostraPrincipal(TF_Principal& Principal)
{
    if (const QScreen* tela = Principal.screen())
        Principal.setGeometry(tela->availableGeometry());
    Principal.showMaximized();
}

void EncerraModulos()
{
    // Resetting an empty pointer does nothing, so this also runs after a start-up that stopped
    // before DMCadastro or DMFinanceiro were created.
    DMRelatorio.reset();
    DMEntrada.reset();
    DMAcao.reset();
    DMVenda.reset();
    DMFinanceiro.reset();
    DMCadastro.reset();
    dm_modulo.reset();
    DMPrincipal.reset();
}
