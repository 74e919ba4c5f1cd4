/*
 * A modal dialog where the user picks a company, sale table, supplier and product group for the
 * global Filtro. The four choices live in a one-row in-memory dataset, and each column is bound to
 * a code edit and a lookup over a shared list. ExibeFiltro seeds the company from Filtro and, on
 * OK, copies the four codes back, using -1 for any left empty; the dialog is deleted on every
 * return. Showing narrows three lists to active rows, orders each list by its shown field, and
 * opens or refreshes them.
 */
#include "FFiltro.h"

#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

// Non-null only while ExibeFiltro runs; it is reset to null when that function returns.
TF_Filtro* F_Filtro = nullptr;

namespace {

// One group: the code edit and the list of its column.
QGroupBox* Grupo(QWidget* pai, const QString& titulo, data::DataSource& registro, const QString& coluna,
                 data::DataSource& lista, const QString& campoLista, ui::DBEdit*& edit,
                 ui::DBLookupComboBox*& combo)
{
    auto* grupo = new QGroupBox(titulo, pai);
    edit = new ui::DBEdit(&registro, coluna, grupo);
    edit->setFixedWidth(70);
    combo = new ui::DBLookupComboBox(grupo);
    // The lookup's key field is given the same name as the filter column, so each list must have a
    // column of that name, such as COD_EMP in the company list.
    combo->setDataSource(&registro);
    combo->setDataField(coluna);
    combo->setListSource(&lista);
    combo->setKeyField(coluna);
    combo->setListField(campoLista);
    auto* linha = new QHBoxLayout(grupo);
    linha->addWidget(edit);
    linha->addWidget(combo, 1);
    return grupo;
}

} // namespace

TF_Filtro::TF_Filtro(QWidget* parent) : ui::Form(parent)
{
    setWindowTitle("Z.V.K. - Orvane - [Filtro]");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(460, 330);

    // Four integer columns, named like the keys of the four lists.
    for (const char* coluna : {"COD_EMP", "COD_TABELA_VENDA", "COD_FORNECEDOR", "COD_GRUPO_PRODUTO"})
        cdsFiltro.addField(coluna, data::FieldType::Integer);
    dsEmpresa.setDataSet(&DMCadastro->CdsEmpresa);
    dsTabelaVenda.setDataSet(&DMCadastro->CdsTabelaVenda);
    dsFornecedor.setDataSet(&DMCadastro->CdsFornecedor);
    dsGrupoProduto.setDataSet(&DMCadastro->CdsGrupoProduto);

    grpEmpresa =
        Grupo(this, "&Empresa ", dsFiltro, "COD_EMP", dsEmpresa, "NOM_RAZAO_SOCIAL", edtEmpresa, cbbEmpresa);
    grpTabelaVenda = Grupo(this, "&Tabela de venda", dsFiltro, "COD_TABELA_VENDA", dsTabelaVenda, "DES_NOM",
                           edtTabelaVenda, cbbTabelaVenda);
    grpFornecedor = Grupo(this, "&Fornecedor ", dsFiltro, "COD_FORNECEDOR", dsFornecedor, "NOM_RAZAO_SOCIAL",
                          edtFornecedor, cbbFornecedor);
    grpGrupoProduto = Grupo(this, "&Grupo de produto ", dsFiltro, "COD_GRUPO_PRODUTO", dsGrupoProduto,
                            "DES_NOM", edtGrupoProduto, cbbGrupoProduto);
    btnOK = new ui::Button("OK", this);
    btnOK->setModalResult(ui::ModalResult::Ok);
    btnCancelar = new ui::Button("Cancelar", this);
    btnCancelar->setModalResult(ui::ModalResult::Cancel);
    btnCancelar->setCancel(true);

    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* g : {grpEmpresa, grpTabelaVenda, grpFornecedor, grpGrupoProduto})
        layout->addWidget(g);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
}

QList<ui::DBLookupComboBox*> TF_Filtro::Combos() const
{
    return {cbbEmpresa, cbbTabelaVenda, cbbFornecedor, cbbGrupoProduto};
}

void TF_Filtro::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    ui::Application::guard([this] { FormShow(); });
}

void TF_Filtro::FormShow()
{
    // Only active rows; the registration forms switch the filter off again when they show.
    for (data::ClientDataSet* lista :
         {&DMCadastro->CdsFornecedor, &DMCadastro->CdsGrupoProduto, &DMCadastro->CdsTabelaVenda}) {
        // Each list is closed before its filter changes. The loop below reopens it, because a
        // closed list is not active. The company list is neither closed nor filtered, so it is
        // only refreshed.
        lista->close();
        lista->setFiltered(false);
        lista->setFilter("TIP_STA = 'S'");
        lista->setFiltered(true);
    }
    for (ui::DBLookupComboBox* combo : Combos()) {
        // Ordering is skipped when the list is not a ClientDataSet or when the lookup's list field
        // is blank.
        auto* lista = dynamic_cast<data::ClientDataSet*>(combo->listSource()->dataSet());
        if (lista && !combo->listField().trimmed().isEmpty())
            lista->setIndexFieldNames(combo->listField());
    }
    for (data::DataSource* fonte : {&dsEmpresa, &dsTabelaVenda, &dsFornecedor, &dsGrupoProduto}) {
        data::DataSet* ds = fonte->dataSet();
        ds->isActive() ? ds->refresh() : ds->open();
    }
    // The record source is attached last, after the lists are open; only then do the edits and
    // lookups show the filter row.
    dsFiltro.setDataSet(&cdsFiltro);
}

bool TF_Filtro::FormCloseQuery()
{
    // A list whose text was erased leaves its column empty (-1), not the last value.
    if (cdsFiltro.isEditing())
        for (ui::DBLookupComboBox* combo : Combos())
            if (combo->currentText().trimmed().isEmpty())
                cdsFiltro.field(combo->dataField()).clear();
    // Closing is never refused.
    return true;
}

bool ExibeFiltro()
{
    // An existing F_Filtro is used as it is; otherwise a new dialog is made.
    if (!F_Filtro)
        F_Filtro = new TF_Filtro;
    // The unique_ptr deletes the dialog on every return. The scope guard is declared after it, so
    // it runs first and clears the global pointer.
    const std::unique_ptr<TF_Filtro> dialogo(F_Filtro);
    const auto limpa = qScopeGuard([] { F_Filtro = nullptr; });

    data::ClientDataSet& registro = dialogo->cdsFiltro;
    // The in-memory row is created on first use, then put in edit state so the company can be set.
    if (!registro.isActive())
        registro.createDataSet();
    registro.edit();
    // Only the company is taken from Filtro.
    registro.field("COD_EMP").setValue(int(Filtro.CodEmp));
    // Any result other than OK leaves Filtro unchanged and returns false.
    if (dialogo->showModal() != ui::ModalResult::Ok)
        return false;
    auto codigo = [&registro](const char* coluna) {
        const data::Field& campo = registro.field(coluna);
        // For example, a supplier list whose text was erased is cleared in FormCloseQuery, so
        // COD_FORNECEDOR is null and is stored as -1.
        return campo.isNull() ? -1 : int(campo.asInteger());
    };
    Filtro.CodEmp = codigo("COD_EMP");
    Filtro.CodTabelaVenda = codigo("COD_TABELA_VENDA");
    Filtro.CodFornecedor = codigo("COD_FORNECEDOR");
    Filtro.CodGrupoProduto = codigo("COD_GRUPO_PRODUTO");
    return true;
}
