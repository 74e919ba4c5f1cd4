/*
 * Installs an exit handler on a data-bound edit. ValidaSaida lets the check run only when the edit
 * has a field whose dataset is editing, the form is visible, and focus is not moving into the
 * form's control-button panel. The handler then shows Erro's message, empties the field when
 * asked, and returns focus.
 */
#include "ValidaAoSair.h"

#include "comum/forms/FCadastroPadrao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QApplication>

bool ValidaSaida(TF_CadastroPadrao& Form, ui::DBEdit* Edit)
{
    data::Field* campo = Edit->field();
    QWidget* destino = QApplication::focusWidget();
    return campo && campo->dataSet().isEditing() && Form.isVisible() &&
           !(destino && Form.PnlBotoesControle->isAncestorOf(destino));
}

void ValidaAoSair(TF_CadastroPadrao& Form, ui::DBEdit* Edit, TCampoRecusado Campo,
                  std::function<QString()> Erro)
{
    // Form is captured by reference, so the form must outlive this handler.
    ui::setOnExit(Edit, [&Form, Edit, Campo, Erro = std::move(Erro)] {
        if (!ValidaSaida(Form, Edit))
            return;
        data::Field* campo = Edit->field();
        const QString mensagem = Erro();
        if (mensagem.isEmpty())
            return;
        ui::showMessage(mensagem);
        if (Campo == TCampoRecusado::Esvazia)
            campo->clear();
        Edit->setFocus(Qt::OtherFocusReason);
    });
}
