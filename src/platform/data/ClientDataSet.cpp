/*
 * Holds one dataset's rows in memory and keeps them in step with a Provider. Rows arrive as
 * Packets from getRecords, getMoreRecords or setData, and loadPacket matches packet columns to
 * fields by name. A nested detail reads nothing itself: it binds to the row set that its master's
 * current row holds for the detail's dataset field, and refreshing and applying go through the
 * master. applyUpdates turns changed rows into a Delta, sends it to the provider and reconciles
 * the outcome on the rows. When the provider's connection is already inside a transaction,
 * settlement waits in Impl::awaiting until the connection reports the transaction's end.
 */
#include "ClientDataSet.h"

#include "AggregateExpression.h"
#include "FilterExpression.h"
#include "Provider.h"
#include "RowSet.h"
#include "SqlDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace data {

struct ClientDataSet::Impl
{
    QList<FieldDef> defs; // of the data, nested dataset fields included
    // Holds a packet given to setData; the next doOpen moves it out and loads it once.
    std::optional<Packet> pending;
    // Set only while createDataSet opens, so doOpen builds an empty dataset from the current
    // fields instead of asking the provider.
    bool creating = false;
    // Set while this detail opens its master, so the master's activeRowChanged does not open this
    // detail a second time from inside that call.
    bool opening = false;
    ClientDataSet* master = nullptr; // of a nested detail
    QList<ClientDataSet*> nested;    // details bound to this dataset's dataset fields
    int loaded = 0;                  // rows read from the provider so far

    // Applied inside a transaction of the provider's connection, settled when it ends.
    struct Awaiting
    {
        // Rows the provider applied inside the transaction are marked awaitingCommit until it
        // ends.
        Delta delta;
        std::unordered_map<const Row*, quint64> sent; // the rows it names, with their ids
    };
    // Deltas applied during the same open transaction, in order; they all settle together in
    // transactionEnded.
    std::vector<Awaiting> awaiting;
    // The connection whose transaction end is awaited, or null when nothing waits. awaitingWork is
    // the handle from whenTransactionEnds, used to withdraw the callback.
    db::Connection* awaitingOn = nullptr;
    quint64 awaitingWork = 0;

    // An aggregate field with its expression text. expr is reset on each open and parsed again at
    // the next aggregateValue.
    struct Aggregate
    {
        Field* field;
        QString text;
        std::unique_ptr<AggregateExpression> expr;
    };
    std::vector<Aggregate> aggregates;
};

ClientDataSet::ClientDataSet(Provider* provider, const QString& name)
    : DataSet(name), d(std::make_unique<Impl>()), m_provider(provider)
{}

ClientDataSet::~ClientDataSet()
{
    // The transaction-end callback captures this, so it is withdrawn before anything else goes.
    forgetAwaiting();
    // Each nested detail is unbound from this master.
    for (ClientDataSet* n : std::as_const(d->nested)) {
        n->d->master = nullptr;
        n->m_dataSetField = nullptr;
        n->dropData(); // its rows lived in this dataset's rows
    }
    // A detail takes itself out of its master's list, so the master never reaches it after
    // destruction.
    if (d->master)
        d->master->d->nested.removeOne(this);
}

void ClientDataSet::setProvider(Provider* provider)
{
    m_provider = provider;
}

// m_params takes the parameter names parseParameters finds in the SQL.
void ClientDataSet::setCommandText(const QString& sql)
{
    m_commandText = sql;
    QStringList names;
    db::Statement::parseParameters(sql, &names);
    m_params.setNames(names);
}

// While the dataset has neither parameters nor a command text of its own, it takes the parameters
// of the provider's dataset.
Params& ClientDataSet::params()
{
    if (m_params.isEmpty() && m_commandText.isEmpty() && m_provider && m_provider->dataSet())
        m_params = m_provider->dataSet()->params();
    return m_params;
}

// --- fields and data -------------------------------------------------------------------------------

namespace {

// Describes only the Data-kind fields as FieldDefs. Table and column are left unset.
QList<FieldDef> defsOf(const QList<Field*>& fields)
{
    QList<FieldDef> defs;
    for (const Field* f : fields) {
        if (f->kind() != FieldKind::Data)
            continue;
        FieldDef def;
        def.name = f->name();
        def.type = f->type();
        def.size = f->size();
        def.scale = f->scale();
        def.precision = f->precision();
        def.flags = f->providerFlags();
        defs.append(def);
    }
    return defs;
}

} // namespace

// Creates one Data field per def. It carries the provider's precision, flags, table and column,
// which buildDelta later puts in each delta def.
void ClientDataSet::createFields(const QList<FieldDef>& defs)
{
    for (const FieldDef& def : defs) {
        Field& f = createField(def.name, def.type, def.size, def.scale, FieldKind::Data);
        f.m_precision = def.precision;
        f.m_providerFlags = def.flags;
        f.m_table = def.table;
        f.m_column = def.column;
    }
}

// For a nested detail, returns the nested defs of the master's dataset def with the same name,
// compared case-insensitively. Returns null when the dataset is unbound or no such def exists.
const QList<FieldDef>* ClientDataSet::nestedDefs() const
{
    if (!d->master || !m_dataSetField)
        return nullptr;
    for (const FieldDef& def : std::as_const(d->master->d->defs))
        if (def.type == FieldType::DataSet &&
            def.name.compare(m_dataSetField->name(), Qt::CaseInsensitive) == 0)
            return &def.nested;
    return nullptr;
}

