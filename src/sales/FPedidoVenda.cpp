// The order form's components, its openers, its set-up and its keys.
#include "FPedidoVenda.h"

#include "U_DMVenda.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Events.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds a data-bound edit box of fixed width, 60 pixels unless another width is given.
ui::DBEdit* EditCodigo(data::DataSource* Fonte, const QString& Campo, int Largura = 60)
{
    auto* edt = new ui::DBEdit(Fonte, Campo);
    edt->setFixedWidth(Largura);
    return edt;
}

// Campos may name several fields separated by ';', as the vendor, client and payment-term lists
// do. The 160-pixel minimum width is raised by some callers.
ui::DBLookupComboBox* Lookup(data::DataSource* Dados, const QString& Campo, data::DataSource* Lista,
                             const QString& Chave, const QString& Campos)
{
    auto* cbx = new ui::DBLookupComboBox;
    // Its fields before its list: the list's rows are laid out once, not once for each.
    cbx->setKeyField(Chave);
    cbx->setListField(Campos);
    cbx->setListSource(Lista);
    cbx->setDataField(Campo);
    cbx->setDataSource(Dados);
    cbx->setMinimumWidth(160);
    return cbx;
}

// A group with its code box and lookup box side by side (the code's caption first, when given).
QGroupBox* GrupoCodigo(const QString& Titulo, ui::DBEdit* Codigo, ui::DBLookupComboBox* Combo,
                       const QString& Rotulo = {})
{
    // The code box keeps its fixed width, and the combo takes the remaining space with stretch 1.
    auto* grupo = new QGroupBox(Titulo);
    auto* linha = new QHBoxLayout(grupo);
    if (!Rotulo.isEmpty())
        linha->addWidget(new QLabel(Rotulo));
    linha->addWidget(Codigo);
    linha->addWidget(Combo, 1);
    return grupo;
}

QLabel* Negrito(const QString& Texto)
{
    auto* lbl = new QLabel(Texto);
    QFont f = lbl->font();
    f.setBold(true);
    lbl->setFont(f);
    return lbl;
}

} // namespace

// Creates the sales data module, reads the company keys used for decimals, lots, prices and
// commission, then builds the screen and connects the widget events. The data set events are
// installed later by AbreNovo or AbreExistente.
TF_PedidoVenda::TF_PedidoVenda(QWidget* parent) : TF_CadastroPadrao(parent, SemConsulta{})
{
    setWindowTitle("Z.V.K - [Cadastro pedido de venda]");
    resize(1220, 740);
    TDMVenda& venda = CriaDMVenda();
    // m_chaves is read once, so the lot, price and commission choices below are fixed for this
    // form's life.
    m_chaves = DMCadastro->ChavesEmpresa();
    // FatorPrazo starts at 1 here and is set to 1 again on each FormShow.
    FatorPrazo = db::Decimal::fromInt(1);
    PageControl1->tabBar()->hide();
    ScrollBox1->hide();
    DBNavigator1->hide();
    BitBtn4->hide();

    // The order's sources are enabled once the form is shown; the client list once it stands on the
    // order's client.
    dsPedidoVendaCabecalho = source(venda.CdsPedidoCab);
    dsPedidoVendaItens = source(venda.CdsPedidoItem);
    DBNavigator1->setDataSource(dsPedidoVendaCabecalho);
    dsEmpresa = source(DMCadastro->CdsEmpresa);
    dsTipoVenda = source(DMCadastro->CdsTipVenda);
    dsTipoDocumento = source(DMCadastro->CdsTipoDocumento);
    dsVendedor = source(DMCadastro->CdsVendedor);
    dsCliente = source(venda.cdsConCadCliente);
    dsCondicaodePagamento = source(DMCadastro->CdsCondPgto);
    dsSituacaoCredito = source(DMCadastro->CdsSitCredito);
    dsFornecedor = source(DMCadastro->CdsTransportadora);
    for (data::DataSource* ds : {dsPedidoVendaCabecalho, dsPedidoVendaItens, dsCliente})
        ds->setEnabled(false);

    auto* titulo = new QHBoxLayout(PnlNavegacao);
    // The order number in the title shares the label's bold font.
    lblNumeroPedido = Negrito(QString::fromUtf8("Número do Pedido:"));
    dbtNumeroPedido = new ui::DBText(dsPedidoVendaCabecalho, "COD_PEDIDO");
    dbtNumeroPedido->setFont(lblNumeroPedido->font());
    titulo->addWidget(lblNumeroPedido);
    titulo->addWidget(dbtNumeroPedido);
    titulo->addStretch();

    auto* tela = new QWidget;
    new QVBoxLayout(tela);
    CriaCabecalho(tela);
    CriaItens(tela);
    Cadastro->layout()->addWidget(tela);

    // The cast relies on PnlBotoesControle's layout being a QHBoxLayout. Save and the key help are
    // inserted at positions 0 and 1, ahead of the base buttons.
    auto* botoes = static_cast<QHBoxLayout*>(PnlBotoesControle->layout());
    btnSalvar = new ui::BitBtn("Gravar", PnlBotoesControle);
    btnSalvar->setToolTip("[F7] - Gravar Registro");
    lblTeclas =
        Negrito("[F3] - Consulta Produto      [F7] - Grava Pedido      [Ctrl + del] - Retira item do pedido");
    botoes->insertWidget(0, btnSalvar);
    botoes->insertWidget(1, lblTeclas);

    QMenu* auxiliares = addMenu("&Auxiliares");
    CadastroClientes = auxiliares->addAction("Cadastro de Clientes");
    CadastroVendedor = auxiliares->addAction("Cadastro de Vendedor");
    auxiliares->addSeparator();
    Sair = auxiliares->addAction("&Sair");

    // The item price as the company shows it; one package stands once per lot when lots are required.
    data::ClientDataSet& itens = venda.CdsPedidoItem;
    itens.field("VLR_PRC_TABELA").setDisplayFormat(MascaraDecimais(m_chaves.QTD_CASAS_PEDIDO));
    // Lot mode is on only when EXIGE_LOTE_PED_SAIDA is exactly "S".
    const bool lote = m_chaves.EXIGE_LOTE_PED_SAIDA == "S";
    itens.setIndexName(lote ? "CDS_PEDIDO_ITEM_LOTE" : "CDS_PEDIDO_ITEM");
    // NUM_LOTE is always written on update, and it joins the key and the where clause only in lot
    // mode.
    itens.field("NUM_LOTE").setProviderFlags({.inKey = lote, .inWhere = lote, .inUpdate = true});

    LigaEventos();
}

