#pragma once

#include "U_Auxiliar.h"
#include "U_DMAcao_Lista.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/ui/ActionList.h"

#include <memory>

class TDataModule;

// The action module: the actions that the main menu and the forms run, the form opener and the
// write-through and audit hook of the master-data modules.
class TDMAcao
{
public:
    TDMAcao();
    ~TDMAcao();

    ui::ActionList ActLstAcao;
#define ZVK_DECLARA_ACAO(nome, categoria, titulo) ui::Action* nome = nullptr;
    ZVK_ACOES(ZVK_DECLARA_ACAO)
#undef ZVK_DECLARA_ACAO

    // Scratch statement runner over DMPrincipal's SdsSQL.
    data::Provider dspSQL{nullptr, "dspSQL"};
    data::ClientDataSet cdsSQL{nullptr, "cdsSQL"};

    // Opens a new form of class TForm modally and frees it; the main window stays disabled while the
    // form is up (a form opened from it keeps it so until the outer one ends).
    template <class TForm> void ExecutaForm()
    {
        AbreFormModal<TForm>(nullptr);
    }
    // The action runs ExecutaForm<TForm>.
    template <class TForm> void LigaForm(ui::Action* Acao)
    {
        Acao->setHandler([this] { ExecutaForm<TForm>(); });
    }

    // Every post of the module's client datasets is applied at once and refreshed; every applied
    // record writes its audit row first; a refused change is told (the field or the key named) and
    // kept as typed, the record being inserted or edited again, and the operation that posted ends
    // there (a silent ui::Abort out of the post). A refused delete is undone.
    void ConfiguraDataModule(TDataModule& Modulo);
    void AplicaAposGravar(data::DataSet& DataSet);
    void CancelaReconcilia(data::ClientDataSet& DataSet, const data::ReconcileError& Erro,
                           data::UpdateKind Tipo, data::ReconcileAction& Acao);
    void AuditaAlteracoes(data::Provider& Sender, data::Delta& DataSet);

private:
    void actEmiteRomaneioporCargaExecute();
};

extern std::unique_ptr<TDMAcao> DMAcao;
