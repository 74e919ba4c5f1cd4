/*
 * Builds the load assembly form on the shared assembly base. It adds a panel for reopening a load
 * beside the base's new-load group, nine read-only total fields with a save button under the order
 * grid, a maintenance menu and a grid context menu. The overrides ListaAberta, MarcasMudaram and
 * ListaFechando fill the totals from the order list and switch saving on or off. Searching for a
 * load checks CARGA and NOTA_CAB through the shared DMVenda->cdsSQL dataset before the list opens
 * with the load's plate set.
 */
#include "FMontaCarga.h"

#include "U_DMVenda.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Hint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>

namespace {

// The totals of the marked orders, of the others and of the whole list: value, weight and volume.
const char* const CamposTotais[3][3] = {{"VLR_MONTADO", "PESO_MONTADO", "VOLUME_MONTADO"},
                                        {"VLR_AMONTAR", "PESO_AMONTAR", "VOLUME_AMONTAR"},
                                        {"VLRTOTAL", "PESOTOTAL", "VOLUMETOTAL"}};
// Per-order columns summed by MarcasMudaram; index c must match column c of CamposTotais: value,
// weight and volume, in that order.
const char* const CamposPedido[3] = {"VLR_PEDIDO", "TOT_PESO", "TOT_VOLUME"};
// The list's aggregate fields, copied by ListaAberta into the whole-list totals in the same column
// order.
const char* const CamposAgregados[3] = {"VLR_TOTAL", "PESO_TOTAL", "VOLUME_TOTAL"};

// Turns null into a zero Decimal, so sums and the totals shown are never null.
db::Decimal totalOuZero(const db::Value& v)
{
    return v.isNull() ? db::Decimal() : v.toDecimal(); // an empty weight or volume counts as 0
}

} // namespace

// The base gets the load list dataset and the view VW_MONTA_CARGA; the rest of the constructor
// only adds widgets and wires their handlers.
TF_MontaCarga::TF_MontaCarga(QWidget* parent)
    : TF_MontaPadrao(CriaDMVenda().CdsMontaCarga, "VW_MONTA_CARGA", parent)
{
    setWindowTitle("Z.V.K. - [Montar carga]");
    PnlBotoesControle->hide(); // neither navigator nor exit button: the menu closes the form
    grpNova->setTitle("  Nova carga ");
    lblNumero->setText("Carga :");

    // The reopen panel and the totals bind to the same local record as the base's number field,
    // which btnPesquisarAlteraClick reads as CdsLocal.
    data::DataSource* local = edtNumero->dataSource();
    pnlAltera = new QWidget;
    auto* altera = new QHBoxLayout(pnlAltera);
    altera->addWidget(new QLabel("Carga :"));
    edtCargaAltera = new ui::DBEdit(local, "COD_CARGA");
    edtCargaAltera->setMaximumWidth(80);
    altera->addWidget(edtCargaAltera);
    btnPesquisarAltera = new ui::BitBtn;
    btnPesquisarAltera->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    altera->addWidget(btnPesquisarAltera);
    altera->addStretch();
    // Stays hidden until Alterar carga swaps it in for the new-load group.
    pnlAltera->hide();
    LinhaNova()->addWidget(pnlAltera, 1);

    auto* totais = new QHBoxLayout;
    // Holds the addresses of the members, so the loop stores each edit in its named field; row g
    // and column c match CamposTotais[g][c].
    ui::DBEdit** edits[3][3] = {{&edtVlrMontado, &edtPesoMontado, &edtVolumeMontado},
                                {&edtVlrAMontar, &edtPesoAMontar, &edtVolumeAMontar},
                                {&edtVlrTotal, &edtPesoTotal, &edtVolumeTotal}};
    const char* const titulos[3] = {"Total montado :", "Total a montar :", "Total geral :"};
    for (int g = 0; g < 3; ++g) {
        auto* grupo = new QGroupBox(titulos[g]);
        auto* campos = new QGridLayout(grupo);
        const char* const rotulos[3] = {"Valor", "Peso", "Volume"};
        for (int c = 0; c < 3; ++c) {
            auto* edt = new ui::DBEdit(local, CamposTotais[g][c]);
            edt->setReadOnly(true);
            edt->setFocusPolicy(Qt::NoFocus);
            edt->setAlignment(Qt::AlignRight);
            edt->setMaximumWidth(100); // the three groups no wider than the grid above them
            campos->addWidget(new QLabel(rotulos[c]), 0, c);
            campos->addWidget(edt, 1, c);
            *edits[g][c] = edt;
        }
        totais->addWidget(grupo);
    }
    btnGravar = new ui::BitBtn;
    btnGravar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnGravar->setIconSize(QSize(32, 32));
    ui::setHint(btnGravar, "[F7] - Gravar Registro");
    // Stays off until MarcasMudaram finds marked orders whose value adds up to more than zero.
    btnGravar->setEnabled(false);
    totais->addWidget(btnGravar, 0, Qt::AlignBottom);
    Tela()->addLayout(totais);

    Manutencao = addMenu("Manutenção ");
    NovaCarga = Manutencao->addAction("&Nova carga");
    AlterarCarga = Manutencao->addAction("&Alterar carga");
    Manutencao->addSeparator();
    Sair = Manutencao->addAction("&Sair");
    mnuGrade = new QMenu(grdPedidos);
    SelecionarTodos = mnuGrade->addAction("Selecionar todos");
    RetirarSelecao = mnuGrade->addAction("Retirar seleção de todos");
    mnuGrade->addSeparator();
    InverterSelecao = mnuGrade->addAction("Inverter seleção");
    grdPedidos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPedidos, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { mnuGrade->popup(grdPedidos->viewport()->mapToGlobal(at)); });

    // Each menu action runs its handler inside ui::Application::guard; Sair is connected directly
    // to close().
    auto liga = [this](QAction* item, void (TF_MontaCarga::*acao)()) {
        connect(item, &QAction::triggered, this,
                [this, acao] { ui::Application::guard([&] { (this->*acao)(); }); });
    };
    liga(NovaCarga, &TF_MontaCarga::NovaCargaClick);
    liga(AlterarCarga, &TF_MontaCarga::AlterarCargaClick);
    connect(Sair, &QAction::triggered, this, [this] { close(); });
    liga(SelecionarTodos, &TF_MontaCarga::SelecionarTodosClick);
    liga(RetirarSelecao, &TF_MontaCarga::RetirarSelecaoClick);
    liga(InverterSelecao, &TF_MontaCarga::InverterSelecaoClick);
    ui::onClick(btnPesquisarAltera, [this] { btnPesquisarAlteraClick(); });
    ui::onClick(btnGravar, [this] { Grava(); });
}