TF_PedidoVenda::~TF_PedidoVenda() = default;

void TF_PedidoVenda::CriaCabecalho(QWidget* Tela)
{
    data::DataSource* cab = dsPedidoVendaCabecalho;
    auto* grade = new QGridLayout;

    // The company is shown but cannot be focused or changed; it comes from the record.
    edtCodEmpresa = EditCodigo(cab, "COD_EMP", 40);
    edtCodEmpresa->setFocusPolicy(Qt::NoFocus);
    edtCodEmpresa->setReadOnly(true);
    cbxEmpresa = Lookup(cab, "COD_EMP", dsEmpresa, "COD_EMP", "NOM_RAZAO_SOCIAL");
    cbxEmpresa->setReadOnly(true);
    cbxEmpresa->setMinimumWidth(260);
    cbxEmpresa->setFocusPolicy(Qt::NoFocus);
    grpEmpresa = GrupoCodigo("&Empresa ", edtCodEmpresa, cbxEmpresa);
    grade->addWidget(grpEmpresa, 0, 0);

    edtCodTipoVenda = EditCodigo(cab, "COD_TIP_VENDA", 50);
    cbxTipoVenda = Lookup(cab, "COD_TIP_VENDA", dsTipoVenda, "COD_TIP_VENDA", "DES_TIP");
    ui::setTag(cbxTipoVenda, 1);
    grpTipoOperacao = GrupoCodigo(QString::fromUtf8("Tipo de operação"), edtCodTipoVenda, cbxTipoVenda,
                                  QString::fromUtf8("Cód. Oper."));
    grade->addWidget(grpTipoOperacao, 0, 1);

    edtCodTipoDocumento = EditCodigo(cab, "COD_TIP_DOC", 50);
    cbxTipoDocumento = Lookup(cab, "COD_TIP_DOC", dsTipoDocumento, "COD_TIP_DOC", "DES_TIP_DOC");
    ui::setTag(cbxTipoDocumento, 1);
    grpTipoDocumento = GrupoCodigo("&Tipo de documento", edtCodTipoDocumento, cbxTipoDocumento);
    grade->addWidget(grpTipoDocumento, 0, 2);

    edtCodVendedor = EditCodigo(cab, "COD_VENDEDOR", 50);
    // The vendor list shows the name and COD_TABELA_VENDA.
    cbxVendedor = Lookup(cab, "COD_VENDEDOR", dsVendedor, "COD_VENDEDOR", "NOM_VENDEDOR;COD_TABELA_VENDA");
    ui::setTag(cbxVendedor, 1);
    grpVendedor = GrupoCodigo("Vendedor", edtCodVendedor, cbxVendedor);
    // The cast holds because GrupoCodigo always gives its group a QHBoxLayout; the price table and
    // commission boxes are added to the same row.
    auto* vendedor = static_cast<QHBoxLayout*>(grpVendedor->layout());
    edtTabVenda = EditCodigo(cab, "COD_TAB_PRECO", 40);
    edtTabVenda->setReadOnly(true);
    edtTabVenda->setEnabled(false);
    vendedor->addWidget(new QLabel("Tab. Venda"));
    vendedor->addWidget(edtTabVenda);
    lblComissao = new QLabel(QString::fromUtf8("% Comissão"));
    edtComissao = EditCodigo(cab, "PERC_COM", 60);
    vendedor->addWidget(lblComissao);
    vendedor->addWidget(edtComissao);
    // The commission caption and box stay hidden until FormShow finds USA_COMISSAO_PEDIDO set to
    // "S".
    lblComissao->hide();
    edtComissao->hide();
    grade->addWidget(grpVendedor, 1, 0, 1, 2);

    grpCliente = new QGroupBox("&Cliente ");
    auto* cliente = new QGridLayout(grpCliente);
    edtCodCliente = EditCodigo(cab, "COD_CLIENTE", 60);
    btnBuscaCliente = new ui::BitBtn("Busca cliente");
    cbxCliente =
        Lookup(cab, "COD_CLIENTE", dsCliente, "COD_CLIENTE", "NOM_RAZAO_SOCIAL;COD_CNPJ_CIC;NOM_FANTASIA");
    cbxCliente->setDropDownWidth(520);
    // These three boxes read dsCliente, not the order. They follow whichever client row that list
    // stands on, and they are read-only and disabled.
    edtLimiteCredito = new ui::DBEdit(dsCliente, "VLR_LIMITE_CREDITO");
    edtSitCredito = new ui::DBEdit(dsCliente, "COD_SIT_CREDITO");
    edtCnpjCpf = new ui::DBEdit(dsCliente, "COD_CNPJ_CIC");
    for (QWidget* w : {static_cast<QWidget*>(cbxCliente), static_cast<QWidget*>(edtLimiteCredito),
                       static_cast<QWidget*>(edtSitCredito), static_cast<QWidget*>(edtCnpjCpf)})
        ui::setTag(w, 1);
    for (ui::DBEdit* edt : {edtLimiteCredito, edtSitCredito, edtCnpjCpf}) {
        edt->setReadOnly(true);
        edt->setEnabled(false);
    }
    edtLimiteCredito->setMinimumWidth(110);
    edtSitCredito->setFixedWidth(40);
    edtCnpjCpf->setMinimumWidth(150);
    cliente->addWidget(edtCodCliente, 0, 0);
    cliente->addWidget(btnBuscaCliente, 0, 1);
    cliente->addWidget(cbxCliente, 0, 2, 1, 3);
    cliente->addWidget(new QLabel(QString::fromUtf8("Limite de crédito:")), 1, 0, 1, 2);
    cliente->addWidget(edtLimiteCredito, 1, 2);
    cliente->addWidget(edtSitCredito, 1, 3);
    cliente->addWidget(edtCnpjCpf, 1, 4);
    // The client group spans rows 1 and 2 of column 2, beside the vendor, payment-term and freight
    // groups.
    grade->addWidget(grpCliente, 1, 2, 2, 1);

    edtCodCondicao = EditCodigo(cab, "COD_COND_PGTO", 50);
    cbxCondicao =
        Lookup(cab, "COD_COND_PGTO", dsCondicaodePagamento, "COD_COND_PGTO", "DES_COND_PGTO;DES_PRZ_TABELA");
    ui::setTag(cbxCondicao, 1);
    grpCondicao = GrupoCodigo(QString::fromUtf8("Condição de pagamento"), edtCodCondicao, cbxCondicao);
    grade->addWidget(grpCondicao, 2, 0);

    rdgFrete = new ui::DBRadioGroup("Tipo Frete", cab, "FRETE");
    rdgFrete->setItems({"CIF", "FOB", "TERCEIRO", "SEM FRETE"});
    // Values are matched to the items by position, so FRETE stores "0" for CIF, "1" for FOB, "2"
    // for TERCEIRO and "9" for SEM FRETE.
    rdgFrete->setValues({"0", "1", "2", "9"});
    rdgFrete->setColumns(4);
    grade->addWidget(rdgFrete, 2, 1);

    grpOutras = new QGroupBox(QString::fromUtf8("  Outras Informações  "));
    auto* outras = new QHBoxLayout(grpOutras);
    // Each call adds a caption and a header-bound box, with its tooltip, to the other-information
    // row and returns the box.
    auto campo = [&](const QString& rotulo, const QString& nome, int largura, const QString& dica) {
        outras->addWidget(new QLabel(rotulo));
        ui::DBEdit* edt = EditCodigo(cab, nome, largura);
        edt->setToolTip(dica);
        outras->addWidget(edt);
        return edt;
    };
    edtVolume = campo("Volume", "TOT_VOLUME", 70,
                      QString::fromUtf8("Quantidade de volumes que irá sair na nota fiscal."));
    edtRemessa = campo("Remessa", "NUM_REMESSA", 90,
                       "Utilizado para empresas que controlam remessas para fornecedores.");
    edtEntrega =
        campo("Entrega", "DATA_ENTREGA", 90, QString::fromUtf8("Data da provável entrega do pedido."));
    edtPedidoCliente = campo(QString::fromUtf8("Nº. Pedido"), "NUM_PEDIDO_CLIENTE", 120, {});
    outras->addStretch();
    grade->addWidget(grpOutras, 3, 0, 1, 3);
    // The cast relies on the QVBoxLayout the constructor gave the screen widget.
    static_cast<QVBoxLayout*>(Tela->layout())->addLayout(grade);
}

