// The main window's daily maintenance and hourly notice.
#include "FPrincipal.h"

#include "ManutencaoDiaria.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "ufrmStatus.h"

#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/ui/Application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int UmaHoraAvisos = 3600000;

// CONTADOR of a notice procedure run with CNPJ_CPF null (whatever another form left in it).
qint64 ContadorAviso(data::StoredProc& Procedimento)
{
    Procedimento.params().param("CNPJ_CPF").clear();
    Procedimento.execProc();
    return Procedimento.params().param("CONTADOR").asInteger();
}

} // namespace

void TF_Principal::LigaAvisos()
{
    connect(&tmrCadMb, &QTimer::timeout, this, &TF_Principal::tmrCadMbTimer);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TF_Principal::Memo1Change);
    // The update button stands at the left of the top strip while it is visible.
    if (auto* topo = qobject_cast<QHBoxLayout*>(Panel1->layout()))
        topo->insertWidget(0, Button2);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TF_Principal::IniciaAvisos()
{
    btnAtualizaAcessoClick();
    tmrCadMb.start(10);
}

void TF_Principal::btnAtualizaAcessoClick()
{
    std::exception_ptr falha;
    {
        TfrmStatus status;
        status.lblStatus->setText(QStringLiteral("Aguarde, processando atualização diária ..."));
        status.show();
        status.raise();
        status.repaint();
        try {
            TManutencaoDiaria(DMPrincipal->SQLCnctnPrincipal).Executa();
        } catch (...) {
            falha = std::current_exception();
        }
    }
    QCoreApplication::processEvents();
    // The message after the status window is gone; the program goes on and the next start tries again.
    if (falha)
        ui::Application::reportException(falha);
}

void TF_Principal::tmrCadMbTimer()
{
    // First, so that a failure below does not bring the next run back in 10 ms.
    tmrCadMb.setInterval(UmaHoraAvisos);
    Memo1->clear();
    Memo1->appendPlainText(QStringLiteral("  Avisos e recados do sistema."));
    Memo1->appendPlainText(QStringLiteral(" "));
    QString falha;
    try {
        if (ContadorAviso(DMCadastro->spCadMb) > 0)
            Memo1->appendPlainText(QStringLiteral("  - Sistema recebeu novo cadastro via Mobile"));
        if (ContadorAviso(DMCadastro->spAlertaRemessa) > 0)
            Memo1->appendPlainText(QStringLiteral("  - Possui remessa bancária sem enviar."));
    } catch (const db::Error& e) {
        falha = db::shownMessage(e);
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
    }
    // One line, whatever lines the database's message has.
    if (!falha.isNull())
        Memo1->appendPlainText(QStringLiteral("  - Não foi possível consultar os avisos: ") +
                               falha.split(u'\n', Qt::SkipEmptyParts).join(u' ').simplified());
}

void TF_Principal::Memo1Change()
{
    Memo1->setCursorWidth(0); // the notices show no caret
}
