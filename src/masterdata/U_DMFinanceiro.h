#pragma once

#include "comum/DataModule.h"

#include <memory>

// The financial data module: cash registers, banks, agencies, the company's bank accounts and the
// financial history codes, each a chain over its whole table (the remittance datasets come with the
// remittance). It binds no events: the start-up hooks it like the master-data module, so every post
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
};

extern std::unique_ptr<TDMFinanceiro> DMFinanceiro;
