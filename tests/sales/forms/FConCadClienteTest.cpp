// The order form's client search: the registration's search over the sales module, handing the
// credit situation back too.
#include "sales/FConCadCliente.h"
#include "TabelasTeste.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "sales/U_DMVenda.h"

#include <QScopeGuard>

TEST_F(TabelasTest, TheOrderFormsSearchListsOnTheSalesModuleAndHandsBackTheCreditSituation)
{
    const auto semModulo = qScopeGuard([] { DMVenda.reset(); });
    ASSERT_FALSE(DMVenda); // created by the search when missing
    db.connection().execute("update CLIENTE set COD_SIT_CREDITO = 2 where COD_CLIENTE = 13");
    {
        TF_ConCadCliente form;
        ASSERT_TRUE(DMVenda);
        form.show();
        type(form.edtRazao, "familia");
        click(form.btnPesquisar);
        EXPECT_EQ(DMVenda->cdsConCadCliente.recordCount(), 1);
        // Enter reaching the form itself does not close the order form's search.
        form.setFocus(Qt::OtherFocusReason);
        press(form, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        press(form.DBGrid1, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(Filtro.CodCliente, 13);
    EXPECT_EQ(Filtro.NomRazaoSocial, "MERCADO FAMILIA CANEDO LTDA");
    EXPECT_EQ(Filtro.CodSitCredito, 2);
    // The order form's client boxes show the chosen client from the list, left open on it.
    EXPECT_EQ(DMVenda->cdsConCadCliente.field("COD_CLIENTE").asInteger(), 13);
}

TEST_F(TabelasTest, ConsultaCadastroClienteOpensTheOrderFormsSearch)
{
    const auto semModulo = qScopeGuard([] { DMVenda.reset(); });
    abreForm({DMAcao->actConCadastroCliente, "TF_ConCadCliente", "Consultar Clientes Cadastrados"});
}
