// How the registration form works: its set-up, the new record, the check before a save, the
// function keys and the close question.
#include "FCadastroPadrao.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QGuiApplication>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace {

// A data edit that can take the focus now.
bool recebeFoco(const ui::DBEdit* edt)
{
    // Read-only, disabled, hidden and unfocusable edits are passed over, so a read-only Tag-3 code
    // never takes the focus after an insert.
    return !edt->isReadOnly() && edt->isEnabled() && edt->isVisible() && edt->focusPolicy() != Qt::NoFocus;
}

// Gives the field's display label for messages, or the column name when the control is bound to no
// field.
QString rotulo(const ui::FieldBinding& controle)
{
    const data::Field* f = controle.field();
    return f ? f->displayLabel() : controle.dataField();
}

quint64 ordem(QWidget* w)
{
    const auto* controle = dynamic_cast<const ui::FieldBinding*>(w);
    // Widgets that are not data controls sort as 0, ahead of every data control.
    return controle ? controle->creationOrder() : 0;
}

} // namespace

QList<QWidget*> TF_CadastroPadrao::componentes() const
{
    // Not the widget tree's order: a tab page brought forward moves to the end of its parent's
    // children, which would change the walks as the user moves between tabs.
    // Each widget's place is read once (a cast across its classes), not at every comparison.
    std::vector<std::pair<quint64, QWidget*>> ordenados;
    for (QWidget* w : findChildren<QWidget*>())
        ordenados.emplace_back(ordem(w), w);
    // The sort is stable, so widgets of equal order (all the non-data ones) keep findChildren's
    // order.
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> lista;
    lista.reserve(qsizetype(ordenados.size()));
    for (const auto& [_, w] : ordenados)
        lista << w;
    return lista;
}

int TF_CadastroPadrao::NovoCodigo(int Empresa, const QString& Nome)
{
    return DMPrincipal->GeraCodigo(Empresa, Nome);
}

// A column counts as blank when it is null or holds only spaces, so "   " is refused just like an
// empty value.
void TF_CadastroPadrao::ValidaCampoObrigatorio(data::DataSet& DataSet, const QString& Campo,
                                               const QString& Mensagem)
{
    data::Field& campo = DataSet.field(Campo);
    if (!campo.isNull() && !campo.asString().trimmed().isEmpty())
        return;
    ui::messageBox(Mensagem, ui::Icon::Information);
    campo.focusControl();
    // The exception leaves the caller too, so in CadastroAntesGravar no later control is checked
    // once one fails.
    throw ui::Abort();
}

void TF_CadastroPadrao::AplicaMascaras(data::DataSet& DataSet)
{
    static const std::pair<const char*, const char*> mascaras[] = {{"DES_CEP", "99.999-999;1;"},
                                                                   {"DES_CELULAR", "(99)99999-9999;1;"},
                                                                   {"DES_FAX", "(99)9999-9999;1;"},
                                                                   {"DES_FONE", "(99)9999-9999;1;"}};
    // Columns the dataset lacks are skipped, so every source can be passed through the same table.
    for (const auto& [coluna, mascara] : mascaras)
        if (data::Field* f = DataSet.findField(coluna))
            f->setEditMask(mascara);
}

void TF_CadastroPadrao::FormShow()
{
    QStringList colunasLookup;
    // Lookup combos come first: each list is indexed by its list field when it is a ClientDataSet,
    // keys go to LookupComboKeyPress, and the combo's column is noted for the edits below.
    for (QWidget* w : componentes()) {
        auto* cbx = qobject_cast<ui::DBLookupComboBox*>(w);
        if (!cbx)
            continue;
        data::DataSet* lista = cbx->listSource() ? cbx->listSource()->dataSet() : nullptr;
        if (dynamic_cast<data::ClientDataSet*>(lista) && !cbx->listField().trimmed().isEmpty())
            lista->setIndexFieldNames(cbx->listField());
        ui::setOnKeyPress(cbx, [this, cbx](QKeyEvent* e) { LookupComboKeyPress(*cbx, e); });
        colunasLookup << cbx->dataField().toUpper();
    }
    // Every list of the form shows all rows, as they are now in the database.
    for (data::DataSource* fonte : std::as_const(m_fontes)) {
        data::DataSet* ds = fonte->dataSet();
        if (!ds || !fonte->isEnabled())
            continue;
        // Masks are set on every enabled source's dataset, whether it is already open or not.
        AplicaMascaras(*ds);
        if (ds->isActive()) {
            ds->setFiltered(false);
            ds->refresh();
        } else {
            ds->open();
        }
    }
    for (QWidget* w : componentes()) {
        if (auto* edt = qobject_cast<ui::DBEdit*>(w)) {
            edt->setUpperCase(true);
            // An edit over the same column as a lookup combo (compared in upper case) also gets
            // EditLookupExit on leaving.
            if (colunasLookup.contains(edt->dataField().toUpper()))
                ui::setOnExit(edt, [this] { EditLookupExit(); });
        }
    }
    // Each show ends on the data tab, whichever tab was left current.
    PageControl1->setCurrentWidget(Cadastro);
}