// Adds a field before opening. Only String and FixedChar may have a size, and the name must be new
// ignoring case. Opening later checks it against the column of that name.
Field& ClientDataSet::declareField(const QString& name, FieldType type, int size, int scale)
{
    if (isActive())
        throw Error(QStringLiteral("Cannot declare field '%1' of an open dataset").arg(name));
    if (size != 0 && type != FieldType::String && type != FieldType::FixedChar)
        throw Error(QStringLiteral("Field '%1': only a text field has a size").arg(name));
    // Not findField: that would read the statement's columns first.
    for (const Field* f : fields())
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Duplicate field name '%1'").arg(name));
    setPersistent(true);
    Field& f = createField(name, type, size, scale, FieldKind::Data);
    // Marks the field, so loadPacket and mapNested check its type, size and scale against its
    // column and throw when that column is absent.
    f.m_declared = true;
    return f;
}

namespace {

// Builds readable type text for error messages. For example, String size 20 gives "String(20)",
// and Decimal scale 2 gives "Decimal scale 2".
QString typeText(FieldType type, int size, int scale)
{
    static const char* const names[] = {"Unknown", "Integer",  "String", "FixedChar", "Decimal",
                                        "Float",   "Currency", "Date",   "Time",      "DateTime",
                                        "Boolean", "Memo",     "Blob",   "DataSet"};
    // Keeps the name table in step with FieldType: a new enum value without a name stops the
    // build.
    static_assert(std::size(names) == size_t(FieldType::DataSet) + 1);
    QString text = QString::fromLatin1(names[int(type)]);
    if (type == FieldType::String || type == FieldType::FixedChar)
        text += QStringLiteral("(%1)").arg(size);
    if (scale != 0)
        text += QStringLiteral(" scale %1").arg(scale);
    return text;
}

// The same name without regard to case (as compare(..., Qt::CaseInsensitive) == 0), the cheap misses
// first: each opening compares every field's name with the columns before its own.
bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    if (!a.isEmpty()) {
        const char16_t x = a.front().unicode(), y = b.front().unicode();
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        // Only two ASCII first letters are rejected cheaply. Any other pair falls through to the
        // full case-insensitive compare.
        if (x < 128 && y < 128 && lower(x) != lower(y))
            return false;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A declared field against the column of that name.
void checkDeclared(const Field& f, const FieldDef& column, const QString& dataSet)
{
    // Size matters only for text types. For example, a field declared Decimal scale 2 over a
    // Decimal scale 4 column throws, naming both types.
    const bool text = f.type() == FieldType::String || f.type() == FieldType::FixedChar;
    if (f.type() == column.type && (!text || f.size() == column.size) && f.scale() == column.scale)
        return;
    throw Error(QStringLiteral("Field '%1' of '%2' is declared %3, but its column is %4")
                    .arg(f.name(), dataSet, typeText(f.type(), f.size(), f.scale()),
                         typeText(column.type, column.size, column.scale)));
}

} // namespace

// True when any field was declared with declareField. Rows of such a detail are stored in field
// order and need mapping.
bool ClientDataSet::hasDeclared(const QList<Field*>& fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const Field* f) { return f->m_declared; });
}

// A nested detail that declares its fields holds its rows in the order of those fields: the
// master's nested columns are mapped to them by name (and checked), and the master's definition
// of the nested columns becomes the declared ones.
std::vector<int> ClientDataSet::mapNested(FieldDef& nestedDef)
{
    // columnOf has one entry per field index and stays -1 for fields that are not plain data
    // fields.
    std::vector<int> columnOf(size_t(fieldCount()), -1);
    QList<FieldDef> declared;
    for (Field* f : fields()) {
        if (f->kind() != FieldKind::Data || f->type() == FieldType::DataSet)
            continue;
        int col = -1;
        // c counts only non-dataset columns, the positions values take in nested packet rows. For
        // example, nested columns A, X (dataset), B give B position 1.
        for (int k = 0, c = 0; k < nestedDef.nested.size() && col < 0; ++k) {
            const FieldDef& def = nestedDef.nested[k];
            if (def.type == FieldType::DataSet)
                continue;
            if (def.name.compare(f->name(), Qt::CaseInsensitive) == 0) {
                col = c;
                if (f->m_declared)
                    checkDeclared(*f, def, name());
                // Table and column come from the packet only when the field has none yet, and
                // flags only when they were not set explicitly.
                if (f->m_column.isEmpty()) {
                    f->m_table = def.table;
                    f->m_column = def.column;
                    if (!f->m_flagsSet)
                        f->m_providerFlags = def.flags;
                }
                // The matched defs are collected in field order. Replacing the master's nested
                // definition with them makes it describe the rows as they are now stored.
                declared.append(def);
            }
            ++c;
        }
        // Every data field of the detail, declared or not, must be a column of the master's nested
        // statement.
        if (col < 0)
            throw Error(
                QStringLiteral("Field '%1' of '%2' is not a column of its statement").arg(f->name(), name()));
        columnOf[size_t(f->index())] = col;
    }
    nestedDef.nested = declared;
    return columnOf;
}

// Reads field definitions without rows. A nested detail takes them from its master's nested defs
// after ensureFields on the master. A top dataset asks the provider's metadata for its command and
// parameters.
void ClientDataSet::loadFieldDefs()
{
    if (d->master) {
        d->master->ensureFields();
        if (const QList<FieldDef>* defs = nestedDefs())
            createFields(*defs);
    } else if (m_provider) {
        d->defs = m_provider->metadata({m_commandText, m_params});
        createFields(d->defs);
    }
}

