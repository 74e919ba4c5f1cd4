// The entry form's controls, its opening, showing and closing.
#include "FEntradaNotaFiscal.h"

#include "U_DMEntrada.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Application.h"
#include "platform/ui/Events.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

void ShowEntradaNotaFiscal()
{
    auto form = std::make_unique<TF_EntradaNotaFiscal>();
    form->Prepara();
    form->showModal();
}

// Builds the form over either the lot-controlled or the plain datasets, as Lote says, and keeps
// that choice in m_lote for the accessors below. The data sources are created before the three
// Monta steps because those steps bind controls to dsCabecalho, dsItens and dsParcelas.
TF_EntradaNotaFiscal::TF_EntradaNotaFiscal(bool Lote, QWidget* parent)
    : TF_CadastroPadrao(parent), m_lote(Lote)
{
    // The entry module is created first: every Cabecalho, Itens and Parcelas call, here and in the
    // accessors, reads the dataset from it.
    TDMEntrada& dm = CriaDMEntrada();
    setWindowTitle(Lote ? "Z.V.K. - [Entrada de Nota Fiscal - Controle por lote]"
                        : "Z.V.K. - [Entrada de Nota Fiscal]");
    resize(1220, 880);
    // The lot form follows the screen: on a small one its fonts and layout are scaled down.
    setScaledToScreen(Lote);
    // Shown only once the form is up (the base set-up opens and refreshes the lists alone).
    m_painel = bind(dm.Cabecalho(Lote));
    dsCabecalho = m_painel->dataSource();
    using B = ui::DBNavigator;
    // The navigator has no Insert or Delete button. Its only way to add a header is the insert
    // done in Prepara, so the form edits that one new header.
    DBNavigator1->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Edit, B::Post, B::Cancel});
    dsItens = source(dm.Itens(Lote));
    dsParcelas = source(dm.CdsContaPagar);
    // Both sources stay disabled until FormShow enables them, after the lists are open.
    dsCabecalho->setEnabled(false);
    dsItens->setEnabled(false);
    // MontaGrades must come before MontaRodape. It creates grpVencimentos, which MontaRodape
    // places in the bottom row.
    MontaCabecalho();
    MontaGrades();
    MontaRodape();

    // Display formats of the item price and quantity: the company's decimals.
    const TChavesEmpresa chaves = DMCadastro->ChavesEmpresa();
    Itens().field("VLR_PRC_TABELA").setDisplayFormat(MascaraDecimais(chaves.QTD_CASAS_ENTRADA));
    Itens().field("QTD_COMPRA").setDisplayFormat(MascaraDecimais(chaves.QTD_CASAS_ENT_QTD_PROD));
}

TF_EntradaNotaFiscal::~TF_EntradaNotaFiscal() = default;

// Picks the lot or plain header dataset by m_lote, the same choice the constructor made.
data::ClientDataSet& TF_EntradaNotaFiscal::Cabecalho() const
{
    return DMEntrada->Cabecalho(m_lote);
}

data::ClientDataSet& TF_EntradaNotaFiscal::Itens() const
{
    return DMEntrada->Itens(m_lote);
}

// Installments come from one accounts-payable dataset on both forms.
data::ClientDataSet& TF_EntradaNotaFiscal::Parcelas() const
{
    return DMEntrada->CdsContaPagar;
}

namespace {

// A column of edits of the header, side by side with others in a group.
ui::FieldPanel* ColunaCampos(QHBoxLayout* Grupo, data::DataSource* Fonte)
{
    // Adding the panel to the layout gives it its parent, so the caller only fills it with edits.
    auto* coluna = new ui::FieldPanel(Fonte);
    Grupo->addWidget(coluna);
    return coluna;
}

} // namespace