void TF_MontaCarga::FormShow()
{
    // A new local record starts on company 1; both handlers are installed before the base set-up
    // runs.
    install(CdsLocal.afterInsert, [this] { CdsLocal.field("COD_EMP").setValue(1); });
    // Another company offers its own routes.
    install(CdsLocal.field("COD_EMP").onValidate, [this](data::Field& empresa) {
        // A company change drops the chosen route first; with no company given, the route list
        // keeps whatever filter it already had.
        CdsLocal.field("COD_ROTA_ENTREGA").clear();
        if (empresa.isNull())
            return;
        data::ClientDataSet& rotas = DMCadastro->CdsRotaEntrega;
        rotas.setFilter("COD_EMP = " + QString::number(empresa.asInteger()));
        rotas.setFiltered(true);
    });
    TF_MontaPadrao::FormShow();
}

void TF_MontaCarga::ListaAberta()
{
    // Whole-list totals come straight from the list's aggregates; a null aggregate shows as 0.
    for (int c = 0; c < 3; ++c)
        PoeValor(CamposTotais[2][c], totalOuZero(Lista().field(CamposAgregados[c]).value()));
}

void TF_MontaCarga::MarcasMudaram()
{
    data::ClientDataSet& lista = Lista();
    db::Decimal somas[2][3]; // marked, not marked
    const data::Field& marcado = lista.field("Marcado");
    const data::Field* campos[3] = {&lista.field(CamposPedido[0]), &lista.field(CamposPedido[1]),
                                    &lista.field(CamposPedido[2])};
    // Walks the view rows by index and adds each row's value, weight and volume to group 0 when it
    // is marked, else to group 1. Example: rows of 100 marked, 40 unmarked and 60 marked give a
    // marked value of 160 and 40 still to assemble.
    for (int i = 0; i < lista.viewCount(); ++i) {
        db::Decimal* soma = somas[lista.viewValue(i, marcado).toBool() ? 0 : 1];
        for (int c = 0; c < 3; ++c)
            soma[c] += totalOuZero(lista.viewValue(i, *campos[c]));
    }
    for (int g = 0; g < 2; ++g)
        for (int c = 0; c < 3; ++c)
            PoeValor(CamposTotais[g][c], somas[g][c]);
    // Saving needs a marked value above zero: marked orders whose values are all 0 or null leave
    // it off, even when they have weight.
    btnGravar->setEnabled(somas[0][0] > db::Decimal());
}

