#pragma once

#include "comum/DataModule.h"

#include <memory>

// The financial data module: banks, agencies, bank accounts, cash registers, financial history and
// the remittance datasets. Created and hooked by the start-up like the master-data module; its
// chains come with the financial registrations.
class TDMFinanceiro : public TDataModule
{
public:
    explicit TDMFinanceiro(db::Connection& Conexao) : TDataModule(Conexao) {}
};

extern std::unique_ptr<TDMFinanceiro> DMFinanceiro;