// Lays the header out on a six-column grid. Row 0 holds the general values, spanning four columns,
// and the supplier group, spanning two. Row 1 holds company, entry type, buyer, freight and the
// management account, which spans two.
void TF_EntradaNotaFiscal::MontaCabecalho()
{
    TDMEntrada& dm = *DMEntrada;
    auto* topo = new QWidget;
    auto* grade = new QGridLayout(topo);
    grade->setContentsMargins(0, 0, 0, 0);

    auto* geral = new QGroupBox("Geral");
    auto* colunas = new QHBoxLayout(geral);
    ui::FieldPanel* c1 = ColunaCampos(colunas, dsCabecalho);
    edtNotaFiscal = c1->addEdit("COD_NOTA_FISCAL", QString::fromUtf8("Nº Nota fiscal"));
    edtSerie = c1->addEdit("COD_SERIE", QString::fromUtf8("Série N.F."));
    edtDataEmissao = c1->addEdit("DAT_EMISSAO", QString::fromUtf8("Data de emissão"));
    edtPedido = c1->addEdit("COD_PEDIDO", "Pedido de compra");
    // The purchase order number is shown but cannot be typed.
    edtPedido->setEnabled(false);
    ui::FieldPanel* c2 = ColunaCampos(colunas, dsCabecalho);
    edtBaseIcms = c2->addEdit("VLR_BASE_ICMS", "Vlr. Base ICMS");
    edtIcms = c2->addEdit("VLR_ICMS", "Vlr. ICMS");
    edtBaseSt = c2->addEdit("VLR_BASE_ICMSR", "Base ST");
    edtIcmsSt = c2->addEdit("VLR_ICMS_SUBS", "ICMS ST");
    ui::FieldPanel* c3 = ColunaCampos(colunas, dsCabecalho);
    edtTotalProdutos = c3->addEdit("VLR_TOT_MERC", "Total Produtos");
    edtFrete = c3->addEdit("VLR_FRETE", "Vlr. Frete");
    edtSeguro = c3->addEdit("VLR_SEGURO", "Vlr. Seguro");
    edtDesconto = c3->addEdit("VLR_DESC", "Desconto");
    ui::FieldPanel* c4 = ColunaCampos(colunas, dsCabecalho);
    edtOutrasDespesas = c4->addEdit("VLR_OUTRAS_DESPESAS", "Outras Despesas");
    edtIpi = c4->addEdit("VLR_IPI", "Vlr. IPI");
    edtTotalNota = c4->addEdit("VLR_TOT_NOTA", "Total da Nota");
    edtChave = c4->addEdit("CHAVE", "Chave de acesso");
    grade->addWidget(geral, 0, 0, 1, 4);

    // A group of the header: a code box and, below it, the name its list shows.
    auto grupo = [&](const char* Titulo, int Linha, int Coluna, int Largura = 1) {
        auto* g = new QGroupBox(QString::fromUtf8(Titulo));
        grade->addWidget(g, Linha, Coluna, 1, Largura);
        ui::FieldPanel* campos = ColunaCampos(new QHBoxLayout(g), dsCabecalho);
        // Labels above their boxes: the groups side by side fit the form's width.
        if (Largura == 1)
            static_cast<QFormLayout*>(campos->layout())->setRowWrapPolicy(QFormLayout::WrapAllRows);
        return campos;
    };
    ui::FieldPanel* fornecedor = grupo("&Fornecedor ", 0, 4, 2);
    data::DataSource* fornecedores = source(dm.CdsFornecedor);
    edtFornecedor = fornecedor->addEdit("COD_FORNECEDOR", QString::fromUtf8("Código"));
    // Three lookups share the header's COD_FORNECEDOR against the supplier list, showing name,
    // state and payment condition. Choosing is done through the name list; the other two are
    // read-only echoes of the same supplier.
    cbxFornecedor = fornecedor->addLookup("COD_FORNECEDOR", fornecedores, "COD_FORNECEDOR",
                                          "NOM_RAZAO_SOCIAL", "Nome do fornecedor");
    cbxUfFornecedor =
        fornecedor->addLookup("COD_FORNECEDOR", fornecedores, "COD_FORNECEDOR", "DES_UF", "U.F.");
    cbxUfFornecedor->setReadOnly(true);
    cbxCondPagamento = fornecedor->addLookup("COD_FORNECEDOR", fornecedores, "COD_FORNECEDOR",
                                             "DES_COND_PAGTO", QString::fromUtf8("Condição de Pagamento"));
    cbxCondPagamento->setReadOnly(true);

    ui::FieldPanel* empresa = grupo("&Empresa ", 1, 0);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    // The company is shown, not chosen: both its code and its name list are read-only.
    edtEmpresa = empresa->addEdit("COD_EMP", QString::fromUtf8("Cód. Empresa")).readOnly();
    cbxEmpresa = empresa->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Nome da empresa");
    cbxEmpresa->setReadOnly(true);
    // The company's state, for the header's CFOP; not shown.
    cbxUfEmpresa = new ui::DBLookupComboBox(empresa);
    cbxUfEmpresa->setListSource(empresas);
    cbxUfEmpresa->setKeyField("COD_EMP");
    cbxUfEmpresa->setListField("DES_UF");
    cbxUfEmpresa->setDataField("COD_EMP");
    cbxUfEmpresa->setDataSource(dsCabecalho);
    cbxUfEmpresa->setReadOnly(true);
    cbxUfEmpresa->hide();

    ui::FieldPanel* tipo = grupo("&Tipo entrada", 1, 1);
    edtTipoEntrada = tipo->addEdit("COD_TIP_VENDA", QString::fromUtf8("Cód. Tipo Ent."));
    // The header field COD_TIP_VENDA is matched against the list's COD_TIP_ENTRADA key.
    cbxTipoEntrada = tipo->addLookup("COD_TIP_VENDA", source(dm.CdsTipEntrada), "COD_TIP_ENTRADA", "DES_TIP",
                                     QString::fromUtf8("Descrição tipo da entrada"));
    ui::FieldPanel* comprador = grupo("&Comprador ", 1, 2);
    edtComprador = comprador->addEdit("COD_COMPRADOR", QString::fromUtf8("Código"));
    cbxComprador = comprador->addLookup("COD_COMPRADOR", source(DMCadastro->CdsComprador), "COD_COMPRADOR",
                                        "DES_NOM", "Nome do comprador");

    auto* frete = new QGroupBox("Frete ref. a NF");
    ui::FieldPanel* f = ColunaCampos(new QHBoxLayout(frete), dsCabecalho);
    static_cast<QFormLayout*>(f->layout())->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Stored values equal the captions, so TIP_FRETE holds "C.I.F." or "F.O.B." as typed here.
    rdgTipoFrete = f->addRadioGroup("TIP_FRETE", {"C.I.F.", "F.O.B."}, {"C.I.F.", "F.O.B."}, "");
    rdgTipoFrete->setColumns(2);
    edtFreteFob = f->addEdit("VLR_FRETE_FOB", "Vlr. Frete");
    grade->addWidget(frete, 1, 3);

    auto* conta = new QGroupBox("  Conta Gerencial  ");
    auto* linhaConta = new QHBoxLayout(conta);
    // The search button takes no focus, so tabbing skips it. The code box is hidden and only the
    // blue read-only description is seen.
    SpdBttnBuscaConta = new ui::BitBtn("...");
    SpdBttnBuscaConta->setFocusPolicy(Qt::NoFocus);
    edtCodConta = new ui::Edit;
    edtCodConta->hide();
    edtDesConta = new ui::Edit;
    edtDesConta->setReadOnly(true);
    edtDesConta->setStyleSheet("color: blue");
    linhaConta->addWidget(SpdBttnBuscaConta);
    linhaConta->addWidget(edtCodConta);
    linhaConta->addWidget(edtDesConta, 1);
    grade->addWidget(conta, 1, 4, 1, 2);

    // The returned source is discarded. The call only registers CdsUf so that it opens with the
    // other lists.
    source(dm.CdsUf); // opened with the lists, shown by no control
    for (int c = 0; c < 6; ++c)
        grade->setColumnStretch(c, 1);
    // The short code boxes are capped at 90 pixels so the lookup lists beside them take the width.
    for (QWidget* curto :
         std::initializer_list<QWidget*>{edtEmpresa, edtTipoEntrada, edtComprador, edtFornecedor})
        curto->setMaximumWidth(90);
    edtDataEmissao->setMinimumWidth(90);
    for (ui::DBLookupComboBox* lista :
         {cbxEmpresa, cbxTipoEntrada, cbxComprador, cbxFornecedor, cbxUfFornecedor, cbxCondPagamento}) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(12);
    }

    m_painel->addWide(topo);
}