void TF_PedidoVenda::CriaItens(QWidget* Tela)
{
    auto* layout = static_cast<QVBoxLayout*>(Tela->layout());
    data::DataSource* itens = dsPedidoVendaItens;

    auto* totais = new QHBoxLayout;
    // Each call adds a bold caption and a bound total of at least 80 pixels, and returns the
    // total's widget.
    auto total = [&](const QString& rotulo, ui::DBText* valor) {
        totais->addWidget(Negrito(rotulo));
        valor->setMinimumWidth(80);
        totais->addWidget(valor);
        return valor;
    };
    dbtTotProdutos = total("Tot. Produtos:", new ui::DBText(itens, "Vlr_Total_Pedido"));
    dbtDescItens = total("Desc. Itens:", new ui::DBText(itens, "Vlr_Desc_Total_Pedido"));
    dbtQtdItens = total("Qtde. Itens :", new ui::DBText(itens, "Qtd_itens"));
    dbtVlrIpi = total("Vlr. IPI.:", new ui::DBText(itens, "Vlr_total_ipi"));
    totais->addWidget(Negrito("Tot. Pedido:"));
    // The order total is a plain label, not bound to any field; it starts at "0,00".
    lblTotPedido = Negrito("0,00");
    lblTotPedido->setMinimumWidth(90);
    totais->addWidget(lblTotPedido);
    totais->addStretch();
    layout->addLayout(totais);

    dbgrdItensPedido = new ui::DBGrid;
    dbgrdItensPedido->setDataSource(itens);
    dbgrdItensPedido->setToolTip("Tecla  <F3>\r\n Busca produtos");
    dbgrdItensPedido->setUpperCase(true);
    // Only COD_PROD_EMB gets the ellipsis button. Its click raises editButtonClicked, which
    // LigaEventos ties to ConsultaProduto.
    auto coluna = [](const QString& campo, const QString& titulo, int largura, bool soLeitura) {
        ui::GridColumn c;
        c.fieldName = campo;
        c.title = titulo;
        c.width = largura;
        c.readOnly = soLeitura;
        c.ellipsis = campo == "COD_PROD_EMB";
        return c;
    };
    // The lot's column shows only when the company requires lots.
    ui::GridColumn lote = coluna("NUM_LOTE", QString::fromUtf8("Núm. Lote"), 80, false);
    lote.visible = m_chaves.EXIGE_LOTE_PED_SAIDA == "S";
    // The table price column can be typed into only when DIGITA_PRECO_VENDA is "S".
    dbgrdItensPedido->setColumns(
        {coluna("COD_PROD_EMB", "Produto", 80, false), coluna("DES_PRODUTO", {}, 280, true),
         coluna("DES_EMBALAGEM", "Embalagem", 80, true), coluna("QTD_PEDIDO", "Qtd. pedido", 80, false),
         coluna("QTD_VENDA", "Qtd. venda", 80, true),
         coluna("VLR_PRC_TABELA", QString::fromUtf8("Preço tabela"), 90, m_chaves.DIGITA_PRECO_VENDA != "S"),
         lote, coluna("PER_DESC", "% desc.", 60, false), coluna("PER_IPI", "% IPI", 60, true),
         coluna("Vlr_tot_ipi", "Vlr. IPI", 80, true), coluna("VLR_TOTAL", "Total do item", 100, true)});
    layout->addWidget(dbgrdItensPedido, 1);

    data::DataSource* cab = dsPedidoVendaCabecalho;
    auto* rodape = new QGridLayout;
    edtObservacao = new ui::DBEdit(cab, "OBSERVACAO");
    edtVlrDesc = EditCodigo(cab, "VLR_DESCONTO_COMERCIAL", 90);
    edtVlrDesc->setToolTip("Valor será subtraido da nota fiscal");
    // The carrier combo writes the chosen row's COD_FORNECEDOR into the header's
    // COD_TRANSPORTADORA.
    cbxTransportadora = Lookup(cab, "COD_TRANSPORTADORA", dsFornecedor, "COD_FORNECEDOR", "NOM_RAZAO_SOCIAL");
    edtVlrFrete = EditCodigo(cab, "VLR_FRETE", 90);
    edtVlrOutrasDesp = EditCodigo(cab, "VLR_OUTRAS_DESP", 90);
    for (ui::DBEdit* edt : {edtVlrFrete, edtVlrOutrasDesp})
        edt->setToolTip(QString::fromUtf8("Valor será somado na nota fiscal."));
    rodape->addWidget(new QLabel("Obs. NFE"), 0, 0);
    rodape->addWidget(edtObservacao, 0, 1, 1, 7);
    rodape->addWidget(new QLabel("Vlr. Desc.:"), 1, 0);
    rodape->addWidget(edtVlrDesc, 1, 1);
    rodape->addWidget(new QLabel("Transp.:"), 1, 2);
    rodape->addWidget(cbxTransportadora, 1, 3);
    rodape->addWidget(new QLabel("Vlr. Frete:"), 1, 4);
    rodape->addWidget(edtVlrFrete, 1, 5);
    rodape->addWidget(new QLabel("Vlr. Outras Despesas:"), 1, 6);
    rodape->addWidget(edtVlrOutrasDesp, 1, 7);
    layout->addLayout(rodape);
}

