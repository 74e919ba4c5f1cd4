/*
 * Runs the load-invoicing form. The constructor adds four fields to the local row, lays out their
 * controls and shows the highest load in NOTA_CAB. Gera runs the stock procedure, checks the row,
 * opens the load's orders and passes them to TDMVenda::GeraNotasFiscaisCarga with Progresso as the
 * callback. While m_faturando is set, a click on Gerar, the close button and the close query do
 * nothing, and the panel and close button stay disabled until a scope guard undoes it.
 */
#include "FNotaFiscalCarga.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/WaitCursor.h"
#include "sales/U_DMVenda.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>

TF_NotaFiscalCarga::TF_NotaFiscalCarga(QWidget* parent) : TF_LinhaLocal("Gerar nota fiscal carga", parent)
{
    setWindowTitle("Z.V.K.- [Gerar nota fiscal por carga]");

    using enum data::FieldType;
    // The fields are added before Campos, which builds the panel from the data set on first use.
    CdsLocal.addField("COD_EMP", Integer);
    CdsLocal.addField("COD_CARGA", Integer);
    CdsLocal.addField("DATA_EMISSAO", Date).setEditMask("!99/99/9999;1;_");
    CdsLocal.addField("COD_ENTREGADOR", Integer);

    ui::FieldPanel* campos = Campos();
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    data::DataSource* entregadores = source(DMCadastro->CdsEntregador);
    campos
        ->addCodeLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", QString::fromUtf8("Cód. Empresa"),
                        "Nome da empresa")
        .into(edtEmpresa, cbxEmpresa);
    edtCodCarga = campos->addEdit("COD_CARGA", QString::fromUtf8("Código da carga"));
    // A plain read-only line, not bound to the row: it shows the number read at the end of the
    // constructor.
    edtCarga = new QLineEdit;
    edtCarga->setReadOnly(true);
    edtCarga->setFocusPolicy(Qt::NoFocus);
    edtCarga->setStyleSheet("QLineEdit { color: white; font-weight: bold; background: palette(window); }");
    campos->addRow("Ultima carga gerada", edtCarga);
    DBEdit2 = campos->addEdit("DATA_EMISSAO", QString::fromUtf8("Data saída "));
    campos
        ->addCodeLookup("COD_ENTREGADOR", entregadores, "COD_ENTREGADOR", "NOM_ENTREGADOR",
                        QString::fromUtf8("&Código"), "&Nome entregador")
        .into(edtEntregador, cbxEntregador);
    chkImprime = new QCheckBox("&Imprimir nota fiscal");
    chkImprime->setChecked(false);
    chkImprime->hide();
    btnGerar = new ui::BitBtn("&Gerar");
    campos->addRow({}, btnGerar);
    pbar = new QProgressBar;
    pbar->setMinimum(0);
    pbar->hide();
    campos->addRow({}, pbar);

    ui::onClick(btnGerar, [this] { btnGerarClick(); });
    ui::onClick(DBEdit2, [this] { DBEdit2Click(); });
    ui::onEnter(DBEdit2, [this] { DBEdit2Click(); });

    // The highest load that has documents, of any company, as it stands when the form opens.
    const db::Value ultima =
        DMPrincipal->SQLCnctnPrincipal.scalar("SELECT MAX(nota_cab.cod_carga) FROM NOTA_CAB");
    // MAX gives NULL when NOTA_CAB has no rows, and the line then stays blank.
    edtCarga->setText(ultima.isNull() ? QString() : QString::number(ultima.toInt64()));
}

void TF_NotaFiscalCarga::DBEdit2Click()
{
    // Clicking or entering the date edit fills in today, but only while the row is being edited
    // and no run is going on.
    if (!m_faturando && CdsLocal.isEditing())
        CdsLocal.field("DATA_EMISSAO").setValue(QDate::currentDate());
}

void TF_NotaFiscalCarga::btnGerarClick()
{
    // The window keeps painting during a run: a click then must not start another over the same load.
    if (m_faturando)
        return;
    Gera();
}