// Builds the item grid over dsItens and the installment grid over dsParcelas, then wires both
// grids' events to the form's handlers.
void TF_EntradaNotaFiscal::MontaGrades()
{
    auto* itens = new QWidget;
    auto* pilha = new QVBoxLayout(itens);
    pilha->setContentsMargins(0, 0, 0, 0);
    lblConsultaProduto = new QLabel("[F3 - Consulta Produto]");
    pilha->addWidget(lblConsultaProduto);
    DBGrid1 = new ui::DBGrid;
    DBGrid1->setDataSource(dsItens);
    DBGrid1->setMinimumHeight(120);
    struct Coluna
    {
        const char* campo;
        const char* titulo;
        int largura;
        bool somenteLeitura;
    };
    QList<Coluna> colunas = {{"COD_PRODUTO", "Cód. Prod", -1, false},
                             {"COD_PROD_EMB", "", -1, false},
                             {"DES_PRODUTO", "Descrição do Produto", -1, true},
                             {"QTD_A_RETIRAR", "F. Conv.", 50, true},
                             {"COD_CFOP", "CFOP", 38, false},
                             {"QTD_COMPRA", "Qtd. Compra", 63, false},
                             {"VLR_PRC_TABELA", "Prc Compra", 60, false},
                             {"VLR_PRECO_IND", "Preço Ind.", 52, false},
                             {"VLR_BASE_ICMS", "Base ICMS", 56, false},
                             {"VLR_ICMS", "Vlr. ICMS", 50, true},
                             {"VLR_IPI", "Vlr. IPI", 50, true},
                             {"ALQ_ICMS", "Alq. ICMS", 52, false},
                             {"PER_IPI", "Alq. IPI", 45, false},
                             {"DES_EMBALAGEM", "", -1, false},
                             {"VLR_ICMS_RET", "Icms Ret", 50, false},
                             {"VLR_TOTAL", "Vlr. Total", 55, true}};
    // The lot column goes in at index 8, before VLR_BASE_ICMS, so on the lot form every later
    // column sits one index further right.
    if (m_lote)
        colunas.insert(8, {"NUM_LOTE", "Núm. Lote", 100, false});
    for (const Coluna& c : colunas) {
        const int i = DBGrid1->addColumn(c.campo, QString::fromUtf8(c.titulo), c.largura);
        ui::GridColumn coluna = DBGrid1->column(i);
        coluna.readOnly = c.somenteLeitura;
        // Only the first column, the product code, gets the ellipsis button, whose click reaches
        // DBGrid1EditButtonClick.
        coluna.ellipsis = i == 0;
        // A column with an empty title is hidden: COD_PROD_EMB and DES_EMBALAGEM stay in the
        // grid's data but are not shown.
        coluna.visible = *c.titulo != '\0';
        DBGrid1->setColumn(i, coluna);
    }
    pilha->addWidget(DBGrid1, 1);
    m_painel->addWide(itens);

    // Created here but placed by MontaRodape.
    grpVencimentos = new QGroupBox("Vencimentos ");
    auto* vencimentos = new QHBoxLayout(grpVencimentos);
    DBGrid2 = new ui::DBGrid;
    DBGrid2->setDataSource(dsParcelas);
    DBGrid2->addColumn("COD_PARC", QString::fromUtf8("Cód. parc."), 52);
    DBGrid2->addColumn("DAT_VENCIMENTO", "Vencimento");
    DBGrid2->addColumn("VLR_TITULO", QString::fromUtf8("Vlr. Parc."), 70);
    DBGrid2->addColumn("Tipo_documento", "Tipo de Documento", 150);
    DBGrid2->setToolTip(
        QString::fromUtf8("Clique duas vezes no campo tipo de documento para listar as opções."));
    DBGrid2->setMinimumHeight(100);
    vencimentos->addWidget(DBGrid2, 1);
    // The note panel follows the installment grid's current row, so DES_OBS belongs to the
    // installment selected on the left.
    auto* obs = new ui::FieldPanel(dsParcelas);
    edtObsTitulo = obs->addEdit("DES_OBS", QString::fromUtf8("Obs.: Título"));
    edtObsTitulo->setUpperCase(true);
    vencimentos->addWidget(obs, 1);

    ui::onEnter(DBGrid1, [this] { DBGrid1Enter(); });
    connect(DBGrid1, &ui::DBGrid::columnEntered, this, [this] { DBGrid1ColEnter(); });
    DBGrid1->onKeyPress = [this](QKeyEvent* e) { DBGrid1KeyPress(e); };
    DBGrid1->onKeyRelease = [this](QKeyEvent* e) { DBGrid1KeyUp(e); };
    connect(DBGrid1, &ui::DBGrid::editButtonClicked, this, [this] { DBGrid1EditButtonClick(); });
    connect(DBGrid2, &ui::DBGrid::columnEntered, this, [this] { DBGrid2ColEnter(); });
    DBGrid2->onKeyPress = [this](QKeyEvent* e) { DBGrid2KeyPress(e); };
}

