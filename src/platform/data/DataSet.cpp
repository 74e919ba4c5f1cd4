/*
 * Keeps rows in a RowSet, either its own or one handed in through setRows. A view holds pointers
 * to the stored rows that pass the master link and the filter, sorted by the active index fields,
 * and a cursor points into that view. Editing copies the active row into a buffer, and post writes
 * the buffer back, marking the row Inserted or Modified and keeping its first values, so revertRow
 * can undo the change. Subclasses supply doOpen, doClose, fetchMore, loadFieldDefs and the details
 * hooks. Rows read later go through rowsAppended, and each change of active row makes linked
 * details rebuild their views.
 */
#include "DataSet.h"

#include "DataSource.h"
#include "Error.h"
#include "FilterExpression.h"
#include "RowSet.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace data {

namespace {

// Splits on ';', trims each name and drops empty ones: "A; ;B " gives ["A", "B"]. Key, master,
// detail and index field lists all go through here.
QStringList splitNames(const QString& names)
{
    QStringList result;
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            result.append(t);
    }
    return result;
}

// A default expression is a constant: a number or a quoted text.
db::Value defaultValue(const QString& expression)
{
    // A text between single quotes has its doubled quotes undone: 'it''s' gives it's. Otherwise a
    // decimal is tried, and anything else is returned as raw text for the field's convert to
    // accept or refuse.
    const QString e = expression.trimmed();
    if (e.size() >= 2 && e.startsWith(u'\'') && e.endsWith(u'\''))
        return db::Value(e.mid(1, e.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    if (auto d = db::Decimal::tryParse(e))
        return db::Value(*d);
    return db::Value(e);
}

} // namespace

// m_rows starts on the dataset's own RowSet; setRows(nullptr) always points it back there.
DataSet::DataSet(const QString& name)
    : m_name(name), m_ownRows(std::make_unique<RowSet>()), m_rows(m_ownRows.get())
{}

// Unhooks both directions: sources see a null dataset, the master forgets this detail, and each
// detail forgets this master, so no side keeps a pointer to a destroyed dataset.
DataSet::~DataSet()
{
    for (DataSource* s : std::as_const(m_sources)) {
        s->m_dataSet = nullptr;
        emit s->dataSetChanged();
    }
    if (m_masterDataSet)
        m_masterDataSet->m_linkedDetails.removeOne(this);
    for (DataSet* d : std::as_const(m_linkedDetails))
        d->m_masterDataSet = nullptr;
}

// --- state -----------------------------------------------------------------------------------------

void DataSet::checkActive() const
{
    if (m_state == State::Inactive)
        throw Error(QStringLiteral("Operação não permitida com os dados fechados"));
}

void DataSet::checkCanModify() const
{
    if (!canModify())
        throw Error(QStringLiteral("Os dados são somente para leitura"));
}

// Notifies only on a real change of state.
void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyStateChanged();
}

// beforeOpen runs first, so a handler that throws stops the open before any rows are touched.
void DataSet::open()
{
    if (isActive())
        return;
    beforeOpen(*this);
    // Rows are emptied and storage goes back to the own RowSet before doOpen, so doOpen fills a
    // fresh set.
    m_ownRows->rows.clear();
    setRows(nullptr);
    try {
        doOpen();
        // The filter and sort order need fields, which doOpen may have just created, so they are
        // built after it.
        compileFilter();
        updateSortOrder();
    } catch (...) {
        // On failure the dataset is left closed: rows, view and filter are dropped, and fields are
        // dropped too unless persistent, so no fields from a failed open remain before the
        // exception goes on.
        m_ownRows->rows.clear();
        m_view.clear();
        m_filterExpr.reset();
        if (!m_persistent)
            clearFields();
        doClose();
        throw;
    }
    // State is set directly, without setState, so the listeners hear of it once, after the first
    // rows are placed.
    m_state = State::Browse;
    showFirstRows(0);
    for (DataSource* s : std::as_const(m_sources))
        emit s->dataSetChanged();
    notifyStateChanged();
    notifyDataChanged();
    activeRowChanged();
    afterOpen(*this);
    afterScroll(*this);
}

void DataSet::close()
{
    // beforeClose may throw to keep the dataset open.
    if (!isActive())
        return;
    beforeClose(*this);
    // An edit in progress is dropped without being posted.
    m_buffer.clear();
    m_bufferDetails.clear();
    m_insertAt = -1;
    m_modified = false;
    doClose();
    m_view.clear();
    m_ownRows->rows.clear();
    setRows(nullptr);
    m_current = -1;
    m_eof = m_bof = true;
    m_filterExpr.reset();
    m_state = State::Inactive;
    // Persistent fields (declared, added or loaded by ensureFields) survive a close; the others
    // are rebuilt by the next open.
    if (!m_persistent)
        clearFields();
    for (DataSource* s : std::as_const(m_sources))
        emit s->dataSetChanged();
    notifyStateChanged();
    notifyDataChanged();
    activeRowChanged();
}

// Drops rows and marks the dataset inactive without doClose, without close events and without
// notifyStateChanged; only the sources' dataSetChanged is sent, and fields stay.
void DataSet::dropData()
{
    m_buffer.clear();
    m_bufferDetails.clear();
    m_view.clear();
    m_ownRows->rows.clear();
    setRows(nullptr);
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    for (DataSource* s : std::as_const(m_sources))
        emit s->dataSetChanged();
}

void DataSet::setActive(bool active)
{
    active ? open() : close();
}

void DataSet::refresh()
{
    // A pending edit is posted or cancelled first by checkBrowseMode.
    checkActive();
    checkBrowseMode();
    // The place is the ordinal cursor position, not the row: after reading again the cursor goes
    // to the same index, clamped to the rows read. No open events run, and the filter and sort
    // fields are not rebuilt.
    const int place = m_current;
    doClose();
    m_ownRows->rows.clear();
    setRows(nullptr);
    m_view.clear();
    doOpen();
    showFirstRows(place);
    notifyDataChanged();
    activeRowChanged();
}

