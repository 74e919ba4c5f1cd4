/*
 * Defines a search form over sales orders, built on TF_ConBasico. The constructor declares the
 * view's columns and adds a toolbar, a date-and-status search panel and a row of action buttons.
 * showEvent sets the search to the current month's unbilled orders, and MontaConsulta turns the
 * controls into the SQL and parameters the base form runs. Each order action reads the grid's
 * current row, checks its state with a Recusa method and a confirmation in AceitaPedido, calls the
 * sales module, and then reloads that one order by its key. Print counts and commission are
 * written through the separate cdsSalvar chain.
 */
#include "FConPedidoVenda.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/forms/U_ExportacaoBasico.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/text/Format.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "sales/FPedidoVenda.h"
#include "sales/U_DMVenda.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The order's key columns, handed to AtualizaConsulta after a write to that order.
const QStringList ChavePedido = {QStringLiteral("COD_EMP"), QStringLiteral("COD_PEDIDO")};

// A null field reads as an empty string, so a null SIT_FATURADO counts as not "N" in the Recusa
// checks.
QString TextoOuNulo(const data::Field& Campo)
{
    return Campo.isNull() ? QString() : Campo.asString();
}

} // namespace

TF_ConPedidoVenda::TF_ConPedidoVenda(QWidget* parent) : TF_ConBasico(parent)
{
    setWindowTitle("Z.V.K - [Consulta pedidos de venda]");
    resize(1100, 620);
    // Sets up the save chain: a query on the main connection, a provider that lets its command
    // text be replaced, and a client set over that provider, used by ExecutaSalvar.
    sqldsSalvar.setConnection(&DMPrincipal->SQLCnctnPrincipal);
    dspSalvar.setDataSet(&sqldsSalvar);
    dspSalvar.setOptions({.allowCommandText = true});
    cdsSalvar.setProvider(&dspSalvar);

    // The view's columns: first those of the grid, in its order, then the hidden ones.
    using enum data::FieldType;
    // Coluna takes name, type, size, scale and title, and returns the field so a display format
    // can be chained onto it.
    Coluna("COD_PEDIDO", Integer, 0, 0, QString::fromUtf8("Código pedido"));
    Coluna("NOM_FANTASIA_CLIENTE", String, 40, 0, QString::fromUtf8("Nome fantasia cliente"));
    Coluna("RAZAO_SOCIAL_CLIENTE", String, 40, 0, QString::fromUtf8("Razão social cliente"));
    Coluna("NOM_CIDADE", String, 40, 0, "NOM_CIDADE");
    Coluna("DES_UF", String, 2, 0, "DES_UF");
    Coluna("CNPJ_CIC", String, 18, 0, "CNPJ_CIC");
    Coluna("COD_VENDEDOR", Integer, 0, 0, "COD_VENDEDOR");
    Coluna("NOM_VENDEDOR", String, 40, 0, "NOM_VENDEDOR");
    Coluna("DES_COND_PGTO", String, 40, 0, "DES_COND_PGTO");
    Coluna("DES_TIP_DOC", String, 20, 0, "DES_TIP_DOC");
    Coluna("DES_TIP_VENDA", FixedChar, 30, 0, "DES_TIP_VENDA");
    Coluna("DAT_CADASTRO", Date, 0, 0, "DAT_CADASTRO").setDisplayFormat("dd/MM/yyyy");
    Coluna("SIT_FATURADO", String, 1, 0, "Faturado");
    Coluna("STA_CANCELADO", String, 1, 0, "Cancelado");
    // oculta declares a column titled with its own name, hides it and returns the field, so the
    // totals below can chain a display format.
    auto oculta = [this](const char* Nome, data::FieldType Tipo, int Tamanho = 0,
                         int Escala = 0) -> data::Field& {
        return Coluna(QLatin1String(Nome), Tipo, Tamanho, Escala, QLatin1String(Nome)).setVisible(false);
    };
    oculta("COD_EMP", Integer);
    for (const char* nome : {"NOM_FANTASIA_EMPRESA", "RAZAO_SOCIAL_EMPRESA"})
        oculta(nome, String, 40);
    oculta("COD_CLIENTE", Integer);
    oculta("COD_CARGA", Integer);
    for (const char* nome : {"DES_ENDERECO", "DES_COMPLEMENTO_ENDERECO", "DES_BAIRRO"})
        oculta(nome, String, 40);
    oculta("DES_CEP", String, 10);
    oculta("DES_FONE", String, 13);
    oculta("INSC_ESTADUAL", String, 14);
    for (const char* nome : {"VLR_LIMITE_CREDITO_CLIENTE", "VLR_POTEN_COMPRA_CLIENTE"})
        oculta(nome, Decimal, 0, 2);
    for (const char* nome : {"BLQ_CREDITO", "BLQ_ESTOQUE"})
        oculta(nome, String, 1);
    for (const char* nome : {"VLR_TOTAL_BRUTO", "VLR_TOTAL_DESC"})
        oculta(nome, Decimal, 0, 2).setDisplayFormat(",0.00");
    for (const char* nome : {"TOT_PESO", "TOT_VOLUME"})
        oculta(nome, Decimal, 0, 3);
    oculta("NOME_COMPRADOR", String, 40);
    oculta("VLR_DESCONTO_COMERCIAL", Decimal, 0, 2);
    oculta("COD_TRANSPORTADORA", Integer);
    oculta("FRETE", Integer);
    oculta("OBSERVACAO", String, 600);
    oculta("NUM_VIAS_IMPRESSAO", Integer);

    tlbPedido = new QToolBar(this);
    tlbPedido->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actInserir = tlbPedido->addAction("&Inserir novo pedido de venda");
    actAlterar = tlbPedido->addAction("&Alterar pedido de venda");
    actCancelar = tlbPedido->addAction("&Cancelar pedido de venda");
    actImprimir = tlbPedido->addAction("Im&primir pedido de venda");

    auto* pnlPesquisa = new QWidget(this);
    auto* pesquisa = new QHBoxLayout(pnlPesquisa);
    dtpDataInicial = new QDateEdit(pnlPesquisa);
    dtpDataFinal = new QDateEdit(pnlPesquisa);
    // Each date edit sits under its label in a column layout of its own, with the label's buddy
    // set to the edit.
    for (auto [rotulo, data] :
         {std::pair{"Data inicial", dtpDataInicial}, std::pair{"Data final", dtpDataFinal}}) {
        data->setCalendarPopup(true);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        auto* coluna = new QVBoxLayout;
        auto* titulo = new QLabel(QString::fromUtf8(rotulo), pnlPesquisa);
        titulo->setBuddy(data);
        coluna->addWidget(titulo);
        coluna->addWidget(data);
        pesquisa->addLayout(coluna);
    }
    // MontaConsulta reads the three items by index: 0 is unbilled, 1 is billed, and 2 adds no
    // status condition.
    rdgSituacao = new ui::RadioGroup(QString::fromUtf8("  Situação pedido  "), pnlPesquisa);
    rdgSituacao->setItems({"A Faturar", "Faturado", "Todos"});
    rdgSituacao->setColumns(3);
    pesquisa->addWidget(rdgSituacao);
    btnPesquisar = new ui::BitBtn("&Pesquisar", pnlPesquisa);
    // Aligned to the bottom of the panel row rather than centred beside the labelled dates.
    pesquisa->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    pesquisa->addStretch();

    auto* pnlBotoes = new QWidget(this);
    auto* botoes = new QHBoxLayout(pnlBotoes);
    btnGerarCupom = new ui::Button("Gerar Cupom", pnlBotoes);
    btnGerarArqCupom = new ui::Button("Gerar Arq Cupom", pnlBotoes);
    btnAltComissao = new ui::Button(QString::fromUtf8("Alt. Comissão Pedido"), pnlBotoes);
    btnGerarNotaFiscal = new ui::Button("Gerar Nota Fiscal", pnlBotoes);
    for (ui::Button* b : {btnGerarCupom, btnGerarArqCupom, btnAltComissao, btnGerarNotaFiscal})
        botoes->addWidget(b);
    botoes->addStretch();
    // These three stay hidden until showEvent reads the company keys; the invoice button is not
    // hidden here.
    for (ui::Button* b : {btnGerarCupom, btnGerarArqCupom, btnAltComissao})
        b->hide();

    // The cast relies on the base form's layout being a QVBoxLayout that holds statRegistro. The
    // toolbar and search panel go on top, and the buttons go directly above the status bar.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, tlbPedido);
    layout->insertWidget(1, pnlPesquisa);
    layout->insertWidget(layout->indexOf(statRegistro), pnlBotoes);
    statRegistro->addPanel(300);
    // The legend goes to panel 2; StatusBar ignores a number with no panel behind it.
    statRegistro->setPanelText(2, QString::fromUtf8("Pedido na cor vermelha. Pedido já impresso"));

    // An order printed at least once is drawn in red.
    dbgrdConsulta->setCellStyle([base = dbgrdConsulta->cellStyle()](ui::CellStyle& s) {
        // The grid's earlier style runs first, so this lambda changes only the text colour.
        base(s);
        const db::Value vias = s.value("NUM_VIAS_IMPRESSAO");
        // Selected rows keep their selection colours, and a null or zero count means the order was
        // not printed.
        if (!s.selected && !vias.isNull() && vias.toInt() > 0)
            s.text = QColor(255, 0, 0);
    });
    pmnGrade = new QMenu(dbgrdConsulta);
    ExportarDadosExcel = pmnGrade->addAction("&Exportar dados para excel");
    // The menu pops up at the click point, mapped from viewport to screen coordinates.
    dbgrdConsulta->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgrdConsulta, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { pmnGrade->popup(dbgrdConsulta->viewport()->mapToGlobal(at)); });

    // liga runs a member action inside Application::guard when its toolbar action fires; the
    // buttons below go through ui::onClick instead.
    auto liga = [this](QAction* item, void (TF_ConPedidoVenda::*acao)()) {
        connect(item, &QAction::triggered, this,
                [this, acao] { ui::Application::guard([&] { (this->*acao)(); }); });
    };
    liga(actInserir, &TF_ConPedidoVenda::InserirClick);
    liga(actAlterar, &TF_ConPedidoVenda::AlterarClick);
    liga(actCancelar, &TF_ConPedidoVenda::CancelarClick);
    liga(actImprimir, &TF_ConPedidoVenda::ImprimirClick);
    connect(ExportarDadosExcel, &QAction::triggered, this,
            [this] { ui::Application::guard([this] { ExportaGrade(*dbgrdConsulta); }); });
    ui::onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    ui::onClick(btnGerarCupom, [this] { GerarCupomClick(); });
    ui::onClick(btnGerarArqCupom, [this] { GerarArqCupomClick(); });
    ui::onClick(btnAltComissao, [this] { AltComissaoClick(); });
    ui::onClick(btnGerarNotaFiscal, [this] { GerarNotaFiscalClick(); });
}

