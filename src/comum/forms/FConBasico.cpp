/*
 * A base search form: the query in ConsultaInicial, with ParametrosConsulta, goes from SdsConsulta
 * through the provider dspConsulta into cdsConsulta and the grid, read in packets of 50 rows while
 * no search is set. Clicking a title or choosing it in the combo sorts by that column and points
 * the search edit at it, where typing jumps to the nearest row. The search button instead adds a
 * condition built for the column's type and reads every matching row. The status bar shows the row
 * count, taken from a separate count query while the list is incomplete.
 */
#include "FConBasico.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Hint.h"
#include "platform/ui/StatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Rows per packet while the list fills on demand.
constexpr int TamanhoPacote = 50;

// Letters, digits, _ and $ continue a name, so WHERE_1 or XWHERE is not taken for the keyword.
bool LetraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The statement's own WHERE: the whole word, outside quoted text and outside parentheses (a
// subquery's WHERE belongs to the subquery).
bool TemWhere(const QString& Sql)
{
    // Example: "select * from A where X in (select Y from B where Z=1)" is true at depth 0, while
    // "select * from (select * from B where Z=1) T" is false because its WHERE is at depth 1.
    int nivel = 0;
    for (qsizetype i = 0; i < Sql.size(); ++i) {
        const QChar c = Sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = Sql.indexOf(c, i + 1); // a doubled quote reads as two quoted texts
            // An unclosed quote ends the scan with false.
            if (fim < 0)
                return false;
            i = fim;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel == 0 && (i == 0 || !LetraDeNome(Sql[i - 1])) &&
                   Sql.mid(i, 5).compare(u"where", Qt::CaseInsensitive) == 0 &&
                   (i + 5 >= Sql.size() || !LetraDeNome(Sql[i + 5]))) {
            return true;
        }
    }
    return false;
}

} // namespace

TF_ConBasico::TF_ConBasico(QWidget* parent) : ui::Form(parent)
{
    resize(800, 500);
    SdsConsulta.setConnection(&DMPrincipal->SQLCnctnPrincipal);
    dspConsulta.setDataSet(&SdsConsulta);
    // Lets the provider accept the client's command text, which cdsConsultaBeforeOpen sets.
    dspConsulta.setOptions({.allowCommandText = true});
    cdsConsulta.setProvider(&dspConsulta);

    pnlTitulo = new QWidget(this);
    pnlTitulo->setFixedHeight(73);
    QFont negrito = font();
    negrito.setBold(true);
    lblFiltro = new QLabel("&Filtro", pnlTitulo);
    lblFiltro->setFont(negrito);
    lblFiltro->setGeometry(8, 6, 200, 18);
    cbbFiltro = new QComboBox(pnlTitulo);
    cbbFiltro->setMaxVisibleItems(10);
    cbbFiltro->setGeometry(8, 26, 220, 24);
    lblFiltro->setBuddy(cbbFiltro);
    btnBusca = new ui::BitBtn({}, pnlTitulo);
    btnBusca->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnBusca->setGeometry(232, 25, 30, 26);
    // Like a speed button: clicking it leaves the focus (and the typed text) in the search box.
    btnBusca->setFocusPolicy(Qt::NoFocus);
    LblPesquisa = new QLabel("&Buscando por", pnlTitulo);
    LblPesquisa->setFont(negrito);
    LblPesquisa->setGeometry(280, 6, 400, 18);
    EdtPesquisa = new ui::DBEdit(&dstemp, {}, pnlTitulo);
    EdtPesquisa->setGeometry(280, 26, 400, 24);
    LblPesquisa->setBuddy(EdtPesquisa);

    dbgrdConsulta = new ui::DBGrid(this);
    dbgrdConsulta->setDataSource(&dsConsulta);
    dbgrdConsulta->setOptions(ui::DBGrid::Titles | ui::DBGrid::Indicator | ui::DBGrid::ColumnResize |
                              ui::DBGrid::ColLines | ui::DBGrid::RowLines | ui::DBGrid::Tabs |
                              ui::DBGrid::CancelOnExit | ui::DBGrid::ConfirmDelete | ui::DBGrid::RowSelect);
    // Selected rows are white on navy; others are black text on the grid's own background.
    dbgrdConsulta->setCellStyle([](ui::CellStyle& s) {
        s.text = s.selected ? QColor(Qt::white) : QColor(Qt::black);
        if (s.selected)
            s.background = QColor(0, 0, 128);
    });

    statRegistro = new ui::StatusBar(this);
    // Panel 0, 200 wide, carries the count; panel 1 stays empty here.
    statRegistro->addPanel(200);
    statRegistro->addPanel(50);
    statRegistro->setPanelText(0, "Quantidade de registros");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTitulo);
    layout->addWidget(dbgrdConsulta, 1);
    layout->addWidget(statRegistro);

    using ui::Application;
    connect(dbgrdConsulta, &ui::DBGrid::titleClicked, this,
            [this](int coluna) { Application::guard([&] { dbgrdConsultaTitleClick(coluna); }); });
    connect(cbbFiltro, &QComboBox::activated, this,
            [this] { Application::guard([this] { cbbFiltroChange(); }); });
    connect(EdtPesquisa, &QLineEdit::textChanged, this,
            [this] { Application::guard([this] { EdtPesquisaChange(); }); });
    connect(btnBusca, &QAbstractButton::clicked, this,
            [this] { Application::guard([this] { btnBuscaClick(); }); });
    connect(dbgrdConsulta, &ui::DBGrid::mouseMoved, this,
            [this](ui::DBGrid::Cell celula) { DicaCelulaGrade(*dbgrdConsulta, celula); });
    // The grid reads the next packet when it needs rows, without moving the cursor: the count follows.
    connect(&dsConsulta, &data::DataSource::dataChanged, this, [this] { cdsConsultaAfterScroll(); });

    // The returned guards are kept in members, so the handlers stay installed for the form's life.
    m_beforeOpen = cdsConsulta.beforeOpen.install([this] { cdsConsultaBeforeOpen(); });
    m_beforeClose = cdsConsulta.beforeClose.install([this] { cdsConsultaBeforeClose(); });
    m_afterScroll = cdsConsulta.afterScroll.install([this] { cdsConsultaAfterScroll(); });
    m_dataRequest = dspConsulta.onDataRequest.install(
        [this](data::Provider&, const db::Value& condicao) { dspConsultaDataRequest(condicao); });
}

