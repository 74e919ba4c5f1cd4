// The menu actions open the master-data forms.
#include "CadastrosTeste.h"
#include "comum/U_DMAcao.h"
#include "platform/ui/Form.h"

TEST_F(CadastrosTest, EachActionOpensItsFormModallyWithItsCaption)
{
    struct Caso
    {
        ui::Action* acao;
        const char* classe;
        const char* titulo;
    };
    const Caso casos[] = {
        {DMAcao->actUF, "TF_Uf", "Z.V.K - [Cadastro de Estados]"},
        {DMAcao->actCidade, "TF_Cidade", "Z.V.K - [Cadastro de Cidades]"},
        {DMAcao->actBairro, "TF_Bairro", "Z.V.K - [Cadastro da Bairro] "},
        {DMAcao->actTipoCliente, "TF_TipoCliente", "Z.V.K - [Cadastro de Tipos de Cliente]"},
        {DMAcao->actTipoDocumento, "TF_TipoDocumento", "Z.V.K - [Cadastro de Tipo de Documentos]"},
        {DMAcao->actSituacaoCredito, "TF_SituacaoCredito", "Z.V.K - [Cadastro de Situação de Crédito]"},
        {DMAcao->actCaixa, "TF_Caixa", "Z.V.K - [Cadastro de caixa]"},
        {DMAcao->actBanco, "TF_Banco", "Z.V.K - [Cadastro de banco]"},
        {DMAcao->actAgencia, "TF_Agencia", "Z.V.K - [Cadastro de agência]"},
        {DMAcao->actContaCorrente, "TF_ContaCorrente", "Z.V.K. - [Cadastro de Conta Corrente]"},
        {DMAcao->actGrupoContaGerencial, "Tf_grupocontagerencial",
         "Z.V.K - [Cadastro de grupo de conta gerencial]"},
        {DMAcao->actContaGerencial, "TF_ContaGerencial", "Z.V.K - [Cadastra conta gerencial]"},
        {DMAcao->actConsContaGerencial, "TF_ConsContasGerenciais", "Z.V.K - [Consulta conta gerencial]"},
        {DMAcao->actHistoricoFinanceiro, "TF_HistoricoFinanceiro",
         "Z.V.K - [Cadastro de histórico financeiro]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        QString titulo;
        dialogs.answerForm([&](ui::Form& form) {
            titulo = form.windowTitle();
            form.close();
        });
        c.acao->execute();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->caption, c.classe);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
    }
}
