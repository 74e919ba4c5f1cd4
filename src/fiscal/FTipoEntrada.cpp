/*
 * Builds the entry-type register over the entry module's CdsTipEntrada. The constructor binds the
 * edit fields, the CFOP group, the checkbox and the grid columns. FormShow installs the insert and
 * post handlers and then runs the standard register's own show step.
 */
#include "FTipoEntrada.h"

#include "U_DMEntrada.h"
#include "comum/U_DMAcao.h"

TF_TipoEntrada::TF_TipoEntrada(QWidget* parent) : TF_CadastroPadrao(parent)
{
    // The module the rest of the form binds to; it is passed to DMAcao only when DMAcao is set.
    TDMEntrada& dm = CriaDMEntrada();
    // The module is hooked when it is created; hooking it again replaces the same handlers.
    if (DMAcao)
        DMAcao->ConfiguraDataModule(dm);
    setWindowTitle("Z.V.K - [Cadastro de Tipo de Entrada Nota Fiscal]");
    auto* campos = bind(dm.CdsTipEntrada);
    edtCodigo = campos->addEdit("COD_TIP_ENTRADA", "Código tipo entrada").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_TIP", "Descrição").tag(1);
    ui::FieldPanel* cfop = campos->addGroup("C.F.O.P. ");
    edtCfopEstadual = cfop->addEdit("COD_CFOP_ESTADUAL", "Estadual").tag(1);
    edtCfopInter = cfop->addEdit("COD_CFOP_INTER", "Interestadual").tag(1);
    // The checkbox writes one of the two values 'S' and 'N' into SIT_GERAR_TITULO.
    chkCadastraTitulo = campos->addCheckBox("SIT_GERAR_TITULO", "S", "N", "Cadastra titulo");
    DBGrdConsulta->addColumn("COD_TIP_ENTRADA");
    DBGrdConsulta->addColumn("DES_TIP");
    DBGrdConsulta->addColumn("COD_CFOP_ESTADUAL", "C.F.OP. estadual");
    DBGrdConsulta->addColumn("COD_CFOP_INTER", "C.F.OP.  interestadual");
    DBGrdConsulta->addColumn("SIT_GERAR_TITULO", "Cadastra titulo");
}

void TF_TipoEntrada::FormShow()
{
    data::ClientDataSet& tipos = DMEntrada->CdsTipEntrada;
    install(tipos.afterInsert, [this, &tipos] {
        // The default goes in first, so the new row already holds 'N' when CadastroAposInserir
        // runs.
        tipos.field("SIT_GERAR_TITULO").setValue("N");
        CadastroAposInserir();
    });
    install(tipos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
