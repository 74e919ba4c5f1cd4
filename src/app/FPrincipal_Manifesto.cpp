// The main window's handler of the cargo manifest item.
#include "FPrincipal.h"

#include "fiscal/Fmontamdfe.h"

#include <memory>

void TF_Principal::ManifestodeCarga1Click()
{
    const auto form = std::make_unique<TF_motamdfe>();
    form->showModal();
}
