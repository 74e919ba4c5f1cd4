// The menu actions open the master-data forms.
#include "CadastrosTeste.h"
#include "comum/U_DMAcao.h"
#include "platform/ui/Form.h"

TEST_F(CadastrosTest, EachActionOpensItsFormModallyWithItsCaption)
{
    const AcaoForm casos[] = {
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
    abreCadaForm(casos);
}
