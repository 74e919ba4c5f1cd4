/*
 * Builds the supervisor form over CdsSupervisor: the company lookup, a read-only code, name, two
 * phone fields, the manager and the status. An Auxiliares menu opens the manager register or
 * closes the form. FormShow's insert hook sets company 1 and status "S" before the base insert
 * step, and the post hook runs the base check.
 */
#include "FSupervisor.h"

#include "U_DMCadastro.h"

TF_Supervisor::TF_Supervisor(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Supervisor]");
    resize(680, 480);
    auto* campos = bind(DMCadastro->CdsSupervisor);
    // Only the combo box of the company pair is kept in a member.
    cbxEmpresa = campos
                     ->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP", "NOM_RAZAO_SOCIAL",
                                     "Empresa")
                     .lookup;
    edtCodigo = campos->addEdit("COD_SUPERVISOR", "Código").readOnly().tag(3);
    edtNome = campos->addEdit("NOM_SUPERVISOR", "Nome do Supervisor").tag(1);
    edtFone = campos->addEdit("DES_FONE", "Telefone").tag(1);
    edtCelular = campos->addEdit("DES_CELULAR", "Celular");
    // This pair gets two titles, Cód. Gerente and Nome do Gerente.
    auto gerente = campos->addCodeLookup("COD_GERENTE", source(DMCadastro->CdsGerente), "COD_GERENTE",
                                         "NOM_GERENTE", "Cód. Gerente", "Nome do Gerente");
    edtGerente = gerente.code;
    cbxGerente = gerente.lookup.tag(1);
    // Ativo is stored as "S" and Inativo as "N".
    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    listColumns(
        {"COD_EMP", "COD_SUPERVISOR", "NOM_SUPERVISOR", "DES_FONE", "DES_CELULAR", "COD_GERENTE", "TIP_STA"});
    // Gerente opens the manager register through AbreGerente; Sair closes this form.
    QMenu* auxiliares = addMenu("&Auxiliares");
    connect(auxiliares->addAction("&Gerente"), &QAction::triggered, this, [this] { AbreGerente(); });
    connect(auxiliares->addAction("&Sair"), &QAction::triggered, this, [this] { close(); });
}

void TF_Supervisor::FormShow()
{
    data::ClientDataSet& supervisores = DMCadastro->CdsSupervisor;
    install(supervisores.afterInsert, [this, &supervisores] {
        // Defaults set before the base insert step: company 1 and active status.
        supervisores.field("COD_EMP").setValue(1);
        supervisores.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(supervisores.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