void TF_MontaCarga::ListaFechando()
{
    // With no list, all nine totals are set to a null value and saving is turned off.
    for (const auto& grupo : CamposTotais)
        for (const char* campo : grupo)
            PoeValor(campo, {});
    btnGravar->setEnabled(false);
}

// Swaps the reopen panel for the new-load group and clears the form through LimpaForm.
void TF_MontaCarga::NovaCargaClick()
{
    pnlAltera->hide();
    grpNova->show();
    LimpaForm();
}

void TF_MontaCarga::AlterarCargaClick()
{
    grpNova->hide();
    pnlAltera->show();
    LimpaForm();
    edtCargaAltera->setFocus(Qt::OtherFocusReason);
}

void TF_MontaCarga::btnPesquisarAlteraClick()
{
    // A pending edit is posted first, so the typed number and company are in the fields read
    // below.
    if (CdsLocal.isEditing())
        CdsLocal.post();
    ValidaCampoObrigatorio(CdsLocal, "COD_CARGA", "Digite o nº da carga valida...");
    ValidaCampoObrigatorio(CdsLocal, "COD_EMP", "Digite uma empresa valida...");
    grdPedidos->setEnabled(false);
    const int empresa = int(CdsLocal.field("COD_EMP").asInteger());
    const int carga = int(CdsLocal.field("COD_CARGA").asInteger());
    // Runs sql on cdsSQL with both parameters and returns whether any row came back, together with
    // the last column of the first row (null when there is none); the dataset is closed again
    // before returning.
    auto consulta = [&](const QString& sql) {
        data::ClientDataSet& cds = DMVenda->cdsSQL;
        cds.close();
        cds.setCommandText(sql);
        cds.params().param("COD_EMP").setValue(empresa);
        cds.params().param("COD_CARGA").setValue(carga);
        cds.open();
        const db::Value valor = cds.isEmpty() ? db::Value() : cds.fieldAt(cds.fieldCount() - 1).value();
        const bool achou = !cds.isEmpty();
        cds.close();
        return std::pair{achou, valor};
    };
    // Numbers count per company: the load is looked for in the company given.
    const auto [existe, placa] =
        carga > 0 ? consulta("select COD_CARGA, max(COD_PLACA) from CARGA where COD_EMP = :COD_EMP and "
                             "COD_CARGA = :COD_CARGA group by COD_CARGA")
                  : std::pair{false, db::Value()};
    // A load number of 0 or below is refused without a query. max(COD_PLACA) takes the greatest
    // non-null plate among the load's rows. Any NOTA_CAB row for the load refuses it as invoiced.
    QString recusa;
    if (!existe)
        recusa = "Código inválido não foi encontrada nenhuma carga!!!";
    else if (consulta("select first 1 COD_NOTA_FISCAL from NOTA_CAB where COD_EMP = :COD_EMP and "
                      "COD_CARGA = :COD_CARGA")
                 .first)
        recusa = CargaFaturada;
    if (!recusa.isEmpty()) {
        ui::showMessage(recusa);
        edtCargaAltera->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The load keeps its plate: orders added to it take the plate its orders have.
    PoeValor("COD_PLACA", placa);
    // The plate goes into the local record before the list opens; it is null when no row of the
    // load has one.
    AbreLista(true);
}

void TF_MontaCarga::MarcaTodos(const std::function<bool(bool)>& NovaMarca)
{
    data::ClientDataSet& lista = Lista();
    // An inactive or empty list changes no mark, and the totals are not recomputed.
    if (!lista.isActive() || lista.isEmpty())
        return;
    {
        // Controls stay frozen while the cursor walks every row; the bookmark returns the cursor
        // to where it was, and both end with this scope, before the totals are recomputed once.
        const data::ControlsDisabled congelado(lista);
        const data::Bookmark atual = lista.bookmark();
        for (lista.first(); !lista.eof(); lista.next())
            Marca(NovaMarca(lista.field("Marcado").asBoolean()));
        lista.gotoBookmark(atual);
    }
    MarcasMudaram();
}

void TF_MontaCarga::SelecionarTodosClick()
{
    MarcaTodos([](bool) { return true; });
}

void TF_MontaCarga::RetirarSelecaoClick()
{
    MarcaTodos([](bool) { return false; });
}

void TF_MontaCarga::InverterSelecaoClick()
{
    // Example: rows that are marked, unmarked, marked become unmarked, marked, unmarked.
    MarcaTodos([](bool marcado) { return !marcado; });
}