// Fetches until the view holds place + 1 rows or nothing more comes: with 50-row packets and place
// 120, the views of 50 and 100 rows each fetch once more and 150 stops the loop. m_eof is true
// only for an empty view.
void DataSet::showFirstRows(int place)
{
    rebuildView(false);
    while (int(m_view.size()) <= place && fetchMore()) {
    }
    m_current = m_view.empty() ? -1 : std::clamp(place, 0, int(m_view.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = m_view.empty();
}

// --- fields ----------------------------------------------------------------------------------------

void DataSet::ensureFields()
{
    // Loads field definitions lazily, only while there are no fields and the dataset is closed;
    // m_loadingDefs stops a nested call, since loadFieldDefs may itself look up fields. Fields it
    // produces become persistent.
    if (m_fields.empty() && !isActive() && !m_loadingDefs) {
        m_loadingDefs = true;
        try {
            loadFieldDefs();
        } catch (...) {
            // The guard is reset on failure too, so a later call can try again.
            m_loadingDefs = false;
            throw;
        }
        m_loadingDefs = false;
        if (!m_fields.empty())
            m_persistent = true;
    }
}

// An exact name comes from the hash; otherwise a case-insensitive scan is made. Null when nothing
// matches.
Field* DataSet::findField(const QString& name)
{
    ensureFields();
    if (Field* f = m_fieldsByName.value(name))
        return f;
    for (const auto& f : m_fields)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& DataSet::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> result;
    for (const auto& f : m_fields)
        result.append(f.get());
    return result;
}

// The first enabled source that fills the caption wins; later sources are not asked. With no
// answer, the field's display label is used.
QString DataSet::caption(const Field& field) const
{
    QString caption;
    for (DataSource* s : std::as_const(m_sources))
        if (s->isEnabled() && caption.isEmpty())
            emit s->captionRequested(&field, &caption);
    return caption.isEmpty() ? field.displayLabel() : caption;
}

// Throws on the first unknown name, through field().
QList<Field*> DataSet::fieldList(const QString& names)
{
    QList<Field*> result;
    for (const QString& n : splitNames(names))
        result.append(&field(n));
    return result;
}

Field& DataSet::createField(const QString& name, FieldType type, int size, int scale, FieldKind kind)
{
    // Data fields go before the first nested dataset field; nested fields and fields of other
    // kinds (lookup, calculated, aggregate) go at the end. Example: A, B, N(dataset) plus data
    // field C gives A, B, C, N.
    auto f = std::make_unique<Field>(this, name, type, size, scale, kind);
    // Nested dataset fields stay last, so that data values keep the order of the data's columns.
    auto at = std::find_if(m_fields.begin(), m_fields.end(),
                           [](const auto& g) { return g->type() == FieldType::DataSet; });
    if (type == FieldType::DataSet || kind != FieldKind::Data)
        at = m_fields.end();
    at = m_fields.insert(at, std::move(f));
    // Index and slot are renumbered for every field, so a field's slot is always its position and
    // the value vectors are read by slot.
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = m_fields[i]->m_slot = int(i);
    m_fieldsByName.insert((*at)->name(), at->get());
    return **at;
}

// Only on a closed dataset, with a name not already used (case-insensitive); the fields then count
// as persistent.
Field& DataSet::addField(const QString& name, FieldType type, int size, FieldKind kind, int scale)
{
    if (isActive())
        throw Error(QStringLiteral("Cannot add field '%1' to an open dataset").arg(name));
    ensureFields();
    if (findField(name))
        throw Error(QStringLiteral("Duplicate field name '%1'").arg(name));
    m_persistent = true;
    return createField(name, type, size, scale, kind);
}

Field& DataSet::addLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                               DataSet& lookupDataSet, const QString& lookupKeyFields,
                               const QString& resultField)
{
    // The key fields of this dataset are matched in order with lookupKeyFields of lookupDataSet,
    // and resultField of the row found is the value shown.
    Field& f = addField(name, type, size, FieldKind::Lookup);
    f.m_keyFields = keyFields;
    f.m_lookupDataSet = &lookupDataSet;
    f.m_lookupKeyFields = lookupKeyFields;
    f.m_lookupResultField = resultField;
    return f;
}

// Closed datasets only; the remaining fields are renumbered as in createField, and the set becomes
// persistent.
void DataSet::removeField(const QString& name)
{
    if (isActive())
        throw Error(QStringLiteral("Cannot remove field '%1' from an open dataset").arg(name));
    Field* f = &field(name);
    m_fieldsByName.remove(f->name());
    std::erase_if(m_fields, [f](const auto& g) { return g.get() == f; });
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = m_fields[i]->m_slot = int(i);
    m_persistent = true;
}

// Sort fields and the compiled filter hold Field pointers, so they go with the fields.
void DataSet::clearFields()
{
    m_sortFields.clear();
    m_filterExpr.reset();
    m_fieldsByName.clear();
    m_fields.clear();
    m_persistent = false;
}

// Counts fields of type DataSet; each row keeps this many detail RowSets.
int DataSet::nestedCount() const
{
    return int(std::count_if(m_fields.begin(), m_fields.end(),
                             [](const auto& f) { return f->type() == FieldType::DataSet; }));
}

// Ordinal of the field among the nested dataset fields, used as the index into a row's details; -1
// for any other field or one not of this dataset.
int DataSet::nestedIndex(const Field& field) const
{
    int k = 0;
    for (const auto& f : m_fields) {
        if (f.get() == &field)
            return field.type() == FieldType::DataSet ? k : -1;
        if (f->type() == FieldType::DataSet)
            ++k;
    }
    return -1;
}

// --- values ----------------------------------------------------------------------------------------

Row* DataSet::currentRow() const
{
    // Null when the cursor is outside the view, as on an empty view where it is -1.
    return (m_current >= 0 && m_current < int(m_view.size())) ? m_view[size_t(m_current)] : nullptr;
}

Row* DataSet::rowAt(int index) const
{
    return (index >= 0 && index < int(m_view.size())) ? m_view[size_t(index)] : nullptr;
}

db::Value DataSet::storedValue(int index, const Field& field) const
{
    Row* r = rowAt(index);
    return r ? rowValue(r->values, field) : db::Value();
}

// Chooses the vector fields read from: the values being calculated during a calculation, the edit
// buffer while editing or inserting, the current row in Browse, and none otherwise.
const std::vector<db::Value>* DataSet::activeValues() const
{
    switch (m_state) {
    case State::CalcFields:
    case State::InternalCalc:
        return m_calcValues;
    case State::Edit:
    case State::Insert:
        return &m_buffer;
    case State::Browse:
        if (Row* r = currentRow())
            return &r->values;
        return nullptr;
    default:
        return nullptr;
    }
}

// Lookups and aggregates are computed, never stored; other fields are read by slot, and a vector
// shorter than the slot yields null.
db::Value DataSet::rowValue(const std::vector<db::Value>& values, const Field& f) const
{
    switch (f.kind()) {
    case FieldKind::Lookup:
        return lookupFieldValue(f, values);
    case FieldKind::Aggregate:
        return aggregateValue(f);
    default:
        return size_t(f.m_slot) < values.size() ? values[size_t(f.m_slot)] : db::Value();
    }
}

// Aggregates are asked for before any row is looked at, so they give a value even on an empty
// view.
db::Value DataSet::fieldValue(const Field& f) const
{
    if (f.kind() == FieldKind::Aggregate)
        return aggregateValue(f);
    const std::vector<db::Value>* values = activeValues();
    return values ? rowValue(*values, f) : db::Value();
}

db::Value DataSet::oldFieldValue(const Field& f) const
{
    // A row being inserted has no earlier values, so every old value is null in Insert state.
    Row* r = m_state == State::Insert ? nullptr : currentRow();
    return r ? rowValue(r->readValues(), f) : db::Value();
}

// The key values come from the vector given, so a grid row or an edit buffer looks up its own
// keys. A closed target or an unknown key field gives null.
db::Value DataSet::lookupFieldValue(const Field& f, const std::vector<db::Value>& values) const
{
    DataSet* target = f.m_lookupDataSet;
    if (!target || !target->isActive())
        return {};
    QList<db::Value> keys;
    for (const QString& name : splitNames(f.m_keyFields)) {
        const Field* key = const_cast<DataSet*>(this)->findField(name);
        if (!key)
            return {};
        keys.append(rowValue(values, *key));
    }
    return target->lookup(f.m_lookupKeyFields, keys, f.m_lookupResultField);
}

// Null or blank text clears every key field.
void DataSet::setLookupKeys(Field& f, const db::Value& v)
{
    // The lookup's result chosen: the key fields take the keys of the row that shows it.
    const QList<Field*> keys = fieldList(f.m_keyFields);
    const QStringList lookupKeys = splitNames(f.m_lookupKeyFields);
    if (v.isNull() || v.toString().trimmed().isEmpty()) {
        for (Field* k : keys)
            k->clear();
        return;
    }
    DataSet* target = f.m_lookupDataSet;
    // locate moves the target's cursor onto the row showing v, then that row's lookup keys are
    // copied into this dataset's key fields in order. A closed target, lists of unequal length, or
    // no such row raises the "not a valid value" error.
    if (!target || !target->isActive() || keys.size() != lookupKeys.size() ||
        !target->locate(f.m_lookupResultField, {v}))
        throw Error(QStringLiteral("'%1' não é um valor válido para o campo '%2'")
                        .arg(v.toString(), f.displayLabel()));
    QList<db::Value> values;
    for (const QString& name : lookupKeys)
        values.append(target->field(name).value());
    for (int i = 0; i < keys.size(); ++i)
        keys[i]->setValue(values[i]);
}

void DataSet::setFieldValue(Field& f, const db::Value& v)
{
    // An editable lookup outside a calculation is set through its keys, never stored.
    if (f.kind() == FieldKind::Lookup && !f.isReadOnly() && m_state != State::CalcFields &&
        m_state != State::InternalCalc) {
        setLookupKeys(f, v);
        return;
    }
    if (f.kind() == FieldKind::Aggregate || f.kind() == FieldKind::Lookup || f.type() == FieldType::DataSet)
        throw Error(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.displayLabel()));
    // During onCalcFields only calculated fields may be written, into the vector being calculated,
    // which is grown when it is shorter than the slot.
    if (m_state == State::CalcFields || m_state == State::InternalCalc) {
        if (!f.isCalculated()) // a calculation computes; it does not change the data
            throw Error(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.displayLabel()));
        if (size_t(f.m_slot) >= m_calcValues->size())
            m_calcValues->resize(m_fields.size());
        (*m_calcValues)[size_t(f.m_slot)] = f.convert(v);
        return;
    }
    if (!isEditing())
        throw Error(QStringLiteral("O registro não está em edição nem em inclusão"));
    if (f.isReadOnly())
        throw Error(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.displayLabel()));
    // The value is converted and range-checked before it is stored, so a refused value never
    // reaches the buffer.
    const db::Value converted = f.convert(v);
    f.checkRange(converted);
    // The buffer can be shorter than the field list, so it is grown before the slot is written.
    if (m_buffer.size() < m_fields.size())
        m_buffer.resize(m_fields.size());
    db::Value& slot = m_buffer[size_t(f.m_slot)];
    const db::Value old = slot;
    slot = converted;
    // onValidate sees the new value in place. If it throws, the old value is put back (when still
    // editing) and the controls are told to redisplay it.
    if (f.onValidate.isAssigned()) {
        try {
            f.onValidate(f);
        } catch (...) {
            if (isEditing() && size_t(f.m_slot) < m_buffer.size()) {
                m_buffer[size_t(f.m_slot)] = old;
                notifyFieldChanged(&f); // controls that showed the refused value show the field again
            }
            throw;
        }
    }
    // A handler that posted or cancelled ends the edit, so nothing more is recorded.
    if (!isEditing())
        return; // the handler left the edit
    m_modified = true;
    // Only a change to a data field recalculates the calculated fields; a calculated field set by
    // hand does not start a calculation.
    if (f.kind() == FieldKind::Data)
        calculate(m_buffer);
    notifyFieldChanged(&f);
}

