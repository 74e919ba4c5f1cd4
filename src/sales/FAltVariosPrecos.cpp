/*
 * A form that lists the price rows of one product line in the sale table named by Filtro and hands
 * them to AlteraPrecos. The search button copies the line code from CdsLocal into the parameters
 * of SdsAltVariosPrecos and reopens cdsAltVariosPrecos. The process button converts the pricing
 * choice's index into TTipoPrecificacao, runs the change with the progress bar as its callback,
 * then closes the list, so a new search is needed before the next run. HabilitaProcessar is
 * re-evaluated whenever the value, the choice or the list changes.
 */
#include "FAltVariosPrecos.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/text/Format.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Used when the value field loses focus, to redisplay the typed value in a fixed money layout.
const QString FormatoValor = QStringLiteral("###,###,##0.00");

} // namespace

TF_AltVariosPrecos::TF_AltVariosPrecos(QWidget* parent) : ui::Form(parent)
{
    setWindowTitle("Altera preço de venda de vários itens");
    resize(760, 560);
    // CdsLocal is an in-memory dataset holding the chosen line; showEvent creates it the first
    // time the form opens.
    CdsLocal.addField("COD_GRUPO_PRODUTO", data::FieldType::Integer).setDisplayLabel("Código da linha");
    // Three decimals within 0 to 99: only the Desconto path writes here, so the range is checked
    // on post before any price row is touched.
    CdsLocal.addField("PER_DESC", data::FieldType::Decimal, 0, data::FieldKind::Data, 3)
        .setDisplayLabel("Percentual desconto")
        .setRange(0, 99);
    dsLinha.setDataSet(&DMCadastro->cdsLinhaProduto);
    dsPrecos.setDataSet(&DMCadastro->cdsAltVariosPrecos);
    // Turned on again in showEvent, next to the creation of CdsLocal.
    dsLocal.setEnabled(false);

    auto* linhas = new QVBoxLayout(this);
    linhas->addWidget(new QLabel("Tabela de venda que será alterada "));
    dbtTabela = new ui::DBText(&dsPrecos, "DES_NOM");
    QFont negrito = dbtTabela->font();
    negrito.setBold(true);
    dbtTabela->setFont(negrito);
    linhas->addWidget(dbtTabela);

    auto* filtro = new QGroupBox("  &Filtro   ");
    auto* campos = new QFormLayout(filtro);
    edtCodLinha = new ui::DBEdit(&dsLocal, "COD_GRUPO_PRODUTO");
    campos->addRow("Código", edtCodLinha);
    auto* linha = new QHBoxLayout;
    cbxLinha = new ui::DBLookupComboBox;
    cbxLinha->setListSource(&dsLinha);
    cbxLinha->setKeyField("COD_GRUPO_PRODUTO");
    cbxLinha->setListField("DES_NOM;NOM_RAZAO_SOCIAL");
    cbxLinha->setDataField("COD_GRUPO_PRODUTO");
    cbxLinha->setDataSource(&dsLocal);
    linha->addWidget(cbxLinha, 1);
    btnPesquisa = new ui::BitBtn;
    btnPesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    linha->addWidget(btnPesquisa);
    campos->addRow("Descrição da linha", linha);
    linhas->addWidget(filtro);

    auto* preco = new QHBoxLayout;
    rdgTipo = new ui::RadioGroup("  Tipo de precificação  ");
    // The item order must match TTipoPrecificacao, because btnProcessarClick casts itemIndex
    // directly: 0 Percentual, 1 Valor, 2 Desconto.
    rdgTipo->setItems({" % (Percentual)", " R$ (Valor)", "% (Alterar só Desconto)"});
    rdgTipo->setColumns(3);
    preco->addWidget(rdgTipo, 1);
    edtValor = new ui::Edit;
    edtValor->setAlignment(Qt::AlignRight);
    // Only keys that FiltraTeclaDecimal accepts for the current text reach the field.
    edtValor->setKeyFilter(
        [](QChar tecla, const QString& texto) { return FiltraTeclaDecimal(tecla, texto); });
    preco->addWidget(edtValor);
    linhas->addLayout(preco);

    grdPrecos = new ui::DBGrid;
    using G = ui::DBGrid;
    grdPrecos->setOptions(G::Titles | G::Indicator | G::ColumnResize | G::ColLines | G::RowLines | G::Tabs |
                          G::RowSelect);
    grdPrecos->setDataSource(&dsPrecos);
    grdPrecos->addColumn("COD_PROD_EMB", "Cód. Produto");
    grdPrecos->addColumn("DES_PRODUTO", "Descrição do produto");
    grdPrecos->addColumn("DES_EMBALAGEM", "Embalagem");
    grdPrecos->addColumn("COD_TABELA_VENDA", "Cód. Tabela");
    grdPrecos->addColumn("VLR_PRECO_AVISTA", "Vlr. Preço");
    grdPrecos->addColumn("VLR_PRC_ULTIMO", "Vlr. Últ. Preço");
    grdPrecos->addColumn("VLR_PRC_PENULTIMO", "Vlr. Pen. Preço");
    grdPrecos->addColumn("PER_DESC", "% Desc.");
    linhas->addWidget(grdPrecos, 1);

    pgbProgresso = new QProgressBar;
    pgbProgresso->setValue(0);
    linhas->addWidget(pgbProgresso);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnProcessar = new ui::BitBtn("&Processar");
    btnProcessar->setEnabled(false);
    btnSair = new ui::BitBtn("&Sair");
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnSair);
    linhas->addLayout(botoes);

    ui::onClick(btnPesquisa, [this] { btnPesquisaClick(); });
    ui::onClick(btnProcessar, [this] { btnProcessarClick(); });
    ui::onClick(btnSair, [this] { close(); });
    // On leaving the field the text is rewritten from Valor(), so text that does not parse is
    // shown as a formatted zero.
    ui::onExit(edtValor, [this] { edtValor->setText(text::formatFloat(FormatoValor, Valor())); });
    connect(edtValor, &QLineEdit::textChanged, this, [this] { HabilitaProcessar(); });
    connect(rdgTipo, &ui::RadioGroup::itemIndexChanged, this, [this] { HabilitaProcessar(); });
}

