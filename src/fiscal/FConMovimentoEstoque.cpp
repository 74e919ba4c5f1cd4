/*
 * Shows the logged company's products with their stock and lets the user add to it or take from
 * it, in a mode fixed at construction: per product and package, or per lot of lot-controlled
 * finished products. The constructor builds the chosen mode's fields, search expressions and grid
 * columns. An entry or exit asks for a quantity, writes it through GravaMovimento, then rereads
 * the list and returns to the row that was current. Product mode also runs spGravaEstoque on each
 * show and prints the movements of the minutes typed in the toolbar.
 */
#include "FConMovimentoEstoque.h"

#include "MovimentoEstoque.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/forms/U_ExportacaoBasico.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Events.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <optional>
#include <span>

namespace {

// The products of the logged company kept per product, one row a sale package. A package of 0
// units shows no boxes instead of failing the list.
const char* const ConsultaMovimento = "SELECT\n"
                                      "PRODUTO.COD_PRODUTO,\n"
                                      "(PRODUTO.COD_PRODUTO || EMBALAGEM.COD_EMBALAGEM) AS COD_PROD_EMB,\n"
                                      "PRODUTO.DES_PRODUTO,\n"
                                      "COMPLEMENTO_DESC_PROD,\n"
                                      "COD_PROD_FORN,\n"
                                      "EMBALAGEM.COD_EMBALAGEM,\n"
                                      "EMBALAGEM.DES_EMBALAGEM,\n"
                                      "EMBALAGEM.QTD_A_RETIRAR,\n"
                                      "PRODUTO.QTD_A_FATURAR,\n"
                                      "PRODUTO.QTD_EST,\n"
                                      "(PRODUTO.QTD_EST/NULLIF(EMBALAGEM.QTD_A_RETIRAR, 0)) AS QTD_CAIXA,\n"
                                      "PRODUTO.VLR_CUE\n"
                                      "FROM\n"
                                      "EMPRESA\n"
                                      "INNER JOIN PRODUTO ON (EMPRESA.COD_EMP = PRODUTO.COD_EMP)\n"
                                      "INNER JOIN EMBALAGEM ON ((PRODUTO.COD_EMP = EMBALAGEM.COD_EMP)\n"
                                      "AND (PRODUTO.COD_PRODUTO = EMBALAGEM.COD_PRODUTO))\n"
                                      "AND PRODUTO.estoqueporlote = 'N'\n"
                                      "AND PRODUTO.COD_EMP = :COD_EMP";

// The lots of the logged company's lot-controlled finished products, one row a package and lot.
const char* const ConsultaMovimentoLote =
    "SELECT\n"
    "PRODUTO.COD_PRODUTO,\n"
    "PRODUTO.COD_PROD_FORN,\n"
    "(PRODUTO.COD_PRODUTO || EMBALAGEM.COD_EMBALAGEM) AS COD_PROD_EMB,\n"
    "PRODUTO.DES_PRODUTO,\n"
    "EMBALAGEM.COD_EMBALAGEM,\n"
    "EMBALAGEM.DES_EMBALAGEM,\n"
    "EMBALAGEM.QTD_A_RETIRAR,\n"
    "PRODUTO.QTD_A_FATURAR,\n"
    "PRODUTO.QTD_EST AS QTDTOT,\n"
    "COALESCE(ESTOQUE_LOTE_VENDA.QTD_EST,0) AS QTD_EST,\n"
    "COALESCE(ESTOQUE_LOTE_VENDA.QTD_UTILIZADA,0) AS QTD_UTI,\n"
    "COALESCE(estoque_lote_venda.qtd_est,0) - COALESCE(estoque_lote_venda.qtd_utilizada,0) AS QTD_DISP,\n"
    "PRODUTO.VLR_CUE,\n"
    "estoque_lote_venda.cod_lote\n"
    "FROM\n"
    "EMPRESA\n"
    "INNER JOIN PRODUTO ON (EMPRESA.COD_EMP = PRODUTO.COD_EMP)\n"
    "INNER JOIN EMBALAGEM ON ((PRODUTO.COD_EMP = EMBALAGEM.COD_EMP)\n"
    "AND (PRODUTO.COD_PRODUTO = EMBALAGEM.COD_PRODUTO))\n"
    "INNER JOIN estoque_lote_venda ON (estoque_lote_venda.cod_produto = produto.cod_produto)\n"
    "AND PRODUTO.estoqueporlote = 'S'\n"
    "AND PRODUTO.tipo_prod = 'PA'\n"
    "AND PRODUTO.COD_EMP = :COD_EMP";

// Shown when the quantity dialog was cancelled, held no number, or came to zero after rounding.
const QString QuantidadeInvalida = QString::fromUtf8("Não foi digitado um valor válido!!!");

// A grid column: field, title (empty: the field's label), width (-1: the field's), shown.
struct TColunaGrade
{
    const char* Campo;
    const char* Titulo;
    int Largura;
    bool Visivel;
};

} // namespace

