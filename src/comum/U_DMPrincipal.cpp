/*
 * Sets up the principal data module around its connection. The constructor wires the CONTROLE_NUM
 * reader and names the PDF output. AbreRelatorios swaps the report project's file. GeraCodigo
 * draws numbered keys from CONTROLE_NUM, and GravaLogDados writes an audit row. GeraCodigo first
 * tries an in-place increment and inserts the first value, 1, only when no counter row exists. All
 * of this runs under db::retryOnConflict.
 */
#include "U_DMPrincipal.h"

#include "platform/db/Error.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"

std::unique_ptr<TDMPrincipal> DMPrincipal;

TDMPrincipal::TDMPrincipal() : TDataModule(SQLCnctnPrincipal)
{
    // The counter table is read through the statement, provider and client trio; GeraCodigo does
    // not use it and writes the table directly.
    chain(SdsControleNum, DspControleNum, CdsControleNum, "Select * from CONTROLE_NUM");
    DspControleNum.setOptions(
        {.autoRefresh = true, .fetchBlobsOnDemand = true, .fetchDetailsOnDemand = true});
    RvSystem.pdfInfo = {QStringLiteral("Z.V.K. - Orvane"), QStringLiteral("Z.V.K. - Orvane")};
}

void TDMPrincipal::AbreRelatorios(const QString& Arquivo)
{
    // The current project is closed before its file name changes, and the engine is set again
    // before opening, so each call ends with Arquivo loaded on RvSystem.
    Rel.close();
    Rel.setFileName(Arquivo);
    Rel.setEngine(&RvSystem);
    Rel.open();
}

TDMPrincipal::~TDMPrincipal() = default;

namespace {

// One statement through the connection, so that a run keeping its statements prepared prepares it once.
std::optional<int> advance(db::Connection& cn, int empresa, const QString& nome)
{
    // The increment and the read are one statement with RETURNING, so the value returned is the
    // one this statement stored and not one another workstation wrote in between.
    const db::Value valor =
        cn.scalar("update CONTROLE_NUM set VLR_CODIGO = VLR_CODIGO + 1 "
                  "where COD_EMP = :COD_EMP and DES_CODIGO = :DES_CODIGO returning VLR_CODIGO",
                  {empresa, nome});
    // Null means no row matched: this company has not yet counted this key.
    if (!valor.isNull())
        return valor.toInt();
    return std::nullopt;
}

} // namespace

int TDMPrincipal::GeraCodigo(int Empresa, const QString& Nome)
{
    return GeraCodigo(SQLCnctnPrincipal, Empresa, Nome);
}

int TDMPrincipal::GeraCodigo(db::Connection& cn, int Empresa, const QString& Nome)
{
    // Upper-casing makes "cliente" and "CLIENTE" share one counter row.
    const QString nome = Nome.toUpper();
    // A workstation that loses the race for the row tries again on the value the winner committed.
    return db::retryOnConflict(cn, [&] {
        // Example: with no row, advance gives nullopt and the insert stores and returns 1; if
        // another workstation inserted first, the key violation loops back and advance returns 2.
        for (;;) {
            if (auto value = advance(cn, Empresa, nome))
                return *value;
            try {
                cn.execute("insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (:COD_EMP, "
                           ":DES_CODIGO, 1)",
                           {Empresa, nome});
                return 1;
            } catch (const db::KeyViolation&) {
                // Inside an open transaction the violation is passed on to retryOnConflict and the
                // caller instead of being looped on here.
                if (cn.inTransaction())
                    throw;
                // Another workstation created the row first: advance it.
            }
        }
    });
}

void TDMPrincipal::GravaLogDados(int CodUsuario, int CodEmp, const QString& Acao, const QString& Tabela)
{
    // The parameters are bound as COD_EMP then COD_USUARIO, the reverse of this method's argument
    // order.
    SQLCnctnPrincipal.execute("insert into log_dados (HORA,DATA,COD_EMP,COD_USUARIO,ACAO,TABELA) values "
                              "(current_time,current_date,:COD_EMP,:COD_USUARIO,:ACAO,:TABELA)",
                              {CodEmp, CodUsuario, Acao, Tabela});
}
