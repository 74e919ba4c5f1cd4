/*
 * Registers current accounts on DMFinanceiro's CdsContaCorrente, with lookups of company, bank,
 * agency and document type, and an Auxiliares menu that opens the bank and agency registers.
 * FormShow hooks the dataset and keeps the shared agency list filtered to the shown account's bank
 * through FiltraAgencias. That filter is reapplied on scrolling, on data changes, on a bank change
 * and after either register is used. LiberaAgencias undoes it on close and on destruction. A save
 * runs the common pre-save step and then ValidaNossoNumero.
 */
#include "FContaCorrente.h"

#include "U_DMCadastro.h"
#include "U_DMFinanceiro.h"
#include "comum/U_Auxiliar.h"
#include "platform/ui/Application.h"

#include <QRegularExpression>

TF_ContaCorrente::TF_ContaCorrente(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K. - [Cadastro de Conta Corrente]");
    auto* campos = bind(DMFinanceiro->CdsContaCorrente);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    data::DataSource* bancos = source(DMFinanceiro->CdsBanco);
    data::DataSource* agencias = source(DMFinanceiro->CdsAgencia);
    data::DataSource* tipos = source(DMCadastro->CdsTipoDocumento);
    // The company is never typed here; a new account gets company 1 in FormShow.
    edtEmpresa = campos->addEdit("COD_EMP", "Empresa").readOnly();
    edtBanco = campos->addEdit("COD_BANCO", "Banco");
    edtAgencia = campos->addEdit("COD_AGENCIA", "Agência");
    edtConta = campos->addEdit("COD_CONTA_CORRENTE", "Conta corrente").tag(1);
    edtTipoDocumento = campos->addEdit("COD_TIP_DOC", "Tipo de documento");
    edtLimite = campos->addEdit("VLR_LIMITE", "Limite").tag(1);
    edtCaucao = campos->addEdit("VLR_CAUCAO", "Caução").tag(1);
    cbxEmpresa = campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Razão social")
                     .readOnly()
                     .tag(1);
    cbxBanco = campos->addLookup("COD_BANCO", bancos, "COD_BANCO", "NOM_BANCO", "Nome do banco").tag(1);
    cbxAgencia =
        campos->addLookup("COD_AGENCIA", agencias, "COD_AGENCIA", "NOM_GERENTE", "Nome &gerente da agência")
            .tag(1);
    cbxTipoDocumento =
        campos->addLookup("COD_TIP_DOC", tipos, "COD_TIP_DOC", "DES_TIP_DOC", "Descrição do documento")
            .tag(1);
    rdgStatus = campos->addRadioGroup("STA_ATIVO", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    rdgStatus->setColumns(2); // side by side: the register fits a laptop's screen
    edtNossoNumero = campos->addEdit("COD_NOSSO_NUM", "Nosso número").tag(1);
    edtCaucionado = campos->addEdit("VLR_CAUCIONADO", "Valor caucionado").tag(1);
    edtDigitoAgencia = campos->addEdit("DIGITO_AGENCIA", "DV");
    edtCedente = campos->addEdit("COD_CEDENTE", "Código cedente").tag(1);
    edtDigitoCedente = campos->addEdit("DIGITO_CEDENTE", "DV-Cedente").tag(1);
    listColumns({"COD_EMP", "COD_BANCO", "COD_AGENCIA", "COD_CONTA_CORRENTE", "COD_NOSSO_NUM", "STA_ATIVO",
                 "COD_TIP_DOC", "VLR_LIMITE", "VLR_CAUCAO", "VLR_CAUCIONADO"});
    DBGrdConsulta->setColumnVisible("COD_EMP", false);

    QMenu* auxiliares = addMenu("&Auxiliares");
    // The register opened may change the agency list: it follows the account again afterwards.
    mnuBanco = auxiliares->addAction("&Banco", this, [this] {
        ui::Application::guard([this] {
            AbreBanco();
            FiltraAgencias();
        });
    });
    mnuAgencia = auxiliares->addAction("&Agência", this, [this] {
        ui::Application::guard([this] {
            AbreAgencia();
            FiltraAgencias();
        });
    });
    auxiliares->addSeparator();
    mnuSair = auxiliares->addAction("&Sair", this, [this] { close(); });
}

void TF_ContaCorrente::FormShow()
{
    data::ClientDataSet& contas = DMFinanceiro->CdsContaCorrente;
    install(contas.afterInsert, [&contas] {
        // A new account is active by default and always belongs to company 1.
        contas.field("COD_EMP").setValue(1);
        contas.field("STA_ATIVO").setValue("S");
    });
    install(contas.beforePost, [this] {
        CadastroAntesGravar();
        ValidaNossoNumero();
    });
    TF_CadastroPadrao::FormShow();
    // Another bank: its agency is to be chosen again, among that bank's agencies.
    install(contas.field("COD_BANCO").onValidate, [this, &contas] {
        contas.field("COD_AGENCIA").clear();
        FiltraAgencias();
    });
    // Agencies are keyed by bank and number, the agency combo by the number: the list always holds
    // the shown account's bank only, or an agency of another bank with the same number would show.
    data::DataSource* conta = DBNavigator1->dataSource();
    // Both signals call FiltraAgencias. They are dropped in LiberaAgencias, which disconnects
    // every link from that source to this form.
    connect(conta, &data::DataSource::scrolled, this, [this] { FiltraAgencias(); });
    connect(conta, &data::DataSource::dataChanged, this, [this] { FiltraAgencias(); });
    FiltraAgencias();
}

TF_ContaCorrente::~TF_ContaCorrente()
{
    // Both the destructor and FormClose release. A second release disconnects nothing and
    // unfilters again.
    LiberaAgencias();
}

void TF_ContaCorrente::FormClose()
{
    TF_CadastroPadrao::FormClose();
    LiberaAgencias();
}

void TF_ContaCorrente::LiberaAgencias()
{
    // The agency list is shared: the other forms see every agency again.
    disconnect(DBNavigator1->dataSource(), nullptr, this, nullptr);
    // The unfilter is skipped when DMFinanceiro is null, so a form that outlives the data module
    // does not touch it.
    if (DMFinanceiro)
        DMFinanceiro->CdsAgencia.setFiltered(false);
}

void TF_ContaCorrente::FiltraAgencias()
{
    data::ClientDataSet& contas = DMFinanceiro->CdsContaCorrente;
    data::ClientDataSet& agencias = DMFinanceiro->CdsAgencia;
    const data::Field* banco = contas.isActive() ? contas.findField("COD_BANCO") : nullptr;
    // With no open account, no COD_BANCO field or a null bank, every agency is offered.
    if (!banco || banco->isNull()) {
        agencias.setFiltered(false);
        return;
    }
    const QString filtro = "COD_BANCO = " + QString::number(banco->asInteger());
    // Bank 7 again gives the same "COD_BANCO = 7", so the filter is left as it is and scrolling
    // within one bank does not refilter.
    if (agencias.isFiltered() && agencias.filter() == filtro)
        return;
    agencias.setFiltered(false);
    agencias.setFilter(filtro);
    agencias.setFiltered(true);
}

void TF_ContaCorrente::ValidaNossoNumero()
{
    // The bank assignment reads it as a number and gives out the next one.
    static const QRegularExpression digitos("^[0-9]+$");
    data::Field& nosso = DMFinanceiro->CdsContaCorrente.field("COD_NOSSO_NUM");
    // One or more digits pass: "00123" saves, while "12-3" or an empty number aborts the save with
    // the message and the focus in the edit.
    if (digitos.match(nosso.asString()).hasMatch())
        return;
    nosso.focusControl();
    MensagemAborta("Por favor!!!\rDigite somente números no campo - Nosso número");
}
