/*
 * Loads the receivable titles of one bank, agency, account and emission period into a read-only
 * grid, then writes the bank's CNAB 400 remittance file from them. BitBtn1 runs the load, and only
 * a load that returned titles stores its parameters in m_carga and enables "&Gerar". Any change to
 * the three lists or the two dates disables "&Gerar" again, so the file is built from the last
 * load's parameters, not from later edits. "&Gerar" picks the layout by the loaded bank code and
 * hands it to GeraRemessa, which checks the target file and the account's company before building
 * and writing.
 */
#include "FGeraRemessa.h"

#include "RemessaBancos.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Hint.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The buddy lets the label's & mnemonic move focus to its field.
QLabel* RotuloRemessa(const QString& texto, QWidget* campo, QWidget* pai)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setBuddy(campo);
    return rotulo;
}

QDateEdit* DataRemessa(QWidget* pai)
{
    auto* data = new QDateEdit(pai);
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return data;
}

// At most 20 lines, then how many more there are.
QString ListaRemessa(const QStringList& linhas)
{
    // With 25 lines the text holds the first 20 joined by \r, then "\r... e mais 5"; 20 or fewer
    // are joined with nothing added.
    constexpr int Maximo = 20;
    QString texto = linhas.mid(0, Maximo).join(u'\r');
    if (linhas.size() > Maximo)
        texto += QStringLiteral("\r... e mais %1").arg(linhas.size() - Maximo);
    return texto;
}

} // namespace

