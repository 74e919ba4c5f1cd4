#pragma once

#include "DataModule.h"

#include "platform/data/StoredProc.h"
#include "platform/db/Connection.h"
#include "platform/report/OutputSystem.h"
#include "platform/report/Project.h"

#include <QString>
#include <memory>

// The principal data module: the one connection every dataset works through, the number counter
// and the audit row.
class TDMPrincipal : public TDataModule
{
public:
    TDMPrincipal();
    ~TDMPrincipal() override;

    db::Connection SQLCnctnPrincipal;
    // A workstation left open holds no table for its reads: an administrator's change goes through.
    db::ReleaseWhenIdle LiberaOcioso{SQLCnctnPrincipal};

    // Run by the login dialog (TF_Senha) at every attempt, with COD_USUARIO 1.
    data::StoredProc spAtuSaldoCaixa{&SQLCnctnPrincipal, "PRC_ATU_SALDO_CAIXA"};

    // Scratch statement holder: the scratch client datasets send their statements to it.
    data::SqlDataSet SdsSQL{&SQLCnctnPrincipal, {}, "SdsSQL"};

    data::SqlDataSet SdsControleNum{nullptr, {}, "SdsControleNum"};
    data::Provider DspControleNum{nullptr, "DspControleNum"};
    data::ClientDataSet CdsControleNum{nullptr, "CdsControleNum"};

    // The next number of key `Nome` (upper-cased) of company `Empresa`, stored before it is returned.
    // One statement on the counter row, so two workstations never draw the same number; inside the
    // caller's transaction when one is open.
    int GeraCodigo(int Empresa, const QString& Nome);
    // The same on a given connection: a routine working in its own module's transaction draws there.
    static int GeraCodigo(db::Connection& Conexao, int Empresa, const QString& Nome);

    // The report project and its output system (preview, printer, PDF).
    report::OutputSystem RvSystem;
    report::Project Rel;
    void AbreRelatorios(const QString& Arquivo);

    // One row of LOG_DADOS stamped with the server's date and time.
    void GravaLogDados(int CodUsuario, int CodEmp, const QString& Acao, const QString& Tabela);
};

extern std::unique_ptr<TDMPrincipal> DMPrincipal;
