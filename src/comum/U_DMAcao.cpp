#include "U_DMAcao.h"

#include "DataModule.h"
#include "U_Acesso.h"
#include "U_DMPrincipal.h"
#include "reports/AcoesRelatorio.h"

#include "platform/db/Error.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

std::unique_ptr<TDMAcao> DMAcao;

namespace {

// The caption of the main-menu item that starts the commercial-administration program.
const QString TituloProgramaComercial = QStringLiteral("Administração Comercial (Orvane)");

} // namespace

TDMAcao::TDMAcao()
{
#define ZVK_CRIA_ACAO(nome, categoria, titulo)                                                               \
    nome = ActLstAcao.add(QStringLiteral(#nome), QStringLiteral(categoria), QStringLiteral(titulo));
    ZVK_ACOES(ZVK_CRIA_ACAO)
#undef ZVK_CRIA_ACAO

    actEmiteRomaneioporCarga->setHandler([this] { actEmiteRomaneioporCargaExecute(); });
    // Kept in the list with empty handlers, as they were: nothing runs them.
    actEmiteBoletoBancarioporCarga->setHandler([] {});
    actConhecimentoFrete->setHandler([] {});
    // The form actions are wired by the subsystems that own the forms (LigaAcoes in the shell); one
    // not wired yet reports that it did not run. The reports of the report module are wired here.
    LigaAcoesRelatorio(*this);

    // The program creates this module before the principal one: the start-up gives dspSQL its
    // dataset then.
    dspSQL.setOptions({.allowCommandText = true});
    cdsSQL.setProvider(&dspSQL);
    if (DMPrincipal)
        dspSQL.setDataSet(&DMPrincipal->SdsSQL);
}

TDMAcao::~TDMAcao() = default;

void TDMAcao::actEmiteRomaneioporCargaExecute()
{
    MensagemAborta(QStringLiteral(" Esta funcionalidade foi transferida.\rPara o menu ") +
                   TituloProgramaComercial +
                   QStringLiteral("\rControle Entregas/Frete\rRomaneio de Carga Novo"));
}

void TDMAcao::ConfiguraDataModule(TDataModule& Modulo)
{
    for (data::Provider* dsp : Modulo.Providers()) {
        dsp->onUpdateData.set([this](data::Provider& p, data::Delta& d) { AuditaAlteracoes(p, d); });
        // Only the permission to take statements from the client survives; rows are read back.
        dsp->setOptions({.allowCommandText = dsp->options().allowCommandText, .autoRefresh = true});
    }
    for (data::ClientDataSet* cds : Modulo.ClientDataSets()) {
        cds->afterPost.set([this](data::DataSet& ds) { AplicaAposGravar(ds); });
        cds->onReconcileError.set([this](data::ClientDataSet& ds, const data::ReconcileError& e,
                                         data::UpdateKind k,
                                         data::ReconcileAction& a) { CancelaReconcilia(ds, e, k, a); });
    }
}

void TDMAcao::AplicaAposGravar(data::DataSet& DataSet)
{
    auto& cds = static_cast<data::ClientDataSet&>(DataSet);
    int recusados = 0;
    try {
        recusados = cds.applyUpdates(-1);
    } catch (const db::Error&) {
        // Nothing reached the database (the connection lost, a server that did not answer): the
        // record is inserted or edited again as typed, and the failure told once, by whoever shows
        // it (the application's error box).
        try {
            cds.editRefusedChange(false);
        } catch (...) {
        }
        throw;
    }
    if (recusados == 0) {
        cds.refresh();
        return;
    }
    // Refused, and the user told why (CancelaReconcilia): nothing typed is lost, the record is being
    // inserted or edited again as it was typed, over the rows as the database has them. What was to
    // follow the save does not run.
    cds.editRefusedChange();
    throw ui::Abort();
}

void TDMAcao::CancelaReconcilia(data::ClientDataSet&, const data::ReconcileError& Erro, data::UpdateKind Tipo,
                                data::ReconcileAction& Acao)
{
    // A new or changed record stays pending, to be edited again (AplicaAposGravar); a refused delete
    // is undone, the record stays.
    Acao = Tipo == data::UpdateKind::Delete ? data::ReconcileAction::Cancel : data::ReconcileAction::Skip;
    // The user learns why (a duplicate code, a value too large, a row another workstation changed).
    ui::messageBox(Erro.message(), ui::Icon::Error);
}

void TDMAcao::AuditaAlteracoes(data::Provider& Sender, data::Delta& DataSet)
{
    for (; !DataSet.eof(); DataSet.next()) {
        QString acao;
        switch (DataSet.updateStatus()) {
        case data::UpdateStatus::Deleted:
            acao = QStringLiteral("Apagado");
            break;
        case data::UpdateStatus::Modified:
            acao = QStringLiteral("Alterado");
            break;
        case data::UpdateStatus::Inserted:
            acao = QStringLiteral("Inserido");
            break;
        case data::UpdateStatus::Unmodified:
            continue;
        }
        DMPrincipal->GravaLogDados(ControleAcesso.CodUsuario, ControleAcesso.CodEmp, acao, Sender.name());
    }
}
