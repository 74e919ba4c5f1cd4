/*
 * Builds the district form over DMCadastro's district dataset, with a read-only code. On show it
 * installs the base form's after-insert and before-post handlers. A TPesquisaLista on the list tab
 * searches the same dataset by code or name.
 */
#include "FBairro.h"

#include "U_DMCadastro.h"

TF_Bairro::TF_Bairro(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro da Bairro] ");
    auto* campos = bind(DMCadastro->CdsBairro);
    edtCodigo = campos->addEdit("COD_BAIRRO", "Código").readOnly().tag(3);
    edtBairro = campos->addEdit("DES_BAIRRO", "Nome do Bairro").tag(1);
    listColumns({"COD_BAIRRO", "DES_BAIRRO"});
    Pesquisa = new TPesquisaLista(Consulta, DMCadastro->CdsBairro, {}, {"&Código bairro", "&Nome bairro"},
                                  "COD_BAIRRO", "DES_BAIRRO");
}

void TF_Bairro::FormShow()
{
    install(DMCadastro->CdsBairro.afterInsert, [this] { CadastroAposInserir(); });
    install(DMCadastro->CdsBairro.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