TF_ConPedidoVenda::~TF_ConPedidoVenda() = default;

void TF_ConPedidoVenda::showEvent(QShowEvent* event)
{
    const QDate hoje = QDate::currentDate();
    // The 1st and the last day of the current month, for example 1 to 30 in a 30-day month.
    dtpDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtpDataFinal->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // Selects "A Faturar"; setItemIndex does nothing when it is already chosen.
    rdgSituacao->setItemIndex(0);
    CriaDMVenda();
    // The list opens on the search the controls show.
    MontaConsulta();
    const TChavesEmpresa chaves = DMCadastro->ChavesEmpresa();
    // The cupom buttons show only when GERA_NFCE is exactly "S", and the commission button only
    // when USA_COMISSAO_PEDIDO is; any other value, empty included, hides them.
    btnGerarCupom->setVisible(chaves.GERA_NFCE == QLatin1String("S"));
    btnGerarArqCupom->setVisible(chaves.GERA_NFCE == QLatin1String("S"));
    btnAltComissao->setVisible(chaves.USA_COMISSAO_PEDIDO == QLatin1String("S"));
    // The base show runs last, after the query and the button visibility are set.
    TF_ConBasico::showEvent(event);
}

void TF_ConPedidoVenda::MontaConsulta()
{
    QString sql = QStringLiteral(" select * from vwpedidovenda WHERE dat_cadastro between :d1 and :d2");
    // Index 2, or -1 with nothing chosen, adds no condition. between includes both dates, which
    // are bound as d1 and d2.
    if (rdgSituacao->itemIndex() == 0)
        sql += QStringLiteral(" and sit_faturado = 'N'");
    else if (rdgSituacao->itemIndex() == 1)
        sql += QStringLiteral(" and sit_faturado = 'S'");
    SdsConsulta.setCommandText(sql);
    // The same text and dates are kept in ConsultaInicial and ParametrosConsulta alongside the
    // command text.
    ConsultaInicial = sql;
    ParametrosConsulta = {{QStringLiteral("d1"), dtpDataInicial->date()},
                          {QStringLiteral("d2"), dtpDataFinal->date()}};
}