// Turns a packet into rows. Each data field is matched by name to a packet column, and each packet
// row's values are placed by field index. With keepRows the rows are appended, as fetchMore and
// getNextPacket do; otherwise the old rows are replaced.
void ClientDataSet::loadPacket(Packet&& packet, bool keepRows)
{
    // A dataset with no fields yet takes the packet's definitions, in packet order.
    if (fieldCount() == 0)
        createFields(packet.fields);
    // Nested details that declare their fields, by the position of their dataset field.
    std::vector<std::vector<int>> nestedMaps;
    // Nested details are mapped before d->defs is stored, because mapNested rewrites the packet's
    // nested defs that d->defs then keeps.
    for (ClientDataSet* n : std::as_const(d->nested)) {
        if (!hasDeclared(n->fields()))
            continue;
        const int k = nestedIndex(*n->m_dataSetField);
        for (FieldDef& def : packet.fields)
            if (def.type == FieldType::DataSet &&
                def.name.compare(n->m_dataSetField->name(), Qt::CaseInsensitive) == 0) {
                // nestedMaps is indexed by the dataset field's nested position and grows on
                // demand. An empty entry means the nested rows are stored as sent.
                if (nestedMaps.size() <= size_t(k))
                    nestedMaps.resize(size_t(k) + 1);
                nestedMaps[size_t(k)] = n->mapNested(def);
            }
    }
    d->defs = packet.fields;
    // Where each field's value is in the packet rows.
    QList<int> dataColumns, nestedColumns;
    for (int i = 0, col = 0; i < packet.fields.size(); ++i)
        packet.fields[i].type == FieldType::DataSet ? nestedColumns.append(i) : dataColumns.append(col++);
    // The packet column for each field index, or -1 for fields read from no data column.
    std::vector<int> columnOf(size_t(fieldCount()), -1);
    std::vector<int> nestedOf;
    // identity means data field i reads packet column i, so packet rows can be moved in whole
    // instead of remapped value by value.
    bool identity = true;
    int nonNested = 0;
    for (const FieldDef& def : std::as_const(packet.fields))
        if (def.type != FieldType::DataSet)
            ++nonNested;
    for (int i = 0; i < fieldCount(); ++i) {
        Field& f = fieldAt(i);
        if (f.kind() != FieldKind::Data)
            continue;
        int col = -1, nestedPos = -1;
        // c counts data columns and n counts dataset columns separately, since a packet row holds
        // data in values and nested packets in details. For example, columns ID, ITENS (dataset),
        // NOME give NOME c = 1 and ITENS n = 0.
        for (int k = 0, c = 0, n = 0; k < packet.fields.size(); ++k) {
            const bool isNested = packet.fields[k].type == FieldType::DataSet;
            if (sameName(packet.fields[k].name, f.name())) {
                col = isNested ? -1 : c;
                nestedPos = isNested ? n : -1;
                if (f.m_declared)
                    checkDeclared(f, packet.fields[k], name());
                if (f.m_column.isEmpty() && !isNested) {
                    f.m_table = packet.fields[k].table;
                    f.m_column = packet.fields[k].column;
                    if (!f.m_flagsSet)
                        f.m_providerFlags = packet.fields[k].flags;
                }
                break;
            }
            isNested ? ++n : ++c;
        }
        // A declared field missing from the packet fails here. An undeclared data field that is
        // missing fails just below.
        if (f.m_declared && col < 0 && nestedPos < 0)
            throw Error(
                QStringLiteral("Field '%1' of '%2' is not a column of its statement").arg(f.name(), name()));
        // nestedOf lists the packet's nested position for each dataset field, in field order, and
        // is matched by position to row->details.
        if (f.type() == FieldType::DataSet) {
            nestedOf.push_back(nestedPos);
            continue;
        }
        if (col < 0)
            throw Error(QStringLiteral("Field '%1' not found").arg(f.name()));
        columnOf[size_t(i)] = col;
        if (col != i)
            identity = false;
    }
    // The first nonNested field positions must each read their own column. For example, fields ID,
    // NOME and a calculated field over packet columns ID, NOME keep identity, while a dataset
    // field in position 0 breaks it.
    for (int i = 0; i < fieldCount() && identity; ++i)
        if (i < nonNested && columnOf[size_t(i)] != i)
            identity = false;
    // first marks where the new rows begin, for rowsAppended.
    if (!keepRows)
        rows().rows.clear();
    const int first = int(rows().rows.size());
    for (PacketRow& pr : packet.rows) {
        std::vector<db::Value> values;
        if (identity) {
            values = std::move(pr.values);
        } else {
            values.resize(size_t(fieldCount()));
            for (size_t i = 0; i < columnOf.size(); ++i)
                if (columnOf[i] >= 0)
                    values[i] = std::move(pr.values[size_t(columnOf[i])]);
        }
        Row* row = appendRow(std::move(values));
        // Nested rows go straight into the new row's detail sets, either as sent or mapped into
        // the detail's field order. A missing nested packet leaves that set empty.
        for (size_t k = 0; k < nestedOf.size() && k < row->details.size(); ++k) {
            if (nestedOf[k] < 0 || size_t(nestedOf[k]) >= pr.details.size() ||
                !pr.details[size_t(nestedOf[k])])
                continue;
            RowSet& set = *row->details[k];
            const std::vector<int>* map =
                k < nestedMaps.size() && !nestedMaps[k].empty() ? &nestedMaps[k] : nullptr;
            for (PacketRow& nr : pr.details[size_t(nestedOf[k])]->rows) {
                if (!map) {
                    set.add(std::move(nr.values), 0);
                    continue;
                }
                // mapped has one slot per detail field at mapping time. Slots with no column, or
                // with a column past the row's values, stay null.
                std::vector<db::Value> mapped(map->size());
                for (size_t i = 0; i < map->size(); ++i)
                    if ((*map)[i] >= 0 && size_t((*map)[i]) < nr.values.size())
                        mapped[i] = std::move(nr.values[size_t((*map)[i])]);
                set.add(std::move(mapped), 0);
            }
        }
    }
    // loaded counts the packet rows read, so the next getMoreRecords starts after them.
    d->loaded += int(packet.rows.size());
    m_complete = packet.complete;
    if (keepRows)
        rowsAppended(first);
}