// Widget events are connected once, at construction; the data set events are installed separately
// by InstalaEventos.
void TF_PedidoVenda::LigaEventos()
{
    using ui::Application;
    ui::onEnter(grpVendedor, [this] { grpVendedorEnter(); });
    ui::onExit(grpVendedor, [this] { grpVendedorExit(); });
    ui::onEnter(grpTipoDocumento, [this] { grpTipoDocumentoEnter(); });
    // Leaving the document-type group checks the client's credit situation.
    ui::onExit(grpTipoDocumento, [this] { VerificaSituacaoCredito(); });
    ui::onExit(grpCliente, [this] { grpClienteExit(); });
    // Both groups share their handlers: entering either runs grpCondicaoEnter, and leaving either
    // recalculates FatorPrazo.
    for (QGroupBox* grupo : {grpCondicao, grpOutras}) {
        ui::onEnter(grupo, [this] { grpCondicaoEnter(); });
        ui::onExit(grupo, [this] { CalculaFatorPrazo(); });
    }
    // Leaving any of the three money boxes recalculates the totals.
    for (ui::DBEdit* edt : {edtVlrDesc, edtVlrFrete, edtVlrOutrasDesp})
        ui::onExit(edt, [this] { AtualizaTotal(); });
    ui::onEnter(dbgrdItensPedido, [this] { EntraGrade(); });
    connect(dbgrdItensPedido, &ui::DBGrid::columnEntered, this,
            [this](int coluna) { ColunaGradeEntrada(coluna); });
    connect(dbgrdItensPedido, &ui::DBGrid::editButtonClicked, this, [this] { ConsultaProduto(); });
    dbgrdItensPedido->onKeyPress = [this](QKeyEvent* e) { GradeKeyPress(e); };
    // Key release runs inside Application::guard; key press calls GradeKeyPress directly.
    dbgrdItensPedido->onKeyRelease = [this](QKeyEvent* e) {
        Application::guard([&] { GradeKeyRelease(e); });
    };
    ui::onClick(btnBuscaCliente, [this] { btnBuscaClienteClick(); });
    ui::onClick(btnSalvar, [this] { btnSalvarClick(); });
    connect(CadastroClientes, &QAction::triggered, this,
            [this] { Application::guard([this] { AbreCliente(); }); });
    connect(CadastroVendedor, &QAction::triggered, this,
            [this] { Application::guard([this] { AbreVendedor(); }); });
    connect(Sair, &QAction::triggered, this, [this] { close(); });
    // Any data change on the items source refreshes the totals.
    connect(dsPedidoVendaItens, &data::DataSource::dataChanged, this, [this] { AtualizaTotal(); });
}

