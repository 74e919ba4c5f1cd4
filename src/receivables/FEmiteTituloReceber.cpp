/*
 * Drives a one-record form whose fields pick a company, a load, a bank, an agency and an account,
 * and whose "&Gerar" creates or completes the load's receivable titles. The bank and agency
 * validators chain the lookup lists: a bank narrows the agencies and empties the accounts, and an
 * agency narrows the accounts to the chosen company, bank and agency. Generation checks NOTA_CAB
 * and CONTA_RECEBER before it touches any title. The filters set here stay on the shared
 * DMFinanceiro datasets, since nothing in this form removes them.
 */
#include "FEmiteTituloReceber.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/text/Strings.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "sales/U_DMVenda.h"

namespace {

// The account list narrowed by a filter; the one that matches no account leaves it empty.
void FiltraContas(const QString& Filtro)
{
    // Filtering is switched off before the new text is set and on again after, so the new text
    // takes effect whether or not a filter was already active.
    data::ClientDataSet& contas = DMFinanceiro->CdsContaCorrente;
    contas.setFiltered(false);
    contas.setFilter(Filtro);
    contas.setFiltered(true);
}

const char* const NenhumaConta = "COD_EMP =  0 and COD_BANCO = 0 and COD_AGENCIA = '0'";

} // namespace

TF_EmiteTituloReceber::TF_EmiteTituloReceber(QWidget* parent)
    : TF_LinhaLocal("Emitir titulo a Receber", parent)
{
    // The financial data module is shared: it is created here only when no other form has made it,
    // on the main connection, and is configured through DMAcao only when that exists.
    if (!DMFinanceiro) {
        DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
        if (DMAcao)
            DMAcao->ConfiguraDataModule(*DMFinanceiro);
    }
    setWindowTitle(QString::fromUtf8("Z.V.K.- [Gera título a receber]"));

    using enum data::FieldType;
    CdsLocal.addField("COD_EMP", Integer).setDisplayLabel(QString::fromUtf8("Código da empresa"));
    CdsLocal.addField("COD_CARGA", Integer).setDisplayLabel(QString::fromUtf8("Código da carga"));
    CdsLocal.addField("COD_BANCO", Integer).setDisplayLabel("Banco");
    CdsLocal.addField("COD_AGENCIA", String, 11).setDisplayLabel("Agencia");
    CdsLocal.addField("CONTA_CORRENTE", String, 20).setDisplayLabel("Conta corrente");
    // Changing the bank or the agency reruns the lookup chain below; the account field has no
    // validator.
    CdsLocal.field("COD_BANCO").onValidate.set([this] { CdsLocalCOD_BANCOValidate(); });
    CdsLocal.field("COD_AGENCIA").onValidate.set([this] { CdsLocalCOD_AGENCIAValidate(); });

    ui::FieldPanel* campos = Campos();
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    data::DataSource* bancos = source(DMFinanceiro->CdsBanco);
    data::DataSource* agencias = source(DMFinanceiro->CdsAgencia);
    data::DataSource* contas = source(DMFinanceiro->CdsContaCorrente);
    campos
        ->addCodeLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", QString::fromUtf8("Cód. Empresa"),
                        "Nome da empresa")
        .into(edtEmpresa, cbxEmpresa);
    edtCarga = campos->addEdit("COD_CARGA", QString::fromUtf8("Código da carga"));
    auto banco = campos->addCodeLookup("COD_BANCO", bancos, "COD_BANCO", "NOM_BANCO",
                                       QString::fromUtf8("Código banco"), "&Nome do banco");
    banco.lookup.tag(1);
    banco.into(edtBanco, cbxBanco);
    auto agencia = campos->addCodeLookup("COD_AGENCIA", agencias, "COD_AGENCIA", "NOM_GERENTE",
                                         QString::fromUtf8("Código agencia"),
                                         QString::fromUtf8("Nome &gerente da agência"));
    agencia.lookup.tag(1);
    agencia.into(edtAgencia, cbxAgencia);
    cbxContaCorrente = campos
                           ->addLookup("CONTA_CORRENTE", contas, "COD_CONTA_CORRENTE", "COD_CONTA_CORRENTE",
                                       QString::fromUtf8("Código conta corrente"))
                           .tag(1);
    btnGerar = new ui::BitBtn("&Gerar");
    campos->addRow({}, btnGerar);
    ui::onClick(btnGerar, [this] { btnGerarClick(); });
}