void TF_AltVariosPrecos::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Spontaneous show events, such as restoring a minimized window, skip the reset below and keep
    // what was typed.
    if (event->spontaneous())
        return;
    // Each show starts at Percentual with zero, which keeps Processar disabled until a value above
    // 0 is typed.
    rdgTipo->setItemIndex(0);
    edtValor->setText("0,00");
    // An open line list is refreshed, so lines added since the last show appear in the combo.
    data::ClientDataSet& linhas = DMCadastro->cdsLinhaProduto;
    if (linhas.isActive())
        linhas.refresh();
    else
        linhas.open();
    dsLocal.setEnabled(true);
    if (!CdsLocal.isActive())
        CdsLocal.createDataSet();
}

db::Decimal TF_AltVariosPrecos::Valor() const
{
    return db::Decimal::tryParse(edtValor->text()).value_or(db::Decimal());
}

void TF_AltVariosPrecos::HabilitaProcessar()
{
    const data::ClientDataSet& precos = DMCadastro->cdsAltVariosPrecos;
    // Strictly above zero: a zero or negative value, such as -5 percent, leaves Processar
    // disabled.
    btnProcessar->setEnabled(precos.isActive() && !precos.isEmpty() && Valor() > db::Decimal());
}

void TF_AltVariosPrecos::btnPesquisaClick()
{
    // Posts a pending edit of the line code or combo, so the field read below holds the user's
    // choice.
    CdsLocal.checkBrowseMode();
    data::ClientDataSet& precos = DMCadastro->cdsAltVariosPrecos;
    precos.close();
    HabilitaProcessar();
    // With no line chosen, the parameter is converted from an empty text.
    const QString linha = CdsLocal.isEmpty() ? QString() : CdsLocal.field("COD_GRUPO_PRODUTO").asString();
    data::Params& params = DMCadastro->SdsAltVariosPrecos.params();
    params.param("COD_TABELA").setValue(Filtro.CodTabelaVenda);
    params.param("COD_LINHA").setValue(text::strToInt(linha));
    params.param("COD_EMP").setValue(int(Filtro.CodEmp));
    // Reopened with the parameters above; the enable state is checked both after the close and
    // after the open.
    precos.open();
    pgbProgresso->setValue(0);
    HabilitaProcessar();
}

void TF_AltVariosPrecos::btnProcessarClick()
{
    const db::Decimal valor = Valor();
    const auto tipo = TTipoPrecificacao(rdgTipo->itemIndex());
    // Desconto first stores the value in CdsLocal's PER_DESC; its 0 to 99 range is checked on that
    // post, before any price row changes.
    if (tipo == TTipoPrecificacao::Desconto) {
        // Refused above 99 with the same message as the price dialog's discount.
        if (!CdsLocal.isEditing())
            CdsLocal.edit();
        CdsLocal.field("PER_DESC").setValue(valor);
        CdsLocal.post();
    }
    data::ClientDataSet& precos = DMCadastro->cdsAltVariosPrecos;
    // The range is the row count and the callback receives i + 1, so a run that completes leaves
    // the bar full.
    pgbProgresso->setRange(0, precos.recordCount());
    pgbProgresso->setValue(0);
    {
        // Scoped to the bulk change only; if AlteraPrecos throws, the success message and the
        // closing of the list below are skipped.
        ui::WaitCursor espera;
        AlteraPrecos(DMPrincipal->SQLCnctnPrincipal, precos, tipo, valor,
                     [this](int feitas) { pgbProgresso->setValue(feitas); });
    }
    ui::showMessage(tipo == TTipoPrecificacao::Desconto ? "% de desconto alterados com sucesso"
                                                        : "Preços alterados com sucesso");
    // Closing the list disables Processar and forces a new search, so the same rows cannot be
    // changed twice by accident.
    precos.close();
    HabilitaProcessar();
}
