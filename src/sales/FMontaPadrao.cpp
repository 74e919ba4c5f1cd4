/*
 * Assembles a load from a company's open orders, a form shared by subclasses. The constructor lays
 * out a filter row, a new-load row and an order grid, binding them to a one-row local record
 * (CdsLocal) and to the caller's order list. FormShow creates the record, hooks the list's open,
 * close and calc events, then enables both sources and puts the record into edit. The search posts
 * the record, checks company and vehicle, reads the list through AbreLista and draws a load
 * number. Space flips a row's mark. F7 sends every listed order with its mark to GravaCarga, then
 * either re-reads the list around the rejected orders or clears the form for the next load.
 */
#include "FMontaPadrao.h"

#include "FMontaCarga.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Hint.h"
#include "platform/ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor PrataMarcado(192, 192, 192); // 12632256, silver

const char* const DicaGrade = "Aperte a tecla Espaço [Space] \r\nsobre o registro para seleciona-lo \r\n"
                              "e novamente para retira-lo da \r\ncarga...";

// Builds a lookup combo that writes the key field chave of the row picked in lista into field
// campo of fonte, showing mostra; the data source is set last, after the list and both fields.
ui::DBLookupComboBox* comboDaCarga(data::DataSource* fonte, const QString& campo, data::DataSource* lista,
                                   const QString& chave, const QString& mostra)
{
    auto* cbx = new ui::DBLookupComboBox;
    cbx->setListSource(lista);
    cbx->setKeyField(chave);
    cbx->setListField(mostra);
    cbx->setDataField(campo);
    cbx->setDataSource(fonte);
    return cbx;
}

// A label and its control side by side.
void rotulado(QBoxLayout* linha, const QString& rotulo, QWidget* controle, int espaco = 0)
{
    linha->addWidget(new QLabel(rotulo));
    linha->addWidget(controle, espaco);
}

} // namespace

