// The product registration: its tabs, its new row and its checks before a save.
#include "FProduto.h"

#include "ItemMenu.h"
#include "Recusa.h"
#include "U_DMCadastro.h"
#include "ValidaAoSair.h"
#include "comum/U_Auxiliar.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <tuple>

namespace {

// Captions and stored values pair by position: "Sim" is stored as "S" and "Não" as "N".
const QStringList SimNao = {"Sim", "Não"};
const QStringList ValoresSimNao = {"S", "N"};

// A code edit beside its lookup, in a group of their own; the lookup is required.
ui::FieldPanel* GrupoLookup(ui::FieldPanel* Pagina, const QString& Titulo, const QString& Campo,
                            data::DataSource* Lista, const QString& Chave, const QString& Mostra,
                            ui::DBEdit*& Codigo, ui::DBLookupComboBox*& Lookup)
{
    // into writes the new edit and lookup through the caller's references, so Lookup is set for
    // the next line. The group is returned so the caller can attach its onEnter filter.
    ui::FieldPanel* grupo = Pagina->addGroup(Titulo);
    grupo->addCodeLookup(Campo, Lista, Chave, Mostra, "Código").into(Codigo, Lookup);
    ui::setTag(Lookup, 1);
    return grupo;
}

// An edit with a button beside it, in one row.
ui::DBEdit* EditComBotao(ui::FieldPanel* Pagina, const QString& Campo, const QString& Titulo,
                         const QString& Botao, ui::BitBtn*& Button)
{
    // The edit is bound to the page's data source and stretched, while the button keeps its own
    // width. Zero margins line this row up with the others, and Button comes back through the
    // reference.
    auto* linha = new QWidget;
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new ui::DBEdit(Pagina->dataSource(), Campo);
    layout->addWidget(edit, 1);
    Button = new ui::BitBtn(Botao);
    layout->addWidget(Button);
    Pagina->addRow(Titulo, linha);
    return edit;
}

} // namespace

// The pages are made first because each Cria* method fills one of them through its tbs pointer.
// The list, the menus and the signals that follow the row come after.
TF_Produto::TF_Produto(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K. - [Cadastro de Produtos]");
    resize(900, 760);
    auto* titulo = new QLabel("Cadastro de Produtos", PnlNavegacao);
    titulo->setStyleSheet("font-weight: bold; font-size: 14pt;");
    auto* campos = bind(DMCadastro->CdsProduto);
    // Kept so every page and the three connections below share the form's own source.
    m_produtos = campos->dataSource();
    // The tabs at the bottom of the data tab, in sight: a page taller than the screen scrolls.
    pgcProduto = addPages(QTabWidget::South);
    // Each page is bound to m_produtos and placed in pgcProduto.
    auto pagina = [this](const QString& titulo) { return addPage(pgcProduto, titulo, m_produtos); };
    // Made in the order of the required checks, which is that of the tabs.
    tbsGeral = pagina("&Geral");
    tbsMedidasFiscal = pagina("&Medidas/Fiscal");
    tbsEnderecamento = pagina("&Endereçamento/Outros");
    tbsEtiqueta = pagina("Inf. Etiqueta/RHP");
    CriaGeral();
    CriaMedidasFiscal();
    CriaEnderecamento();
    CriaEtiqueta();
    CriaConsulta();

    mnuAuxiliares = addMenu("&Auxiliares");
    ItemMenu(mnuAuxiliares, "&Embalagem para venda", [this] { AbreEmbalagem(); });
    ItemMenu(mnuAuxiliares, "&Linha produtos", [this] { AbreLinhaProduto(); });
    // "Sair" closes the form, and the Listagem menu gets no items.
    ItemMenu(mnuAuxiliares, "Sair", [this] { close(); });
    mnuListagem = addMenu("Listagem");

    // Moving to another row, changing its data or changing the list's state each refresh the
    // picture and both buttons.
    connect(m_produtos, &data::DataSource::scrolled, this, [this] { MostraProduto(); });
    connect(m_produtos, &data::DataSource::dataChanged, this, [this] { MostraProduto(); });
    connect(m_produtos, &data::DataSource::stateChanged, this, [this] { MostraProduto(); });
}

