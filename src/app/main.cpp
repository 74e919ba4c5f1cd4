// The program's entry: the splash, the application title, the action module, the main window and the
// message loop. The start-up itself runs when the main window is first shown.
#include "Entrada.h"
#include "FPrincipal.h"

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
    EncerraModulos();
    return result;
}