void TF_CadastroPadrao::CadastroAposInserir()
{
    for (QWidget* w : componentes()) {
        auto* edt = qobject_cast<ui::DBEdit*>(w);
        // Only read-only Tag-3 edits are numbered here; an editable Tag-3 code is left to the user
        // and numbered before the save if it is still empty.
        if (!edt || !edt->isReadOnly() || ui::tag(edt) != 3 || !edt->field())
            continue;
        data::DataSet& ds = edt->field()->dataSet();
        try {
            // Uses company 1 and the column name as the counter key: an edit on cod_bairro draws
            // the next number of counter COD_BAIRRO.
            edt->field()->setValue(NovoCodigo(1, edt->dataField().toUpper()));
        } catch (...) {
            ds.cancel(); // no new record without its code
            throw;
        }
    }
    // Then the first focusable edit in creation order takes the focus, and only that one.
    for (QWidget* w : componentes()) {
        auto* edt = qobject_cast<ui::DBEdit*>(w);
        if (edt && recebeFoco(edt)) {
            edt->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TF_CadastroPadrao::CadastroAntesGravar()
{
    for (QWidget* w : componentes()) {
        auto* controle = dynamic_cast<ui::FieldBinding*>(w);
        if (!controle || !controle->field())
            continue;
        data::DataSet& ds = controle->field()->dataSet();
        const QString& campo = controle->dataField();
        const int tag = ui::tag(w);
        // Lookups, edits and check boxes or radio groups are told apart by class, each with its
        // own message; other data controls are not checked.
        if (qobject_cast<ui::DBLookupComboBox*>(w) || qobject_cast<ui::DBLookupListBox*>(w)) {
            if (tag == 1)
                ValidaCampoObrigatorio(ds, campo,
                                       "Por favor!!!\rSelecione um registro -   " + rotulo(*controle));
        } else if (qobject_cast<ui::DBEdit*>(w)) {
            // A null Tag-3 code is numbered instead of checked, so a Tag-3 edit never fails the
            // required check.
            if (tag == 3 && controle->field()->isNull())
                controle->field()->setValue(NovoCodigo(1, campo.toUpper()));
            else if (tag == 1)
                ValidaCampoObrigatorio(ds, campo,
                                       "Por favor!!!\rDigite dados do campo - " + rotulo(*controle));
        } else if (qobject_cast<ui::DBCheckBox*>(w) || qobject_cast<ui::DBRadioGroup*>(w)) {
            if (tag == 1)
                ValidaCampoObrigatorio(ds, campo, "Por favor!!!\rMarque " + rotulo(*controle));
        }
    }
}

void TF_CadastroPadrao::LookupComboKeyPress(ui::DBLookupComboBox& Combo, QKeyEvent* Key)
{
    const bool enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
    // Enter is passed as character 13, and a key with no text, such as an arrow, as a null QChar.
    const QChar tecla = enter ? QChar(13) : Key->text().isEmpty() ? QChar() : Key->text().at(0);
    CopiaChaveLookup(Combo, tecla);
}

data::DataSet* TF_CadastroPadrao::mainDataSet() const
{
    return DBNavigator1->dataSource() ? DBNavigator1->dataSource()->dataSet() : nullptr;
}

void TF_CadastroPadrao::FormKeyDown(QKeyEvent* Key)
{
    data::DataSource* fonte = DBNavigator1->dataSource();
    // A disabled or missing source leaves F5 to F8 without effect, while F2 below still works.
    if (data::DataSet* ds = fonte && fonte->isEnabled() ? fonte->dataSet() : nullptr) {
        using B = ui::DBNavigator;
        const bool editando = ds->isEditing();
        switch (Key->key()) {
        case Qt::Key_F5:
            // F5 and F6 act only outside an edit or insert, and F7 and F8 only inside one.
            if (!editando)
                DBNavigator1->click(B::Insert);
            break;
        case Qt::Key_F6:
            if (!editando)
                DBNavigator1->click(B::Edit);
            break;
        case Qt::Key_F7:
            if (editando)
                DBNavigator1->click(B::Post);
            break;
        case Qt::Key_F8:
            if (editando)
                DBNavigator1->click(B::Cancel);
            break;
        }
    }
    if (Key->key() == Qt::Key_F2) {
        auto visivel = [this](QWidget* aba) {
            return PageControl1->isTabVisible(PageControl1->indexOf(aba));
        };
        // F2 goes to the list unless the list is current or hidden, and otherwise to the data tab;
        // a null Consulta gives index -1, which counts as hidden.
        if (PageControl1->currentWidget() != Consulta && visivel(Consulta))
            PageControl1->setCurrentWidget(Consulta);
        else if (PageControl1->currentWidget() != Cadastro && visivel(Cadastro))
            PageControl1->setCurrentWidget(Cadastro);
    }
}

bool TF_CadastroPadrao::FormCloseQuery()
{
    data::DataSet* ds = mainDataSet();
    // A true answer from Confirma keeps the form open with the record still in edit; every other
    // case lets the form close.
    return !(ds && ds->isEditing() && Confirma("Deseja salvar o registro antes de sair."));
}

void TF_CadastroPadrao::FormClose()
{
    // Pending edits of every source are cancelled first, then the guards are dropped, so the
    // shared datasets call no handler of the closed form.
    for (data::DataSource* fonte : std::as_const(m_fontes))
        if (fonte->dataSet() && fonte->dataSet()->isEditing())
            fonte->dataSet()->cancel();
    m_guards.clear();
}

void TF_CadastroPadrao::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Shows from the window system, such as a restore, are skipped, so centring and FormShow's
    // reopening run only when the program shows the form.
    if (event->spontaneous())
        return;
    centerOnScreen();
    FormShow();
}
