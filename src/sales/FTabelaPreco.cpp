/*
 * Lists the price rows of the sale table held in Filtro and leads the user to a price or promotion
 * dialog for one product. The product is chosen in CdsLocal, a one-field set shared by the code
 * edit, the name combo and the F3 lookup. btnOkClick checks the product against the company's
 * product list and its sale situation, opens the dialog, reloads the price rows and clears the
 * choice. FormShow keeps the company and table from Filtro and turns on the data sources the
 * constructor left off, and FormClose reruns the sale price procedure.
 */
#include "FTabelaPreco.h"

#include "FTabelaPrecoItem.h"
#include "FTabelaPrecoItemPromocao.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "comum/forms/U_ExportacaoBasico.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Events.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

TF_TabelaPreco::TF_TabelaPreco(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Tabela de preço dos produtos]");
    resize(900, 640);
    // Only the Cadastro tab is shown, without the navigator; the work goes through the product box
    // and the grid.
    PageControl1->setTabVisible(PageControl1->indexOf(Consulta), false);
    DBNavigator1->hide();

    DspTabelaPreco.setDataSet(&DMCadastro->SdsTabelaPreco);
    CdsTabelaPreco.setProvider(&DspTabelaPreco);
    DeclaraCamposComo(CdsTabelaPreco, DMCadastro->CdsTabelaPreco);
    using enum data::FieldType;
    // These lookups give the grid three names: the product by its code, the package by product and
    // package, and the sale table by company and table.
    CdsTabelaPreco.addLookupField("DES_PRODUTO", String, 40, "COD_PRODUTO", DMCadastro->CdsProduto,
                                  "COD_PRODUTO", "DES_PRODUTO");
    CdsTabelaPreco.addLookupField("DES_EMBALAGEM", String, 10, "COD_PRODUTO;COD_EMBALAGEM",
                                  DMCadastro->CdsEmbalagem, "COD_PRODUTO;COD_EMBALAGEM", "DES_EMBALAGEM");
    CdsTabelaPreco.addLookupField("DES_TABELA_VENDA", String, 40, "COD_EMP;COD_TABELA_VENDA",
                                  DMCadastro->CdsTabelaVenda, "COD_EMP;COD_TABELA_VENDA", "DES_NOM");
    // Price rows are kept in COD_PROD_EMB order.
    CdsTabelaPreco.setIndexFieldNames("COD_PROD_EMB");
    // CdsLocal has only this field. edtCodigo and cbxProduto both edit it, so typing a code or
    // picking a name sets the same value.
    CdsLocal.addField("COD_PRODUTO", Integer);

    // Shown only once the form has read them (the base set-up leaves them alone).
    dsTabelaPreco = source(CdsTabelaPreco);
    dsProdutoTab = source(DMCadastro->cdsProdutoTab);
    dsLocal = source(CdsLocal);
    for (data::DataSource* ds : {dsTabelaPreco, dsProdutoTab, dsLocal})
        ds->setEnabled(false);

    auto* tela = new QWidget;
    auto* linhas = new QVBoxLayout(tela);
    rdgCadastrar = new ui::RadioGroup(" Cadastrar preços ");
    rdgCadastrar->setItems({"Normal(Á Vista)", "Promoções"});
    rdgCadastrar->setColumns(2);
    rdgCadastrar->setItemIndex(0);
    linhas->addWidget(rdgCadastrar);
    linhas->addWidget(new QLabel("Tabela de venda "));
    dbtTabela = new ui::DBText(dsTabelaPreco, "DES_TABELA_VENDA");
    QFont negrito = dbtTabela->font();
    negrito.setBold(true);
    dbtTabela->setFont(negrito);
    linhas->addWidget(dbtTabela);

    grpProduto = new QGroupBox("&Produto ");
    auto* produto = new QFormLayout(grpProduto);
    auto* aviso =
        new QLabel("Produtos que não estiverem tributados para as operações de código: 2, 4 e 5 não "
                   "serão listados. Portanto não será possível precificá-los");
    aviso->setWordWrap(true);
    aviso->setFont(negrito);
    aviso->setStyleSheet("color: red");
    produto->addRow(aviso);
    edtCodigo = new ui::DBEdit(dsLocal, "COD_PRODUTO");
    produto->addRow("Código", edtCodigo);
    cbxProduto = new ui::DBLookupComboBox;
    cbxProduto->setListSource(dsProdutoTab);
    cbxProduto->setKeyField("COD_PRODUTO");
    cbxProduto->setListField("DES_PRODUTO");
    cbxProduto->setDataField("COD_PRODUTO");
    cbxProduto->setDataSource(dsLocal);
    produto->addRow("Descrição produto", cbxProduto);
    auto* botoes = new QHBoxLayout;
    btnOk = new ui::BitBtn("&OK");
    btnAtualiza = new ui::BitBtn;
    btnAtualiza->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnAtualiza->setToolTip("Click aqui para atualizar os dados dos produtos cadastrados");
    botoes->addWidget(btnOk);
    botoes->addWidget(btnAtualiza);
    botoes->addStretch();
    produto->addRow(botoes);
    linhas->addWidget(grpProduto);

    grdPrecos = new ui::DBGrid;
    using G = ui::DBGrid;
    grdPrecos->setOptions(G::Titles | G::Indicator | G::ColumnResize | G::ColLines | G::RowLines | G::Tabs |
                          G::RowSelect);
    grdPrecos->setDataSource(dsTabelaPreco);
    grdPrecos->addColumn("COD_PROD_EMB", "Produto");
    grdPrecos->addColumn("DES_PRODUTO", "Descrição ");
    grdPrecos->addColumn("DES_EMBALAGEM", "Embalagem");
    for (const char* campo : {"VLR_PRECO_AVISTA", "PER_DESC", "DAT_PROMOCAO", "PER_DESC_PROMOCAO",
                              "VLR_PRC_ENTEPENULTIMO", "VLR_PRC_PENULTIMO", "VLR_PRC_ULTIMO"})
        grdPrecos->addColumn(campo);
    // The promotion status column is added hidden; as the last column added, its index is
    // gridColumnCount() - 1.
    ui::GridColumn status = grdPrecos->column(grdPrecos->addColumn("TIP_STA_PROMOCAO"));
    status.visible = false;
    grdPrecos->setColumn(grdPrecos->gridColumnCount() - 1, status);
    linhas->addWidget(grdPrecos, 1);
    mnuPrecos = new QMenu(grdPrecos);
    ExportarExcel = mnuPrecos->addAction("&Exportar para Excel");
    mnuPrecos->addSeparator();
    ApagarItem = mnuPrecos->addAction("&Apagar item");
    grdPrecos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPrecos, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { mnuPrecos->popup(grdPrecos->viewport()->mapToGlobal(at)); });
    // The grid takes the height of the tab.
    ScrollBox1->hide();
    Cadastro->layout()->addWidget(tela);

    connect(ExportarExcel, &QAction::triggered, this,
            [this] { ui::Application::guard([this] { ExportaGrade(*grdPrecos); }); });
    connect(ApagarItem, &QAction::triggered, this,
            [this] { ui::Application::guard([this] { ApagarItemClick(); }); });
    ui::onClick(btnOk, [this] { btnOkClick(); });
    ui::onClick(btnAtualiza, [] { DMCadastro->cdsProdutoTab.refresh(); });
    // F3 on the code edit, the combo, the OK button or the grid opens the product lookup.
    auto f3 = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_F3)
            ui::Application::guard([this] { ConsultaProduto(); });
    };
    for (QWidget* w : std::initializer_list<QWidget*>{edtCodigo, cbxProduto, btnOk})
        ui::onKeyRelease(w, f3);
    grdPrecos->onKeyRelease = f3;
}