void TF_Produto::CriaGeral()
{
    TDMCadastro& dm = *DMCadastro;
    ui::FieldPanel* p = tbsGeral;
    edtCodigo = p->addEdit("COD_PRODUTO", "Código").readOnly().tag(3);
    edtDescricao = p->addEdit("DES_PRODUTO", "Descrição").tag(1);
    edtEmpresa = p->addEdit("COD_EMP", "Empresa").readOnly();
    edtComplemento = p->addEdit("COMPLEMENTO_DESC_PROD", "Descrição complementar do produto");
    edtCodProdForn = p->addEdit("COD_PROD_FORN", "Cód. Prod. Forn.");
    // The three groups, and the picture beside them: the page shows them all on an ordinary screen.
    auto* lado = new QWidget;
    // The groups take three parts of the width and the picture two.
    auto* colunas = new QHBoxLayout(lado);
    colunas->setContentsMargins(0, 0, 0, 0);
    p->addWide(lado);
    auto* grupos = new ui::FieldPanel(m_produtos, lado);
    colunas->addWidget(grupos, 3);
    auto* direita = new ui::FieldPanel(m_produtos, lado);
    colunas->addWidget(direita, 2);
    // The three lookup groups go into the left panel, and each fills its edit and lookup members
    // through the references.
    grpFornecedor = GrupoLookup(grupos, "&Fornecedor ", "COD_FORNECEDOR", source(dm.CdsFornecedor),
                                "COD_FORNECEDOR", "NOM_RAZAO_SOCIAL", edtFornecedor, cbxFornecedor);
    grpLinha = GrupoLookup(grupos, "&Linha de produto  ", "COD_GRUPO_PRODUTO", source(dm.CdsGrupoProduto),
                           "COD_GRUPO_PRODUTO", "DES_NOM", edtLinha, cbxLinha);
    grpSituacao = GrupoLookup(grupos, "&Situação de produto ", "COD_SIT_PRODUTO", source(dm.CdsSitProduto),
                              "COD_SIT_PRODUTO", "DES_SIT_PRODUTO", edtSituacao, cbxSituacao);
    ui::FieldPanel* imagem = direita->addGroup("  Imagem do produto  -  Para Força de Vendas   ");
    imgProduto = new ui::Image;
    imgProduto->setProportional(true);
    imgProduto->setCenter(true);
    imgProduto->setMinimumSize(160, 120);
    imagem->addRow({}, imgProduto);
    btnCarregarImagem = new ui::BitBtn("Carregar Imagem");
    btnCarregarImagem->setEnabled(false); // until a product is edited
    imagem->addRow({}, btnCarregarImagem);
    ui::onClick(btnCarregarImagem, [this] { btnCarregarImagemClick(); });

    // Each group offers what belongs to the row: the suppliers of its company, the lines of its
    // supplier.
    ui::onEnter(grpFornecedor, [] {
        // Entering the supplier group narrows CdsFornecedor to the product's company, so company 1
        // gives "COD_EMP = 1". The filter stays on until FormClose.
        data::ClientDataSet& produtos = DMCadastro->CdsProduto;
        FiltraDataSet(DMCadastro->CdsFornecedor,
                      "COD_EMP = " + QString::number(produtos.field("COD_EMP").asInteger()));
    });
    ui::onEnter(grpLinha, [] {
        data::ClientDataSet& produtos = DMCadastro->CdsProduto;
        // With a supplier chosen, company 1 and supplier 25 give "COD_EMP = 1 and COD_FORNECEDOR =
        // 25"; with no supplier, only the company applies.
        QString filtro = "COD_EMP = " + QString::number(produtos.field("COD_EMP").asInteger());
        if (!produtos.field("COD_FORNECEDOR").isNull())
            filtro +=
                " and COD_FORNECEDOR = " + QString::number(produtos.field("COD_FORNECEDOR").asInteger());
        FiltraDataSet(DMCadastro->CdsGrupoProduto, filtro);
    });
}

void TF_Produto::CriaMedidasFiscal()
{
    ui::FieldPanel* fiscal = tbsMedidasFiscal->addGroup("  &Informações Fiscais  ");
    edtNcm = fiscal->addEdit("NCM", "N C M").tag(1);
    fiscal->addRow({}, new QLabel("* NCM-obrigatoriamente tem 8 digitos."));
    edtCodBarra = fiscal->addEdit("COD_BARRA", "Código de Barras (GTIN)").tag(1);
    fiscal->addRow({}, new QLabel("* GTIN - [8]  [12]  [13]  [14]"));
    edtIpi = fiscal->addEdit("PER_IPI", "% IPI");
    rdgLote = fiscal->addRadioGroup("ESTOQUEPORLOTE", SimNao, ValoresSimNao, " Controle por lote  ").tag(1);
    rdgOrigem = fiscal
                    ->addRadioGroup("ORIGEM",
                                    {"Nacional", "Importado adquirido no mercado interno",
                                     "Importado adquirido no mercado externo"},
                                    {"NC", "II", "IE"}, " Origem do produto  ")
                    .tag(1);
    rdgIsento =
        fiscal->addRadioGroup("ISENTO_PISCOFINS", SimNao, ValoresSimNao, " Isento de PIS/COFINS  ").tag(1);
    rdgCestaBasica =
        fiscal->addRadioGroup("CESTA_BASICA", SimNao, ValoresSimNao, "  Cesta Básica - Legislação  ").tag(1);
    ui::FieldPanel* medidas = tbsMedidasFiscal->addGroup("&Medidas");
    edtQtdUndCx = medidas->addEdit("QTD_UND_CX", "Fator de conversão").tag(1);
    // The conversion factor and the box cubage are shown but not editable, so a new row keeps the
    // values from the insert defaults.
    edtQtdUndCx->setEnabled(false);
    edtPesoUnitario = medidas->addEdit("VLR_PESO_UNITARIO", "Valor peso unitario").tag(1);
    edtCubagem = medidas->addEdit("VLR_CUBAGEM_CX", "Valor cubagem caixa").tag(1);
    edtCubagem->setEnabled(false);

    // On leaving the edit, the NCM text must be exactly 8 characters, so "1234567" and "123456789"
    // are both refused. The save repeats a length check.
    ValidaAoSair(*this, edtNcm, TCampoRecusado::Mantem, [this] {
        return edtNcm->text().size() == 8 ? QString()
                                          : QStringLiteral("NCM, obrigatoriamente possui 8 digitos");
    });
}