// Opens from one of four sources, in this order of precedence: the master's rows for a nested
// detail, the current fields for createDataSet, a packet from setData, or the provider.
void ClientDataSet::doOpen()
{
    // Aggregates whose field is gone are dropped. The rest are parsed again at next use, because a
    // parsed expression holds Field pointers that may no longer match the fields.
    d->aggregates.erase(
        std::remove_if(d->aggregates.begin(), d->aggregates.end(),
                       [this](const Impl::Aggregate& a) { return !fields().contains(a.field); }),
        d->aggregates.end());
    for (auto& a : d->aggregates)
        a.expr.reset();
    d->loaded = 0;
    m_complete = true;
    // A nested detail opens its master if needed, takes its fields from the master's nested defs,
    // and binds to the master's current row. It reads nothing from the provider.
    if (d->master) {
        if (!d->master->isActive()) {
            d->opening = true;
            try {
                d->master->open();
            } catch (...) {
                d->opening = false;
                throw;
            }
            d->opening = false;
        }
        if (fieldCount() == 0)
            if (const QList<FieldDef>* defs = nestedDefs())
                createFields(*defs);
        bind();
        return;
    }
    // The fields' own definitions become the data definition, and no rows are loaded.
    if (d->creating) {
        d->defs = defsOf(fields());
        return;
    }
    // The packet is moved out before loading, so it is used by one open only.
    if (d->pending) {
        Packet p = std::move(*d->pending);
        d->pending.reset();
        loadPacket(std::move(p), false);
        return;
    }
    if (!m_provider)
        throw Error(QStringLiteral("Missing data provider or data packet"));
    loadPacket(m_provider->getRecords({m_commandText, m_params}, m_packetRecords), false);
}

// Drops any pending settlement and closes nested details. A detail also lets go of the master's
// row set it was bound to.
void ClientDataSet::doClose()
{
    forgetAwaiting();
    for (ClientDataSet* n : std::as_const(d->nested))
        n->close();
    if (d->master)
        setRows(nullptr);
}

// Appends the next packet and returns whether any row arrived. Returns false when all rows are
// read, without a provider, with m_packetRecords 0, or for a nested detail, whose rows come with
// its master's.
bool ClientDataSet::fetchMore()
{
    if (m_complete || !m_provider || m_packetRecords == 0 || d->master)
        return false;
    const int before = int(rows().rows.size());
    loadPacket(m_provider->getMoreRecords({m_commandText, m_params}, d->loaded, m_packetRecords), true);
    return int(rows().rows.size()) > before;
}

// Like fetchMore, but it also runs with m_packetRecords 0, notifies views itself, and returns the
// number of rows added.
int ClientDataSet::getNextPacket()
{
    if (!isActive() || m_complete || !m_provider || d->master)
        return 0;
    const int before = int(rows().rows.size());
    loadPacket(m_provider->getMoreRecords({m_commandText, m_params}, d->loaded, m_packetRecords), true);
    notifyDataChanged();
    return int(rows().rows.size()) - before;
}

// Opens an empty dataset on the fields already defined. creating is cleared whether the open
// succeeds or throws.
void ClientDataSet::createDataSet()
{
    if (fieldCount() == 0)
        throw Error(QStringLiteral("Field definitions are missing for dataset '%1'").arg(name()));
    close();
    d->creating = true;
    try {
        open();
    } catch (...) {
        d->creating = false;
        throw;
    }
    d->creating = false;
}

// Cancels any edit, withdraws pending settlement and drops every row outright, so buildDelta finds
// no rows to send afterwards.
void ClientDataSet::emptyDataSet()
{
    if (!isActive())
        throw Error(QStringLiteral("Operação não permitida com os dados fechados"));
    cancel();
    forgetAwaiting();
    rows().rows.clear();
    rebuildView(false);
    notifyDataChanged();
    activeRowChanged();
}

int ClientDataSet::execute()
{
    if (!m_provider)
        throw Error(QStringLiteral("Missing data provider or data packet"));
    return m_provider->execute({m_commandText, m_params});
}

// Snapshots the data as a packet. The defs are d->defs, or the fields' defs when none are known.
// Row values are given in def order, found by field name ignoring case, and a def with no field
// gives null. Deleted rows are left out.
Packet ClientDataSet::data() const
{
    Packet p;
    p.fields = d->defs.isEmpty() ? defsOf(fields()) : d->defs;
    QList<int> slotIndexes;
    for (const FieldDef& def : std::as_const(p.fields)) {
        if (def.type == FieldType::DataSet)
            continue;
        int slot = -1;
        for (const Field* f : fields())
            if (f->name().compare(def.name, Qt::CaseInsensitive) == 0)
                slot = f->index();
        slotIndexes.append(slot);
    }
    // A closed dataset yields the definitions only.
    if (!isActive())
        return p;
    // Rows of a detail that declares its fields hold them in field order: its data fields go out.
    std::vector<std::vector<int>> nestedSlots(static_cast<size_t>(nestedCount()));
    for (const ClientDataSet* n : std::as_const(d->nested))
        if (hasDeclared(n->fields()))
            for (const Field* f : n->fields())
                if (f->kind() == FieldKind::Data && f->type() != FieldType::DataSet)
                    nestedSlots[size_t(nestedIndex(*n->m_dataSetField))].push_back(f->index());
    for (const auto& r : rows().rows) {
        if (r->status == UpdateStatus::Deleted)
            continue;
        PacketRow pr;
        for (int slot : slotIndexes)
            pr.values.push_back(slot >= 0 && size_t(slot) < r->values.size() ? r->values[size_t(slot)]
                                                                             : db::Value());
        for (size_t k = 0; k < r->details.size(); ++k) {
            auto np = std::make_shared<Packet>();
            const std::vector<int>* dataSlots =
                k < nestedSlots.size() && !nestedSlots[k].empty() ? &nestedSlots[k] : nullptr;
            for (const auto& nr : r->details[k]->rows) {
                if (nr->status == UpdateStatus::Deleted)
                    continue;
                // Without declared fields, nested values go out exactly as stored.
                if (!dataSlots) {
                    np->rows.push_back(PacketRow{nr->values, {}});
                    continue;
                }
                PacketRow out;
                for (int slot : *dataSlots)
                    out.values.push_back(size_t(slot) < nr->values.size() ? nr->values[size_t(slot)]
                                                                          : db::Value());
                np->rows.push_back(std::move(out));
            }
            pr.details.push_back(std::move(np));
        }
        p.rows.push_back(std::move(pr));
    }
    return p;
}

