#include "FGrupoContaGerencial.h"

#include "U_DMCadastro.h"

Tf_grupocontagerencial::Tf_grupocontagerencial(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de grupo de conta gerencial]");
    auto* campos = bind(DMCadastro->CdsGrupoContaGerencial);
    edtCodigo = campos->addEdit("COD_GRUPO", "Código").tag(3);
    edtDescricao = campos->addEdit("DES_GRUPO", "Descrição").tag(1);
    DBGrdConsulta->addColumn("COD_GRUPO", "Cód. Grupo");
    DBGrdConsulta->addColumn("DES_GRUPO", "Descrição do grupo da conta gerencial");
}

void Tf_grupocontagerencial::FormShow()
{
    // Nothing on a new row: the code is numbered at the save, and only when the user typed none.
    install(DMCadastro->CdsGrupoContaGerencial.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
