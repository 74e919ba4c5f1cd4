// The main window's handler of the bank remittance item.
#include "FPrincipal.h"

#include "comum/U_Auxiliar.h"
#include "receivables/FGeraRemessa.h"

void TF_Principal::GeraRemessa1Click()
{
    AbreFormModal<TF_geraremessa>(nullptr); // freed however it ends; a failure is a silent abort
}