void TF_ConPedidoVenda::btnPesquisarClick()
{
    // Rebuilds the query from the controls before the base search, so changed dates or status take
    // effect.
    MontaConsulta();
    btnBuscaClick();
}

void TF_ConPedidoVenda::RecarregaPedido(int CodEmp, int CodPedido)
{
    // Reloads a single order through BuscaCondicao, with parameters named as in the condition.
    BuscaCondicao(QStringLiteral("COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO"),
                  {{QStringLiteral("COD_EMP"), CodEmp}, {QStringLiteral("COD_PEDIDO"), CodPedido}});
}

bool TF_ConPedidoVenda::TemPedido() const
{
    // False for a closed or empty set, and the actions then do nothing.
    return cdsConsulta.isActive() && !cdsConsulta.isEmpty();
}

TEstadoPedido TF_ConPedidoVenda::EstadoLinha()
{
    const data::Field& carga = cdsConsulta.field("COD_CARGA");
    // A null COD_CARGA becomes 0, which the Recusa checks take as not in a load.
    return {TextoOuNulo(cdsConsulta.field("STA_CANCELADO")), TextoOuNulo(cdsConsulta.field("SIT_FATURADO")),
            carga.isNull() ? 0 : int(carga.asInteger()), TextoOuNulo(cdsConsulta.field("DES_TIP_VENDA"))};
}

