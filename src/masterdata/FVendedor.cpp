/*
 * Builds the seller form on CdsVendedor, with code lookups for company, supervisor, commission
 * group, sale table and manager read from their own module datasets. A group box holds a panel
 * that edits the seller's personal and mobile fields over the same data source. On show it hooks
 * new rows with defaults and hooks the base pre-post step. On close it runs the mobile order
 * number procedure before the base close.
 */
#include "FVendedor.h"

#include "U_DMCadastro.h"
#include "platform/ui/Application.h"

#include <QGroupBox>
#include <QVBoxLayout>

TF_Vendedor::TF_Vendedor(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K. - [Cadastro de Vendedor]");
    resize(720, 720);
    auto* campos = bind(DMCadastro->CdsVendedor);
    cbxEmpresa = campos
                     ->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP", "NOM_RAZAO_SOCIAL",
                                     "Empresa")
                     .lookup;
    cbxSupervisor = campos
                        ->addCodeLookup("COD_SUPERVISOR", source(DMCadastro->CdsSupervisor), "COD_SUPERVISOR",
                                        "NOM_SUPERVISOR", "Supervisor")
                        .lookup.tag(1);
    cbxGrupoComissao = campos
                           ->addCodeLookup("COD_GRUPO_COMISSAO", source(DMCadastro->CdsGrupoComissao),
                                           "COD_GRUPO_COMISSAO", "DES_GRUPO_COMISSAO", "Grupo de comissao")
                           .lookup.tag(1);
    cbxTabelaVenda = campos
                         ->addCodeLookup("COD_TABELA_VENDA", source(DMCadastro->CdsTabelaVenda),
                                         "COD_TABELA_VENDA", "DES_NOM", "Tabela de Venda")
                         .lookup.tag(1);
    edtDesligamento = campos->addEdit("DAT_DESLIGAMENTO", "Data de Desligamento");

    auto* grupo = new QGroupBox(" &Dados do vendedor ");
    campos->addRow({}, grupo);
    // The panel takes the outer binding's data source, so its edits write the same CdsVendedor row
    // as the fields outside the box.
    auto* dados = new ui::FieldPanel(campos->dataSource(), grupo);
    (new QVBoxLayout(grupo))->addWidget(dados);
    edtCodigo = dados->addEdit("COD_VENDEDOR", "Código").tag(3);
    edtNome = dados->addEdit("NOM_VENDEDOR", "Nome do vendedor").tag(1);
    edtFone = dados->addEdit("DES_FONE", "Telefone");
    edtCelular = dados->addEdit("DES_CELULAR", "Celular");
    edtCorceg = dados->addEdit("COD_CORCEG", "Número Corceg");
    edtNascimento = dados->addEdit("DAT_ANIVERSARIO", "Data de Nascimento").tag(1);
    edtLogin = dados->addEdit("MB_LOGIN", "Login Mobile");
    // The mobile system reads it; nobody sees it here.
    edtSenha = dados->addEdit("MB_SENHA", "Senha Mobile");
    // Only the display is masked; the typed text still goes to MB_SENHA as it is.
    edtSenha->setEchoMode(QLineEdit::Password);
    // Shown read only; the form never writes it, and the number range comes from the procedure run
    // in FormClose.
    edtNumPedMob = dados->addEdit("NUM_PED_MOB", "Número Pedido Mobile").readOnly();

    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    cbxGerente = campos
                     ->addCodeLookup("COD_GERENTE", source(DMCadastro->CdsGerente), "COD_GERENTE",
                                     "NOM_GERENTE", "Gerente")
                     .lookup.tag(1);
    // The password is shown in no list and no export.
    listColumns({"COD_EMP", "COD_VENDEDOR", "NOM_VENDEDOR", "DES_FONE", "DES_CELULAR", "COD_SUPERVISOR",
                 "COD_GERENTE", "COD_TABELA_VENDA", "MB_LOGIN", "NUM_PED_MOB", "TIP_STA"});
}

void TF_Vendedor::FormShow()
{
    data::ClientDataSet& vendedores = DMCadastro->CdsVendedor;
    install(vendedores.afterInsert, [this, &vendedores] {
        // Defaults for a new seller: company 1, status 'S' (the Ativo button of TIP_STA) and today
        // as hiring date.
        vendedores.field("COD_EMP").setValue(1);
        vendedores.field("TIP_STA").setValue("S");
        vendedores.field("DAT_CONTRATACAO").setValue(QDate::currentDate());
        // Called after the defaults are set, so the base insert step already sees them.
        CadastroAposInserir();
    });
    install(vendedores.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

void TF_Vendedor::FormClose()
{
    // For every company; nothing of the user's is pending by now, so a failure only tells why.
    ui::Application::guard([] {
        data::StoredProc& sp = DMCadastro->spGeraNumPedMob;
        // COD_EMP goes as an empty db::Value rather than a company code.
        sp.params().param("COD_EMP").setValue(db::Value());
        sp.execProc();
    });
    // Reached even when the procedure fails, since guard reports the failure instead of letting it
    // escape.
    TF_CadastroPadrao::FormClose();
}
