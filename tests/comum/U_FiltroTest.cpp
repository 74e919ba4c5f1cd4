/*
 * Table-driven tests of Filtro.CodEmp, which reads the logged company from the global
 * ControleAcesso and writes it back only under rules. Before login (CodEmp 0) any value goes
 * through. After login a different value takes only when TrocaEmpresa is set, and -1 counts as a
 * login. Each case sets the global, reads, writes and checks both sides.
 */
#include "comum/U_Filtro.h"
#include "comum/U_Acesso.h"

#include <gtest/gtest.h>

namespace {

struct CasoCodEmp
{
    const char* caso;
    int logada; // ControleAcesso.CodEmp before the write
    bool trocaEmpresa;
    int escrita;
    int esperada;
};

class U_FiltroTest : public ::testing::TestWithParam<CasoCodEmp>
{
protected:
    // The global is reset after each case so no company leaks into the next.
    void TearDown() override { ControleAcesso = TControleAcesso(); }
};

} // namespace

TEST_P(U_FiltroTest, CodEmpIsTheLoggedCompanyAndChangesOnlyWhenAllowed)
{
    const CasoCodEmp c = GetParam();
    ControleAcesso.CodEmp = c.logada;
    ControleAcesso.TrocaEmpresa = c.trocaEmpresa;
    EXPECT_EQ(int(Filtro.CodEmp), c.logada);
    Filtro.CodEmp = c.escrita;
    EXPECT_EQ(ControleAcesso.CodEmp, c.esperada);
    EXPECT_EQ(int(Filtro.CodEmp), c.esperada);
}

INSTANTIATE_TEST_SUITE_P(Casos, U_FiltroTest,
                         ::testing::Values(CasoCodEmp{"ResetBeforeLoginSetsMinusOne", 0, false, -1, -1},
                                           CasoCodEmp{"BeforeLoginAnyCompany", 0, false, 3, 3},
                                           CasoCodEmp{"ResetAfterLoginChangesNothing", 1, false, -1, 1},
                                           CasoCodEmp{"OtherCompanyAfterLoginChangesNothing", 1, false, 2, 1},
                                           CasoCodEmp{"SameCompanyAfterLogin", 1, false, 1, 1},
                                           CasoCodEmp{"CompanyChangeAllowed", 1, true, 2, 2},
                                           CasoCodEmp{"MinusOneIsNoLongerUnset", -1, false, 4, -1}),
                         [](const auto& info) { return std::string(info.param.caso); });