QString TF_ConPedidoVenda::TextoPedido(const QString& Inicio)
{
    // Lines are separated by carriage returns. With code 15 the text starts with the given opening
    // followed by 15, then the client's two names on their own lines.
    return Inicio + cdsConsulta.field("COD_PEDIDO").asString() + u'\r' +
           QStringLiteral("do Cliente nome fantasia: ") +
           cdsConsulta.field("NOM_FANTASIA_CLIENTE").asString() + u'\r' +
           QString::fromUtf8("é razão social : ") + cdsConsulta.field("RAZAO_SOCIAL_CLIENTE").asString();
}

QString TF_ConPedidoVenda::LinhasPedido()
{
    return TextoPedido(QString::fromUtf8("O pedido nº ")) + u'\r';
}

bool TF_ConPedidoVenda::ConfirmaPedido(const QString& Pergunta)
{
    return Confirma(TextoPedido(Pergunta));
}

QString TF_ConPedidoVenda::RecusaEstado(const TEstadoPedido& Estado, const char* Cancelado,
                                        const char* Faturado)
{
    // Checks run in order: cancelled, then in a load, then billed. The first that holds gives the
    // refusal, and an empty string lets the action go on. A cancelled order that is also in a load
    // reports only the cancellation text.
    if (Estado.StaCancelado == QLatin1String("S"))
        return LinhasPedido() + QString::fromUtf8(Cancelado);
    if (Estado.CodCarga > 0)
        return LinhasPedido() + QString::fromUtf8("já está na carga gerada dos pedidos...");
    if (Estado.SitFaturado != QLatin1String("N"))
        return LinhasPedido() + QString::fromUtf8(Faturado);
    return {};
}

QString TF_ConPedidoVenda::RecusaAlteracao(const TEstadoPedido& Estado)
{
    return RecusaEstado(Estado, "está cancelado não podendo ser mais alterado...",
                        "já foi faturado não podendo ser alterado...");
}

QString TF_ConPedidoVenda::RecusaCancelamento(const TEstadoPedido& Estado)
{
    return RecusaEstado(Estado, "já foi cancelado...", "já foi faturado não podendo ser cancelado...");
}

QString TF_ConPedidoVenda::RecusaFaturamento(TDocumentoPedido Documento, const TEstadoPedido& Estado)
{
    // Both flags must be exactly "N", so an empty flag from a null column refuses too.
    if (Estado.StaCancelado != QLatin1String("N") || Estado.SitFaturado != QLatin1String("N"))
        return LinhasPedido() +
               QString::fromUtf8("está cancelado ou ja foi faturado não podendo ser mais faturado...");
    if (Estado.CodCarga > 0)
        return LinhasPedido() + QString::fromUtf8("já está na carga gerada dos pedidos...");
    // Only a sale type of "VENDA" passes. The trim removes the padding of the fixed-char column,
    // so "VENDA" padded to 30 still matches.
    if (Estado.DesTipVenda.trimmed() != QLatin1String("VENDA"))
        return LinhasPedido() + (Documento == TDocumentoPedido::CupomFiscal
                                     ? QString::fromUtf8("não será faturado devido ao tipo de venda ser "
                                                         "diferente de 4")
                                     : QString::fromUtf8("não será gerado processamento com a sefaz"));
    return {};
}

