// The registration form's components and the helpers that place a subclass's controls.
#include "FCadastroPadrao.h"

#include "U_ExportacaoBasico.h"
#include "comum/U_Auxiliar.h"
#include "platform/ui/PageControl.h"

#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the form with the Consulta tab and its grid.
TF_CadastroPadrao::TF_CadastroPadrao(QWidget* parent) : TF_CadastroPadrao(parent, true) {}

// The SemConsulta tag builds it without the Consulta tab; bind, listColumns and the grid handlers
// depend on whether DBGrdConsulta was made.
TF_CadastroPadrao::TF_CadastroPadrao(QWidget* parent, SemConsulta) : TF_CadastroPadrao(parent, false) {}

TF_CadastroPadrao::TF_CadastroPadrao(QWidget* parent, bool ComConsulta) : ui::Form(parent)
{
    // The form receives keys before its focused control.
    setKeyPreview(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    PnlNavegacao = new QWidget(this);
    PnlNavegacao->setFixedHeight(41);
    layout->addWidget(PnlNavegacao);

    PageControl1 = new ui::PageControl(this);
    layout->addWidget(PageControl1, 1);
    Cadastro = new QWidget;
    PageControl1->addTab(Cadastro, "Cadastro");
    ScrollBox1 = new QScrollArea(Cadastro);
    ScrollBox1->setWidgetResizable(true);
    // The tab's frame is the box's: no second frame and margin inside it, the room goes to the fields.
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QVBoxLayout(Cadastro);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(ScrollBox1);
    // m_paineis is the scroll box's content; panel() and addPages stack their widgets into its
    // top-aligned layout.
    m_paineis = new QWidget;
    (new QVBoxLayout(m_paineis))->setAlignment(Qt::AlignTop);
    ScrollBox1->setWidget(m_paineis);
    // Made here, before the buttons, so that it keeps its place in the focus chain.
    if (ComConsulta)
        CriaConsulta();

    PnlBotoesControle = new QWidget(this);
    PnlBotoesControle->setFixedHeight(53);
    layout->addWidget(PnlBotoesControle);
    auto* botoes = new QHBoxLayout(PnlBotoesControle);
    DBNavigator1 = new ui::DBNavigator(PnlBotoesControle);
    using B = ui::DBNavigator;
    // Delete and Refresh are left off, so this bar cannot remove records.
    DBNavigator1->setVisibleButtons(
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Edit, B::Post, B::Cancel});
    DBNavigator1->setHints({"Primeiro Registro", "Registro Anterior", "Próximo Registro", "Último Registro",
                            "[F5] - Novo Registro", "Excluir Registro", "[F6] - Alterar Registro",
                            "[F7] - Gravar Registro", "[F8] - Cancela Operação", "Atualiza Dados"});
    botoes->addWidget(DBNavigator1);
    botoes->addStretch();
    BitBtn4 = new ui::BitBtn("&Sair", PnlBotoesControle);
    botoes->addWidget(BitBtn4, 0, Qt::AlignRight | Qt::AlignBottom);
    // Sair runs BitBtn4Click.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TF_CadastroPadrao::~TF_CadastroPadrao() = default;

void TF_CadastroPadrao::CriaConsulta()
{
    Consulta = new QWidget;
    PageControl1->addTab(Consulta, "Consulta");
    DBGrdConsulta = new ui::DBGrid(Consulta);
    (new QVBoxLayout(Consulta))->addWidget(DBGrdConsulta);
    using G = ui::DBGrid;
    DBGrdConsulta->setOptions(G::Titles | G::Indicator | G::ColumnResize | G::ColLines | G::RowLines |
                              G::Tabs | G::CancelOnExit | G::ConfirmDelete | G::RowSelect);
    Menu = new QMenu(DBGrdConsulta);
    E1 = Menu->addAction("&Exportar para Excel");
    connect(E1, &QAction::triggered, this, [this] { E1Click(); });
    DBGrdConsulta->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point arrives in viewport coordinates and is mapped to the screen for the popup.
    connect(DBGrdConsulta, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { Menu->popup(DBGrdConsulta->viewport()->mapToGlobal(at)); });
    // Tracking is needed so mouseMoved fires without a button held, which drives the cell tip.
    DBGrdConsulta->setMouseTracking(true);
    connect(DBGrdConsulta, &ui::DBGrid::mouseMoved, this,
            [this](ui::DBGrid::Cell cell) { DBGrdConsultaMouseMove(cell); });
}

ui::FieldPanel* TF_CadastroPadrao::bind(data::DataSet& DataSet)
{
    // Unlike panel(), bind also points the navigator and the Consulta grid at the new panel's
    // source, so the last dataset bound is the one they drive.
    ui::FieldPanel* campos = panel(DataSet);
    DBNavigator1->setDataSource(campos->dataSource());
    if (DBGrdConsulta)
        DBGrdConsulta->setDataSource(campos->dataSource());
    return campos;
}

ui::FieldPanel* TF_CadastroPadrao::panel(data::DataSet& DataSet)
{
    // Each panel gets its own DataSource, owned by the form and kept in m_fontes.
    auto* campos = new ui::FieldPanel(source(DataSet), m_paineis);
    m_paineis->layout()->addWidget(campos);
    return campos;
}

QTabWidget* TF_CadastroPadrao::addPages(QTabWidget::TabPosition Posicao)
{
    auto* abas = new QTabWidget(m_paineis);
    abas->setTabPosition(Posicao);
    auto* layout = static_cast<QVBoxLayout*>(m_paineis->layout());
    // A panel with no control of its own (the main one, when all are on the pages) takes no room.
    for (int i = 0; i < layout->count(); ++i)
        if (auto* campos = qobject_cast<ui::FieldPanel*>(layout->itemAt(i)->widget());
            campos && campos->layout()->count() == 0)
            campos->hide();
    // Dropping the top alignment and giving the tabs stretch 1 lets them fill the leftover height;
    // panels added later go below them.
    layout->setAlignment(Qt::Alignment()); // the tabs take the height the panels leave
    layout->addWidget(abas, 1);
    return abas;
}

ui::FieldPanel* TF_CadastroPadrao::addPage(QTabWidget* Abas, const QString& Titulo, data::DataSource* Fonte)
{
    // Each page scrolls on its own; the caller supplies Fonte, which is not recorded in m_fontes.
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* pagina = new ui::FieldPanel(Fonte);
    rolagem->setWidget(pagina);
    Abas->addTab(rolagem, Titulo);
    // A page turned to is seen from its top.
    connect(Abas, &QTabWidget::currentChanged, rolagem, [Abas, rolagem] {
        if (Abas->currentWidget() == rolagem)
            rolagem->verticalScrollBar()->setValue(0);
    });
    return pagina;
}

QWidget* TF_CadastroPadrao::pageOf(const ui::FieldPanel* Pagina)
{
    // The panel sits in its scroll area's viewport.
    QWidget* viewport = Pagina ? Pagina->parentWidget() : nullptr;
    // This holds for a page made by addPage: panel, viewport, scroll area, which is the tab's
    // widget; a null panel gives null.
    return viewport ? viewport->parentWidget() : nullptr;
}

data::DataSource* TF_CadastroPadrao::source(data::DataSet& DataSet)
{
    // Parented to the form, so the sources live as long as it does.
    auto* ds = new data::DataSource(&DataSet, this);
    m_fontes.append(ds);
    return ds;
}

void TF_CadastroPadrao::listColumns(const QStringList& fields)
{
    if (!DBGrdConsulta)
        return;
    for (const QString& f : fields)
        DBGrdConsulta->addColumn(f);
}

QMenu* TF_CadastroPadrao::addMenu(const QString& title)
{
    // The menu bar is made on the first addMenu only and set as the layout's menu bar, above the
    // navigation panel.
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        layout()->setMenuBar(m_menuBar);
    }
    return m_menuBar->addMenu(title);
}

void TF_CadastroPadrao::E1Click()
{
    // Exports the Consulta grid through ExportaGrade.
    ExportaGrade(*DBGrdConsulta);
}

void TF_CadastroPadrao::DBGrdConsultaMouseMove(ui::DBGrid::Cell Cell)
{
    // The hovered cell is handed to DicaCelulaGrade for the grid's tip.
    DicaCelulaGrade(*DBGrdConsulta, Cell);
}