void TF_PedidoVenda::InstalaEventos()
{
    // Binds the hooks to DMVenda's data sets. Both openers call it before the header opens, so the
    // first insert or read already runs through these handlers.
    TDMVenda& venda = *DMVenda;
    data::ClientDataSet& cab = venda.CdsPedidoCab;
    data::ClientDataSet& itens = venda.CdsPedidoItem;
    install(cab.afterInsert, [this] { CabecalhoAposInserir(); });
    install(cab.beforePost, [this] { CabecalhoAntesGravar(); });
    install(cab.beforeCancel, [this] { CabecalhoAntesCancelar(); });
    install(cab.afterCancel, [this] { CabecalhoAposCancelar(); });
    install(cab.beforeApplyUpdates, [this] { CabecalhoAntesAplicar(); });
    install(cab.field("COD_CLIENTE").onValidate, [this](data::Field& f) { ClienteInformado(f); });
    install(itens.beforeInsert, [this] { ItemAntesInserir(); });
    install(itens.onNewRecord, [this] { ItemAposInserir(); }); // defaults leave a new row untouched
    install(itens.afterInsert, [this] { ItemNovaLinha(); });
    install(itens.beforeEdit, [this] { ItemAntesEditar(); });
    install(itens.beforePost, [this] { ValidaItemPedido(); });
    install(itens.afterPost, [this] { ItemAposGravar(); });
    install(itens.beforeDelete, [this] { ItemAntesApagar(); });
    // Cancelling an item also drops pending changes of the product query, but only when that query
    // is active and has changes.
    install(itens.beforeCancel, [&venda] {
        if (venda.cdsConProduto.isActive() && venda.cdsConProduto.hasChanges())
            venda.cdsConProduto.cancelUpdates();
    });
    install(itens.onCalcFields, [this] { CalculaItemPedido(); });
    install(itens.onPostError,
            [this](data::DataSet&, const std::exception& e, data::DataAction& a) { ItemErroGravar(e, a); });
    // Typing a product code runs BuscaProdutoTabela as the field's validation.
    install(itens.field("COD_PROD_EMB").onValidate, [this](data::Field& f) { BuscaProdutoTabela(f); });
}