TF_ConBasico::~TF_ConBasico() = default;

ui::BitBtn* TF_ConBasico::BotaoBarra(const QString& Texto, const QString& Dica)
{
    // The toolbar is made with the first button and inserted at the top of the layout, above the
    // title panel.
    if (!ToolBar1) {
        ToolBar1 = new QWidget(this);
        auto* linha = new QHBoxLayout(ToolBar1);
        linha->setContentsMargins(2, 2, 2, 2);
        linha->setSpacing(2);
        linha->addStretch();
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, ToolBar1);
    }
    auto* botao = new ui::BitBtn(Texto, ToolBar1);
    botao->setFlat(true);
    botao->setFocusPolicy(Qt::NoFocus); // as a toolbar's buttons: the focus stays in the list
    ui::setHint(botao, Dica);
    auto* linha = static_cast<QHBoxLayout*>(ToolBar1->layout());
    // Each button goes before the closing stretch, so buttons line up from the left in call order:
    // the first at 0, the second at 1.
    linha->insertWidget(linha->count() - 1, botao);
    return botao;
}

void TF_ConBasico::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Every show runs FormShow, spontaneous ones included, so the list is closed and reopened each
    // time.
    ui::Application::guard([this] { FormShow(); });
}

void TF_ConBasico::FormShow()
{
    // The structure only: the form opens at once whatever the size of the query.
    cdsConsulta.close();
    cdsConsulta.setPacketRecords(0);
    cdsConsulta.open();
    cdstemp.close();
    // cdstemp gets that empty data, with the same columns as the list, before the filter is built.
    cdstemp.setData(cdsConsulta.data());
    // MontaFiltro and cbbFiltroChange choose the first visible column for sort and search.
    MontaFiltro(*cbbFiltro, *dbgrdConsulta);
    cbbFiltroChange();
    if (VaziaAteBuscar)
        return; // packets of 0 rows: the grid reads nothing until the first search
    cdsConsulta.setPacketRecords(TamanhoPacote);
    cdsConsulta.first(); // reads the first packet
    // The count comes after the first packet, so the count query runs only if the list is still
    // incomplete.
    ContaRegistros();
}

void TF_ConBasico::MontaFiltro(QComboBox& Combo, ui::DBGrid& Grid)
{
    // CamposFiltro and the combo's items are filled in the same order, so a combo index picks its
    // field name in btnBuscaClick.
    CamposFiltro.clear();
    Combo.clear();
    QList<int> visiveis;
    for (int i = 0; i < Grid.gridColumnCount(); ++i) {
        // Hidden columns and columns over no field are left out.
        if (!Grid.column(i).visible || !Grid.columnField(i))
            continue;
        visiveis << i;
        CamposFiltro << Grid.columnField(i)->name();
        Combo.addItem(Grid.columnTitle(i));
    }
    // From the last to the first: the first visible column ends up chosen.
    for (auto i = visiveis.crbegin(); i != visiveis.crend(); ++i)
        dbgrdConsultaTitleClick(*i);
}