void TF_ConPedidoVenda::InserirClick()
{
    QString empresa, pedido;
    // NovoPedidoVenda fills the company and order codes through its arguments. When either comes
    // back blank, nothing is reloaded.
    NovoPedidoVenda(empresa, pedido);
    if (!empresa.trimmed().isEmpty() && !pedido.trimmed().isEmpty())
        RecarregaPedido(empresa.trimmed().toInt(), pedido.trimmed().toInt());
}

bool TF_ConPedidoVenda::AceitaPedido(const TVerificaPedido& Recusa, const QString& Pergunta)
{
    // With no row there is nothing to check, and the action stops here.
    if (!TemPedido())
        return false;
    // A non-empty refusal is passed to MensagemAborta before the question. The result is then the
    // user's answer from Confirma.
    if (const QString recusa = Recusa(EstadoLinha()); !recusa.isEmpty())
        MensagemAborta(recusa);
    return ConfirmaPedido(Pergunta);
}

int TF_ConPedidoVenda::Empresa()
{
    return int(cdsConsulta.field("COD_EMP").asInteger());
}

int TF_ConPedidoVenda::Pedido()
{
    return int(cdsConsulta.field("COD_PEDIDO").asInteger());
}

void TF_ConPedidoVenda::AlterarClick()
{
    if (!AceitaPedido([this](const TEstadoPedido& e) { return RecusaAlteracao(e); },
                      QString::fromUtf8("Deseja alterar o pedido nº ")))
        return;
    // Read once from the current row and used both to open the order and to reload it afterwards.
    const int empresa = Empresa();
    const int pedido = Pedido();
    const db::Value cliente = cdsConsulta.field("COD_CLIENTE").value();
    // The order form's client boxes: the search finds codes by their first digits, so the list
    // stands on exactly the order's client.
    data::ClientDataSet& clientes = DMVenda->cdsConCadCliente;
    clientes.close();
    data::Params& p = clientes.params();
    // A null client gives an empty code. The other search parameters are cleared, so only the code
    // filters the client list.
    p.param("COD_CLIENTE").setValue(cliente.isNull() ? QString() : cliente.toString());
    for (const char* nome : {"CNPJCPF", "RAZAO", "FANTA", "CONT", "FONE", "CELULAR"})
        p.param(nome).setValue(QString());
    clientes.open();
    // Moves the client list to that client before the order form opens.
    clientes.locate("COD_CLIENTE", {cliente});
    AbrePedidoVenda(QString::number(empresa), QString::number(pedido),
                    cdsConsulta.field("DAT_CADASTRO").asDate());
    RecarregaPedido(empresa, pedido);
}

void TF_ConPedidoVenda::CancelarClick()
{
    // The same check is also handed to CancelaPedido along with the keys.
    const TVerificaPedido recusa = [this](const TEstadoPedido& e) { return RecusaCancelamento(e); };
    if (!AceitaPedido(recusa, QString::fromUtf8("Deseja cancelar o pedido nº ")))
        return;
    const int empresa = Empresa();
    const int pedido = Pedido();
    CancelaPedido(*DMVenda, empresa, pedido, recusa);
    // Shown once CancelaPedido has returned, and then the row is reloaded.
    ui::messageBox(QStringLiteral("Pedido cancelado com sucesso."), ui::Icon::Information);
    RecarregaPedido(empresa, pedido);
}

void TF_ConPedidoVenda::PreencheFiltro()
{
    // ImprimirClick and AltComissaoClick fill the filter from the current row, with an empty
    // series.
    Filtro.CodEmp = Empresa();
    Filtro.CodPedido = Pedido();
    Filtro.CodCarga = int(cdsConsulta.field("COD_CARGA").asInteger());
    Filtro.Serie.clear();
}

void TF_ConPedidoVenda::ExecutaSalvar(const QString& Sql, const QList<std::pair<QString, db::Value>>& Valores)
{
    // Closed first so the command text can change. Each pair in Valores sets the parameter of that
    // name, and execute runs the statement.
    cdsSalvar.close();
    cdsSalvar.setCommandText(Sql);
    for (const auto& [nome, valor] : Valores)
        cdsSalvar.params().param(nome).setValue(valor);
    cdsSalvar.execute();
}

