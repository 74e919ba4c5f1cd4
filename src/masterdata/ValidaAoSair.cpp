#include "ValidaAoSair.h"

#include "comum/forms/FCadastroPadrao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QApplication>

void ValidaAoSair(TF_CadastroPadrao& Form, ui::DBEdit* Edit, TCampoRecusado Campo,
                  std::function<QString()> Erro)
{
    ui::setOnExit(Edit, [&Form, Edit, Campo, Erro = std::move(Erro)] {
        data::Field* campo = Edit->field();
        QWidget* destino = QApplication::focusWidget();
        if (!campo || !campo->dataSet().isEditing() || !Form.isVisible() ||
            (destino && Form.PnlBotoesControle->isAncestorOf(destino)))
            return;
        const QString mensagem = Erro();
        if (mensagem.isEmpty())
            return;
        ui::showMessage(mensagem);
        if (Campo == TCampoRecusado::Esvazia)
            campo->clear();
        Edit->setFocus(Qt::OtherFocusReason);
    });
}