TF_geraremessa::TF_geraremessa(QWidget* parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Z.V.K - [Gera remessa bancaria]"));
    resize(760, 500);

    // The four sources bind to the shared DMFinanceiro datasets, so this form sees whatever
    // current record and filter they hold.
    dsBanco.setDataSet(&DMFinanceiro->CdsBanco);
    dsAgencia.setDataSet(&DMFinanceiro->CdsAgencia);
    dsContaCorrente.setDataSet(&DMFinanceiro->CdsContaCorrente);
    dsTitulosRemessa.setDataSet(&DMFinanceiro->cdsTitulosRemessa);

    edtCodBanco = new ui::DBEdit(&dsBanco, QStringLiteral("COD_BANCO"), this);
    // The code edits only show the selected record's code; the choice is made in the combo next to
    // each.
    edtCodBanco->setEnabled(false);
    cbxBanco = new ui::DBLookupComboBox(this);
    cbxBanco->setListSource(&dsBanco);
    cbxBanco->setKeyField(QStringLiteral("COD_BANCO"));
    cbxBanco->setListField(QStringLiteral("NOM_BANCO"));
    edtCodAgencia = new ui::DBEdit(&dsAgencia, QStringLiteral("COD_AGENCIA"), this);
    edtCodAgencia->setEnabled(false);
    cbxAgencia = new ui::DBLookupComboBox(this);
    cbxAgencia->setListSource(&dsAgencia);
    cbxAgencia->setKeyField(QStringLiteral("COD_AGENCIA"));
    cbxAgencia->setListField(QStringLiteral("NOM_GERENTE"));
    cbxContaCorrente = new ui::DBLookupComboBox(this);
    cbxContaCorrente->setListSource(&dsContaCorrente);
    cbxContaCorrente->setKeyField(QStringLiteral("COD_CONTA_CORRENTE"));
    cbxContaCorrente->setListField(QStringLiteral("COD_CONTA_CORRENTE"));
    dtpDataInicial = DataRemessa(this);
    dtpDataFinal = DataRemessa(this);
    BitBtn1 = new ui::BitBtn(QString(), this);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ui::setHint(BitBtn1, QStringLiteral("Carrega Dados"));

    grdTitulos = new ui::DBGrid(this);
    // Editing is removed from the grid's default options, and further below every column, shown or
    // hidden, is also made read-only.
    grdTitulos->setOptions(ui::DBGrid::DefaultOptions & ~ui::DBGrid::Editing);
    grdTitulos->setDataSource(&dsTitulosRemessa);
    struct Coluna
    {
        const char* campo;
        const char* titulo;
        int largura;
    };
    const Coluna colunas[] = {
        {"COD_DOC", "Num. Doc", -1},
        {"COD_PARC", "Parc.", 45},
        {"COD_NOSSO_NUMERO", "Nosso Numero", 80},
        {"DAT_CADASTRO", "Data Emissão", -1},
        {"DAT_VENCIMENTO", "Data Vencimento", 64},
        {"VLR_TITULO", "Valor Titulo", 80},
        {"NOM_RAZAO_SOCIAL", "Razão Social", 235},
    };
    for (const Coluna& c : colunas)
        grdTitulos->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // The other fields stand as hidden columns.
    for (const data::Field* f : DMFinanceiro->cdsTitulosRemessa.fields()) {
        if (grdTitulos->columnOfField(f->name()) >= 0)
            continue;
        ui::GridColumn coluna;
        coluna.fieldName = f->name();
        coluna.title = f->name() == u"DATA_ENVIO_REMESSA" ? QStringLiteral("Data Remessa") : QString();
        coluna.visible = false;
        grdTitulos->setColumn(grdTitulos->addColumn(f->name()), coluna);
    }
    for (int i = 0; i < grdTitulos->gridColumnCount(); ++i) {
        ui::GridColumn coluna = grdTitulos->column(i);
        coluna.readOnly = true;
        grdTitulos->setColumn(i, coluna);
    }

    btnGerar = new ui::Button(QStringLiteral("&Gerar Remessa"), this);
    BitBtn4 = new ui::BitBtn(QStringLiteral("&Sair"), this);

    // Labels sit on rows 0 and 2 and fields on rows 1 and 3; the name columns 1 and 3 take the
    // extra width, and the account spans columns 0 and 1.
    auto* pesquisa = new QGridLayout;
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("Código banco"), edtCodBanco, this), 0, 0);
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("&Nome do banco"), cbxBanco, this), 0, 1);
    pesquisa->addWidget(edtCodBanco, 1, 0);
    pesquisa->addWidget(cbxBanco, 1, 1);
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("Código agencia"), edtCodAgencia, this), 0, 2);
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("Nome &gerente da agência"), cbxAgencia, this), 0, 3);
    pesquisa->addWidget(edtCodAgencia, 1, 2);
    pesquisa->addWidget(cbxAgencia, 1, 3);
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("Código conta corrente"), cbxContaCorrente, this), 2, 0,
                        1, 2);
    pesquisa->addWidget(cbxContaCorrente, 3, 0, 1, 2);
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("Data de emissão inicial"), dtpDataInicial, this), 2, 2);
    pesquisa->addWidget(dtpDataInicial, 3, 2);
    pesquisa->addWidget(RotuloRemessa(QStringLiteral("Data de emissão final"), dtpDataFinal, this), 2, 3);
    auto* final = new QHBoxLayout;
    final->addWidget(dtpDataFinal, 1);
    final->addWidget(BitBtn1);
    pesquisa->addLayout(final, 3, 3);
    pesquisa->setColumnStretch(1, 1);
    pesquisa->setColumnStretch(3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGerar);
    botoes->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pesquisa);
    layout->addWidget(grdTitulos, 1);
    layout->addLayout(botoes);

    ui::onClick(BitBtn1, [this] { BitBtn1Click(); });
    ui::onClick(btnGerar, [this] { btnGerarClick(); });
    ui::onClick(BitBtn4, [this] { BitBtn4Click(); });
    // What the grid shows was loaded with the lists and dates as they were: a change asks for a new
    // load before a file is written.
    auto desliga = [this] { btnGerar->setEnabled(false); };
    // These signals fire on any change, even one back to the loaded value, which still disables
    // the button.
    for (ui::DBLookupComboBox* lista : {cbxBanco, cbxAgencia, cbxContaCorrente})
        connect(lista, &ui::DBLookupComboBox::keyValueChanged, this, desliga);
    for (QDateEdit* data : {dtpDataInicial, dtpDataFinal})
        connect(data, &QDateEdit::dateChanged, this, desliga);
}

