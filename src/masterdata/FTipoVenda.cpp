/*
 * Builds the sale type form over CdsTipVenda: a read-only code, the name, the intrastate and
 * interstate CFOP pairs and two S/N boxes. FormShow's insert hook takes the code from the counter
 * and stores "N" in both boxes. The post hook only warns when the name or the intrastate CFOP is
 * empty, and the post still goes on.
 */
#include "FTipoVenda.h"

#include "U_DMCadastro.h"
#include "platform/ui/Dialogs.h"

TF_TipoVenda::TF_TipoVenda(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K. - [Cadastro Tipo de Venda]");
    resize(640, 480);
    auto* campos = bind(DMCadastro->CdsTipVenda);
    // Both CFOP pairs look up the same CFOP list and differ only in the field they fill.
    data::DataSource* cfops = source(DMCadastro->CdsCfop);
    edtCodigo = campos->addEdit("COD_TIP_VENDA", "Código").readOnly();
    edtDescricao = campos->addEdit("DES_TIP", "Descrição");
    auto estadual =
        campos->addCodeLookup("COD_CFOP_ESTADUAL", cfops, "COD_CFOP", "DES_CFOP", "Operação estadual");
    edtCfopEstadual = estadual.code;
    cbxCfopEstadual = estadual.lookup;
    auto inter =
        campos->addCodeLookup("COD_CFOP_INTER", cfops, "COD_CFOP", "DES_CFOP", "Operação interestadual");
    edtCfopInter = inter.code;
    cbxCfopInter = inter.lookup;
    chkGeraTitulo = campos->addCheckBox("SIT_GERAR_TITULO", "S", "N", "Gera Título");
    chkMovimentaEstoque = campos->addCheckBox("MOVIMENTA_ESTOQUE", "S", "N", "Movimenta Estoque");
    listColumns({"COD_TIP_VENDA", "DES_TIP", "COD_CFOP_ESTADUAL", "COD_CFOP_INTER", "SIT_GERAR_TITULO",
                 "MOVIMENTA_ESTOQUE"});
}

void TF_TipoVenda::FormShow()
{
    data::ClientDataSet& tipos = DMCadastro->CdsTipVenda;
    install(tipos.afterInsert, [this, &tipos] {
        // The counter key here is "cod_tipo_venda", written in lower case.
        tipos.field("COD_TIP_VENDA").setValue(NovoCodigo(1, "cod_tipo_venda"));
        // The boxes show unticked: they store it, since an empty switch reads as moving stock.
        tipos.field("SIT_GERAR_TITULO").setValue("N");
        tipos.field("MOVIMENTA_ESTOQUE").setValue("N");
    });
    // Only the name and the intrastate CFOP are checked; the interstate CFOP may stay empty
    // without a warning.
    install(tipos.beforePost, [this] {
        if (edtDescricao->text().isEmpty() || edtCfopEstadual->text().isEmpty())
            ui::showMessage("É necessário preenchimento de todos os dados"); // and the post goes on
    });
    TF_CadastroPadrao::FormShow();
}
