/*
 * Runs each subsystem's wiring, then binds the shell's users, functions and about forms to their
 * actions. The start action gets a routine rather than a form.
 */
#include "LigaAcoes.h"

#include "fiscal/AcoesFiscal.h"
#include "masterdata/AcoesCadastro.h"
#include "sales/AcoesVenda.h"

// Receivables
#include "receivables/AcoesFinanceiro.h"

// The shell's own forms
#include "FFuncaoUsuario.h"
#include "FInicio.h"
#include "FSobre.h"
#include "FUsuario.h"
#include "comum/U_DMAcao.h"

void LigaAcoes(TDMAcao& Acao)
{
    LigaAcoesCadastro(Acao);
    LigaAcoesVenda(Acao);
    LigaAcoesFiscal(Acao);
    LigaAcoesFinanceiro(Acao); // receivables

    // The shell's own forms
    Acao.LigaForm<TF_FuncaoUsuario>(Acao.actFuncaoUsuario);
    Acao.LigaForm<TF_Usuario>(Acao.actUsuario);
    Acao.LigaForm<TF_Sobre>(Acao.actSobre);
    Acao.actInicio->setHandler(&TF_Inicio::Abre);
}