void TF_Produto::CriaEnderecamento()
{
    ui::FieldPanel* p = tbsEnderecamento;
    edtRua = p->addEdit("RUA", "Rua").tag(1);
    edtBloco = p->addEdit("BLOCO", "Bloco").tag(1);
    edtNivel = p->addEdit("NIVEL", "Nível").tag(1);
    mmoInfTecnica = p->addMemo("INF_TECNICA", "  Informação Técnica do Produto  ");
    // Each caption ends with the code it stores; for example, "Brinde (BD)" stores "BD".
    rdgTipoProduto = p->addRadioGroup("TIPO_PROD",
                                      {"Produto Acabado (Venda/Revenda) (PA)", "Matéria Prima (MP)",
                                       "Material Escritório (ME)", "Material Consumo (MC)", "Brinde (BD)"},
                                      {"PA", "MP", "ME", "MC", "BD"}, " Tipo de Produto  ")
                         .tag(1);
    rdgEnviarMobile =
        p->addRadioGroup("ENVIARFORCAVENDAS", SimNao, ValoresSimNao, " Enviar p/ Mobile ").tag(1);
    edtEstoqueIdeal = p->addEdit("EST_IDEAL", "Estoque Ideal").tag(1);
}

void TF_Produto::CriaEtiqueta()
{
    ui::FieldPanel* p = tbsEtiqueta;
    edtNumCirurgico = p->addEdit("NUM_CIRURGICO", "Núm. Cirúrgico");
    edtComprimentoFio = p->addEdit("COMPRIMENTO_FIO", "Comprimento Fio");
    edtCurvaturaAgulha = p->addEdit("TIPO_AGULHA", "Curvatura da Agulha");
    edtComprimentoAgulha = p->addEdit("COMPRIMENTO_AGULHA", "Comprimento Agulha");
    edtCor = p->addEdit("COR_FIO", "Cor");
    // EditComBotao fills btnCaminhoImagem and btnCaminhoAgulha through the references before the
    // onClick calls below use them.
    edtCaminhoImagem = EditComBotao(p, "CAMINHO_IMAGEM", "Imagem", "Carregar Caminho", btnCaminhoImagem);
    edtCaminhoAgulha = EditComBotao(p, "CAMINHO_IMAGEM_TP_AGULHA", "Imagem tipo agulha", "Carregar Caminho",
                                    btnCaminhoAgulha);
    edtRangeFio = p->addEdit("RANGE_FIO", "Valor Referência FIO");
    edtRangeResistencia = p->addEdit("RANGE_RESISTENCIA", "Valor Referência RESISTÊNCIA");
    edtRangeEncastoamento = p->addEdit("RANGE_ENCASTOAMENTO", "Valor Referência ENCASTOAMENTO");
    // One method serves both buttons, each passing the field it fills.
    ui::onClick(btnCaminhoImagem, [this] { CarregarCaminho("CAMINHO_IMAGEM"); });
    ui::onClick(btnCaminhoAgulha, [this] { CarregarCaminho("CAMINHO_IMAGEM_TP_AGULHA"); });
}

void TF_Produto::CriaConsulta()
{
    // Four kinds of search; the default kind 1 starts the search on "Descrição".
    listColumns(
        {"COD_PRODUTO", "DES_PRODUTO", "COD_PROD_FORN", "COMPLEMENTO_DESC_PROD", "QTD_UND_CX", "QTD_EST"});
    Pesquisa =
        new TPesquisaLista(Consulta, DMCadastro->CdsProduto, "Digite os dados iniciais para a consulta",
                           {{"Código produto", "COD_PRODUTO"},
                            {"Descrição", "DES_PRODUTO"},
                            {"Cód. Prod. do Fornecedor", "COD_PROD_FORN"},
                            {"Descrição Complementar", "COMPLEMENTO_DESC_PROD"}});
    btnCopiar = new ui::BitBtn("&Copiar produto");
    // The search inserts itself at the top of the layout, so the copy button ends up below it.
    Consulta->layout()->addWidget(btnCopiar);
    ui::onClick(btnCopiar, [this] { btnCopiarClick(); });
}