// Builds the totals block and the three action buttons, then sets it beside the due-dates group in
// the form's bottom row.
void TF_EntradaNotaFiscal::MontaRodape()
{
    auto* rodape = new QWidget;
    auto* grade = new QGridLayout(rodape);
    grade->setContentsMargins(0, 0, 0, 0);
    int posicao = 0;
    auto total = [&](const char* Rotulo) {
        auto* caixa = new ui::Edit;
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::NoFocus);
        caixa->setAlignment(Qt::AlignRight);
        // Boxes fill three rows down, then move two grid columns right. For example, the fourth
        // box, at posicao 3, lands in row 0 with its label in column 2 and its box in column 3.
        const int linha = posicao % 3, coluna = posicao / 3 * 2;
        ++posicao;
        grade->addWidget(new QLabel(QString::fromUtf8(Rotulo)), linha, coluna);
        grade->addWidget(caixa, linha, coluna + 1);
        return caixa;
    };
    edtTotSubst = total("Tot. Subst. :");
    edtTotBaseCalculo = total("Tot. Base Calculo :");
    edtTotIpi = total("Tot. I.P.I :");
    edtTotMercadorias = total("Total Mercadorias :");
    edtTotIcms = total("Total I.C.M.S :");
    edtTotGeral = total("Total Geral :");
    btnSalvar = new ui::BitBtn("Gravar Entrada");
    btnSalvar->setToolTip("[F7] - Gravar Registro");
    btnCancelar = new ui::BitBtn("Cancelar Entrada");
    btnCancelar->setToolTip(QString::fromUtf8("Cancelar Operação"));
    btnTotalizar = new ui::BitBtn("Totalizar Entrada");
    auto* botoes = new QHBoxLayout;
    for (ui::BitBtn* b : {btnSalvar, btnCancelar, btnTotalizar})
        botoes->addWidget(b);
    // The buttons take row 3 under both columns of totals, spanning all four grid columns.
    grade->addLayout(botoes, 3, 0, 1, 4);

    auto* baixo = new QWidget;
    auto* linha = new QHBoxLayout(baixo);
    linha->setContentsMargins(0, 0, 0, 0);
    // Stretch factors 3 and 2 give the due-dates group three fifths of the width.
    linha->addWidget(grpVencimentos, 3);
    linha->addWidget(rodape, 2);
    m_painel->addWide(baixo);

    ui::onClick(btnSalvar, [this] { btnSalvarClick(); });
    ui::onClick(btnCancelar, [this] { btnCancelarClick(); });
    ui::onClick(btnTotalizar, [this] { btnTotalizarClick(); });
    ui::onClick(SpdBttnBuscaConta, [this] { SpdBttnBuscaContaClick(); });
}