TF_MontaPadrao::TF_MontaPadrao(data::ClientDataSet& Lista, const QString& Visao, QWidget* parent)
    : TF_CadastroPadrao(parent), m_lista(Lista), m_visao(Visao)
{
    // The window keeps one size: there is no maximize button, and the layout pins the window to
    // its contents' size.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The base form's navigator, query tab and tab bar are hidden, so only the Cadastro page
    // shows.
    PnlNavegacao->hide();
    DBNavigator1->hide();
    PageControl1->setTabVisible(PageControl1->indexOf(Consulta), false);
    PageControl1->tabBar()->hide();
    ScrollBox1->hide();

    using enum data::FieldType;
    // CdsLocal's fields are declared here in code; FormShow creates the data set from them when it
    // is not active.
    CdsLocal.addField("COD_EMP", Integer).setDisplayLabel("Empresa");
    CdsLocal.addField("COD_CARGA", Integer).setDisplayLabel("Carga");
    CdsLocal.addField("COD_CIDADE", Integer).setDisplayLabel("Cidade");
    CdsLocal.addField("COD_ROTA_ENTREGA", Integer).setDisplayLabel("Rota entrega");
    CdsLocal.addField("COD_PLACA", String, 8).setDisplayLabel("Veiculo").setEditMask(">lll-9999;1;_");
    // The money totals show two decimals; the weights and volumes below show three.
    for (const char* campo : {"VLR_MONTADO", "VLR_AMONTAR", "VLRTOTAL"})
        CdsLocal.addField(campo, Currency).setDisplayFormat(",0.00");
    for (const char* campo :
         {"PESO_MONTADO", "VOLUME_MONTADO", "PESO_AMONTAR", "VOLUME_AMONTAR", "PESOTOTAL", "VOLUMETOTAL"})
        CdsLocal.addField(campo, Currency).setDisplayFormat(",0.000");

    // Shown once the form is up: the base set-up opens the lists, never these two.
    m_dsLocal = source(CdsLocal);
    m_dsLista = source(m_lista);
    m_dsLocal->setEnabled(false);
    m_dsLista->setEnabled(false);
    // The four lookup lists come from the shared catalogue module; the combos only read them.
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    data::DataSource* cidades = source(DMCadastro->CdsCidade);
    data::DataSource* rotas = source(DMCadastro->CdsRotaEntrega);
    data::DataSource* veiculos = source(DMCadastro->CdsVeiculo);

    auto* tela = new QWidget;
    m_tela = new QVBoxLayout(tela);
    Cadastro->layout()->addWidget(tela);

    pnlFiltro = new QGroupBox;
    auto* filtro = new QHBoxLayout(pnlFiltro);
    edtCodEmp = new ui::DBEdit(m_dsLocal, "COD_EMP");
    edtCodEmp->setMaximumWidth(60);
    rotulado(filtro, "Empresa :", edtCodEmp);
    // The code box and this combo are both bound to COD_EMP, so typing a code or picking a name
    // sets the same field.
    cbxEmpresa = comboDaCarga(m_dsLocal, "COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL");
    filtro->addWidget(cbxEmpresa, 3);
    cbxCidade = comboDaCarga(m_dsLocal, "COD_CIDADE", cidades, "COD_CIDADE", "DES_NOME");
    rotulado(filtro, "Cidade :", cbxCidade, 2);
    cbxRota = comboDaCarga(m_dsLocal, "COD_ROTA_ENTREGA", rotas, "COD_ROTA_ENTREGA", "DES_ROTA");
    rotulado(filtro, "Rota entrega :", cbxRota, 2);
    m_tela->addWidget(pnlFiltro);

    grpNova = new QGroupBox;
    auto* nova = new QHBoxLayout(grpNova);
    cbxVeiculo = comboDaCarga(m_dsLocal, "COD_PLACA", veiculos, "COD_PLACA", "DES_VEICULO");
    rotulado(nova, "Veiculo :", cbxVeiculo, 1);
    lblNumero = new QLabel;
    // The load number is read-only on screen; btnPesquisarClick fills it through NovoCodigo when
    // the record has none.
    edtNumero = new ui::DBEdit(m_dsLocal, "COD_CARGA");
    edtNumero->setReadOnly(true);
    edtNumero->setMaximumWidth(80);
    nova->addWidget(lblNumero);
    nova->addWidget(edtNumero);
    btnPesquisar = new ui::BitBtn;
    btnPesquisar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    nova->addWidget(btnPesquisar);
    // grpNova sits alone in its own row with stretch 1, so a subclass can add its parts beside it
    // through LinhaNova().
    m_linhaNova = new QHBoxLayout;
    m_linhaNova->addWidget(grpNova, 1);
    m_tela->addLayout(m_linhaNova);

    grdPedidos = new ui::DBGrid;
    using G = ui::DBGrid;
    grdPedidos->setOptions(G::Titles | G::Indicator | G::ColumnResize | G::ColLines | G::RowLines | G::Tabs |
                           G::RowSelect);
    // The grid shows m_lista itself, so sorting, marking and re-reading the list all show up in it
    // directly.
    grdPedidos->setDataSource(m_dsLista);
    grdPedidos->addColumn("COD_PEDIDO", "Pedido", 60);
    grdPedidos->addColumn("DAT_CADASTRO", "Data pedido", 80);
    grdPedidos->addColumn("NOM_RAZAO_SOCIAL", {}, 230);
    grdPedidos->addColumn("NOM_FANTASIA", "Fantasia cliente", 150);
    grdPedidos->addColumn("DES_ROTA_ENTREGA", {}, 140);
    grdPedidos->addColumn("DES_CIDADE", {}, 150);
    grdPedidos->addColumn("VLR_PEDIDO", {}, 90);
    grdPedidos->addColumn("TOT_PESO", "Peso total", 80);
    grdPedidos->addColumn("TOT_VOLUME", "Volume total", 80);
    // Every column in sight, the fixed-size form still inside a 1280-pixel-wide screen.
    grdPedidos->setMinimumSize(1100, 320);
    // The grid stays disabled until AbreLista opens a list; LimpaForm disables it again.
    grdPedidos->setEnabled(false);
    ui::setHint(grdPedidos, QString::fromUtf8(DicaGrade));
    // Each cell reads the row's calculated Marcado field: a true mark draws the row white on
    // silver, and any other value keeps the default colours.
    grdPedidos->setCellStyle([](ui::CellStyle& s) {
        if (s.value("Marcado").toBool()) {
            s.text = Qt::white;
            s.background = PrataMarcado;
        }
    });
    // A title click re-sorts m_lista by the clicked column; the call runs inside
    // Application::guard.
    connect(grdPedidos, &ui::DBGrid::titleClicked, this, [this](int coluna) {
        ui::Application::guard([&] { OrdenaGrade(*grdPedidos, coluna, m_lista); });
    });
    // Only Space is taken. Any other key returns without the event being accepted.
    grdPedidos->onKeyPress = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Space)
            return;
        e->accept();
        MarcaPedido();
    };
    m_tela->addWidget(grdPedidos, 1);

    ui::onClick(btnPesquisar, [this] { btnPesquisarClick(); });
}

TF_MontaPadrao::~TF_MontaPadrao() = default;