// With no handler nothing happens, not even resizing. Otherwise the calculated slots are nulled
// first, so a field the handler skips is null rather than stale.
void DataSet::calculate(std::vector<db::Value>& values, State as)
{
    if (!onCalcFields.isAssigned())
        return;
    if (values.size() < m_fields.size())
        values.resize(m_fields.size());
    for (const auto& f : m_fields)
        if (f->kind() == FieldKind::Calculated)
            values[size_t(f->m_slot)] = db::Value();
    const State saved = m_state;
    std::vector<db::Value>* savedValues = m_calcValues;
    // State and m_calcValues are switched so that setFieldValue writes into this vector; both are
    // restored whether the handler returns or throws.
    m_state = as;
    m_calcValues = &values;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_state = saved;
        m_calcValues = savedValues;
        throw;
    }
    m_state = saved;
    m_calcValues = savedValues;
}

void DataSet::requestFocus(Field* f)
{
    // Sources are asked in order until one sets taken; later ones are not signalled.
    bool taken = false;
    for (DataSource* s : std::as_const(m_sources))
        if (s->isEnabled() && !taken)
            emit s->focusRequested(f, &taken);
}

// --- rows and view ---------------------------------------------------------------------------------

void DataSet::setRows(RowSet* rows)
{
    m_rows = rows ? rows : m_ownRows.get();
}

Row* DataSet::appendRow(std::vector<db::Value>&& values)
{
    // Each stored row gets one detail RowSet per nested field, and its calculated fields are
    // computed as it is stored.
    Row* row = m_rows->add(std::move(values), nestedCount());
    calculate(row->values);
    return row;
}

bool DataSet::matchesView(const Row& row) const
{
    // The master link compares each master field with its detail field (the master names when no
    // detail names are set). A closed or empty master, or a null master value, hides every row. A
    // missing field throws, and extra names in the longer list are ignored.
    if (m_masterDataSet) {
        const QStringList masterNames = splitNames(m_masterFields);
        const QStringList detailNames =
            splitNames(m_detailFields.isEmpty() ? m_masterFields : m_detailFields);
        if (!m_masterDataSet->isActive() || m_masterDataSet->viewCount() == 0)
            return false;
        for (int i = 0; i < masterNames.size() && i < detailNames.size(); ++i) {
            Field* mf = m_masterDataSet->findField(masterNames[i]);
            Field* df = const_cast<DataSet*>(this)->findField(detailNames[i]);
            if (!mf || !df)
                throw Error(QStringLiteral("Field '%1' not found").arg(mf ? detailNames[i] : masterNames[i]));
            const db::Value mv = mf->value();
            if (mv.isNull() || compareValues(rowValue(row.values, *df), mv) != 0)
                return false;
        }
    }
    // The filter is tested only when filtering is on and an expression was compiled.
    if (m_filtered && m_filterExpr)
        return m_filterExpr->matches([&](const Field& f) { return rowValue(row.values, f); });
    return true;
}