// m_lote picks the query, the fields, the grid columns and the key a movement returns to.
TF_ConMovimentoEstoque::TF_ConMovimentoEstoque(bool Lote, QWidget* parent)
    : TF_ConBasico(parent), m_lote(Lote)
{
    resize(1000, 560);
    using enum data::FieldType;
    // Quantity fields are decimals titled by Titulo or, without one, by their own name; product
    // mode keeps 3 decimals, while the lot's QTD_EST, QTD_UTI and QTD_DISP keep 6.
    auto quantidade = [this](const char* Nome, int Escala, const char* Titulo = nullptr) {
        Coluna(Nome, Decimal, 0, Escala, Titulo ? QString::fromUtf8(Titulo) : QString(Nome));
    };
    if (!Lote) {
        setWindowTitle(QString::fromUtf8("Z.V.K - [Movimentação de estoque dos produtos]"));
        Coluna("COD_PRODUTO", Integer, 0, 0, QString::fromUtf8("Cód. Produto")).setRequired(true);
        Coluna("DES_PRODUTO", String, 40, 0, QString::fromUtf8("Descrição do produto"));
        Coluna("COMPLEMENTO_DESC_PROD", String, 65, 0, "Desc. Complementar");
        Coluna("COD_PROD_FORN", String, 20, 0, QString::fromUtf8("Cód. Fornecedor"));
        Coluna("COD_PROD_EMB", String, 22, 0, "Produto").setRequired(true);
        Coluna("COD_EMBALAGEM", Integer, 0, 0, "COD_EMBALAGEM").setRequired(true);
        Coluna("DES_EMBALAGEM", String, 10, 0, "Embalagem");
        quantidade("QTD_EST", 3, "Qtd. estoque");
        quantidade("QTD_A_RETIRAR", 3, "Qtd. reserva");
        quantidade("VLR_CUE", 3);
        quantidade("QTD_A_FATURAR", 3, "Qtd. a faturar");
    } else {
        setWindowTitle(QString::fromUtf8("Z.V.K - [Movimentação de estoque dos produtos por lote]"));
        // Lot-mode fields are titled by their own names; the grid table below gives the shown ones
        // readable titles.
        for (const char* nome : {"COD_PRODUTO", "COD_EMBALAGEM"})
            Coluna(nome, Integer, 0, 0, nome).setRequired(true);
        Coluna("COD_PROD_EMB", String, 22, 0, "COD_PROD_EMB").setRequired(true);
        Coluna("DES_PRODUTO", String, 40, 0, "DES_PRODUTO");
        Coluna("DES_EMBALAGEM", String, 10, 0, "DES_EMBALAGEM");
        for (const char* nome : {"QTD_A_RETIRAR", "QTD_A_FATURAR", "VLR_CUE", "QTDTOT"})
            quantidade(nome, 3);
        Coluna("COD_LOTE", String, 20, 0, "COD_LOTE").setRequired(true);
        Coluna("COD_PROD_FORN", String, 20, 0, "COD_PROD_FORN");
        for (const char* nome : {"QTD_EST", "QTD_UTI", "QTD_DISP"})
            quantidade(nome, 6);
    }

    // A search names each column as the query computes it: a name alone is ambiguous between the
    // joined tables, and a computed column has no name the database knows.
    ExpressaoCampo = {{"COD_PRODUTO", "PRODUTO.COD_PRODUTO"},
                      {"COD_PROD_EMB", "(PRODUTO.COD_PRODUTO || EMBALAGEM.COD_EMBALAGEM)"},
                      {"DES_PRODUTO", "PRODUTO.DES_PRODUTO"},
                      {"COMPLEMENTO_DESC_PROD", "PRODUTO.COMPLEMENTO_DESC_PROD"},
                      {"COD_PROD_FORN", "PRODUTO.COD_PROD_FORN"},
                      {"COD_EMBALAGEM", "EMBALAGEM.COD_EMBALAGEM"},
                      {"DES_EMBALAGEM", "EMBALAGEM.DES_EMBALAGEM"},
                      {"QTD_A_RETIRAR", "EMBALAGEM.QTD_A_RETIRAR"},
                      {"QTD_A_FATURAR", "PRODUTO.QTD_A_FATURAR"},
                      {"VLR_CUE", "PRODUTO.VLR_CUE"},
                      {"QTD_EST", "PRODUTO.QTD_EST"}};
    // These columns exist only in the lot query, so their expressions are added only in lot mode;
    // QTDTOT is the product's whole stock, and QTD_DISP is stock less used, e.g. 50 - 20 = 30.
    if (Lote)
        ExpressaoCampo.insert({{"QTDTOT", "PRODUTO.QTD_EST"},
                               {"QTD_EST", "COALESCE(ESTOQUE_LOTE_VENDA.QTD_EST, 0)"},
                               {"QTD_UTI", "COALESCE(ESTOQUE_LOTE_VENDA.QTD_UTILIZADA, 0)"},
                               {"QTD_DISP", "(COALESCE(ESTOQUE_LOTE_VENDA.QTD_EST, 0) - "
                                            "COALESCE(ESTOQUE_LOTE_VENDA.QTD_UTILIZADA, 0))"},
                               {"COD_LOTE", "ESTOQUE_LOTE_VENDA.COD_LOTE"}});

    const TColunaGrade semLote[] = {{"COD_PRODUTO", "", -1, true},
                                    {"DES_PRODUTO", "", 200, true},
                                    {"COMPLEMENTO_DESC_PROD", "", 250, true},
                                    {"COD_PROD_EMB", "Cód + Emb.", 70, true},
                                    {"COD_EMBALAGEM", "", -1, false},
                                    {"DES_EMBALAGEM", "", -1, true},
                                    {"QTD_EST", "", -1, true},
                                    {"QTD_A_FATURAR", "", -1, true},
                                    {"COD_PROD_FORN", "", -1, true}};
    const TColunaGrade comLote[] = {{"COD_PRODUTO", "Código", 60, true},
                                    {"COD_PROD_EMB", "", -1, false},
                                    {"DES_PRODUTO", "Descrição do produto", -1, true},
                                    {"COD_PROD_FORN", "Cód. Produto", -1, true},
                                    {"COD_EMBALAGEM", "", -1, false},
                                    {"DES_EMBALAGEM", "Embal.", -1, true},
                                    {"QTD_A_RETIRAR", "", -1, false},
                                    {"QTD_A_FATURAR", "Qtd. Reservado", -1, false},
                                    {"VLR_CUE", "", -1, false},
                                    {"QTDTOT", "Qtd. Total", 60, true},
                                    {"QTD_EST", "Qtd.", 60, true},
                                    {"QTD_UTI", "Qtd. Utilizada", 85, true},
                                    {"QTD_DISP", "Qtd. Disponível ", 95, true},
                                    {"COD_LOTE", "Núm. Lote", -1, true}};
    // Columns go into the grid in table order; COD_EMBALAGEM and COD_PROD_EMB are hidden but stay
    // in the dataset, where Movimenta and the list's key read them.
    for (const TColunaGrade& c :
         Lote ? std::span<const TColunaGrade>(comLote) : std::span<const TColunaGrade>(semLote)) {
        dbgrdConsulta->addColumn(c.Campo, QString::fromUtf8(c.Titulo), c.Largura);
        if (!c.Visivel)
            dbgrdConsulta->setColumnVisible(c.Campo, false);
    }

    btnEntrada = BotaoBarra("&Entrada de produto", "Entrada na quantidade de produtos");
    btnSaida = BotaoBarra(QString::fromUtf8("&Saída de produto"), "Saida na quantidade de produtos");
    ui::onClick(btnEntrada, [this] { btnEntradaClick(); });
    ui::onClick(btnSaida, [this] { btnSaidaClick(); });
    if (!Lote) {
        Button1 = new ui::Button(QString::fromUtf8("Imprimir Movimentação"), ToolBar1);
        edtMin = new ui::Edit(ToolBar1);
        edtMin->setText("10");
        edtMin->setFixedWidth(40);
        edtMin->setKeyFilter([](QChar Tecla, const QString&) {
            // Only digits and backspace (character 8) pass; any other key is turned into a null
            // character. edtMin starts at "10", so the print covers the last 10 minutes until the
            // user changes it.
            return (Tecla >= u'0' && Tecla <= u'9') || Tecla == QChar(8) ? Tecla : QChar();
        });
        auto* linha = static_cast<QHBoxLayout*>(ToolBar1->layout());
        // The toolbar's last item is its stretch; inserting at count - 1 and moving on puts the
        // button, "dos últimos", the minutes and "min" in that order after the existing buttons.
        int posicao = linha->count() - 1; // before the stretch
        for (QWidget* w : std::initializer_list<QWidget*>{
                 Button1, new QLabel(QString::fromUtf8("dos últimos")), edtMin, new QLabel("min")})
            linha->insertWidget(posicao++, w);
        ui::onClick(Button1, [this] { Button1Click(); });
    }

    PopupMenu1 = new QMenu(dbgrdConsulta);
    Exportardadosparaexcel1 = PopupMenu1->addAction("&Exportar dados para excel");
    dbgrdConsulta->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from the grid's viewport to the screen.
    connect(dbgrdConsulta, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1->popup(dbgrdConsulta->viewport()->mapToGlobal(at)); });
    connect(Exportardadosparaexcel1, &QAction::triggered, this,
            [this] { ui::Application::guard([this] { Exportardadosparaexcel1Click(); }); });
}