void TF_ConBasico::dbgrdConsultaTitleClick(int Coluna)
{
    data::Field* campo = dbgrdConsulta->columnField(Coluna);
    if (!campo)
        return;
    // The search edit moves to the clicked column's field, so typing then searches that column.
    EdtPesquisa->setDataField(campo->name());
    // The field index first, so that the sort below is always ascending.
    cdsConsulta.setIndexFieldNames(campo->name());
    OrdenaGrade(*dbgrdConsulta, Coluna, cdsConsulta);
    // A title not in the combo gives index -1, which leaves no item chosen.
    cbbFiltro->setCurrentIndex(cbbFiltro->findText(dbgrdConsulta->columnTitle(Coluna)));
}

void TF_ConBasico::cbbFiltroChange()
{
    const QString titulo = cbbFiltro->currentText();
    int escolhida = -1;
    // Every column with the chosen title is clicked, and the first is moved to position 1: a match
    // at 4 moves from 4 to 1, while one at 0 stays where it is.
    for (int i = 0; i < dbgrdConsulta->gridColumnCount(); ++i)
        if (dbgrdConsulta->columnTitle(i) == titulo) {
            dbgrdConsultaTitleClick(i);
            if (escolhida < 0)
                escolhida = i;
        }
    LblPesquisa->setText("Buscando por " + titulo);
    if (escolhida > 0)
        dbgrdConsulta->moveColumn(escolhida, 1);
}

void TF_ConBasico::EdtPesquisaChange()
{
    if (!cdsConsulta.isActive())
        return;
    const data::Field* campo = cdsConsulta.findField(EdtPesquisa->dataField());
    // Date and time columns and an unindexed list are not searched while typing, since findNearest
    // works on the current index.
    if (!campo || campo->type() == data::FieldType::Date || campo->type() == data::FieldType::Time ||
        campo->type() == data::FieldType::DateTime)
        return;
    if (cdsConsulta.indexName().isEmpty() && cdsConsulta.indexFieldNames().isEmpty())
        return;
    const QString texto = EdtPesquisa->text();
    // Blank text leaves the cursor where it is.
    if (texto.trimmed().isEmpty())
        return;
    // Frozen while it reads the rows it needs, so the grid shows them all afterwards.
    data::ControlsDisabled congelado(cdsConsulta);
    cdsConsulta.findNearest({db::Value(texto)});
}

void TF_ConBasico::btnBuscaClick()
{
    // The search uses the field at the combo's index; with no item chosen or a blank title the
    // field is empty and the whole query is read.
    const int item = cbbFiltro->currentIndex();
    const QString campo =
        item >= 0 && item < CamposFiltro.size() && !cbbFiltro->currentText().trimmed().isEmpty()
            ? CamposFiltro[item]
            : QString();
    const QString texto = EdtPesquisa->text();
    const QString condicao =
        texto.trimmed().isEmpty() || campo.isEmpty() ? QString() : MontaCondicao(campo, texto);
    // MontaCondicao has already set m_valorPesquisa by this point, so the hash binds :PESQUISA to
    // the typed value converted for the column.
    BuscaCondicao(condicao, condicao.isEmpty() ? QHash<QString, db::Value>()
                                               : QHash<QString, db::Value>{{"PESQUISA", m_valorPesquisa}});
    if (EdtPesquisa->isVisible() && EdtPesquisa->isEnabled())
        EdtPesquisa->setFocus();
}

void TF_ConBasico::BuscaCondicao(const QString& Condicao, const QHash<QString, db::Value>& Valores)
{
    if (Condicao.isEmpty()) {
        // The whole base query fills on demand, as at the opening: its first screen comes at once
        // however many rows it has.
        m_condicao.reset();
        // Clearing the stored condition makes AtualizaConsulta go back to the base query.
        m_valoresCondicao.clear();
        cdsConsulta.close();
        cdsConsulta.setPacketRecords(TamanhoPacote);
        cdsConsulta.open();
        ContaRegistros();
        return;
    }
    m_condicao = Condicao;
    // These are stored before the request: dspConsultaDataRequest binds m_valoresCondicao while
    // answering it, and AtualizaConsulta repeats the search from both.
    m_valoresCondicao = Valores;
    // Every row comes at once: the list counts them.
    m_totalConsulta.reset();
    // No count query is run: with every row read, cdsConsultaAfterScroll shows recordCount.
    m_contando = false;
    cdsConsulta.setData(cdsConsulta.dataRequest(Condicao));
}