void TF_geraremessa::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // FormShow runs only on the first show, wrapped by ui::Application::guard; later shows keep
    // the dates and the loaded grid.
    if (!m_mostrado) {
        m_mostrado = true;
        ui::Application::guard([this] { FormShow(); });
    }
}

void TF_geraremessa::FormShow()
{
    // Both dates start at today, and generation stays off until a load succeeds.
    dtpDataInicial->setDate(QDate::currentDate());
    dtpDataFinal->setDate(QDate::currentDate());
    btnGerar->setEnabled(false);
    // Already open lists stay as they are, with any filter another form left on them.
    for (data::ClientDataSet* lista :
         {&DMFinanceiro->CdsAgencia, &DMFinanceiro->CdsBanco, &DMFinanceiro->CdsContaCorrente})
        if (!lista->isActive())
            lista->open();
}

void TF_geraremessa::BitBtn1Click()
{
    // All five texts must be non-blank after trimming: the two codes shown and the three combo
    // texts. The first blank one ends the load with focus on the bank list.
    for (const QString& texto : {edtCodBanco->text(), edtCodAgencia->text(), cbxContaCorrente->currentText(),
                                 cbxBanco->currentText(), cbxAgencia->currentText()})
        if (texto.trimmed().isEmpty()) {
            ui::showMessage(
                QStringLiteral("É necessario que todos os campos da pesquisa estejam preenchidos ..."));
            cbxBanco->setFocus();
            return;
        }

    // The previous load is cleared before the new one is tried, so a failed or empty load leaves
    // nothing to generate from.
    btnGerar->setEnabled(false);
    m_carga.reset();
    data::ClientDataSet& titulos = DMFinanceiro->cdsTitulosRemessa;
    Carga carga;
    try {
        titulos.close();
        bool inteiro = false;
        // The bank code must parse as an integer: " 341 " gives 341, while "34a" throws. Any
        // exception in this block, from the parse or from opening the titles, ends with the
        // invalid-code message and m_carga left empty.
        carga.CodBanco = edtCodBanco->text().trimmed().toInt(&inteiro);
        if (!inteiro)
            throw std::invalid_argument("bank code");
        carga.CodAgencia = edtCodAgencia->text();
        carga.CodConta = cbxContaCorrente->currentText();
        carga.Inicio = dtpDataInicial->date();
        carga.Fim = dtpDataFinal->date();
        data::Params& p = DMFinanceiro->sqdsTitulosremessa.params();
        p.param("COD_BANCO").setValue(carga.CodBanco);
        p.param("COD_AGENCIA").setValue(carga.CodAgencia);
        p.param("COD_CONTA").setValue(carga.CodConta);
        p.param("DAT_INICIO").setValue(carga.Inicio);
        p.param("DAT_FIM").setValue(carga.Fim);
        titulos.open();
    } catch (...) {
        ui::showMessage(QStringLiteral("Código inválido: ") + edtCodBanco->text().trimmed());
        return;
    }
    // An empty result keeps "&Gerar" off; m_carga is set only when titles came back.
    if (titulos.isEmpty()) {
        ui::showMessage(QStringLiteral("Títulos não encontrado !"));
        cbxBanco->setFocus();
    } else {
        m_carga = carga;
        btnGerar->setEnabled(true);
    }
    // The warning runs after every load that got this far, empty or not, for the same account and
    // period.
    AvisaTitulosForaDaRemessa(carga);
}

