#pragma once

#include "comum/DataModule.h"

#include <QDate>
#include <QStringList>
#include <memory>

// The financial data module: cash registers, banks, agencies, the company's bank accounts and the
// financial history codes, each a chain over its whole table, and the remittance's titles and account
// row. It binds no events: the start-up hooks it like the master-data module, so every post
// is applied at once and audited, and the forms attach their own handlers.
//
//   DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
//   DMAcao->ConfiguraDataModule(*DMFinanceiro);
//   DMFinanceiro->CdsAgencia.locate("COD_BANCO;COD_AGENCIA", {341, "1584"});
//
// CdsAgencia is open once the module exists; the others open on first use. CdsContaCorrente holds the
// account columns the forms edit: the check digit of the account, the agreement and the remittance
// counter are kept in the database only.
class TDMFinanceiro : public TDataModule
{
public:
    explicit TDMFinanceiro(db::Connection& Conexao);

    data::SqlDataSet SdsBanco{nullptr, {}, "SdsBanco"};
    data::Provider DspBanco{nullptr, "DspBanco"};
    data::ClientDataSet CdsBanco{nullptr, "CdsBanco"};
    data::SqlDataSet SdsAgencia{nullptr, {}, "SdsAgencia"};
    data::Provider DspAgencia{nullptr, "DspAgencia"};
    data::ClientDataSet CdsAgencia{nullptr, "CdsAgencia"};
    data::SqlDataSet SdsCaixa{nullptr, {}, "SdsCaixa"};
    data::Provider DspCaixa{nullptr, "DspCaixa"};
    data::ClientDataSet CdsCaixa{nullptr, "CdsCaixa"};
    data::SqlDataSet SdsHistoricoFin{nullptr, {}, "SdsHistoricoFin"};
    data::Provider DspHistoricoFin{nullptr, "DspHistoricoFin"};
    data::ClientDataSet CdsHistoricoFin{nullptr, "CdsHistoricoFin"};
    data::SqlDataSet SdsContaCorrente{nullptr, {}, "SdsContaCorrente"};
    data::Provider DspContaCorrente{nullptr, "DspContaCorrente"};
    data::ClientDataSet CdsContaCorrente{nullptr, "CdsContaCorrente"};

    // --- bank remittance (U_DMFinanceiro_Remessa.cpp)
    // The open, numbered boleto titles of one account issued in a period, with what the bank files
    // take from the account and the payer; parameters DAT_INICIO, DAT_FIM, COD_BANCO, COD_AGENCIA,
    // COD_CONTA, set on sqdsTitulosremessa. Read only.
    data::SqlDataSet sqdsTitulosremessa{nullptr, {}, "sqdsTitulosremessa"};
    data::Provider dspTitulosRemessa{nullptr, "dspTitulosRemessa"};
    data::ClientDataSet cdsTitulosRemessa{nullptr, "cdsTitulosRemessa"};
    // The company and account row of one account, read by LeEmpresaConta. Read only.
    data::SqlDataSet sqlEmpresaConta{nullptr, {}, "sqlEmpresaConta"};
    data::Provider dspEmpresaConta{nullptr, "dspEmpresaConta"};
    data::ClientDataSet sdsEmpresaConta{nullptr, "sdsEmpresaConta"};

    // Reads sdsEmpresaConta afresh for the account; answers its rows: one per company that
    // registered the account (0 when none did).
    int LeEmpresaConta(int CodBanco, const QString& CodAgencia, const QString& CodConta);
    // The titles the remittance selection of these parameters leaves out because their client has no
    // district or city, as "Título 1502/2 - cliente 30", in the selection's order.
    QStringList TitulosSemBairroOuCidade(const QDate& DatInicio, const QDate& DatFim, int CodBanco,
                                         const QString& CodAgencia, const QString& CodConta);

    // --- the orders of every load that no document of its company carries yet. Read only.
    data::SqlDataSet SdsCargaAFaturar{nullptr, {}, "SdsCargaAFaturar"};
    data::Provider dspCargaAFaturar{nullptr, "dspCargaAFaturar"};
    data::ClientDataSet cdsCargaAFaturar{nullptr, "cdsCargaAFaturar"};

private:
    void CriaRemessa();
    void CriaCargaAFaturar();
};

extern std::unique_ptr<TDMFinanceiro> DMFinanceiro;