int DataSet::compareRows(const std::vector<db::Value>& a, const std::vector<db::Value>& b) const
{
    // Descending negates every field's comparison: one direction for the whole index.
    for (const Field* f : m_sortFields) {
        int c = compareValues(rowValue(a, *f), rowValue(b, *f), m_sortOptions.caseInsensitive);
        if (c != 0)
            return m_sortOptions.descending ? -c : c;
    }
    return 0;
}

void DataSet::compileFilter()
{
    m_filterExpr.reset();
    // An empty text or a dataset with no fields leaves no filter; names are resolved through
    // findField as it compiles.
    if (!m_filtered || m_filterText.trimmed().isEmpty() || m_fields.empty())
        return;
    m_filterExpr = std::make_unique<FilterExpression>(
        m_filterText, [this](const QString& n) -> const Field* { return findField(n); });
}

void DataSet::rebuildView(bool keepPosition)
{
    // Deleted rows never enter the view. stable_sort keeps equal keys in storage order.
    Row* cur = keepPosition ? currentRow() : nullptr;
    const int place = m_current;
    m_view.clear();
    m_view.reserve(m_rows->rows.size());
    const bool plain = !m_masterDataSet && !(m_filtered && m_filterExpr);
    for (const auto& r : m_rows->rows)
        if (r->status != UpdateStatus::Deleted && (plain || matchesView(*r)))
            m_view.push_back(r.get());
    if (!m_sortFields.isEmpty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](const Row* a, const Row* b) {
            return compareRows(a->values, b->values) < 0;
        });
    m_current = -1;
    // The same row stays current if still shown. Otherwise, with keepPosition, the old index is
    // kept, clamped: a cursor at 7 on a view cut to 5 rows lands on 4. Without keepPosition it
    // goes to the first row.
    if (cur) {
        auto it = std::find(m_view.begin(), m_view.end(), cur);
        if (it != m_view.end())
            m_current = int(it - m_view.begin());
    }
    if (m_current < 0 && !m_view.empty())
        m_current = keepPosition ? std::clamp(place, 0, int(m_view.size()) - 1) : 0;
    if (m_view.empty())
        m_eof = m_bof = true;
}

void DataSet::rowsAppended(int first)
{
    // `first` is the storage index of the first new row.
    if (m_fetchingAll)
        return; // fetchAll places them all at once
    const bool plain = !m_masterDataSet && !(m_filtered && m_filterExpr);
    const size_t old = m_view.size();
    for (size_t i = size_t(first); i < m_rows->rows.size(); ++i) {
        Row* r = m_rows->rows[i].get();
        if (r->status != UpdateStatus::Deleted && (plain || matchesView(*r)))
            m_view.push_back(r);
    }
    // Unsorted, the new rows simply follow the old ones.
    if (m_sortFields.isEmpty() || m_view.size() == old)
        return;
    // The view is sorted already: sort the new rows alone and merge them in, so that reading a sorted
    // list packet by packet costs no more than sorting it once.
    Row* cur = currentRow();
    const auto less = [this](const Row* a, const Row* b) { return compareRows(a->values, b->values) < 0; };
    const auto mid = m_view.begin() + std::ptrdiff_t(old);
    std::stable_sort(mid, m_view.end(), less);
    std::vector<Row*> merged;
    merged.reserve(m_view.size());
    auto from = m_view.begin();
    for (auto it = mid; it != m_view.end(); ++it) {
        // Rows already shown come before new rows of the same key, as a full sort would place them.
        const auto at = std::upper_bound(from, mid, *it, less);
        merged.insert(merged.end(), from, at);
        merged.push_back(*it);
        from = at;
    }
    merged.insert(merged.end(), from, mid);
    m_view = std::move(merged);
    // Every row of the old view is kept by the merge, so the current row is always found again.
    if (cur)
        m_current = int(std::find(m_view.begin(), m_view.end(), cur) - m_view.begin());
}

// Places a row after a post: it is taken out of the view and put back where it belongs.
void DataSet::placeRow(Row* row, int preferred)
{
    auto it = std::find(m_view.begin(), m_view.end(), row);
    if (it != m_view.end())
        m_view.erase(it);
    // A row the filter or master link now rejects leaves the view, and the cursor goes near the
    // preferred index.
    if (!matchesView(*row)) {
        m_current = m_view.empty() ? -1 : std::clamp(preferred, 0, int(m_view.size()) - 1);
        return;
    }
    int at;
    // Sorted, the row goes after equal keys through upper_bound; unsorted, it goes at the
    // preferred index, clamped: an insert begun at index 3 lands at 3.
    if (!m_sortFields.isEmpty()) {
        auto pos = std::upper_bound(m_view.begin(), m_view.end(), row, [this](const Row* a, const Row* b) {
            return compareRows(a->values, b->values) < 0;
        });
        at = int(pos - m_view.begin());
    } else {
        at = std::clamp(preferred, 0, int(m_view.size()));
    }
    m_view.insert(m_view.begin() + at, row);
    m_current = at;
}

void DataSet::fetchAll()
{
    // A nested call just reads; the outer call places every row once, with one sort and merge
    // instead of one per packet.
    if (m_fetchingAll) {
        while (fetchMore()) {
        }
        return;
    }
    const int first = int(m_rows->rows.size());
    m_fetchingAll = true;
    try {
        while (fetchMore()) {
        }
    } catch (...) {
        m_fetchingAll = false;
        rowsAppended(first); // the rows read before the failure are shown
        throw;
    }
    m_fetchingAll = false;
    if (int(m_rows->rows.size()) > first)
        rowsAppended(first);
}

// --- notifications ---------------------------------------------------------------------------------

void DataSet::notify(void (DataSource::*signal)(), int changedRow)
{
    // While controls are disabled only a flag is kept, and enableControls sends one set of
    // notices.
    if (m_disableCount > 0) {
        m_pendingChange = true;
        return;
    }
    // A change told from inside a listener tells its own row (or none) and gives this one back after.
    const QScopedValueRollback told(m_changedRow, changedRow);
    for (DataSource* s : std::as_const(m_sources))
        if (s->isEnabled())
            (s->*signal)();
}

void DataSet::notifyDataChanged()
{
    notify(&DataSource::dataChanged);
}

void DataSet::notifyScrolled()
{
    notify(&DataSource::scrolled);
}