// Closes, parks the packet for doOpen and opens again. On failure the packet is discarded, so a
// later open goes back to the provider.
void ClientDataSet::setData(const Packet& packet)
{
    close();
    d->pending = packet;
    try {
        open();
    } catch (...) {
        d->pending.reset();
        throw;
    }
}

Packet ClientDataSet::dataRequest(const db::Value& input)
{
    if (!m_provider)
        throw Error(QStringLiteral("Missing data provider or data packet"));
    return m_provider->dataRequest(input);
}

// --- change log ------------------------------------------------------------------------------------

int ClientDataSet::changeCount() const
{
    return isActive() ? rows().changeCount() : 0;
}

UpdateStatus ClientDataSet::updateStatus() const
{
    // A row being inserted reports Inserted before it is posted.
    if (state() == State::Insert)
        return UpdateStatus::Inserted;
    Row* r = currentRow();
    return r ? r->status : UpdateStatus::Unmodified;
}

// Builds a Delta of the set's changed rows. There is one def per data field, with its table and
// column, and values and originals in field order. Each nested set gets a null entry when
// unchanged, the bound detail's own delta, or raw rows under the master's nested def.
Delta ClientDataSet::buildDelta(RowSet& set) const
{
    QList<FieldDef> defs;
    QList<int> slotIndexes;
    QList<ClientDataSet*> nestedDetails;
    for (const Field* f : fields()) {
        if (f->kind() != FieldKind::Data)
            continue;
        if (f->type() == FieldType::DataSet) {
            // nestedDetails holds, for each dataset field in field order, the detail bound to it
            // or null.
            ClientDataSet* bound = nullptr;
            for (ClientDataSet* n : std::as_const(d->nested))
                if (n->m_dataSetField == f)
                    bound = n;
            nestedDetails.append(bound);
            continue;
        }
        FieldDef def;
        def.name = f->name();
        def.type = f->type();
        def.size = f->size();
        def.scale = f->scale();
        def.flags = f->providerFlags();
        def.table = f->m_table;
        def.column = f->m_column;
        defs.append(def);
        slotIndexes.append(f->index());
    }
    Delta delta(defs);
    for (const auto& r : set.rows) {
        // Rows already applied in a still open transaction are skipped, so a second applyUpdates
        // does not send them again.
        if (!r->hasChanges() || r->awaitingCommit)
            continue;
        DeltaRow dr;
        dr.status = r->status;
        // dr.row lets reconcile find the stored Row again after the provider answers.
        dr.row = r.get();
        dr.values.reserve(size_t(slotIndexes.size())); // each value copied once
        if (r->original)
            dr.original.reserve(size_t(slotIndexes.size()));
        for (int slot : std::as_const(slotIndexes)) {
            dr.values.push_back(size_t(slot) < r->values.size() ? r->values[size_t(slot)] : db::Value());
            if (r->original)
                dr.original.push_back(size_t(slot) < r->original->size() ? (*r->original)[size_t(slot)]
                                                                         : db::Value());
        }
        for (int k = 0; k < int(r->details.size()) && k < nestedDetails.size(); ++k) {
            if (r->details[size_t(k)]->changeCount() == 0) {
                dr.details.push_back(nullptr);
                continue;
            }
            const ClientDataSet* builder = nestedDetails[k];
            if (builder && builder->fieldCount() > 0) {
                dr.details.push_back(std::make_unique<Delta>(builder->buildDelta(*r->details[size_t(k)])));
            } else {
                // No detail dataset bound: the nested rows as the provider sent them.
                Delta nd;
                // When no dataset def matches position k, nd keeps a default Delta.
                for (const FieldDef& def : std::as_const(d->defs))
                    if (def.type == FieldType::DataSet && nestedIndexOfDef(def.name) == k)
                        nd = Delta(def.nested);
                for (const auto& nr : r->details[size_t(k)]->rows) {
                    if (!nr->hasChanges() || nr->awaitingCommit)
                        continue;
                    DeltaRow ndr;
                    ndr.status = nr->status;
                    ndr.row = nr.get();
                    ndr.values = nr->values;
                    // Values are resized to the nested def count: extra stored values are dropped
                    // and missing ones become null.
                    ndr.values.resize(size_t(nd.fields().size()));
                    if (nr->original) {
                        ndr.original = *nr->original;
                        ndr.original.resize(ndr.values.size());
                    }
                    nd.rows().push_back(std::move(ndr));
                }
                dr.details.push_back(std::make_unique<Delta>(std::move(nd)));
            }
        }
        delta.rows().push_back(std::move(dr));
    }
    return delta;
}

int ClientDataSet::nestedIndexOfDef(const QString& name) const
{
    for (const Field* f : fields())
        if (f->type() == FieldType::DataSet && f->name().compare(name, Qt::CaseInsensitive) == 0)
            return nestedIndex(*f);
    return -1;
}

