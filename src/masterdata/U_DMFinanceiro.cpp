#include "U_DMFinanceiro.h"

std::unique_ptr<TDMFinanceiro> DMFinanceiro;
