/*
 * Builds the management-account form on the shared account list: the code, the name in upper case,
 * the group picked through two lookups on the same column, and the two radio groups. Showing the
 * form installs the defaults for a new row and the required checks before save, then hands over to
 * the base form.
 */
#include "FContaGerencial.h"

#include "U_DMCadastro.h"

TF_ContaGerencial::TF_ContaGerencial(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastra conta gerencial]");
    data::ClientDataSet& contas = DMCadastro->CdsContagerencial;
    auto* campos = bind(contas);
    data::DataSource* grupos = source(DMCadastro->CdsGrupoContaGerencial);
    edtCodigo = campos->addEdit("COD_CONTA", "Código");
    edtDescricao = campos->addEdit("DES_CONTA", "Descrição da Conta Gerencial").upperCase();
    // Both lookups write COD_GRUPO from the group list, so a choice in either one is shown by the
    // other; this one shows code and name in a wider drop-down.
    cbxGrupo = campos->addLookup("COD_GRUPO", grupos, "COD_GRUPO", "COD_GRUPO;DES_GRUPO", "Grupo");
    cbxGrupo->setDropDownWidth(420);
    cbxDescricaoGrupo =
        campos->addLookup("COD_GRUPO", grupos, "COD_GRUPO", "DES_GRUPO", "Descrição do grupo");
    rdgTipo =
        campos->addRadioGroup("TIPO", {"Receita", "Despesa"}, {"R", "D"}, "  &Tipo de conta gerencial  ")
            .tag(1);
    rdgInvestimento =
        campos->addRadioGroup("INVESTIMENTO", {"Sim", "Não"}, {"S", "N"}, "  &Conta de Investimento ?  ")
            .tag(1);
    DBGrdConsulta->addColumn("COD_CONTA", "Cód. Conta");
    DBGrdConsulta->addColumn("DES_CONTA", "Descrição da Conta");
    DBGrdConsulta->addColumn("COD_GRUPO", "Cód. Grupo");
    DBGrdConsulta->addColumn("TIPO", "Tipo");
    DBGrdConsulta->addColumn("INVESTIMENTO", "Investimento");
    // The two captions pair with COD_CONTA and DES_CONTA, in that order.
    Pesquisa = new TPesquisaLista(Consulta, contas, "Digite os dados para a consulta",
                                  {"&Código ", "&Nome Conta"}, "COD_CONTA", "DES_CONTA");
}

void TF_ContaGerencial::FormShow()
{
    data::ClientDataSet& contas = DMCadastro->CdsContagerencial;
    // A new account starts as an expense and not an investment; the base insert step runs after
    // those values are set.
    install(contas.afterInsert, [this, &contas] {
        contas.field("TIPO").setValue("D");
        contas.field("INVESTIMENTO").setValue("N");
        CadastroAposInserir();
    });
    // Group, code and name, in this order; the two radio groups always hold a choice.
    install(contas.beforePost, [this, &contas] {
        ValidaCampoObrigatorio(contas, "COD_GRUPO", "Por favor!!!\rSelecione o grupo da conta");
        ValidaCampoObrigatorio(contas, "COD_CONTA", "Por favor!!!\rDigite o código da conta");
        ValidaCampoObrigatorio(contas, "DES_CONTA", "Por favor!!!\rDigite o nome da conta");
    });
    TF_CadastroPadrao::FormShow();
}