void TF_TabelaPreco::FormShow()
{
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    // The product set behind the DES_PRODUTO lookup is reread when it is already open, so products
    // added elsewhere show their names.
    if (produtos.isActive())
        produtos.refresh();
    else
        produtos.open();
    install(CdsTabelaPreco.afterInsert, [this] {
        grpProduto->setEnabled(true);
        // Focus moves only when the code edit is visible, since a hidden widget cannot take it.
        if (edtCodigo->isVisible())
            edtCodigo->setFocus();
    });
    install(CdsTabelaPreco.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();

    // Company and table are kept as they are at show time. btnOkClick and the dialogs use these
    // kept values, while ConsultaProduto reads Filtro again.
    m_CodEmp = Filtro.CodEmp;
    m_CodTabelaVenda = Filtro.CodTabelaVenda;
    if (!DMCadastro->CdsTabelaVenda.isActive())
        DMCadastro->CdsTabelaVenda.open();
    LePrecos(CdsTabelaPreco, m_CodEmp, m_CodTabelaVenda);
    dsTabelaPreco->setEnabled(true);

    dsProdutoTab->setEnabled(true);
    for (data::ClientDataSet* cds : {&DMCadastro->cdsProdutoTab, &DMCadastro->CdsEmbalagem})
        if (!cds->isActive())
            cds->open();
    dsLocal->setEnabled(true);
    // The local set is created only once, so showing the form again keeps the product being typed.
    if (!CdsLocal.isActive())
        CdsLocal.createDataSet();
}

void TF_TabelaPreco::FormClose()
{
    TF_CadastroPadrao::FormClose();
    // The unit sale prices follow the general table, however the form is left.
    ui::Application::guard([] {
        data::StoredProc& calcula = DMCadastro->spCalculaPrcVnd;
        calcula.params().param("COD_EMP").setValue(1);
        calcula.execProc();
    });
}

void TF_TabelaPreco::LimpaProduto()
{
    // There is nothing to clear when the set is empty and not being edited. Otherwise the code is
    // cleared and posted, which leaves one row with a null product that btnOkClick reads as no
    // choice.
    if (!CdsLocal.isEditing()) {
        if (CdsLocal.isEmpty())
            return;
        CdsLocal.edit();
    }
    CdsLocal.field("COD_PRODUTO").clear();
    CdsLocal.post();
    edtCodigo->setFocus();
}

void TF_TabelaPreco::btnOkClick()
{
    // A code still being typed is posted first, so the value read below is the one on screen.
    if (CdsLocal.isEditing())
        CdsLocal.post();
    const db::Value codigo = CdsLocal.isEmpty() ? db::Value() : CdsLocal.field("COD_PRODUTO").value();
    if (codigo.isNull()) {
        edtCodigo->setFocus();
        return;
    }
    data::ClientDataSet& produtos = DMCadastro->cdsProdutoTab;
    // The product must be in cdsProdutoTab for the kept company; when it is not, the choice is
    // cleared before MensagemAborta.
    if (!produtos.locate("COD_EMP;COD_PRODUTO", {m_CodEmp, codigo})) {
        LimpaProduto();
        MensagemAborta("Produto não foi encontrado.");
    }
    data::ClientDataSet& situacoes = DMCadastro->CdsSitProduto;
    situacoes.close();
    situacoes.setFiltered(false);
    // The situation set is reduced to the product's own situation. A product with no situation
    // skips the check, and one whose situation has SIT_VENDA S is refused.
    situacoes.setFilter("COD_SIT_PRODUTO = " +
                        QString::number(produtos.field("COD_SIT_PRODUTO").asInteger()));
    situacoes.setFiltered(true);
    situacoes.open();
    if (!produtos.field("COD_SIT_PRODUTO").isNull() && !situacoes.isEmpty() &&
        situacoes.field("SIT_VENDA").asString() == "S") {
        LimpaProduto();
        MensagemAborta("Produto está desabilitado para venda.");
    }
    // The price rows are reloaded after the dialog closes so the grid shows what it wrote, and the
    // choice is then cleared for the next product.
    AbreDialogo();
    LePrecos(CdsTabelaPreco, m_CodEmp, m_CodTabelaVenda);
    LimpaProduto();
    data::ClientDataSet& embalagens = DMCadastro->CdsEmbalagem;
    // CdsEmbalagem, which the DES_EMBALAGEM lookup reads, is unfiltered and refreshed after the
    // dialog.
    embalagens.setFiltered(false);
    embalagens.refresh();
}

void TF_TabelaPreco::AbreDialogo()
{
    std::unique_ptr<TF_TabelaPrecoProduto> dialogo;
    // Item 1 of rdgCadastrar is Promoções, which gives the promotion dialog; item 0 gives the
    // normal price dialog.
    if (rdgCadastrar->itemIndex() == 1)
        dialogo = std::make_unique<TF_TabelaPrecoItemPromocao>(m_CodEmp, m_CodTabelaVenda);
    else
        dialogo = std::make_unique<TF_TabelaPrecoItem>(m_CodEmp, m_CodTabelaVenda);
    dialogo->showModal(); // OK has written the rows
}

void TF_TabelaPreco::ApagarItemClick()
{
    // Nothing happens without a current grid column or with no price rows. Otherwise the removal
    // is handed to AplicaTudoOuNada.
    if (grdPrecos->currentColumn() < 0 || CdsTabelaPreco.isEmpty())
        return;
    CdsTabelaPreco.remove();
    AplicaTudoOuNada(CdsTabelaPreco);
}

void TF_TabelaPreco::ConsultaProduto()
{
    // The lookup runs only once a company and a sale table are set; -1 in either stops it.
    if (Filtro.CodEmp == -1 || Filtro.CodTabelaVenda == -1)
        return;
    // The lookup hands over no product (-1, or 0 from an empty list) when nothing was chosen.
    if (!DMAcao->actConProduto->execute() || Filtro.CodProduto <= 0)
        return;
    // An insert already under way is kept. Otherwise an empty set gets a new row and a filled one
    // is edited in place.
    if (CdsLocal.state() != data::State::Insert) {
        if (CdsLocal.isEmpty())
            CdsLocal.insert();
        else
            CdsLocal.edit();
    }
    CdsLocal.field("COD_PRODUTO").setValue(Filtro.CodProduto);
}