void TF_Produto::FormShow()
{
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    // CadastroAposInserir runs first. The code edit is then opened when the company's
    // DIGITA_COD_PRODUTO is "S", and the defaults follow: company 1, the two decimals, zero for
    // the address, IPI and ideal stock, "N" for lot control, "NC" origin, "S" for mobile and "PA"
    // type.
    install(produtos.afterInsert, [this, &produtos] {
        CadastroAposInserir();
        // Typed codes: the first new product keeps its counted code, later ones start without one
        // (counted at the save when left empty).
        if (DMCadastro->ChavesEmpresa().DIGITA_COD_PRODUTO == u"S")
            edtCodigo->setReadOnly(false);
        produtos.field("COD_EMP").setValue(1);
        produtos.field("QTD_UND_CX").setValue(db::Decimal(1, 0));
        produtos.field("VLR_CUBAGEM_CX").setValue(db::Decimal(1, 2));
        for (const char* campo : {"RUA", "BLOCO", "PER_IPI", "EST_IDEAL", "NIVEL"})
            produtos.field(campo).setValue(0);
        produtos.field("ESTOQUEPORLOTE").setValue("N");
        produtos.field("ORIGEM").setValue("NC");
        produtos.field("ENVIARFORCAVENDAS").setValue("S");
        produtos.field("TIPO_PROD").setValue("PA");
    });
    // Starting an edit turns the picture button on; a product with DAT_MOVIMENTO set only draws a
    // warning.
    install(produtos.beforeEdit, [this, &produtos] {
        btnCarregarImagem->setEnabled(true);
        if (!produtos.field("DAT_MOVIMENTO").isNull())
            ui::showMessage(
                "Atenção!!! Produto já se encontra em movimentação de notas fiscal"); // and the edit goes on
    });
    // Saves go through ChecaAntesGravar, which runs the standard hook before its own checks.
    install(produtos.beforePost, [this] { ChecaAntesGravar(); });
    TF_CadastroPadrao::FormShow();
    // Shows the picture and the button states for the row the base set-up leaves current.
    MostraProduto();
}

void TF_Produto::FormClose()
{
    // The base close runs first, and then the two filters set on entering the groups are dropped.
    TF_CadastroPadrao::FormClose();
    // Later readers of the shared lists (the order form, the lookups) see every row.
    DMCadastro->CdsFornecedor.setFiltered(false);
    DMCadastro->CdsGrupoProduto.setFiltered(false);
}

void TF_Produto::ChecaAntesGravar()
{
    // Each failing check hands its field and message to RecusaCampo, in this order: code, units,
    // NCM, units again.
    CadastroAntesGravar();
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    data::Field& codigo = produtos.field("COD_PRODUTO");
    // ErroCodigoProduto answers an empty string when it accepts the code.
    if (const QString erro = ErroCodigoProduto(codigo.asInteger()); !erro.isEmpty())
        RecusaCampo(codigo, erro);
    data::Field& unidades = produtos.field("QTD_UND_CX");
    // Converted to an integer: its whole part.
    const qint64 inteiro = unidades.asDecimal().truncated(0).mantissa();
    if (inteiro < 0)
        RecusaCampo(unidades, "A quantidade de unidade por caixa deve ser maior que 0(zero).");
    data::Field& ncm = produtos.field("NCM");
    // The stored NCM is checked by length only: fewer than 8 characters is refused.
    if (ncm.asString().size() < 8)
        RecusaCampo(ncm, "O NCM precisa conter 8 digitos");
    if (inteiro < 1)
        RecusaCampo(unidades, "Quantidade deve ser maior que zero");
}

void TF_Produto::MostraProduto()
{
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    // With the list closed, the picture is cleared and copying is turned off; the picture button
    // is left as it is.
    if (!produtos.isActive()) {
        imgProduto->clear();
        btnCopiar->setEnabled(false);
        return;
    }
    // After every move of the list, however it moved.
    CarregaImagemBlob(produtos, "IMAGEM", *imgProduto);
    // Copying needs a browsed, non-empty list, so it is never on during an insert or an edit.
    btnCopiar->setEnabled(produtos.state() == data::State::Browse && !produtos.isEmpty());
    // The picture can be stored from the start of an edit until one is stored.
    if (produtos.state() != data::State::Edit)
        btnCarregarImagem->setEnabled(false);
}
