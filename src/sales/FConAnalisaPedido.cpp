/*
 * An open-order analysis screen built on TF_ConBasico. Its query grid reads vwanalisapedido, and
 * clicking a row fills three client panels from TDMVenda's cdsHistPedidos, cdsTitAberto and
 * cdsTitPagos. GradePainel and Aba build each panel as a grid plus bold total labels. On a click,
 * Reabre reopens each panel's dataset with the row's COD_CLIENTE, and Soma walks it to count rows
 * and add up money columns. aboutToClose closes the three panel datasets; the Cheques tab is an
 * empty page.
 */
#include "FConAnalisaPedido.h"

#include "U_DMVenda.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/StatusBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Dinheiro(const db::Decimal& Valor)
{
    // Money for the total labels, with two decimals and no thousands grouping, unlike the ",0.00"
    // used in the grids.
    return text::formatFloat("R$ #####0.00", Valor);
}

// A read-only grid of one client panel, its columns (field, title) in order.
ui::DBGrid* GradePainel(data::DataSource* Fonte,
                        std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
    // The grid's options leave out editing, so the panel only displays rows.
    auto* grade = new ui::DBGrid;
    grade->setDataSource(Fonte);
    grade->setOptions(ui::DBGrid::Titles | ui::DBGrid::Indicator | ui::DBGrid::ColumnResize |
                      ui::DBGrid::ColLines | ui::DBGrid::RowLines | ui::DBGrid::Tabs | ui::DBGrid::RowSelect);
    for (const auto& [campo, titulo] : Colunas)
        grade->addColumn(campo, QString::fromUtf8(titulo));
    return grade;
}

// A tab: the grid, then its totals, each a caption and its value.
QWidget* Aba(ui::DBGrid* Grade, std::initializer_list<std::pair<const char*, QLabel**>> Totais)
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(Grade, 1);
    auto* linha = new QHBoxLayout;
    // Each value label is created here and stored through the pointer into a form member, which
    // dbgrdConsultaCellClick later fills.
    for (const auto& [rotulo, valor] : Totais) {
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        *valor = new QLabel;
        (*valor)->setMinimumWidth(110);
        QFont negrito = (*valor)->font();
        negrito.setBold(true);
        (*valor)->setFont(negrito);
        linha->addWidget(*valor);
        linha->addSpacing(24);
    }
    linha->addStretch();
    layout->addLayout(linha);
    return aba;
}

// The rows of a panel's dataset: how many, and the exact sum of each money column given.
std::pair<int, QList<db::Decimal>> Soma(data::ClientDataSet& Cds, const QStringList& Campos)
{
    // One sum per field name, in the same order as Campos, each starting from a default Decimal.
    QList<db::Decimal> somas(Campos.size());
    int linhas = 0;
    // The bound grid stays frozen while the cursor walks every row.
    data::ControlsDisabled congelado(Cds);
    for (Cds.first(); !Cds.eof(); Cds.next()) {
        ++linhas;
        for (int i = 0; i < Campos.size(); ++i)
            if (!Cds.field(Campos[i]).isNull())
                somas[i] += Cds.field(Campos[i]).asDecimal();
    }
    // The walk leaves the cursor at eof; it is moved back to the first row for the grid.
    Cds.first();
    return {linhas, somas};
}

// The panel's dataset on the client, its money shown with cents.
void Reabre(data::ClientDataSet& Cds, const QString& Parametro, int Cliente)
{
    Cds.close();
    // The parameter name is given by the caller because it differs by panel: "cod_cliente" for the
    // history, "COD_CLIE" for the titles.
    Cds.params().param(Parametro).setValue(Cliente);
    Cds.open();
    // findField lets a dataset without one of these columns skip it; only the columns present get
    // the ",0.00" format.
    for (const char* campo : {"VLR_TOTAL_BRUTO", "VLR_TITULO", "VLR_RECEBIDO"})
        if (data::Field* f = Cds.findField(campo))
            f->setDisplayFormat(",0.00");
}

} // namespace