void TF_ConBasico::AtualizaConsulta(const QStringList& Chave)
{
    QList<db::Value> valores;
    // The key values of the current row are kept only when there is a row, so the relocation below
    // is skipped on an empty list.
    const bool posicionado = cdsConsulta.isActive() && !cdsConsulta.isEmpty();
    if (posicionado)
        for (const QString& campo : Chave)
            valores.append(cdsConsulta.field(campo).value());
    data::ControlsDisabled congelado(cdsConsulta);
    if (m_condicao) {
        BuscaCondicao(*m_condicao, m_valoresCondicao);
    } else {
        cdsConsulta.refresh(); // as many rows as were read, from the base query
        ContaRegistros();
    }
    if (!posicionado || cdsConsulta.isEmpty())
        return;
    bool mesma = true;
    for (int i = 0; i < Chave.size() && mesma; ++i)
        mesma = cdsConsulta.field(Chave[i]).value() == valores[i];
    // locate runs only when the reload moved the cursor off the row; the key {COD_EMPRESA,
    // COD_CLIENTE} gives the names "COD_EMPRESA;COD_CLIENTE".
    if (!mesma)
        cdsConsulta.locate(Chave.join(u';'), valores);
}

QString TF_ConBasico::MontaCondicao(const QString& Campo, const QString& Texto)
{
    const data::Field* campo = cdsConsulta.findField(Campo);
    if (!campo)
        return {};
    const QString coluna = cbbFiltro->currentText();
    // ExpressaoCampo can name an SQL expression for a field; the field name itself is used when it
    // has none.
    const QString expressao = ExpressaoCampo.value(Campo, Campo);
    switch (campo->type()) {
    case data::FieldType::Date:
    case data::FieldType::DateTime: {
        const std::optional<QDate> data = text::tryStrToDate(Texto.trimmed());
        if (!data)
            MensagemAborta(
                QString::fromUtf8("Digite a data no formato dd/mm/aaaa para buscar por %1.").arg(coluna));
        m_valorPesquisa = *data;
        return " (" + expressao + " =  :PESQUISA) ";
    }
    case data::FieldType::String:
    case data::FieldType::FixedChar:
    case data::FieldType::Memo: {
        // The text is upper-cased and wrapped in %: "ana" becomes "%ANA%", five characters long,
        // so the cast is VARCHAR(5).
        const QString padrao = "%" + Texto.toUpper() + "%";
        m_valorPesquisa = padrao;
        // Cast to its own length: the column's would refuse a pattern longer than the column.
        return QString("(%1 Like CAST(:PESQUISA AS VARCHAR(%2)))").arg(expressao).arg(padrao.size());
    }
    case data::FieldType::Integer: {
        bool inteiro = false;
        // Whole numbers only: " 12 " passes after trimming, but "12a" and "1,5" fail.
        const qint64 numero = Texto.trimmed().toLongLong(&inteiro);
        if (!inteiro)
            MensagemAborta(QString::fromUtf8("Digite um número inteiro para buscar por %1.").arg(coluna));
        m_valorPesquisa = numero;
        return "(" + expressao + " = :PESQUISA)";
    }
    case data::FieldType::Decimal: {
        // Read as the fields read what is typed: "1,5", "1.234,56" or "1.5".
        const std::optional<db::Decimal> numero = db::Decimal::tryParse(Texto);
        if (!numero)
            MensagemAborta(QString::fromUtf8("Digite um número para buscar por %1.").arg(coluna));
        m_valorPesquisa = *numero;
        return "(" + expressao + " = :PESQUISA)";
    }
    // Other types give no condition, and btnBuscaClick then reads the whole query.
    default:
        return {};
    }
}

// Runs on the provider's data request; an empty condition means the base query is used unchanged.
void TF_ConBasico::dspConsultaDataRequest(const db::Value& Condicao)
{
    if (ConsultaInicial.trimmed().isEmpty())
        MensagemAborta(QString::fromUtf8("Não existe consulta inicial."));
    const QString condicao = Condicao.toString();
    SdsConsulta.close();
    if (condicao.isEmpty()) {
        SdsConsulta.setCommandText(ConsultaInicial);
    } else {
        // The condition joins an existing WHERE with and: "select * from CLIENTE where ATIVO = 1"
        // becomes "... where ATIVO = 1 and (expr = :PESQUISA)"; without a WHERE, one is added.
        SdsConsulta.setCommandText(ConsultaInicial + (TemWhere(ConsultaInicial) ? " and " : " where ") +
                                   condicao);
        Vincula(SdsConsulta.params(), m_valoresCondicao);
    }
    // These are bound after the condition's values, so a ParametrosConsulta entry with the same
    // name wins.
    Vincula(SdsConsulta.params(), ParametrosConsulta);
    // The provider opens it to answer with every row.
}