void TF_NotaFiscalCarga::Gera()
{
    // The stock procedure runs before any check, so it has already run even when a check below
    // refuses.
    data::StoredProc& estoque = DMCadastro->spGravaEstoque;
    estoque.params().param("COD_USUARIO").setValue(1);
    estoque.execProc();

    TDMVenda& venda = CriaDMVenda();
    ValidaCampoObrigatorio(CdsLocal, "COD_EMP", "Por favor!!! Selecione uma empresa.");
    ValidaCampoObrigatorio(CdsLocal, "COD_CARGA",
                           QString::fromUtf8("Por favor!!! Digite o nº de uma carga."));
    ValidaCampoObrigatorio(CdsLocal, "DATA_EMISSAO", "Por favor!!! Digite uma data valida.");
    data::Field& saida = CdsLocal.field("DATA_EMISSAO");
    // Only a date before today is refused; today itself passes.
    if (saida.asDate() < QDate::currentDate()) {
        ui::showMessage(QString::fromUtf8("Por favor!!! Digite uma data válida."));
        saida.focusControl(); // entering the edit shows today: cleared after it
        saida.clear();
        throw ui::Abort();
    }
    const int empresa = int(CdsLocal.field("COD_EMP").asInteger());
    const int carga = int(CdsLocal.field("COD_CARGA").asInteger());
    data::ClientDataSet& pedidos = venda.CdsVwCabNota;
    pedidos.close();
    pedidos.params().param("COD_EMP").setValue(empresa);
    pedidos.params().param("COD_CARGA").setValue(carga);
    pedidos.open();
    if (pedidos.isEmpty()) {
        ui::showMessage("Nao foi encontrada esta carga!!!\rPor favor digite novamente a carga.");
        CdsLocal.field("COD_CARGA").focusControl();
        throw ui::Abort();
    }

    {
        m_faturando = true;
        for (QWidget* w : {static_cast<QWidget*>(Campos()), static_cast<QWidget*>(BitBtn4)})
            w->setEnabled(false);
        // One step per order of the load; Progresso may replace this maximum with the total the
        // builder reports.
        pbar->setMaximum(pedidos.recordCount());
        pbar->setValue(0);
        pbar->show();
        // Declared after the controls are disabled, so every way out of this block, including the
        // Abort thrown from the catch below, enables them again, hides the bar and clears
        // m_faturando.
        const auto fim = qScopeGuard([this] {
            m_faturando = false;
            for (QWidget* w : {static_cast<QWidget*>(Campos()), static_cast<QWidget*>(BitBtn4)})
                w->setEnabled(true);
            pbar->hide();
        });
        ui::WaitCursor espera;
        try {
            venda.GeraNotasFiscaisCarga(empresa, carga, int(CdsLocal.field("COD_ENTREGADOR").asInteger()),
                                        QDateTime(saida.asDate(), QTime()), chkImprime->isChecked(),
                                        [this](int k, int n) { Progresso(k, n); });
        } catch (const FaturamentoRecusado& e) {
            // The refusal's own message is shown, then the silent Abort leaves Gera with the row
            // as it was and no clean-up run.
            ui::showMessage(e.message());
            throw ui::Abort();
        }
        // Cancel and insert give a fresh row, which the afterInsert handler installed in FormShow
        // fills with company 1.
        CdsLocal.cancel();
        CdsLocal.insert();
        // The load clean-up runs only after the builder returned without a refusal.
        venda.spApagaCarga.execProc();
    }
    ui::showMessage("Notas geradas com sucesso.");
    ui::showMessage(QString::fromUtf8("A T E N Ç Ã O !!! Gerar títulos a receber."));
    // These come after the guard has run, so the controls are enabled again before the title
    // action starts.
    DMAcao->actEmiteTituloReceberporCarga->execute();
}

void TF_NotaFiscalCarga::Progresso(int Posicao, int Total)
{
    pbar->setMaximum(Total);
    pbar->setValue(Posicao);
    QCoreApplication::processEvents(); // the window paints; its controls take nothing meanwhile
}

bool TF_NotaFiscalCarga::FormCloseQuery()
{
    if (m_faturando)
        return false; // the run goes on under this form
    return TF_LinhaLocal::FormCloseQuery();
}

void TF_NotaFiscalCarga::BitBtn4Click()
{
    if (!m_faturando)
        close();
}