// Titles of the account and period that the selection leaves out because their client has no
// district or city: the bank would never see them.
void TF_geraremessa::AvisaTitulosForaDaRemessa(const Carga& carga)
{
    const QStringList fora = DMFinanceiro->TitulosSemBairroOuCidade(carga.Inicio, carga.Fim, carga.CodBanco,
                                                                    carga.CodAgencia, carga.CodConta);
    if (!fora.isEmpty())
        ui::showMessage(QStringLiteral("Títulos que ficam fora da remessa porque o cliente não tem bairro ou "
                                       "cidade cadastrados:\r") +
                        ListaRemessa(fora));
}

void TF_geraremessa::btnGerarClick()
{
    if (!m_carga)
        return;
    // The layout follows the bank code of the load, not the combo's current value: a load made
    // with 237 writes the 237 layout. A code without a layout only gets a message.
    switch (m_carga->CodBanco) {
    case 341:
        banco341Click();
        break;
    case 237:
        banco237Click();
        break;
    case 104:
        banco104Click();
        break;
    case 33:
        banco033Click();
        break;
    case 1:
        banco001Click();
        break;
    case 756:
        banco756Click();
        break;
    default:
        ui::showMessage(QStringLiteral("Não há arquivo de remessa para o banco %1.").arg(m_carga->CodBanco));
    }
}

void TF_geraremessa::banco341Click()
{
    GeraRemessa(Layout341());
}

void TF_geraremessa::banco237Click()
{
    GeraRemessa(Layout237());
}

void TF_geraremessa::banco104Click()
{
    GeraRemessa(Layout104());
}

void TF_geraremessa::banco033Click()
{
    GeraRemessa(Layout033());
}

void TF_geraremessa::banco001Click()
{
    GeraRemessa(Layout001());
}

void TF_geraremessa::banco756Click()
{
    GeraRemessa(Layout756());
}

// The bank's file of the loaded titles, whole or not at all.
void TF_geraremessa::GeraRemessa(const LayoutBanco& Banco)
{
    // The remittance object, built with today's date and the configuration file, names the file;
    // an existing file is replaced only on an explicit Yes.
    RemessaCNAB400 remessa(Banco, QDate::currentDate(), ArquivoConfiguracao);
    if (QFileInfo(sys::Paths::map(remessa.Arquivo())).isFile() &&
        ui::messageBox(QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(remessa.Arquivo()),
                       ui::Icon::Question, ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;

    const QString naoGerada =
        RemessaCNAB400::NaoGerada(Banco) +
        QStringLiteral(" A conta %1 da agência %2 ").arg(m_carga->CodConta, m_carga->CodAgencia);
    // The result is taken as the number of companies holding this bank, agency and account: 0 or
    // more than 1 stops before any record is built.
    switch (DMFinanceiro->LeEmpresaConta(m_carga->CodBanco, m_carga->CodAgencia, m_carga->CodConta)) {
    case 0:
        ui::showMessage(naoGerada + QStringLiteral("não está cadastrada."));
        return;
    case 1:
        break;
    default: // one file names one company
        ui::showMessage(naoGerada + QStringLiteral("está cadastrada em mais de uma empresa."));
        return;
    }

    QByteArray registros;
    // A RemessaRecusada from Monta shows its message and returns before Grava, so no file is
    // written; other exceptions are not caught here.
    try {
        registros = remessa.Monta(DMFinanceiro->cdsTitulosRemessa, DMFinanceiro->sdsEmpresaConta);
    } catch (const RemessaRecusada& e) {
        ui::showMessage(e.message());
        return;
    }
    // After writing, the pending edit on the titles dataset is cancelled, as when the form closes.
    remessa.Grava(registros);
    ui::showMessage(remessa.MensagemFinal());
    DMFinanceiro->cdsTitulosRemessa.cancel();
}

void TF_geraremessa::BitBtn4Click()
{
    close();
}

void TF_geraremessa::FormClose()
{
    // The titles dataset is shared through DMFinanceiro, so closing discards any pending edit on
    // it.
    DMFinanceiro->cdsTitulosRemessa.cancel();
}