// Settles a delta on its rows. Nested deltas go first, then this level. A deleted master row is
// erased only after its details have been settled through row->details.
void ClientDataSet::reconcile(Delta& delta, RowSet& set, ClientDataSet& top, Settle which)
{
    for (DeltaRow& dr : delta.rows()) {
        Row* row = dr.row;
        for (size_t k = 0; k < dr.details.size() && k < row->details.size(); ++k) {
            if (!dr.details[k])
                continue;
            // Errors of nested rows go to the detail bound at that position when it has a handler,
            // otherwise to top.
            ClientDataSet* handler = &top;
            for (ClientDataSet* n : std::as_const(d->nested))
                if (nestedIndex(*n->m_dataSetField) == int(k) && n->onReconcileError.isAssigned())
                    handler = n;
            // With no detail bound at position k, this dataset settles the raw nested rows.
            const ClientDataSet* builder = nullptr;
            for (ClientDataSet* n : std::as_const(d->nested))
                if (nestedIndex(*n->m_dataSetField) == int(k))
                    builder = n;
            (builder ? const_cast<ClientDataSet*>(builder) : this)
                ->reconcileRows(*dr.details[k], *row->details[k], *handler, builder == nullptr, which);
        }
    }
    reconcileRows(delta, set, top, false, which);
}

// Marks, updates, erases or reports each row of one delta level, depending on its outcome and on
// which.
void ClientDataSet::reconcileRows(Delta& delta, RowSet& set, ClientDataSet& handler, bool raw, Settle which)
{
    // Nested rows of nested rows are not sent, so only this level's rows are settled here.
    for (DeltaRow& dr : delta.rows()) {
        Row* row = dr.row;
        // Within an open transaction, applied rows are only marked awaitingCommit. Their changes
        // and original values stay until the commit settles them.
        if (dr.applied && which == Settle::Failed) {
            row->awaitingCommit = true;
        } else if (dr.applied) {
            row->awaitingCommit = false;
            if (dr.status == UpdateStatus::Deleted) {
                set.erase(row);
                continue;
            }
            // A raw row takes the refreshed values whole.
            if (!dr.refreshed.empty() && raw) {
                row->values = dr.refreshed;
            } else if (!dr.refreshed.empty()) {
                // refreshed holds values in data-field order. For example, fields ID, ITENS
                // (dataset), NOME take refreshed[0] and refreshed[1] into slots 0 and 2.
                int i = 0;
                for (const Field* f : fields())
                    if (f->kind() == FieldKind::Data && f->type() != FieldType::DataSet) {
                        if (size_t(f->index()) >= row->values.size())
                            row->values.resize(size_t(fieldCount()));
                        row->values[size_t(f->index())] = dr.refreshed[size_t(i++)];
                    }
            }
            row->status = UpdateStatus::Unmodified;
            row->original.reset();
        } else if (dr.failed && which != Settle::Applied) {
            // Failures are reported unless only applied rows are settled, as at commit time. A
            // Cancel action reverts the row and its nested rows.
            const UpdateKind kind = dr.status == UpdateStatus::Inserted  ? UpdateKind::Insert
                                    : dr.status == UpdateStatus::Deleted ? UpdateKind::Delete
                                                                         : UpdateKind::Modify;
            ReconcileAction action = ReconcileAction::Skip;
            // Field names in the refusal are shown by their captions; an unknown name stays as it
            // is.
            QString message = refusalMessage(dr.refusal, [this](const QString& name) {
                Field* f = findField(name);
                return f ? caption(*f) : name;
            });
            // With no refusal text, the provider's error message is used.
            if (message.isEmpty())
                message = dr.error;
            handler.onReconcileError(handler, ReconcileError(message, kind, dr.conflict), kind, action);
            if (action == ReconcileAction::Cancel)
                revertTree(set, row);
        }
    }
}

// Reverts nested rows before their row, all the way down.
void ClientDataSet::revertTree(RowSet& set, Row* row)
{
    for (auto& sub : row->details) {
        // Row pointers are collected first, so the walk does not depend on sub->rows staying
        // unchanged while rows are reverted.
        std::vector<Row*> changed;
        for (auto& r : sub->rows)
            changed.push_back(r.get());
        for (Row* r : changed)
            revertTree(*sub, r);
    }
    revertRow(set, row);
}

// A nested detail applies through its master, which sends the whole tree. Returns the provider's
// error count, or 0 when there is nothing to send.
int ClientDataSet::applyUpdates(int maxErrors)
{
    if (d->master)
        return d->master->applyUpdates(maxErrors);
    checkBrowseMode();
    if (changeCount() == 0)
        return 0;
    beforeApplyUpdates(*this);
    if (!m_provider)
        throw Error(QStringLiteral("Missing data provider or data packet"));
    Delta delta = buildDelta(rows());
    db::Connection* cn = m_provider->dataSet() ? m_provider->dataSet()->connection() : nullptr;
    // When the provider's connection is already in a transaction, the outcome is known only when
    // it ends. Applied rows are marked and queued for transactionEnded.
    const bool joined = cn && cn->inTransaction();
    const int errors = m_provider->applyUpdates(delta, maxErrors);
    if (joined) {
        reconcile(delta, rows(), *this, Settle::Failed);
        awaitCommit(std::move(delta), *cn);
    } else {
        reconcile(delta, rows(), *this);
    }
    rebuildView(true);
    notifyDataChanged();
    activeRowChanged();
    return errors;
}

namespace {

// Rows of a set and of their nested sets, by address, with their ids.
void liveRows(RowSet& set, std::unordered_map<const Row*, quint64>& live)
{
    for (auto& r : set.rows) {
        live.emplace(r.get(), r->id);
        for (auto& sub : r->details)
            liveRows(*sub, live);
    }
}

// Records each delta row's Row with its id at send time, nested rows included.
void sentRows(const Delta& delta, std::unordered_map<const Row*, quint64>& sent)
{
    for (const DeltaRow& dr : delta.rows()) {
        sent.emplace(dr.row, dr.row->id);
        for (const auto& sub : dr.details)
            if (sub)
                sentRows(*sub, sent);
    }
}

// Only the delta's rows that are still the rows it was built from (none removed meanwhile).
void keepLive(Delta& delta, const std::unordered_map<const Row*, quint64>& live,
              const std::unordered_map<const Row*, quint64>& sent)
{
    // A row whose address is gone, or now carries another id because a new row took that address,
    // is dropped. This way reconcile never touches a different row.
    std::erase_if(delta.rows(), [&](const DeltaRow& dr) {
        const auto now = live.find(dr.row);
        const auto then = sent.find(dr.row);
        return now == live.end() || then == sent.end() || now->second != then->second;
    });
    for (DeltaRow& dr : delta.rows())
        for (auto& sub : dr.details)
            if (sub)
                keepLive(*sub, live, sent);
}

// Clears awaitingCommit on every row of the set and its nested sets.
void clearAwaiting(RowSet& set)
{
    for (auto& r : set.rows) {
        r->awaitingCommit = false;
        for (auto& sub : r->details)
            clearAwaiting(*sub);
    }
}

} // namespace

