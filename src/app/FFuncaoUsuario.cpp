/*
 * Builds the user-function registration form on DMCadastro's function dataset. The company is
 * shown read-only twice, as its code and as the name looked up in the company dataset. The
 * dataset's insert and post events are hooked each time the form is shown.
 */
#include "FFuncaoUsuario.h"

#include "masterdata/U_DMCadastro.h"

TF_FuncaoUsuario::TF_FuncaoUsuario(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de função do usuários]");
    auto* campos = bind(DMCadastro->CdsFuncaoUsuario);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    DBEdtCodigoEmpresa = campos->addEdit("COD_EMP", "Cód. Empresa").readOnly();
    DBLkpCmbBxEmpresa =
        campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Cód. Empresa").readOnly();
    DBEdtCodigo = campos->addEdit("COD_FUNCAO", "Código").readOnly().tag(3);
    DBEdtDescricaoFuncao = campos->addEdit("DES_FUNCAO", "Descrição da função").tag(1);
    dbrgrpLiberdade =
        campos->addRadioGroup("LIBERDADE", {"Total", "Restrita"}, {"S", "N"}, " &Liberdade ").tag(1);
    dbrgrpLiberdade->setColumns(2);
    dbrgrpStatus = campos->addRadioGroup("STA_ATIVO", {"Ativo", "Inativo"}, {"S", "N"}, " &Status ").tag(1);
    listColumns({"COD_EMP", "COD_FUNCAO", "DES_FUNCAO", "STA_ATIVO"});
}

void TF_FuncaoUsuario::FormShow()
{
    // Both hooks go onto the shared DMCadastro dataset before TF_CadastroPadrao::FormShow runs.
    install(DMCadastro->CdsFuncaoUsuario.afterInsert, [this] { CadastroAposInserir(); });
    install(DMCadastro->CdsFuncaoUsuario.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