void TF_ConBasico::cdsConsultaBeforeOpen()
{
    if (ConsultaInicial.trimmed().isEmpty())
        MensagemAborta(QString::fromUtf8("Não existe consulta inicial."));
    // Every open, the plain one included, runs the base query with its parameters.
    cdsConsulta.setCommandText(ConsultaInicial);
    Vincula(cdsConsulta.params(), ParametrosConsulta);
}

void TF_ConBasico::Vincula(data::Params& Parametros, const QHash<QString, db::Value>& Valores)
{
    // Names that have no parameter in the statement are skipped.
    for (auto v = Valores.cbegin(); v != Valores.cend(); ++v)
        if (data::Param* p = Parametros.findParam(v.key()))
            p->setValue(v.value());
}

void TF_ConBasico::cdsConsultaBeforeClose()
{
    // Only a named index is deleted on close; an index set through setIndexFieldNames is not
    // touched here.
    if (!cdsConsulta.indexName().isEmpty())
        cdsConsulta.deleteIndex(cdsConsulta.indexName());
}

void TF_ConBasico::ContaRegistros()
{
    m_totalConsulta.reset();
    // Each call takes a new number, so a timer left from an earlier call sees a different
    // m_contagem and does nothing.
    const quint64 contagem = ++m_contagem;
    m_contando = cdsConsulta.isActive() && !cdsConsulta.isComplete(); // else the list counts its rows
    if (!m_contando)
        return;
    // Shows the bare label at once while the count waits for the timer.
    cdsConsultaAfterScroll();
    // After the first screen is shown: counting a large list takes longer than reading its first rows.
    QTimer::singleShot(0, this, [this, contagem] {
        if (contagem == m_contagem && m_contando)
            ui::Application::guard([this] { ContaAgora(); });
    });
}

void TF_ConBasico::ContaAgora()
{
    m_contando = false;
    // Checked again because the list may have been read to the end, or closed, before the timer
    // fired.
    if (cdsConsulta.isActive() && !cdsConsulta.isComplete()) {
        db::Connection& conexao = *SdsConsulta.connection();
        // A derived table names its columns anew: the base query's may repeat a name ("select *" of a
        // join).
        qsizetype colunas = 0;
        if (const db::Statement* lendo = SdsConsulta.statement())
            colunas = lendo->columns().size();
        else
            colunas = db::Statement(conexao, ConsultaInicial).columns().size();
        QStringList nomes;
        for (qsizetype i = 1; i <= colunas; ++i)
            nomes << QStringLiteral("C%1").arg(i);
        // With 3 columns this runs "select count(*) from (<base>) CONSULTA (C1,C2,C3)".
        db::Statement contagem(conexao, "select count(*) from (" + ConsultaInicial + ") CONSULTA (" +
                                            nomes.join(u',') + u')');
        // Only entries that the count statement names are bound, compared ignoring case.
        for (auto valor = ParametrosConsulta.cbegin(); valor != ParametrosConsulta.cend(); ++valor)
            if (contagem.parameterNames().contains(valor.key(), Qt::CaseInsensitive))
                contagem.bind(valor.key(), valor.value());
        contagem.execute();
        if (contagem.next())
            m_totalConsulta = contagem.value(0).toInt();
        contagem.close();
    }
    cdsConsultaAfterScroll();
}

// Three cases: a complete list, or one with no count pending, shows recordCount; a total from
// ContaAgora shows that total; otherwise the bare label is shown while counting.
void TF_ConBasico::cdsConsultaAfterScroll()
{
    // The rows of the whole list while it fills on demand, not the rows read so far.
    if (cdsConsulta.isComplete() || (!m_contando && !m_totalConsulta))
        statRegistro->setPanelText(0, " Quantidade de registros : " +
                                          QString::number(cdsConsulta.recordCount()));
    else if (m_totalConsulta)
        statRegistro->setPanelText(0, " Quantidade de registros : " + QString::number(*m_totalConsulta));
    else
        statRegistro->setPanelText(0, " Quantidade de registros"); // being counted
}