void TF_ConMovimentoEstoque::showEvent(QShowEvent* event)
{
    // Product mode only: spGravaEstoque runs with COD_USUARIO 1 on every show, before the list's
    // query is set.
    if (!m_lote) {
        data::StoredProc& estoque = DMCadastro->spGravaEstoque;
        estoque.params().param("COD_USUARIO").setValue(1);
        estoque.execProc();
    }
    SdsConsulta.setCommandText(m_lote ? ConsultaMovimentoLote : ConsultaMovimento);
    // The list's company comes from Filtro.CodEmp at show time, while movements are written under
    // ControleAcesso.CodEmp.
    ParametrosConsulta.insert("COD_EMP", int(Filtro.CodEmp));
    ConsultaInicial = SdsConsulta.commandText();
    TF_ConBasico::showEvent(event);
}

bool TF_ConMovimentoEstoque::TemLinha() const
{
    return cdsConsulta.isActive() && !cdsConsulta.isEmpty();
}

// The dialog proposes the current quantity, or "0" for zero. False comes from Cancel, from text
// that is not a number, or from a value that is zero at 4 decimals: "0.00004" rounds to 0.0000 and
// is refused like an empty entry.
bool TF_ConMovimentoEstoque::InputQuantidade(const QString& Caption, const QString& Prompt,
                                             db::Decimal& Quantidade)
{
    TInputQuantidade dialogo(Caption, Prompt,
                             Quantidade.isZero() ? QString("0") : text::floatToStr(Quantidade));
    if (dialogo.showModal() != ui::ModalResult::Ok)
        return false;
    const std::optional<db::Decimal> numero = db::Decimal::tryParse(dialogo.Edit->text());
    if (!numero)
        return false;
    Quantidade = numero->rounded(4);
    return !Quantidade.isZero();
}

