/*
 * Both functions show the message and throw ui::Abort; RecusaCampo first moves focus to the
 * field's control.
 */
#include "Recusa.h"

#include "platform/data/Field.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

void RecusaCampo(data::Field& Campo, const QString& Mensagem)
{
    ui::showMessage(Mensagem);
    Campo.focusControl();
    throw ui::Abort();
}

void Recusa(const QString& Mensagem)
{
    ui::showMessage(Mensagem);
    throw ui::Abort();
}