// Runs on every show. The list hooks are installed before the base set-up runs, and the sources
// are enabled after it.
void TF_MontaPadrao::FormShow()
{
    // FormClose closes CdsLocal, so a later show creates the data set again from the field
    // definitions.
    if (!CdsLocal.isActive())
        CdsLocal.createDataSet();
    // On every open of the list the index is cleared, so rows come in the view's order.
    // ListaAberta and the move to the first row run with the list's controls disabled.
    // MarcasMudaram runs after the block, so it sees the list on its first row.
    install(m_lista.afterOpen, [this] {
        m_lista.setIndexName({});
        {
            const data::ControlsDisabled congelado(m_lista);
            ListaAberta();
            m_lista.first();
        }
        MarcasMudaram();
    });
    // Any close of the list, from AbreLista, ReleLista, LimpaForm or FormClose, reaches the
    // subclass through ListaFechando.
    install(m_lista.beforeClose, [this] { ListaFechando(); });
    // Rows come marked when they are read: those already in a load (so none is left without a mark).
    install(m_lista.onCalcFields, [this] {
        data::Field& marcado = m_lista.field("Marcado");
        if (marcado.isNull())
            marcado.setValue(m_lista.field("COD_CARGA").asInteger() > 0);
    });
    TF_CadastroPadrao::FormShow();
    m_dsLocal->setEnabled(true);
    m_dsLista->setEnabled(true);
    // The record is left in edit mode, so the filter and vehicle boxes write straight into it.
    CdsLocal.edit();
}

void TF_MontaPadrao::FormKeyDown(QKeyEvent* Key)
{
    // F7 saves here and never reaches the base form's key handling.
    if (Key->key() == Qt::Key_F7) {
        Grava();
        return;
    }
    TF_CadastroPadrao::FormKeyDown(Key);
}

void TF_MontaPadrao::FormClose()
{
    // The list closes first, which fires ListaFechando through its beforeClose hook; the record
    // closes only after the base close.
    m_lista.close();
    TF_CadastroPadrao::FormClose();
    CdsLocal.close();
}

void TF_MontaPadrao::PoeValor(const QString& Campo, const db::Value& Valor)
{
    if (!CdsLocal.isEditing())
        CdsLocal.edit();
    CdsLocal.field(Campo).setValue(Valor);
}

void TF_MontaPadrao::AbreLista(bool Alterando)
{
    // The company is stored here because Grava saves under m_empresaLista, not under whatever the
    // record holds later.
    m_empresaLista = int(CdsLocal.field("COD_EMP").asInteger());
    // The view name is joined into the text; the filter values go in as parameters. For example,
    // with a city set and Alterando false the text becomes " select * from VW_MONTA_CARGA WHERE
    // COD_EMP = :COD_EMP AND COD_CIDADE = :COD_CIDADE AND COD_CARGA = 0 ".
    QString sql = " select * from " + m_visao + " WHERE COD_EMP = :COD_EMP";
    const bool cidade = !CdsLocal.field("COD_CIDADE").isNull();
    const bool rota = !CdsLocal.field("COD_ROTA_ENTREGA").isNull();
    if (cidade)
        sql += " AND COD_CIDADE = :COD_CIDADE";
    if (rota)
        sql += " AND COD_ROTA_ENTREGA = :COD_ROTA_ENTREGA";
    // With load 15, rows with COD_CARGA 15 or 0 are read, and the onCalcFields hook marks the 15s
    // because their COD_CARGA is above 0.
    if (Alterando) {
        m_cargaLista = int(CdsLocal.field("COD_CARGA").asInteger());
        sql += " AND (COD_CARGA = :COD_CARGA or COD_CARGA = 0 )";
    } else {
        sql += " AND COD_CARGA = 0 ";
    }
    // The close fires ListaFechando. The open at the end fires the afterOpen hook, which runs
    // ListaAberta and MarcasMudaram.
    m_lista.close();
    m_lista.setCommandText(sql);
    // A parameter is set only for a condition that was added, so each :name in the text gets a
    // value and no other is touched.
    data::Params& params = m_lista.params();
    params.param("COD_EMP").setValue(m_empresaLista);
    if (cidade)
        params.param("COD_CIDADE").setValue(CdsLocal.field("COD_CIDADE").value());
    if (rota)
        params.param("COD_ROTA_ENTREGA").setValue(CdsLocal.field("COD_ROTA_ENTREGA").value());
    if (Alterando)
        params.param("COD_CARGA").setValue(m_cargaLista);
    m_lista.open();
    grdPedidos->setEnabled(true);
    grdPedidos->setFocus(Qt::OtherFocusReason);
}