void DataSet::notifyStateChanged()
{
    notify(&DataSource::stateChanged);
}

// Tells which row changed so a grid can repaint that row alone; dataChanged follows only when its
// values changed.
void DataSet::notifyRowChanged(int row, bool data)
{
    notify(&DataSource::stateChanged, row);
    if (data)
        notify(&DataSource::dataChanged, row);
}

void DataSet::notifyFieldChanged(Field* field)
{
    if (m_disableCount > 0) {
        m_pendingChange = true;
        return;
    }
    for (DataSource* s : std::as_const(m_sources))
        if (s->isEnabled())
            emit s->fieldChanged(field);
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    // Extra calls beyond the disables are ignored. On the last one, state, data and scroll notices
    // are all sent, whichever kind was held back.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingChange) {
        m_pendingChange = false;
        notifyStateChanged();
        notifyDataChanged();
        notifyScrolled();
    }
}

void DataSet::attach(DataSource* source)
{
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void DataSet::detach(DataSource* source)
{
    m_sources.removeOne(source);
}

// Each linked detail rebuilds its view for the new master row.
void DataSet::activeRowChanged()
{
    for (DataSet* d : std::as_const(m_linkedDetails))
        d->masterChanged();
}

// --- cursor ----------------------------------------------------------------------------------------

void DataSet::scrolled()
{
    notifyScrolled();
    activeRowChanged();
    afterScroll(*this);
}

// Moves without notifying; callers follow with scrolled() when listeners must know.
void DataSet::moveTo(int index)
{
    m_current = index;
    m_bof = m_eof = false;
}

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    // Reads once if nothing has been read yet. The cursor is then at the start, and m_eof is true
    // only for an empty view.
    if (m_view.empty())
        fetchMore();
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    scrolled();
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    // The last row needs every row read.
    fetchAll();
    m_current = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    scrolled();
}

void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    // At the last row one more packet is read; if nothing comes, the cursor stays and m_eof is
    // set. scrolled runs either way.
    if (m_current + 1 >= int(m_view.size()))
        fetchMore();
    if (m_current + 1 < int(m_view.size())) {
        moveTo(m_current + 1);
    } else {
        m_eof = true;
    }
    scrolled();
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_current > 0)
        moveTo(m_current - 1);
    else
        m_bof = true;
    scrolled();
}

void DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    // Packets are read until the target exists. The target is then clamped: from row 3, a move of
    // -10 gives 0 with m_bof set. An empty view returns without notifying.
    int target = m_current + distance;
    while (target >= int(m_view.size()) && fetchMore()) {
    }
    if (m_view.empty())
        return;
    m_bof = m_eof = false;
    if (target >= int(m_view.size())) {
        target = int(m_view.size()) - 1;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    m_current = target;
    scrolled();
}

bool DataSet::isEmpty() const
{
    // A first row being inserted makes the dataset not empty.
    return m_view.empty() && m_state != State::Insert;
}

int DataSet::recordCount() const
{
    return isActive() ? int(m_view.size()) : 0;
}

int DataSet::recNo() const
{
    // One-based; -1 while inserting or with no row.
    if (m_state == State::Insert || m_view.empty() || m_current < 0)
        return -1;
    return m_current + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    // Reads until the record exists; a number outside the view is ignored silently.
    while (recNo > int(m_view.size()) && fetchMore()) {
    }
    if (recNo < 1 || recNo > int(m_view.size()))
        return;
    moveTo(recNo - 1);
    scrolled();
}

Bookmark DataSet::bookmark() const
{
    // A row being inserted has no bookmark; the others use the row's id.
    if (m_state == State::Insert)
        return {};
    Row* r = currentRow();
    return r ? Bookmark{r->id} : Bookmark{};
}

bool DataSet::bookmarkValid(const Bookmark& b) const
{
    // Only rows now in the view count: filtered, detached or deleted rows are not valid.
    return b.isValid() &&
           std::any_of(m_view.begin(), m_view.end(), [&](const Row* r) { return r->id == b.id; });
}

void DataSet::gotoBookmark(const Bookmark& b)
{
    checkActive();
    checkBrowseMode();
    auto it = std::find_if(m_view.begin(), m_view.end(), [&](const Row* r) { return r->id == b.id; });
    if (!b.isValid() || it == m_view.end())
        throw Error(QStringLiteral("Registro não encontrado"));
    moveTo(int(it - m_view.begin()));
    scrolled();
}

bool DataSet::positionOn(Row* row)
{
    // Moves without notifying; false when the row is not shown.
    auto it = std::find(m_view.begin(), m_view.end(), row);
    if (it == m_view.end())
        return false;
    moveTo(int(it - m_view.begin()));
    return true;
}

// --- grids -----------------------------------------------------------------------------------------

int DataSet::viewCount() const
{
    // While inserting, the new row takes a place of its own at m_insertAt, between stored rows.
    return int(m_view.size()) + (m_state == State::Insert ? 1 : 0);
}

int DataSet::viewIndex() const
{
    if (m_state == State::Insert)
        return m_insertAt;
    return m_view.empty() ? -1 : m_current;
}

int DataSet::storedIndex(int viewIndex) const
{
    // Maps a grid index to a view index. With m_insertAt 2: 0 and 1 stay, 2 is the buffer (-1) and
    // 3 is view row 2.
    if (m_state != State::Insert || viewIndex < m_insertAt)
        return viewIndex;
    return viewIndex == m_insertAt ? -1 : viewIndex - 1;
}

db::Value DataSet::viewValue(int index, const Field& field) const
{
    // The row being edited shows its edited copy.
    const bool edited =
        m_state == State::Insert ? index == m_insertAt : m_state == State::Edit && index == m_current;
    if (edited)
        return rowValue(m_buffer, field);
    Row* r = rowAt(storedIndex(index));
    return r ? rowValue(r->values, field) : db::Value();
}

Bookmark DataSet::viewBookmark(int index) const
{
    Row* r = rowAt(storedIndex(index));
    return r ? Bookmark{r->id} : Bookmark{};
}

// Comparing with viewIndex first means clicking the row being edited or inserted does not post or
// cancel it.
void DataSet::setViewIndex(int index)
{
    if (index == viewIndex())
        return;
    checkActive();
    checkBrowseMode();
    // Only stored rows can be moved to; any other index is ignored.
    if (index < 0 || index >= int(m_view.size()))
        return;
    moveTo(index);
    scrolled();
}

// --- editing ---------------------------------------------------------------------------------------

