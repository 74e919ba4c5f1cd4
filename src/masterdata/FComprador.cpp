/*
 * Registers buyers on CdsComprador: the company shown read-only, a read-only code, and the name
 * and telephones. FormShow hooks the dataset before the base's FormShow runs.
 */
#include "FComprador.h"

#include "CampoEmpresa.h"
#include "U_DMCadastro.h"

TF_Comprador::TF_Comprador(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Comprador]");
    auto* campos = bind(DMCadastro->CdsComprador);
    std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(DMCadastro->CdsEmpresa));
    edtCodigo = campos->addEdit("COD_COMPRADOR", "Código").readOnly().tag(3);
    edtNome = campos->addEdit("DES_NOM", "Nome").tag(1);
    edtFone = campos->addEdit("DES_FONE", "Telefone").tag(1);
    edtCelular = campos->addEdit("DES_CELULAR", "Celular").tag(1);
    listColumns({"COD_COMPRADOR", "DES_NOM", "DES_FONE", "DES_CELULAR"});
}

void TF_Comprador::FormShow()
{
    data::ClientDataSet& compradores = DMCadastro->CdsComprador;
    install(compradores.afterInsert, [this, &compradores] {
        // Every new buyer belongs to company 1, set before the common after-insert step runs.
        compradores.field("COD_EMP").setValue(1);
        CadastroAposInserir();
    });
    install(compradores.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
