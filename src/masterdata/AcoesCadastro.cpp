#include "AcoesCadastro.h"

#include "FBairro.h"
#include "FCidade.h"
#include "FSituacaoCredito.h"
#include "FTipoCliente.h"
#include "FTipoDocumento.h"
#include "FUf.h"
#include "comum/U_DMAcao.h"

void LigaAcoesCadastro(TDMAcao& Acao)
{
    Acao.LigaForm<TF_Uf>(Acao.actUF);
    Acao.LigaForm<TF_Cidade>(Acao.actCidade);
    Acao.LigaForm<TF_Bairro>(Acao.actBairro);
    Acao.LigaForm<TF_TipoCliente>(Acao.actTipoCliente);
    Acao.LigaForm<TF_TipoDocumento>(Acao.actTipoDocumento);
    Acao.LigaForm<TF_SituacaoCredito>(Acao.actSituacaoCredito);
}