void TF_ConMovimentoEstoque::btnEntradaClick()
{
    Movimenta(true);
}

void TF_ConMovimentoEstoque::btnSaidaClick()
{
    Movimenta(false);
}

void TF_ConMovimentoEstoque::Movimenta(bool Entrada)
{
    if (!TemLinha())
        return;
    // Starts at 0 with 4 decimals, so the dialog proposes "0".
    db::Decimal quantidade(0, 4);
    // A cancelled dialog and an unreadable number get the same refusal as zero. In product mode a
    // second rounding to 3 decimals follows: 0.0004 passes the dialog but becomes 0.000 and is
    // refused before Grava.
    if (!InputQuantidade(Entrada ? "Z.V.K - [Acresentar no estoque]" : "Z.V.K - [Diminuir do estoque]",
                         "Digite a quantidade!!!", quantidade))
        MensagemAborta(QuantidadeInvalida);
    // The product's stock keeps 3 decimals: log and stock move by the same amount.
    if (!m_lote && (quantidade = quantidade.rounded(3)).isZero())
        MensagemAborta(QuantidadeInvalida);
    // The lot is passed only in lot mode; in product mode it is empty.
    Grava(ControleAcesso.CodEmp, ControleAcesso.CodUsuario, int(cdsConsulta.field("COD_PRODUTO").asInteger()),
          int(cdsConsulta.field("COD_EMBALAGEM").asInteger()),
          m_lote ? cdsConsulta.field("COD_LOTE").asString() : QString(), quantidade, Entrada);
}

// Lets other code log a movement for a product and package without a lot; the rereading and the
// row it returns to still follow this form's mode.
void TF_ConMovimentoEstoque::GravaMovimentoEstoque(int CodEmp, int CodUsuario, int CodProduto,
                                                   int CodEmbalagem, const db::Decimal& Quantidade,
                                                   bool Entrada)
{
    Grava(CodEmp, CodUsuario, CodProduto, CodEmbalagem, {}, Quantidade, Entrada);
}