void TF_PedidoVenda::AbreNovo()
{
    TDMVenda& venda = *DMVenda;
    // A new order: FormShow may apply the NFC-e presets only while m_existente is false.
    m_existente = false;
    // The reservation is made with the value 1 here, while AbreExistente passes the order's
    // company.
    m_reserva = std::make_unique<TReservaPedido>(venda.Conexao(), 1);
    InstalaEventos();
    data::ClientDataSet& cab = venda.CdsPedidoCab;
    cab.close();
    // With the filter off and both keys 0, the open brings in no stored order; insert then starts
    // a blank header and fires CabecalhoAposInserir.
    cab.setFiltered(false);
    cab.setPacketRecords(0); // the structure only
    cab.params().param("COD_EMP").setValue(0);
    cab.params().param("COD_PEDIDO").setValue(0);
    cab.open();
    cab.insert();
}

void TF_PedidoVenda::AbreExistente(int CodEmp, int CodPedido)
{
    TDMVenda& venda = *DMVenda;
    m_existente = true;
    m_reserva = std::make_unique<TReservaPedido>(venda.Conexao(), CodEmp);
    InstalaEventos();
    data::ClientDataSet& cab = venda.CdsPedidoCab;
    cab.close();
    cab.setFiltered(false);
    // At most one record, read by company and order number.
    cab.setPacketRecords(1);
    cab.params().param("COD_EMP").setValue(CodEmp);
    cab.params().param("COD_PEDIDO").setValue(CodPedido);
    cab.open();
    // The order's items, descriptions and client are read only after the header is checked.
    if (cab.isEmpty())
        MensagemAborta(QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
    LeItensGravados();
    LeDescricoes();
    MostraCliente(cab.field("COD_CLIENTE").value());
    // The header goes into edit last, so changes on screen are made as edits of the stored order.
    cab.edit();
}

void TF_PedidoVenda::FormShow()
{
    // The base set-up runs first; the order's sources are enabled only after it.
    TF_CadastroPadrao::FormShow();
    TDMVenda& venda = *DMVenda;
    dsPedidoVendaCabecalho->setEnabled(true);
    dsPedidoVendaItens->setEnabled(true);
    FatorPrazo = db::Decimal::fromInt(1);
    if (m_chaves.USA_COMISSAO_PEDIDO == "S") {
        lblComissao->show();
        edtComissao->show();
    }
    // The NFC-e presets are applied only to new orders, and only when GERA_NFCE is "S".
    if (m_chaves.GERA_NFCE == "S" && !m_existente)
        AplicaPresetsCupom();
    // Puts the client list on the order's client, whether it came from the presets or from the
    // stored order, then refreshes the totals.
    MostraCliente(venda.CdsPedidoCab.field("COD_CLIENTE").value());
    AtualizaTotal();
}

void TF_PedidoVenda::AplicaPresetsCupom()
{
    // m_aplicandoPresets stays true for the whole method and is restored when it returns, even
    // through an exception.
    const QScopedValueRollback presets(m_aplicandoPresets, true);
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    cab.field("COD_VENDEDOR").setValue(1);
    // Called directly after the vendor is set, as if the user had left the vendor group.
    grpVendedorExit();
    cab.field("COD_TIP_VENDA").setValue(4);
    cab.field("COD_CLIENTE").setValue(1);
    cab.field("COD_TIP_DOC").setValue(3);
    cab.field("COD_COND_PGTO").setValue(1);
    cab.field("COD_CLIENTE").setValue(m_chaves.COD_CONSFINAL);
}

void TF_PedidoVenda::FormKeyDown(QKeyEvent* Key)
{
    // F7 is accepted and saves inside Application::guard; every other key goes to the base form.
    if (Key->key() == Qt::Key_F7) {
        Key->accept();
        ui::Application::guard([this] { btnSalvarClick(); });
        return;
    }
    TF_CadastroPadrao::FormKeyDown(Key);
}

void AbrePedidoVenda(const QString& CodEmp, const QString& CodPedido, const QDate& DatCadastro)
{
    (void)DatCadastro; // the order is read by its key
    // The data module is created before the form; the form's constructor calls CriaDMVenda as
    // well.
    CriaDMVenda();
    const auto form = std::make_unique<TF_PedidoVenda>();
    // The codes are trimmed and converted with toInt, so text that is not a number opens the key
    // 0.
    form->AbreExistente(CodEmp.trimmed().toInt(), CodPedido.trimmed().toInt());
    // The form is destroyed when form leaves scope, after the modal window closes.
    form->showModal();
}

void NovoPedidoVenda(QString& CodEmp, QString& CodPedido)
{
    // The outputs are cleared first, so a form closed without saving returns empty codes.
    CodEmp.clear();
    CodPedido.clear();
    TDMVenda& venda = CriaDMVenda();
    {
        // The form lives in an inner scope and is destroyed before the header is read; the header
        // data set belongs to the data module, so its values outlast the form.
        const auto form = std::make_unique<TF_PedidoVenda>();
        form->AbreNovo();
        form->showModal();
        if (!form->Gravado())
            return;
    }
    data::ClientDataSet& cab = venda.CdsPedidoCab;
    // The codes are copied only when the header is open and holds a row.
    if (cab.isActive() && !cab.isEmpty()) {
        CodEmp = cab.field("COD_EMP").asString();
        CodPedido = cab.field("COD_PEDIDO").asString();
    }
}
