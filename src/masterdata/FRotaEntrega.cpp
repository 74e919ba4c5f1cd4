/*
 * Builds the delivery route form over CdsRotaEntrega: a read-only company pair, a read-only code
 * and the route name. The insert hook sets company 1 and takes the route's code from the counter
 * at once. The post hook only warns about missing data and lets the post go on.
 */
#include "FRotaEntrega.h"

#include "CampoEmpresa.h"
#include "U_DMCadastro.h"
#include "platform/ui/Dialogs.h"

TF_RotaEntrega::TF_RotaEntrega(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Rota de Entrega]");
    auto* campos = bind(DMCadastro->CdsRotaEntrega);
    // The helper returns the company code edit and lookup as a pair, split into the two members by
    // std::tie.
    std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(DMCadastro->CdsEmpresa));
    edtCodigo = campos->addEdit("COD_ROTA_ENTREGA", "Código").readOnly();
    edtDescricao = campos->addEdit("DES_ROTA", "Descrição da Rota de Entrega");
    listColumns({"COD_ROTA_ENTREGA", "DES_ROTA"});
}

void TF_RotaEntrega::FormShow()
{
    data::ClientDataSet& rotas = DMCadastro->CdsRotaEntrega;
    install(rotas.afterInsert, [this, &rotas] {
        rotas.field("COD_EMP").setValue(1);
        try {
            // The code is drawn at insert time with key 1.
            rotas.field("COD_ROTA_ENTREGA").setValue(NovoCodigo(1, "COD_ROTA_ENTREGA"));
        } catch (...) {
            // If drawing the code fails, the insert is cancelled before the error goes on, so no
            // route row is left without a code.
            rotas.cancel(); // no new route without its code
            throw;
        }
    });
    // The check reads the widgets' text, not the fields.
    install(rotas.beforePost, [this] {
        if (edtEmpresa->text().isEmpty() || edtDescricao->text().isEmpty())
            ui::showMessage("É necessário preenchimento de todos os dados"); // and the post goes on
    });
    TF_CadastroPadrao::FormShow();
}