void DataSet::checkBrowseMode()
{
    // Details are settled first. Then sources push the values still held in controls, and the edit
    // is posted when changed, cancelled otherwise.
    if (!isActive())
        return;
    detailsCheckBrowseMode();
    if (!isEditing())
        return;
    for (DataSource* s : std::as_const(m_sources))
        if (s->isEnabled())
            emit s->updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::applyDefaults()
{
    // The buffer must already hold a slot per field. Defaults come first, then the master's values
    // overwrite the detail link fields, so a new detail row always carries its master's keys.
    for (const auto& f : m_fields)
        if (!f->defaultExpression().isEmpty())
            m_buffer[size_t(f->m_slot)] = f->convert(defaultValue(f->defaultExpression()));
    if (m_masterDataSet && m_masterDataSet->isActive()) {
        const QStringList masterNames = splitNames(m_masterFields);
        const QStringList detailNames =
            splitNames(m_detailFields.isEmpty() ? m_masterFields : m_detailFields);
        for (int i = 0; i < masterNames.size() && i < detailNames.size(); ++i) {
            Field& df = field(detailNames[i]);
            m_buffer[size_t(df.m_slot)] = df.convert(m_masterDataSet->field(masterNames[i]).value());
        }
    }
}

void DataSet::startInsert(bool atEnd)
{
    // Checks and events run before the buffer is built; beforeInsert and checkParentState can stop
    // the insert by throwing.
    checkActive();
    checkBrowseMode();
    checkCanModify();
    beforeInsert(*this);
    checkParentState();
    if (atEnd)
        fetchAll();
    m_buffer.assign(m_fields.size(), db::Value());
    m_bufferDetails.clear();
    for (int i = 0; i < nestedCount(); ++i)
        m_bufferDetails.push_back(std::make_unique<RowSet>());
    // Appending, or inserting into an empty view, places the row at the end; otherwise it takes
    // the current row's place, before it.
    m_insertAt = atEnd || m_view.empty() ? int(m_view.size()) : std::max(m_current, 0);
    applyDefaults();
    // onNewRecord runs in Insert state so it can set fields. If it throws, the dataset returns to
    // Browse with nothing left behind.
    m_state = State::Insert;
    try {
        onNewRecord(*this);
    } catch (...) {
        m_state = State::Browse;
        m_insertAt = -1;
        m_buffer.clear();
        m_bufferDetails.clear();
        throw;
    }
    // Values set by defaults and onNewRecord do not count as changes, so an untouched new row is
    // cancelled, not posted, by checkBrowseMode.
    m_modified = false;
    calculate(m_buffer);
    m_state = State::Insert;
    notifyStateChanged();
    notifyDataChanged();
    activeRowChanged();
    afterInsert(*this);
    afterScroll(*this);
}

void DataSet::insert()
{
    startInsert(false);
}

void DataSet::append()
{
    startInsert(true);
}

void DataSet::edit()
{
    if (isEditing())
        return;
    checkActive();
    // Editing an empty dataset begins an insert instead.
    if (m_view.empty()) {
        insert();
        return;
    }
    checkCanModify();
    beforeEdit(*this);
    checkParentState();
    Row* r = currentRow();
    if (!r)
        throw Error(QStringLiteral("Operação não permitida sem registros"));
    // The buffer is a copy of the row, grown to one slot per field, so stored values stay as read
    // until post.
    m_buffer = r->values;
    m_buffer.resize(m_fields.size());
    m_modified = false;
    m_state = State::Edit;
    notifyRowChanged(m_current, false);
    notifyFieldChanged(nullptr);
    afterEdit(*this);
}

void DataSet::checkRequired()
{
    // Only writable data fields are checked; the first one that is null gets the focus and raises
    // the error.
    for (const auto& f : m_fields) {
        if (f->isRequired() && !f->isReadOnly() && f->kind() == FieldKind::Data &&
            rowValue(m_buffer, *f).isNull()) {
            f->focusControl();
            throw Error(QStringLiteral("O campo '%1' deve ser preenchido").arg(f->displayLabel()));
        }
    }
}

void DataSet::checkUnique(const Row* except, const std::vector<db::Value>& values) const
{
    // Runs only under an index marked unique. Every stored row is compared, filtered or detached
    // ones included, except the row being edited and deleted rows.
    if (m_sortFields.isEmpty() || !m_sortOptions.unique)
        return;
    for (const auto& r : m_rows->rows) {
        if (r.get() == except || r->status == UpdateStatus::Deleted)
            continue;
        bool same = true;
        for (const Field* f : m_sortFields)
            if (compareValues(rowValue(r->values, *f), rowValue(values, *f), m_sortOptions.caseInsensitive) !=
                0) {
                same = false;
                break;
            }
        if (same)
            throw KeyViolation();
    }
}

void DataSet::post()
{
    checkActive();
    // Details are settled before this row.
    detailsCheckBrowseMode();
    if (!isEditing())
        return;
    for (DataSource* s : std::as_const(m_sources))
        if (s->isEnabled())
            emit s->updateRecord();
    // beforePost can stop the post by throwing, or end the edit itself, which makes post return.
    beforePost(*this);
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    Row* row = nullptr;
    try {
        // A failure before the row is stored leaves the dataset editing, with its buffer, and goes
        // to onPostError. Abort there becomes an Abort exception; anything else is thrown on.
        checkRequired();
        calculate(m_buffer, State::InternalCalc);
        if (inserting) {
            checkUnique(nullptr, m_buffer);
            // A new row enters storage as Inserted and takes the buffered details, padded to one
            // RowSet per nested field.
            row = m_rows->add(std::move(m_buffer), 0);
            row->status = UpdateStatus::Inserted;
            row->details = std::move(m_bufferDetails);
            while (int(row->details.size()) < nestedCount())
                row->details.push_back(std::make_unique<RowSet>());
        } else {
            row = currentRow();
            checkUnique(row, m_buffer);
            // A change is any slot whose null-ness, comparison or value kind differs; posting an
            // unchanged buffer leaves the row and its status alone.
            const bool changed = m_buffer.size() != row->values.size() ||
                                 !std::equal(m_buffer.begin(), m_buffer.end(), row->values.begin(),
                                             [](const db::Value& a, const db::Value& b) {
                                                 return a.isNull() == b.isNull() &&
                                                        compareValues(a, b) == 0 && a.kind() == b.kind();
                                             });
            if (changed) {
                // The original values are saved only on the first change of an unmodified row, so
                // a revert goes back to the values as read, however many posts follow. An inserted
                // row stays Inserted.
                if (row->status == UpdateStatus::Unmodified)
                    row->original = std::make_unique<std::vector<db::Value>>(row->values);
                if (row->status != UpdateStatus::Inserted)
                    row->status = UpdateStatus::Modified;
                row->values = std::move(m_buffer);
            }
        }
    } catch (const std::exception& e) {
        DataAction action = DataAction::Fail;
        onPostError(*this, e, action);
        if (action == DataAction::Abort)
            throw Abort();
        throw;
    }
    m_buffer.clear();
    m_bufferDetails.clear();
    const int place = m_current;
    // The row is placed at the insert position or at its own; when neither its row nor its index
    // moved, a single-row notice is enough.
    placeRow(row, inserting ? m_insertAt : m_current);
    const bool inPlace = !inserting && m_current == place && currentRow() == row;
    m_insertAt = -1;
    m_modified = false;
    m_bof = m_eof = false;
    m_state = State::Browse;
    if (inPlace) {
        notifyRowChanged(m_current, true);
    } else {
        notifyStateChanged();
        notifyDataChanged();
    }
    activeRowChanged();
    afterPost(*this);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    // beforeCancel can stop the cancel by throwing or by ending the edit itself.
    beforeCancel(*this);
    if (!isEditing())
        return;
    // Details are cancelled before the buffer goes. The stored row was never touched, so nothing
    // is restored.
    detailsCancel();
    const bool editing = m_state == State::Edit; // the row shown as it was; no row comes or goes
    m_buffer.clear();
    m_bufferDetails.clear();
    m_insertAt = -1;
    m_modified = false;
    m_state = State::Browse;
    // The cursor is brought back inside the view.
    if (m_current >= int(m_view.size()))
        m_current = int(m_view.size()) - 1;
    if (editing) {
        notifyRowChanged(m_current, true);
    } else {
        notifyStateChanged();
        notifyDataChanged();
    }
    activeRowChanged();
    afterCancel(*this);
}

void DataSet::remove()
{
    checkActive();
    // Deleting a row being inserted just cancels it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw Error(QStringLiteral("Operação não permitida sem registros"));
    checkCanModify();
    // beforeDelete and checkParentState can stop the delete by throwing.
    beforeDelete(*this);
    checkParentState();
    Row* row = currentRow();
    if (!row)
        throw Error(QStringLiteral("Operação não permitida sem registros"));
    m_buffer.clear();
    m_view.erase(m_view.begin() + m_current);
    // A row inserted since the last apply leaves storage entirely. Any other row gets its original
    // values back and stays stored as Deleted, out of the view, for the change log.
    if (row->status == UpdateStatus::Inserted) {
        m_rows->erase(row);
    } else {
        if (row->original) {
            row->values = *row->original;
        }
        row->status = UpdateStatus::Deleted;
    }
    // The cursor stays at the same index, or moves to the new last row when the deleted row was
    // last.
    if (m_current >= int(m_view.size()))
        m_current = int(m_view.size()) - 1;
    m_eof = m_view.empty();
    m_bof = m_current <= 0;
    m_modified = false;
    m_state = State::Browse;
    notifyStateChanged();
    notifyDataChanged();
    activeRowChanged();
    afterDelete(*this);
    afterScroll(*this);
}

void DataSet::revertRow(RowSet& set, Row* row)
{
    // Undoes one row's change: an inserted row is erased; a modified or deleted one gets its saved
    // values back, if any, and becomes Unmodified.
    switch (row->status) {
    case UpdateStatus::Inserted:
        set.erase(row);
        return;
    case UpdateStatus::Modified:
    case UpdateStatus::Deleted:
        if (row->original)
            row->values = std::move(*row->original);
        row->original.reset();
        row->status = UpdateStatus::Unmodified;
        return;
    case UpdateStatus::Unmodified:
        return;
    }
}

DataSet::TakenBack DataSet::takeBackPost()
{
    TakenBack taken;
    // Only a posted Inserted or Modified row outside an edit is taken; otherwise the result is
    // empty, which resumeEditing ignores.
    Row* row = isEditing() ? nullptr : currentRow();
    if (!row || (row->status != UpdateStatus::Inserted && row->status != UpdateStatus::Modified))
        return taken;
    taken.values = row->values;
    // A modified row returns to its original values in storage, and its posted values are handed
    // back for editing over it.
    if (row->status == UpdateStatus::Modified) {
        taken.state = State::Edit;
        revertRow(*m_rows, row);
        return taken;
    }
    // An inserted row leaves view and storage, its details moving with the values.
    taken.state = State::Insert;
    taken.details = std::move(row->details);
    m_view.erase(m_view.begin() + m_current);
    m_rows->erase(row);
    if (m_current >= int(m_view.size()))
        m_current = int(m_view.size()) - 1;
    m_eof = m_view.empty();
    m_bof = m_current <= 0;
    return taken;
}

void DataSet::resumeEditing(TakenBack&& taken)
{
    // Does nothing when nothing was taken, when already editing, or when an edit has no row to
    // edit.
    if (taken.state == State::Browse || isEditing() || (taken.state == State::Edit && !currentRow()))
        return;
    m_buffer = std::move(taken.values);
    m_buffer.resize(m_fields.size());
    if (taken.state == State::Insert) {
        m_bufferDetails = std::move(taken.details);
        while (int(m_bufferDetails.size()) < nestedCount())
            m_bufferDetails.push_back(std::make_unique<RowSet>());
        // A new row is inserted again at the cursor, before the current row.
        m_insertAt = m_view.empty() ? 0 : std::max(m_current, 0);
    }
    m_state = taken.state;
    calculate(m_buffer);
    m_state = taken.state;
    // Marked modified so checkBrowseMode posts it again rather than cancelling it. No before or
    // after events run.
    m_modified = true;
    notifyStateChanged();
    notifyDataChanged();
    activeRowChanged();
}

RowSet* DataSet::activeDetails(int nested) const
{
    if (nested < 0)
        return nullptr;
    // While inserting, the buffered detail sets are used; otherwise the current row's, created
    // when missing. Null with no row or a negative index.
    if (m_state == State::Insert)
        return size_t(nested) < m_bufferDetails.size() ? m_bufferDetails[size_t(nested)].get() : nullptr;
    Row* r = currentRow();
    if (!r)
        return nullptr;
    while (int(r->details.size()) <= nested)
        r->details.push_back(std::make_unique<RowSet>());
    return r->details[size_t(nested)].get();
}

// --- search ----------------------------------------------------------------------------------------

QList<db::Value> DataSet::convertKeys(const QList<Field*>& fields, const QList<db::Value>& values,
                                      bool* ok) const
{
    // Text fields and null values are kept as given; other values are converted. A failed
    // conversion sets ok false and skips that value; values past the field count are ignored.
    QList<db::Value> keys;
    *ok = true;
    for (int i = 0; i < fields.size() && i < values.size(); ++i) {
        try {
            keys.append(fields[i]->isText() || values[i].isNull() ? values[i]
                                                                  : fields[i]->convert(values[i]));
        } catch (const Error&) {
            *ok = false;
        }
    }
    return keys;
}

int DataSet::compareKey(const std::vector<db::Value>& values, const QList<Field*>& fields,
                        const QList<db::Value>& keys, bool caseInsensitive) const
{
    // Only as many fields as keys are compared, so a shorter key matches on its leading fields.
    for (int i = 0; i < keys.size(); ++i) {
        const int c = compareValues(rowValue(values, *fields[i]), keys[i], caseInsensitive);
        if (c != 0)
            return c;
    }
    return 0;
}

int DataSet::findRow(const QList<Field*>& fields, const QList<db::Value>& values) const
{
    bool ok = false;
    // The keys must all convert and match the fields in count; the search is a linear,
    // case-sensitive scan of the view.
    const QList<db::Value> keys = convertKeys(fields, values, &ok);
    if (!ok || keys.size() != fields.size())
        return -1;
    for (size_t i = 0; i < m_view.size(); ++i)
        if (compareKey(m_view[i]->values, fields, keys, false) == 0)
            return int(i);
    return -1;
}

bool DataSet::locate(const QString& keyFields, const QList<db::Value>& values)
{
    checkActive();
    checkBrowseMode();
    // Every row is read first, so a row not yet fetched can be found.
    fetchAll();
    const int i = findRow(fieldList(keyFields), values);
    if (i < 0)
        return false;
    moveTo(i);
    scrolled();
    return true;
}

db::Value DataSet::lookup(const QString& keyFields, const QList<db::Value>& values,
                          const QString& resultField)
{
    // Reads without moving the cursor; a closed dataset gives null, as does a key not found.
    if (!isActive())
        return {};
    fetchAll();
    const int i = findRow(fieldList(keyFields), values);
    return i < 0 ? db::Value() : rowValue(m_view[size_t(i)]->values, field(resultField));
}

QList<Field*> DataSet::indexFields()
{
    return m_sortFields;
}

bool DataSet::indexKeys(const QList<db::Value>& values, QList<Field*>& fields, QList<db::Value>& keys)
{
    checkActive();
    checkBrowseMode();
    // Uses the leading index fields, one per value: with index "A;B" and one value, only A is
    // searched.
    if (m_sortFields.isEmpty())
        throw Error(QStringLiteral("No index currently active"));
    fetchAll();
    fields = m_sortFields.mid(0, values.size());
    bool ok = false;
    keys = convertKeys(fields, values, &ok);
    return ok;
}

bool DataSet::findKey(const QList<db::Value>& values)
{
    QList<Field*> fields;
    QList<db::Value> keys;
    if (!indexKeys(values, fields, keys))
        return false;
    // The first row equal on the given fields, compared with the index's case option; the cursor
    // stays when none matches.
    for (size_t i = 0; i < m_view.size(); ++i)
        if (compareKey(m_view[i]->values, fields, keys, m_sortOptions.caseInsensitive) == 0) {
            moveTo(int(i));
            scrolled();
            return true;
        }
    return false;
}

void DataSet::findNearest(const QList<db::Value>& values)
{
    QList<Field*> fields;
    QList<db::Value> keys;
    // The cursor goes to the first row at or past the key, or at or before it when descending, and
    // to the last row when all rows come before it. Keys that fail to convert move it to the first
    // row. An empty view stays.
    const bool ok = indexKeys(values, fields, keys);
    if (m_view.empty())
        return;
    size_t i = 0;
    for (; ok && i < m_view.size(); ++i) {
        int c = compareKey(m_view[i]->values, fields, keys, m_sortOptions.caseInsensitive);
        if (m_sortOptions.descending)
            c = -c;
        if (c >= 0)
            break;
    }
    moveTo(int(std::min(i, m_view.size() - 1)));
    scrolled();
}

// --- filter and indexes ----------------------------------------------------------------------------

void DataSet::setFilter(const QString& text)
{
    // The text is always kept but takes effect only while open and filtering; the cursor then
    // returns to the first row.
    m_filterText = text;
    if (isActive() && m_filtered) {
        checkBrowseMode();
        compileFilter();
        rebuildView(false);
        first();
        notifyDataChanged();
    }
}

void DataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (isActive()) {
        checkBrowseMode();
        // A filter that fails to compile turns filtering off again before the error goes on.
        try {
            compileFilter();
        } catch (...) {
            m_filtered = false;
            throw;
        }
        rebuildView(false);
        first();
        notifyDataChanged();
    }
}