void TF_EmiteTituloReceber::FormShow()
{
    TF_LinhaLocal::FormShow();
    // With no bank there is nothing to pick; the close is queued so it runs once control returns
    // to the event loop, not inside the show itself.
    if (DMFinanceiro->CdsBanco.isEmpty()) {
        ui::showMessage(QString::fromUtf8("Necessário ter um banco cadastrado..."));
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // Until an agency is chosen, the account list stays empty.
    FiltraContas(NenhumaConta);
}

void TF_EmiteTituloReceber::CdsLocalCOD_BANCOValidate()
{
    const data::Field& banco = CdsLocal.field("COD_BANCO");
    // Clearing the bank leaves the agency, the account and both lists as they were.
    if (banco.isNull())
        return;
    // A new bank makes the agency and account chosen under the old one meaningless, so both are
    // cleared and the accounts are emptied until an agency is picked again.
    CdsLocal.field("COD_AGENCIA").clear();
    CdsLocal.field("CONTA_CORRENTE").clear();
    data::ClientDataSet& agencias = DMFinanceiro->CdsAgencia;
    agencias.setFiltered(false);
    agencias.setFilter(" COD_BANCO = " + QString::number(banco.asInteger()));
    agencias.setFiltered(true);
    FiltraContas(NenhumaConta);
}

void TF_EmiteTituloReceber::CdsLocalCOD_AGENCIAValidate()
{
    const data::Field& agencia = CdsLocal.field("COD_AGENCIA");
    // An empty or null agency leaves the account and its list untouched.
    if (agencia.isNull() || agencia.asString().isEmpty())
        return;
    CdsLocal.field("CONTA_CORRENTE").clear();
    // The agency as quoted text: "0123" or "1584-X" are agencies too.
    FiltraContas("COD_EMP = " + QString::number(CdsLocal.field("COD_EMP").asInteger()) +
                 " and COD_BANCO = " + QString::number(CdsLocal.field("COD_BANCO").asInteger()) +
                 " and COD_AGENCIA = " + text::quotedStr(agencia.asString()));
}

void TF_EmiteTituloReceber::btnGerarClick()
{
    // The sales module is obtained before validation; its connection runs the counts below.
    TDMVenda& venda = CriaDMVenda();
    ValidaCampoObrigatorio(CdsLocal, "COD_EMP", "Por favor!!! Selecione uma empresa.");
    ValidaCampoObrigatorio(CdsLocal, "COD_CARGA",
                           QString::fromUtf8("Por favor!!! Digite o nº de uma carga."));
    ValidaCampoObrigatorio(CdsLocal, "COD_BANCO", "Por favor!!! Selecione um banco.");
    ValidaCampoObrigatorio(CdsLocal, "COD_AGENCIA", QString::fromUtf8("Por favor!!! Selecione uma agência."));
    ValidaCampoObrigatorio(CdsLocal, "CONTA_CORRENTE", "Por favor!!! Selecione uma conta corrente.");
    const int empresa = int(CdsLocal.field("COD_EMP").asInteger());
    const int carga = int(CdsLocal.field("COD_CARGA").asInteger());
    db::Connection& cn = venda.Conexao();
    // Each count binds the company and the load, in that order, to :COD_EMP and :COD_CARGA.
    auto conta = [&](const char* Sql) { return cn.scalar(QLatin1String(Sql), {empresa, carga}).toInt(); };

    // A load with no invoice header for the company is refused, with focus moved to the load
    // field.
    if (conta("SELECT COUNT(*) FROM NOTA_CAB WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA") == 0) {
        ui::showMessage("Nao foi encontrada esta carga!!!\rPor favor digite novamente a carga.");
        CdsLocal.field("COD_CARGA").focusControl();
        throw ui::Abort();
    }
    // A non-empty COD_NOSSO_NUMERO means the slips were already issued; rows whose value is NULL
    // don't match <> '' and so don't block.
    if (conta("SELECT COUNT(*) FROM CONTA_RECEBER WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA AND "
              "COD_NOSSO_NUMERO <> ''") > 0) {
        ui::showMessage(QString::fromUtf8("Já foi gerado os boletos desta carga."));
        throw ui::Abort();
    }
    // Titles are created only for a load that has none: company 2, load 57 with invoices but no
    // CONTA_RECEBER rows is generated first, while a load whose titles exist unnumbered goes
    // straight to the bank assignment.
    if (conta("SELECT COUNT(*) FROM CONTA_RECEBER WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA") == 0)
        venda.GeraTitulosCarga(empresa, carga);
    venda.AtribuiBancoTitulosCarga(empresa, carga, int(CdsLocal.field("COD_BANCO").asInteger()),
                                   CdsLocal.field("COD_AGENCIA").asString(),
                                   CdsLocal.field("CONTA_CORRENTE").asString());
    // Cancel then insert leaves a fresh blank record for the next load.
    CdsLocal.cancel();
    CdsLocal.insert();
    ui::showMessage(QString::fromUtf8("Títulos gerados com sucesso."));
}

void TF_EmiteTituloReceber::BitBtn4Click()
{
    // The form closes first; the stored procedure then runs with COD_EMP fixed at 1.
    close();
    data::StoredProc& completa = DMCadastro->spNossoNum;
    completa.params().param("COD_EMP").setValue(1);
    completa.execProc();
}
