// The main window's handler of the bank remittance item.
#include "FPrincipal.h"

#include "platform/ui/Abort.h"
#include "receivables/FGeraRemessa.h"

void TF_Principal::GeraRemessa1Click()
{
    // Freed however it ends; a failure is a silent abort.
    try {
        TF_geraremessa form;
        form.ArquivoConfiguracao = ArquivoIniExecutavel(); // bank 033's transmission code
        form.showModal();
    } catch (...) {
        throw ui::Abort();
    }
}
