// The program's entry: the splash, the application title, the action module, the main window and the
// message loop. The start-up itself runs when the main window is first shown.
#include "Entrada.h"
#include "FPrincipal.h"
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
    ui::Application::endOnTerminationSignals(); // a logout or Ctrl+C closes it as the user would
    int result = 0;
    {
        const std::unique_ptr<TF_Principal> principal = PreparaEntrada();
        MostraPrincipal(*principal);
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