TF_ConAnalisaPedido::TF_ConAnalisaPedido(QWidget* parent) : TF_ConBasico(parent)
{
    setWindowTitle("Z.V.K - [Analisa pedidos em aberto]");
    resize(1000, 680);
    // The data module must exist before its datasets are bound to the panel sources below.
    TDMVenda& venda = CriaDMVenda();
    using enum data::FieldType;
    // Each call defines a result column of the query: name, type, size, decimals and title.
    Coluna("COD_PEDIDO", Integer, 0, 0, QString::fromUtf8("Cód. Pedido"));
    Coluna("COD_CLIENTE", Integer, 0, 0, QString::fromUtf8("Cód. Cliente"));
    Coluna("DAT_CADASTRO", Date, 0, 0, QString::fromUtf8("Data do Pedido")).setDisplayFormat("dd/MM/yyyy");
    Coluna("VLR_TOTAL_BRUTO", Decimal, 0, 2, QString::fromUtf8("Valor Total")).setDisplayFormat(",0.00");
    Coluna("NOM_FANTASIA_CLIENTE", String, 40, 0, QString::fromUtf8("Nome Fantasia"));
    Coluna("RAZAO_SOCIAL_CLIENTE", String, 40, 0, QString::fromUtf8("Razão Social"));
    Coluna("NOM_CIDADE", String, 40, 0, QString::fromUtf8("Cidade"));
    Coluna("DES_UF", String, 2, 0, QString::fromUtf8("UF"));
    Coluna("NOM_VENDEDOR", String, 40, 0, QString::fromUtf8("Vendedor"));
    Coluna("DES_COND_PGTO", String, 40, 0, QString::fromUtf8("Cond. Pagto."));
    Coluna("DES_TIP_DOC", String, 20, 0, QString::fromUtf8("Tipo Documento"));
    Coluna("DES_TIP_VENDA", FixedChar, 30, 0, QString::fromUtf8("Tipo de Venda"));
    Coluna("VLR_LIMITE_CREDITO_CLIENTE", Decimal, 0, 2, QString::fromUtf8("Limite de Crédito"))
        .setDisplayFormat(",0.00");
    Coluna("VLR_POTEN_COMPRA_CLIENTE", Decimal, 0, 2, QString::fromUtf8("Potencial de Compra"))
        .setDisplayFormat(",0.00");
    Coluna("SIT_FATURADO", String, 1, 0, QString::fromUtf8("Faturado"));
    Coluna("OBSERVACAO", String, 80, 0, QString::fromUtf8("Observação."));

    dsHistPedidos.setDataSet(&venda.cdsHistPedidos);
    dsTitAberto.setDataSet(&venda.cdsTitAberto);
    dsTitPagos.setDataSet(&venda.cdsTitPagos);
    dbgrdHistPedidos = GradePainel(&dsHistPedidos, {{"COD_PEDIDO", "Cód. Pedido"},
                                                    {"DAT_CADASTRO", "Data Pedido"},
                                                    {"STA_CANCELADO", "Ped. Canc. ?"},
                                                    {"COD_NOTA_FISCAL", "Núm. Nota"},
                                                    {"DAT_EMISSAO", "Data Emissao NFE"},
                                                    {"STA_DEV_CANCEL", "NFE Canc. ?"},
                                                    {"VLR_TOTAL_BRUTO", "Valor Total"},
                                                    {"DES_TIP_DOC", "Tipo de Documento"},
                                                    {"DES_TIP", "Tipo de Venda"},
                                                    {"DES_COND_PGTO", "Condição de Pagto."}});
    dbgrdTitAberto = GradePainel(&dsTitAberto, {{"COD_DOC", "Cód. Doc."},
                                                {"COD_PARC", "Parc."},
                                                {"VLR_TITULO", "Valor do Título"},
                                                {"COD_PEDIDO", "Núm. Pedido"},
                                                {"COD_NOTA_FISCAL", "Núm. Nota"},
                                                {"COD_CARGA", "Cód. Carga"},
                                                {"DAT_VENCIMENTO", "Data de Vencimento"},
                                                {"DIASATRASO", "Dias de Atraso"},
                                                {"DES_TIP_DOC", "Tipo de Documento"},
                                                {"COD_NOSSO_NUMERO", "Nosso Número"}});
    dbgrdTitPagos = GradePainel(&dsTitPagos, {{"COD_DOC", "Cód. Doc"},
                                              {"COD_PARC", "Parc."},
                                              {"VLR_TITULO", "Valor do Título"},
                                              {"VLR_RECEBIDO", "Valor Recebido"},
                                              {"COD_PEDIDO", "Núm. Pedido"},
                                              {"COD_NOTA_FISCAL", "Núm. Nota"},
                                              {"COD_CARGA", "Cód. Carga"},
                                              {"DAT_VENCIMENTO", "Data de Vencimento"},
                                              {"DAT_PGTO_TOTAL", "Data Pagto."},
                                              {"DIASATRASO", "Dias Pg. Atraso"},
                                              {"DES_TIP_DOC", "Tipo de Documento"},
                                              {"COD_NOSSO_NUMERO", "Nosso Número"}});

    pgcCliente = new QTabWidget;
    pgcCliente->addTab(Aba(dbgrdHistPedidos, {{"Total Pedidos:", &lblTotalPedidos},
                                              {"Qtd. Pedidos:", &lblQtdPedidos},
                                              {"Ticket Médio", &lblTicketMedio}}),
                       QString::fromUtf8("Histórico Pedidos"));
    pgcCliente->addTab(
        Aba(dbgrdTitAberto, {{"Qtd. Títulos:", &lblQtdTitAberto}, {"Total Títulos:", &lblTotalTitAberto}}),
        QString::fromUtf8("Títulos em Aberto"));
    pgcCliente->addTab(Aba(dbgrdTitPagos, {{"Qtd. Títulos:", &lblQtdTitPagos},
                                           {"Total Títulos:", &lblTotalTitPagos},
                                           {"Total Recebido:", &lblTotalRecebido}}),
                       QString::fromUtf8("Títulos Pagos"));
    pgcCliente->addTab(new QWidget, "Cheques");
    // The tabs go in at position 2 of the base form's vertical layout, with stretch 1, so they
    // share the extra height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, pgcCliente, 1);

    // The click handler runs inside ui::Application::guard rather than being called directly from
    // the signal.
    connect(dbgrdConsulta, &ui::DBGrid::cellClicked, this,
            [this] { ui::Application::guard([this] { dbgrdConsultaCellClick(); }); });
}