bool TF_EntradaNotaFiscal::ComFoco(const ui::DBGrid* Grade)
{
    // As the window counts the keys: a message box just closed may leave no window active.
    const QWidget* foco = Grade->window()->focusWidget();
    // True when the grid itself or any editor inside it has focus. It is false when the window has
    // no focus widget.
    return foco && (foco == Grade || Grade->isAncestorOf(foco));
}

// Must run after construction and before the form is shown: it installs the dataset hooks and
// leaves the header in insert mode. The header is opened first when needed, because insert needs
// an open dataset.
void TF_EntradaNotaFiscal::Prepara()
{
    data::ClientDataSet& cab = Cabecalho();
    data::ClientDataSet& itens = Itens();
    data::ClientDataSet& parcelas = Parcelas();
    install(cab.afterInsert, [this] { NotaCabEntAfterInsert(); });
    install(cab.beforePost, [this] { NotaCabEntBeforePost(); });
    install(itens.afterInsert, [this] { NotaItensEntAfterInsert(); });
    install(itens.beforePost, [this] { NotaItensEntBeforePost(); });
    // Validating a typed product code calls CompletaProduto with that field.
    install(itens.field("COD_PRODUTO").onValidate, [this](data::Field& f) { CompletaProduto(f); });
    install(parcelas.afterInsert, [this] { ContaPagarAfterInsert(); });
    install(parcelas.beforePost, [this] { ContaPagarBeforePost(); });
    // Nothing is written before the save, whatever hook the module carries; a refused row stays as
    // typed.
    for (data::ClientDataSet* cds : {&cab, &itens, &parcelas}) {
        install(cds->afterPost, [] {});
        install(cds->onReconcileError,
                [](data::ClientDataSet&, const data::ReconcileError&, data::UpdateKind,
                   data::ReconcileAction& Acao) { Acao = data::ReconcileAction::Skip; });
    }
    if (!cab.isActive())
        cab.open();
    cab.insert();
}

