// The program's entry: the application title, the action module, the main window and the message
// loop. The start-up itself runs when the main window is first shown.
#include "FPrincipal.h"
#include "LigaAcoes.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "sales/U_DMVenda.h"
#include "comum/md_modulo.h"

#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    ui::Application::setTitle(QStringLiteral("Z.V.K - Faturamento"));
    int result = 0;
    {
        DMAcao = std::make_unique<TDMAcao>();
        LigaAcoes(*DMAcao);
        TF_Principal principal;
        principal.showMaximized();
        result = app.exec();
    }
    DMAcao.reset();
    DMVenda.reset();
    DMFinanceiro.reset();
    DMCadastro.reset();
    dm_modulo.reset();
    DMPrincipal.reset();
    return result;
}