void TF_ConAnalisaPedido::showEvent(QShowEvent* event)
{
    CriaDMVenda();
    // The query text is set before the base showEvent and kept in ConsultaInicial; the search
    // field is disabled for this screen.
    SdsConsulta.setCommandText("select * from vwanalisapedido");
    ConsultaInicial = SdsConsulta.commandText();
    EdtPesquisa->setEnabled(false);
    TF_ConBasico::showEvent(event);
}

void TF_ConAnalisaPedido::dbgrdConsultaCellClick()
{
    // With no selected row the panels keep whatever they last showed.
    if (!cdsConsulta.isActive() || cdsConsulta.isEmpty())
        return;
    const int cliente = int(cdsConsulta.field("COD_CLIENTE").asInteger());
    TDMVenda& venda = *DMVenda;

    Reabre(venda.cdsHistPedidos, "cod_cliente", cliente);
    const auto [pedidos, totalPedidos] = Soma(venda.cdsHistPedidos, {"VLR_TOTAL_BRUTO"});
    lblTotalPedidos->setText(Dinheiro(totalPedidos[0]));
    lblQtdPedidos->setText(QString::number(pedidos));
    // A client without invoiced orders has no average: shown as nothing spent.
    lblTicketMedio->setText(
        Dinheiro(pedidos > 0 ? totalPedidos[0].divided(db::Decimal::fromInt(pedidos), 4) : db::Decimal()));

    Reabre(venda.cdsTitAberto, "COD_CLIE", cliente);
    const auto [abertos, totalAbertos] = Soma(venda.cdsTitAberto, {"VLR_TITULO"});
    lblQtdTitAberto->setText(QString::number(abertos));
    lblTotalTitAberto->setText(Dinheiro(totalAbertos[0]));

    Reabre(venda.cdsTitPagos, "COD_CLIE", cliente);
    // Both columns are summed in one walk: totalPagos[0] is VLR_TITULO and totalPagos[1] is
    // VLR_RECEBIDO.
    const auto [pagos, totalPagos] = Soma(venda.cdsTitPagos, {"VLR_TITULO", "VLR_RECEBIDO"});
    lblQtdTitPagos->setText(QString::number(pagos));
    lblTotalTitPagos->setText(Dinheiro(totalPagos[0]));
    lblTotalRecebido->setText(Dinheiro(totalPagos[1]));
}

void TF_ConAnalisaPedido::aboutToClose()
{
    // DMVenda can still be null if the data module was never created, in which case there is
    // nothing to close.
    if (!DMVenda)
        return;
    for (data::ClientDataSet* cds : {&DMVenda->cdsHistPedidos, &DMVenda->cdsTitAberto, &DMVenda->cdsTitPagos})
        cds->close();
}