// Queues the delta. Only the first queued delta registers the transaction-end callback, and later
// ones settle through it too.
void ClientDataSet::awaitCommit(Delta&& delta, db::Connection& connection)
{
    if (!delta.hasChanges())
        return;
    Impl::Awaiting a{std::move(delta), {}};
    sentRows(a.delta, a.sent);
    d->awaiting.push_back(std::move(a));
    if (d->awaitingOn)
        return;
    d->awaitingOn = &connection;
    d->awaitingWork = connection.whenTransactionEnds([this](bool committed) { transactionEnded(committed); });
}

// Settles every queued delta when the awaited transaction ends.
void ClientDataSet::transactionEnded(bool committed)
{
    // The queue and registration are cleared before settling, so nothing settles twice.
    std::vector<Impl::Awaiting> deltas = std::exchange(d->awaiting, {});
    d->awaitingOn = nullptr;
    d->awaitingWork = 0;
    if (!isActive())
        return;
    std::unordered_map<const Row*, quint64> live;
    // live is taken before any reconcile, since settling erases deleted rows.
    liveRows(rows(), live);
    // The marks go in both outcomes. After a rollback, rows keep their changes and status, so they
    // are sent again by the next applyUpdates.
    clearAwaiting(rows());
    // After a commit, each delta is trimmed to rows still present and settled as applied. Failures
    // are not reported again.
    if (committed) {
        for (Impl::Awaiting& a : deltas) {
            keepLive(a.delta, live, a.sent);
            reconcile(a.delta, rows(), *this, Settle::Applied);
        }
    }
    rebuildView(true);
    notifyDataChanged();
    activeRowChanged();
}

// Withdraws the transaction-end callback, if any, and empties the queue.
void ClientDataSet::forgetAwaiting()
{
    if (d->awaitingOn)
        d->awaitingOn->withdraw(d->awaitingWork);
    d->awaitingOn = nullptr;
    d->awaitingWork = 0;
    d->awaiting.clear();
}

// Discards every change: cancels the edit, drops pending settlement and its marks, then reverts
// each row and its nested rows.
void ClientDataSet::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    forgetAwaiting();
    clearAwaiting(rows());
    std::vector<Row*> all;
    for (auto& r : rows().rows)
        all.push_back(r.get());
    for (Row* r : all)
        revertTree(rows(), r);
    rebuildView(true);
    notifyDataChanged();
    activeRowChanged();
}

// Takes back a refused post and puts the dataset back in that edit, optionally re-reading the data
// first.
void ClientDataSet::editRefusedChange(bool readAgain)
{
    // The values of the current row's key fields; this is empty when no field is in the key.
    auto key = [this] {
        QList<db::Value> values;
        for (Field* f : fields())
            if (f->kind() == FieldKind::Data && f->providerFlags().inKey)
                values.append(f->value());
        return values;
    };
    TakenBack taken = takeBackPost();
    const QList<db::Value> row = key();
    try {
        // Only a top dataset with no pending changes re-reads, since refresh throws otherwise.
        if (readAgain && !d->master && m_provider && changeCount() == 0)
            refresh();
    } catch (...) {
        // If re-reading fails, the edit is restored before the error goes on.
        resumeEditing(std::move(taken));
        throw;
    }
    const QList<db::Value> now = key();
    // With no key fields, both lists are empty and count as the same.
    const bool same =
        std::equal(row.begin(), row.end(), now.begin(), now.end(),
                   [](const db::Value& a, const db::Value& b) { return compareValues(a, b) == 0; });
    if (taken.state == State::Insert || same) // a changed row another workstation erased is not edited
        resumeEditing(std::move(taken));
}

void ClientDataSet::refresh()
{
    if (!isActive())
        throw Error(QStringLiteral("Operação não permitida com os dados fechados"));
    checkBrowseMode();
    // A nested detail refreshes through its master, whose packet carries its rows.
    if (d->master) {
        d->master->refresh();
        return;
    }
    if (changeCount() > 0)
        throw Error(QStringLiteral("Grave as alterações antes de atualizar os dados"));
    if (!m_provider)
        return;
    // Come back to the same row: by its key when the fields have one, else by its place.
    QList<Field*> keys;
    for (Field* f : fields())
        if (f->kind() == FieldKind::Data && f->providerFlags().inKey)
            keys.append(f);
    QList<db::Value> keyValues;
    for (Field* f : std::as_const(keys))
        keyValues.append(f->value());
    // The position and key are kept to find the row again after the reload.
    const int place = recNo();
    const int loaded = d->loaded;
    d->loaded = 0;
    // Reads at least as many rows as were loaded. For example, packetRecords 50 after 120 rows
    // loaded asks for 120; a negative packetRecords passes -1.
    const int count = m_packetRecords < 0 ? -1 : std::max(m_packetRecords, loaded);
    loadPacket(m_provider->getRecords({m_commandText, m_params}, count), false);
    rebuildView(false);
    bool found = false;
    // The first row in view order whose key values all compare equal becomes current.
    if (!keys.isEmpty() && !isEmpty()) {
        QStringList names;
        for (Field* f : std::as_const(keys))
            names.append(f->name());
        for (int i = 0; i < viewCount() && !found; ++i) {
            bool same = true;
            for (int k = 0; k < keys.size() && same; ++k)
                same = compareValues(viewValue(i, *keys[k]), keyValues[k]) == 0;
            if (same) {
                setRecNoQuiet(i);
                found = true;
            }
        }
    }
    // recNo counts from 1 while setRecNoQuiet takes an index from 0. For example, place 5 with 3
    // records left goes to index 2.
    if (!found && place > 0 && !isEmpty())
        setRecNoQuiet(std::min(place, recordCount()) - 1);
    notifyDataChanged();
    activeRowChanged();
}

