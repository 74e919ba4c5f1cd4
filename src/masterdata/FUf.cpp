/*
 * Binds the state form to CdsUf with its two fields and list columns. On show it adds a beforePost
 * hook that only warns when either field is empty, then runs the base show.
 */
#include "FUf.h"

#include "U_DMCadastro.h"
#include "platform/ui/Dialogs.h"

TF_Uf::TF_Uf(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Estados]");
    auto* campos = bind(DMCadastro->CdsUf);
    edtUF = campos->addEdit("COD_UF", "UF");
    edtNome = campos->addEdit("DES_NOM", "Nome do Estado");
    listColumns({"COD_UF", "DES_NOM"});
}

void TF_Uf::FormShow()
{
    install(DMCadastro->CdsUf.beforePost, [this] {
        if (edtUF->text().isEmpty() || edtNome->text().isEmpty())
            ui::showMessage("É necessário preenchimento de todos os dados"); // and the post goes on
    });
    TF_CadastroPadrao::FormShow();
}