// Runs the base set-up first, then picks the filter program name by form kind.
void TF_EntradaNotaFiscal::FormShow()
{
    TF_CadastroPadrao::FormShow();
    Filtro.Programa = m_lote ? "ENTRADANOTALOTE" : "ENTRADANOTA";
    DBGrid2->setEnabled(false);
    // The stock procedure runs on every show, before the lists open, with the user parameter fixed
    // at 1.
    data::StoredProc& estoque = DMCadastro->spGravaEstoque;
    estoque.params().param("COD_USUARIO").setValue(1);
    estoque.execProc();
    // The indexes count the grid's columns as built, hidden ones included. On the lot form, index
    // 8 is the lot column.
    for (int coluna : {7, 8, 9, 10, 12, 13}) {
        ui::GridColumn c = DBGrid1->column(coluna);
        c.width = 50;
        DBGrid1->setColumn(coluna, c);
    }
    // Installment code, due date and value get narrower widths; the document type column keeps its
    // 150.
    for (int coluna : {0, 1, 2}) {
        ui::GridColumn c = DBGrid2->column(coluna);
        c.width = coluna == 0 ? 50 : 68;
        DBGrid2->setColumn(coluna, c);
    }
    dsCabecalho->setEnabled(true);
    dsItens->setEnabled(true);
    // Opens only what is still closed. The header was already opened and put in insert mode by
    // Prepara, and re-opening it would lose that insert.
    for (data::ClientDataSet* cds : {&Cabecalho(), &Itens(), &Parcelas()})
        if (!cds->isActive())
            cds->open();
    edtNotaFiscal->setFocus();
}

void TF_EntradaNotaFiscal::FormKeyDown(QKeyEvent* Key)
{
    // One entry a form: a second header would be saved with the first one's items.
    if (Key->key() == Qt::Key_F5) {
        Key->accept();
        return;
    }
    // F7 saves the entry: a bare header post would write nothing.
    if (Key->key() == Qt::Key_F7) {
        Key->accept();
        // The save runs under the application's guard, the same action as the Gravar Entrada
        // button. Other keys fall through to the base form.
        ui::Application::guard([this] { btnSalvarClick(); });
        return;
    }
    TF_CadastroPadrao::FormKeyDown(Key);
}

void TF_EntradaNotaFiscal::FormClose()
{
    // The base close runs first. Then the pending changes of all three datasets are dropped, since
    // the datasets live in the shared module and would otherwise carry them into the next form.
    TF_CadastroPadrao::FormClose();
    // The entry not saved is dropped: the next entry form starts without its rows.
    for (data::ClientDataSet* cds : {&Cabecalho(), &Itens(), &Parcelas()})
        cds->cancelUpdates();
}