void TF_ConPedidoVenda::ImprimirClick()
{
    if (!TemPedido())
        return;
    // Held for the rest of the method, across the update, the refresh and the report.
    data::ControlsDisabled congelado(cdsConsulta);
    PreencheFiltro();
    // Counted before printing, also when the print then fails.
    ExecutaSalvar("update PEDIDO_CAB set NUM_VIAS_PEDIDO = coalesce(NUM_VIAS_PEDIDO, 0) + 1 "
                  "where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO",
                  {{"COD_EMP", cdsConsulta.field("COD_EMP").value()},
                   {"COD_PEDIDO", cdsConsulta.field("COD_PEDIDO").value()}});
    // Refreshes the row by ChavePedido after the count changes and before the report runs.
    AtualizaConsulta(ChavePedido);
    // When the report action's execute returns false, only a message follows; the incremented
    // count stays.
    if (!DMAcao->actRelPedidoVenda->execute())
        ui::showMessage(QString::fromUtf8("Erro na impressão do pedido de venda."));
}

void TF_ConPedidoVenda::AltComissaoClick()
{
    if (!TemPedido())
        return;
    PreencheFiltro();
    QString texto;
    if (!ui::inputQuery(QString::fromUtf8("Z.V.K - [Informar / Alterar Comissão do pedido]"),
                        QStringLiteral("Digite o percentual!!!"), texto))
        return;
    // Text that is not a valid amount yields nothing and is refused with a UserError. A valid
    // amount becomes a db::Decimal from its mantissa and scale, so mantissa 250 with scale 2 is
    // 2.50.
    const std::optional<text::Fixed> percentual = text::tryStrToCurr(texto);
    if (!percentual)
        throw text::UserError(QString::fromUtf8("Não foi digitado um valor válido!!!"));
    ExecutaSalvar(
        "update PEDIDO_CAB set PERC_COM = :PERC_COM where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO",
        {{"PERC_COM", db::Decimal(percentual->mantissa, percentual->scale)},
         {"COD_EMP", cdsConsulta.field("COD_EMP").value()},
         {"COD_PEDIDO", cdsConsulta.field("COD_PEDIDO").value()}});
    ui::showMessage(QString::fromUtf8("Percentual de comissão alterado."));
    AtualizaConsulta(ChavePedido);
}

void TF_ConPedidoVenda::GerarCupomClick()
{
    GeraDocumento(TDocumentoPedido::CupomFiscal);
}

void TF_ConPedidoVenda::GerarNotaFiscalClick()
{
    GeraDocumento(TDocumentoPedido::NotaFiscal);
}

void TF_ConPedidoVenda::GeraDocumento(TDocumentoPedido Documento)
{
    const TVerificaPedido recusa = [this, Documento](const TEstadoPedido& e) {
        return RecusaFaturamento(Documento, e);
    };
    // The same question for the invoice.
    if (!AceitaPedido(recusa, QString::fromUtf8("Deseja gerar o cupom do pedido nº ")))
        return;
    const int empresa = Empresa();
    const int pedido = Pedido();
    // FaturaPedidoUnico gives the numbers of the documents it made. The row is reloaded before the
    // files are generated.
    const QList<int> documentos = FaturaPedidoUnico(*DMVenda, Documento, empresa, pedido, recusa);
    RecarregaPedido(empresa, pedido);
    // Every document of the order goes to the sender; a file that cannot be written is told and can
    // be written again later.
    for (int numero : documentos) {
        // Cupom numbers go to GeraArquivoNFCe and invoice numbers to GeraArquivoNFe; an empty list
        // generates nothing.
        if (Documento == TDocumentoPedido::CupomFiscal)
            DMVenda->GeraArquivoNFCe(numero);
        else
            DMVenda->GeraArquivoNFe(numero);
    }
}

void TF_ConPedidoVenda::GerarArqCupomClick()
{
    QString texto;
    if (!ui::inputQuery(QStringLiteral("Z.V.K - [Gerar Arquivo Cupom Fiscal]"),
                        QString::fromUtf8("Digite o número!!"), texto))
        return;
    // The typed text goes through text::strToInt, and the number goes to GeraArquivoNFCe on the
    // module CriaDMVenda returns.
    CriaDMVenda().GeraArquivoNFCe(text::strToInt(texto));
}
