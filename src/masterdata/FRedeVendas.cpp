/*
 * Builds the sales network form over CdsRede, with read-only company code and name, a read-only
 * code, the name and two grid columns. FormShow installs its hooks before the base FormShow: each
 * new row gets company 1 before the base insert step, and each post passes the base check.
 */
#include "FRedeVendas.h"

#include "U_DMCadastro.h"
#include "platform/ui/DBGrid.h"

TF_RedeVendas::TF_RedeVendas(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Rede de Vendas]");
    resize(640, 400);
    auto* campos = bind(DMCadastro->CdsRede);
    // Both show the network's own company.
    auto empresa = campos->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP",
                                         "NOM_RAZAO_SOCIAL", "Empresa");
    // Both company widgets are read-only, so the company only ever comes from the insert hook.
    edtEmpresa = empresa.code.readOnly();
    cbxEmpresa = empresa.lookup.readOnly();
    edtCodigo = campos->addEdit("COD_REDE", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_NOME", "Descrição").tag(1);
    DBGrdConsulta->addColumn("COD_REDE", "Cód. Rede");
    DBGrdConsulta->addColumn("DES_NOME", "Nome da Rede de Vendas");
}

void TF_RedeVendas::FormShow()
{
    data::ClientDataSet& redes = DMCadastro->CdsRede;
    // The hooks are installed before the base FormShow runs.
    install(redes.afterInsert, [this, &redes] {
        redes.field("COD_EMP").setValue(1);
        CadastroAposInserir();
    });
    install(redes.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