void TF_ConMovimentoEstoque::Grava(int CodEmp, int CodUsuario, int CodProduto, int CodEmbalagem,
                                   const QString& Lote, const db::Decimal& Quantidade, bool Entrada)
{
    // The current row's key is taken before the write and used to find the row again in the reread
    // list; with no current row it stays empty and no row is searched for.
    const QString campos = m_lote ? "COD_PRODUTO;COD_EMBALAGEM;COD_LOTE" : "COD_PRODUTO;COD_EMBALAGEM";
    QList<db::Value> chave;
    if (TemLinha())
        for (const QString& campo : campos.split(';'))
            chave << cdsConsulta.field(campo).value();
    QString recusa;
    // The list is reread on every outcome: after success, after a refusal (whose message is shown
    // only once the list is back), and before any other exception is thrown on.
    try {
        GravaMovimento(DMPrincipal->SQLCnctnPrincipal,
                       {CodEmp, CodUsuario, CodProduto, CodEmbalagem, Lote, Quantidade, Entrada});
    } catch (const EstoqueRecusado& e) {
        recusa = e.message();
    } catch (...) {
        ReleLista(campos, chave);
        throw;
    }
    ReleLista(campos, chave);
    if (!recusa.isEmpty())
        MensagemAborta(recusa);
}

void TF_ConMovimentoEstoque::ReleLista(const QString& Campos, const QList<db::Value>& Chave)
{
    cdsConsulta.close();
    cdsConsulta.open(); // the base query again, as the list first opened

    if (!Chave.isEmpty())
        cdsConsulta.locate(Campos, Chave);
}

void TF_ConMovimentoEstoque::Button1Click()
{
    bool numero = false;
    // The minutes must be a whole number, so an empty box is refused; they are put in
    // Filtro.CodCarga before actRelMovEst runs.
    const int minutos = edtMin->text().trimmed().toInt(&numero);
    if (!numero)
        MensagemAborta("Informe os minutos.");
    Filtro.CodCarga = minutos;
    // A false result from the action gives a message rather than an exception.
    if (!DMAcao->actRelMovEst->execute())
        ui::showMessage(QString::fromUtf8("Erro na impressão da movimentação."));
}

void TF_ConMovimentoEstoque::Exportardadosparaexcel1Click()
{
    ExportaGrade(*dbgrdConsulta);
}

TInputQuantidade::TInputQuantidade(const QString& Caption, const QString& Prompt_, const QString& Valor)
{
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QFontMetrics metricas(font());
    // w is the average width of the 52 ASCII letters in this font and h the font's height.
    // Positions and sizes below are in quarters of w and eighths of h, so the dialog scales with
    // the font: with w = 7, the edit is 164 x 7 / 4 = 287 pixels wide.
    const int w = metricas.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    const int h = metricas.height();
    Prompt = new QLabel(Prompt_, this);
    Prompt->setWordWrap(true);
    Prompt->setMaximumWidth(164 * w / 4);
    Prompt->move(8 * w / 4, 8 * h / 8);
    Prompt->adjustSize();
    Edit = new ui::Edit(this);
    Edit->setMaxLength(255);
    Edit->setGeometry(Prompt->x(), Prompt->geometry().bottom() + 1 + 5, 164 * w / 4,
                      Edit->sizeHint().height());
    // FiltraTeclaDecimal judges each key against the text typed so far, which is why the filter
    // passes Texto on.
    Edit->setKeyFilter([](QChar Tecla, const QString& Texto) { return FiltraTeclaDecimal(Tecla, Texto); });
    Edit->setText(Valor);
    // Selected so the first key typed replaces the proposed quantity.
    Edit->selectAll();
    const int topo = Edit->geometry().bottom() + 1 + 15;
    btnOk = new ui::Button("&Ok", this);
    // ModalResult::Ok is the only result InputQuantidade accepts; Ok is the default button, and
    // Cancelar closes with Cancel.
    btnOk->setModalResult(ui::ModalResult::Ok);
    btnOk->setDefault(true);
    btnOk->setGeometry(38 * w / 4, topo, 50 * w / 4, 14 * h / 8);
    btnCancelar = new ui::Button("&Cancelar", this);
    btnCancelar->setModalResult(ui::ModalResult::Cancel);
    btnCancelar->setCancel(true);
    btnCancelar->setGeometry(92 * w / 4, topo, 50 * w / 4, 14 * h / 8);
    // The width is 180 quarter-widths and the height ends 13 pixels below Ok, so the size follows
    // the prompt's wrapped height.
    setFixedSize(180 * w / 4, btnOk->geometry().bottom() + 1 + 13);
    centerOnScreen();
}