void TF_MontaPadrao::btnPesquisarClick()
{
    // Clears any sort left by a title click before the new list is read.
    m_lista.setIndexName({});
    // Pending typing in the record is posted, so the checks and AbreLista read the values on
    // screen.
    if (CdsLocal.isEditing())
        CdsLocal.post();
    ValidaCampoObrigatorio(CdsLocal, "COD_EMP", "Digite uma empresa valida...");
    ValidaCampoObrigatorio(CdsLocal, "COD_PLACA", "Digite um veiculo valido...");
    AbreLista(false);
    // One search per form: once orders are listed, the button stays off.
    btnPesquisar->setEnabled(m_lista.isEmpty());
    // NovoCodigo is asked for a number under the list's company, and only while the record has
    // none; a number already in the record is kept.
    if (CdsLocal.field("COD_CARGA").isNull())
        PoeValor("COD_CARGA", NovoCodigo(m_empresaLista, "COD_CARGA"));
    // m_cargaLista is the load that Grava saves under.
    m_cargaLista = int(CdsLocal.field("COD_CARGA").asInteger());
}

void TF_MontaPadrao::Marca(bool Marcado)
{
    data::Field& marcado = m_lista.field("Marcado");
    // A null mark counts as different and is always written. A mark that already equals Marcado
    // returns without an edit or a post; for example, Marca(true) on a marked row does nothing.
    if (!marcado.isNull() && marcado.asBoolean() == Marcado)
        return;
    m_lista.edit();
    marcado.setValue(Marcado);
    m_lista.post();
}

void TF_MontaPadrao::MarcaPedido()
{
    // Space on a closed or empty list does nothing.
    if (!m_lista.isActive() || m_lista.isEmpty())
        return;
    Marca(!m_lista.field("Marcado").asBoolean());
    MarcasMudaram();
}

void TF_MontaPadrao::LimpaForm()
{
    // Closing the list fires ListaFechando. Cancel comes before emptyDataSet so unposted typing is
    // dropped, and edit starts a fresh record for the next load.
    m_lista.close();
    grdPedidos->setEnabled(false);
    if (CdsLocal.isEditing())
        CdsLocal.cancel();
    CdsLocal.emptyDataSet();
    CdsLocal.edit();
    edtCodEmp->setFocus(Qt::OtherFocusReason);
}

void TF_MontaPadrao::Grava()
{
    // F7 without an open list does nothing.
    if (!m_lista.isActive())
        return;
    // Ends any pending row edit, so every mark read below from the view is a posted one.
    m_lista.checkBrowseMode();
    QList<TPedidoCarga> pedidos;
    QHash<int, bool> marcas;
    const data::Field& pedido = m_lista.field("COD_PEDIDO");
    const data::Field& marcado = m_lista.field("Marcado");
    // Every row of the view is sent with its mark, marked or not. marcas keeps each mark by order
    // number so ReleLista can restore it.
    for (int i = 0; i < m_lista.viewCount(); ++i) {
        const int codigo = m_lista.viewValue(i, pedido).toInt();
        const bool marca = m_lista.viewValue(i, marcado).toBool();
        pedidos.append({codigo, marca});
        marcas.insert(codigo, marca);
    }
    QList<int> recusados;
    try {
        // The busy cursor lasts only as long as the GravaCarga call.
        const ui::WaitCursor espera(Qt::BusyCursor);
        recusados = GravaCarga(DMPrincipal->SQLCnctnPrincipal, m_empresaLista, m_cargaLista,
                               CdsLocal.field("COD_PLACA").asString(), pedidos);
    } catch (const db::Error& e) {
        // Nothing was written: the list and its marks stay for another try.
        ui::messageBox(db::shownMessage(e), ui::Icon::Error);
        return;
    }
    // When orders are rejected, their numbers are shown and the list is re-read. The form is not
    // cleared, so the remaining marks can be saved again.
    if (!recusados.isEmpty()) {
        ui::showMessage(MensagemPedidosRecusados(recusados));
        ReleLista(marcas, recusados);
        return;
    }
    LimpaForm();
}

void TF_MontaPadrao::ReleLista(const QHash<int, bool>& Marcas, const QList<int>& Recusados)
{
    // The close and open re-run the same SQL and parameters, which fires ListaFechando and then
    // the afterOpen hook.
    m_lista.close();
    m_lista.open();
    {
        const data::ControlsDisabled congelado(m_lista);
        // A rejected order is unmarked, any other order takes the mark it had before the save, and
        // rows new to the list keep the mark from onCalcFields. For example, with marks {10: true,
        // 11: true, 12: false} and rejected {11}, order 10 stays marked while 11 and 12 end
        // unmarked.
        for (m_lista.first(); !m_lista.eof(); m_lista.next()) {
            const int pedido = int(m_lista.field("COD_PEDIDO").asInteger());
            if (Recusados.contains(pedido))
                Marca(false);
            else if (Marcas.contains(pedido))
                Marca(Marcas.value(pedido));
        }
        m_lista.first();
    }
    // Called once after the whole pass, with the cursor back on the first row.
    MarcasMudaram();
}