void DataSet::updateSortOrder()
{
    m_sortFields.clear();
    m_sortOptions = {};
    // A named index takes the place of the plain field names and brings its options; plain field
    // names use the default options.
    QString fields = m_indexFieldNames;
    if (!m_indexName.isEmpty()) {
        for (const IndexDef& def : std::as_const(m_indexes))
            if (def.name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                fields = def.fields;
                m_sortOptions = def.options;
            }
    }
    // With no fields yet the sort fields stay empty; open calls this again once fields exist.
    if (!fields.isEmpty() && !m_fields.empty())
        m_sortFields = fieldList(fields);
}

void DataSet::setIndexFieldNames(const QString& fields)
{
    // Field names and an index name exclude each other: setting one clears the other.
    // rebuildView(true) keeps the current row.
    m_indexFieldNames = fields;
    m_indexName.clear();
    if (!isActive())
        return;
    checkBrowseMode();
    updateSortOrder();
    rebuildView(true);
    notifyDataChanged();
}

void DataSet::addIndex(const QString& name, const QString& fields, IndexOptions options)
{
    // Names are compared case-insensitively.
    if (hasIndex(name))
        throw Error(QStringLiteral("Duplicate index name '%1'").arg(name));
    m_indexes.append({name, fields, options});
}

bool DataSet::hasIndex(const QString& name) const
{
    return std::any_of(m_indexes.begin(), m_indexes.end(),
                       [&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void DataSet::deleteIndex(const QString& name)
{
    if (!hasIndex(name))
        throw Error(QStringLiteral("Index '%1' not found").arg(name));
    m_indexes.removeIf([&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    // Deleting the active index leaves the rows unsorted.
    if (m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        setIndexName(QString());
}

void DataSet::clearIndexes()
{
    m_indexes.clear();
    if (!m_indexName.isEmpty())
        setIndexName(QString());
}

void DataSet::setIndexName(const QString& name)
{
    if (!name.isEmpty() && !hasIndex(name))
        throw Error(QStringLiteral("Index '%1' not found").arg(name));
    m_indexName = name;
    m_indexFieldNames.clear();
    if (!isActive())
        return;
    checkBrowseMode();
    updateSortOrder();
    rebuildView(true);
    notifyDataChanged();
}

// --- master link -----------------------------------------------------------------------------------

void DataSet::setMasterSource(DataSource* master, const QString& masterFields, const QString& detailFields)
{
    // The registration moves from the old master dataset to the new one, taken from the source
    // now; later changes of the source's dataset are not followed.
    if (m_masterDataSet)
        m_masterDataSet->m_linkedDetails.removeOne(this);
    m_masterSource = master;
    m_masterDataSet = master ? master->dataSet() : nullptr;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    if (m_masterDataSet)
        m_masterDataSet->m_linkedDetails.append(this);
    masterChanged();
}

void DataSet::masterChanged()
{
    // A closed or editing detail is left as it is; otherwise the cursor goes to the first row of
    // the new view.
    if (!isActive() || isEditing())
        return;
    rebuildView(false);
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyDataChanged();
    scrolled();
}

} // namespace data