void ClientDataSet::setRecNoQuiet(int index)
{
    positionOn(rowAt(index));
}

// --- nested details --------------------------------------------------------------------------------

void ClientDataSet::setDataSetField(Field& field)
{
    // Binds this dataset as the nested detail of a dataset field of a ClientDataSet. The field
    // must be of DataSet type.
    if (field.type() != FieldType::DataSet)
        throw Error(QStringLiteral("Field '%1' is not a dataset field").arg(field.name()));
    auto* master = dynamic_cast<ClientDataSet*>(&field.dataSet());
    if (!master)
        throw Error(QStringLiteral("Field '%1' does not belong to a client dataset").arg(field.name()));
    // Declared fields are mapped when the master reads its rows: an open master has read them.
    if (master->isActive() && hasDeclared(fields()))
        throw Error(QStringLiteral("'%1' declares its fields: bind it before its master opens").arg(name()));
    // Closes, leaves any old master's list, joins the new master's, and opens at once when the
    // master is open.
    close();
    if (d->master)
        d->master->d->nested.removeOne(this);
    d->master = master;
    m_dataSetField = &field;
    master->d->nested.append(this);
    if (master->isActive())
        open();
}

// Points this detail at whatever activeDetails gives for its dataset field on the master's current
// row, then computes calculated fields for those rows.
void ClientDataSet::bind()
{
    RowSet* set = d->master ? d->master->activeDetails(d->master->nestedIndex(*m_dataSetField)) : nullptr;
    setRows(set);
    if (onCalcFields.isAssigned())
        for (auto& r : rows().rows)
            calculate(r->values);
}

// Keeps details in step with the master's row. A closed master closes them, and a closed detail
// opens unless it is the one opening the master. An open detail rebinds to the new row's nested
// set and notifies its own views.
void ClientDataSet::activeRowChanged()
{
    DataSet::activeRowChanged();
    for (ClientDataSet* n : std::as_const(d->nested)) {
        if (!isActive()) {
            n->close();
        } else if (!n->isActive()) {
            if (!n->d->opening)
                n->open();
        } else {
            n->bind();
            n->rebuildView(false);
            n->notifyDataChanged();
            n->activeRowChanged();
        }
    }
}

// Editing a detail puts its master into edit, since the detail's rows belong to the master's
// current row.
void ClientDataSet::checkParentState()
{
    if (d->master && !d->master->isEditing())
        d->master->edit();
}

void ClientDataSet::detailsCheckBrowseMode()
{
    for (ClientDataSet* n : std::as_const(d->nested))
        n->checkBrowseMode();
}

void ClientDataSet::detailsCancel()
{
    for (ClientDataSet* n : std::as_const(d->nested))
        n->cancel();
}

// --- aggregates ------------------------------------------------------------------------------------

Field& ClientDataSet::addAggregateField(const QString& name, const QString& expression)
{
    // The type is chosen from the text: an expression starting with count, ignoring case and
    // spaces, gives Integer, and any other gives Decimal.
    const bool count = expression.trimmed().startsWith(QLatin1String("count"), Qt::CaseInsensitive);
    Field& f = addField(name, count ? FieldType::Integer : FieldType::Decimal, 0, FieldKind::Aggregate, 4);
    f.m_expression = expression;
    // expr stays null until aggregateValue first parses it.
    d->aggregates.push_back({&f, expression, nullptr});
    return f;
}

void ClientDataSet::setAggregatesActive(bool active)
{
    m_aggregatesActive = active;
    notifyDataChanged();
}

// Computed anew on each call over all recordCount rows from stored values. Returns null when
// aggregates are off, the dataset is closed, or the field is not an aggregate.
db::Value ClientDataSet::aggregateValue(const Field& field) const
{
    if (!m_aggregatesActive || !isActive())
        return {};
    for (auto& a : d->aggregates) {
        if (a.field != &field)
            continue;
        // Parsing here means an unknown field name throws on first use, not when the field is
        // added.
        if (!a.expr)
            a.expr = std::make_unique<AggregateExpression>(a.text, [this](const QString& n) -> const Field* {
                return const_cast<ClientDataSet*>(this)->findField(n);
            });
        a.expr->start();
        for (int i = 0; i < recordCount(); ++i)
            a.expr->add([&](const Field& f) { return storedValue(i, f); });
        return a.expr->result();
    }
    return {};
}

// Applies with maxErrors 0 and captures only the first refusal. Returns nullopt when the provider
// reports no errors, throws UpdateConflict when the first refusal was a conflict, and otherwise
// returns its message.
std::optional<QString> applyAllOrNothing(ClientDataSet& dataSet)
{
    std::optional<QString> refused;
    bool conflict = false;
    Guard first = dataSet.onReconcileError.install(
        [&](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            if (!refused) {
                refused = e.message();
                conflict = e.isConflict();
            }
        });
    // A zero error count means every change went through.
    if (dataSet.applyUpdates(0) == 0)
        return std::nullopt;
    // With errors but no handler call, refused is empty and an empty message is returned.
    if (conflict)
        throw db::UpdateConflict(refused.value_or(QString()));
    return refused.value_or(QString());
}

} // namespace data
