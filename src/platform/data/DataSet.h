#pragma once

// A dataset: fields, an ordered list of records with a cursor, editing states and events.
// ClientDataSet (rows from a provider or in memory) and SqlDataSet (rows of a statement) build on it.
//
//   ds.open();
//   for (ds.first(); !ds.eof(); ds.next())
//       total += ds.field("VLR_TOTAL").asDecimal();
//   ds.edit();  ds.field("DES_BAIRRO").setValue("CENTRO");  ds.post();
//   if (ds.locate("COD_EMP;COD_PRODUTO", {1, 20})) ...
//   auto g = ds.beforePost.install([this] { checkHeader(); });   // gone with the form
//   data::ControlsDisabled frozen(ds);                              // controls frozen in this scope
//
// Grids read rows without moving the cursor through viewCount() / viewValue() / viewBookmark();
// DataSource tells bound controls about scrolls, state and data changes.

#include "Event.h"
#include "Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace data {

class DataSource;
class FilterExpression;
struct Row;
struct RowSet;

// CalcFields: onCalcFields is filling a row's calculated fields; InternalCalc: the same while a row
// is being posted (its in-memory fields are stored with it).
enum class State
{
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields,
    InternalCalc
};

// What onPostError answers: Fail lets the error through, Abort turns it into a silent data::Abort.
enum class DataAction
{
    Fail,
    Abort
};

// A row's place, valid as long as the row exists.
struct Bookmark
{
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    bool operator==(const Bookmark&) const = default;
};

struct IndexOptions
{
    bool descending = false;
    bool caseInsensitive = false;
    bool unique = false; // a post that would duplicate the key raises data::KeyViolation
    bool primary = false;
};

class DataSet
{
public:
    explicit DataSet(const QString& name = {});
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // --- state
    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    void open();
    void close();
    void setActive(bool active);
    virtual void refresh(); // reads the data again, staying on the same row where it still exists

    // --- fields
    int fieldCount() const { return int(m_fields.size()); }
    Field& fieldAt(int index) const { return *m_fields[size_t(index)]; }
    Field& field(const QString& name);     // throws data::Error "Field 'X' not found"
    Field* findField(const QString& name); // nullptr when absent; names without case
    QList<Field*> fields() const;
    // What the user knows a field by: the caption a control bound to it shows (its label, its
    // column's title), else its display label.
    QString caption(const Field& field) const;
    QList<Field*> fieldList(const QString& names); // "A;B;C"
    // Defines a field before opening. In-memory datasets define all their fields this way; datasets
    // with rows from elsewhere add calculated, internal-calculated and lookup fields (a client
    // dataset over a provider declares its own data fields with ClientDataSet::declareField).
    Field& addField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data,
                    int scale = 0);
    Field& addLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                          DataSet& lookupDataSet, const QString& lookupKeyFields, const QString& resultField);
    void removeField(const QString& name);
    bool hasPersistentFields() const { return m_persistent; }

    // --- cursor
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    int recordCount() const; // rows in the view (filtered, of the current master)
    int recNo() const;       // 1-based; -1 for a new row not yet posted
    void setRecNo(int recNo);
    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& b) const;
    void gotoBookmark(const Bookmark& b); // throws when the row no longer exists

    // --- editing
    void insert();
    void append();
    void edit(); // on an empty dataset: a new row, as insert()
    void post();
    void cancel();
    void remove();
    bool isModified() const { return m_modified; }
    // Whether rows can be edited, inserted and deleted (the rows of a statement cannot).
    virtual bool canModify() const { return true; }
    void checkBrowseMode(); // posts (or cancels an untouched) edit before the cursor moves

    // --- search (exact, field names "A;B"; values converted to each field's type)
    bool locate(const QString& keyFields, const QList<db::Value>& values);
    db::Value lookup(const QString& keyFields, const QList<db::Value>& values, const QString& resultField);
    bool findKey(const QList<db::Value>& values);     // on the current index's fields
    void findNearest(const QList<db::Value>& values); // first row at or after the values

    // --- filter: "COD_EMP = 1 and TIP_STA = 'S'" (see FilterExpression)
    const QString& filter() const { return m_filterText; }
    void setFilter(const QString& text);
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered);

    // --- indexes: IndexFieldNames (ascending, case-sensitive) or a named index definition
    const QString& indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& fields);
    void addIndex(const QString& name, const QString& fields, IndexOptions options = {});
    void deleteIndex(const QString& name);
    void clearIndexes();
    bool hasIndex(const QString& name) const;
    const QString& indexName() const { return m_indexName; }
    void setIndexName(const QString& name); // "" = no named index
    QList<Field*> indexFields();

    // --- master link (detail rows whose detailFields equal the master's masterFields)
    void setMasterSource(DataSource* master, const QString& masterFields = {},
                         const QString& detailFields = {});
    DataSource* masterSource() const { return m_masterSource; }

    // --- controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    // While a state or data change is being told: the one view row it concerns when only that row's
    // state or own values changed in place (edit, a post that left the row where it was, cancelling an
    // edit; aggregates over the rows follow it), else -1 (the rows may all differ).
    int changedRow() const { return m_changedRow; }

    // --- rows for grids, without moving the cursor. The view holds the unposted new row too.
    int viewCount() const;
    int viewIndex() const; // the active row's place in the view, -1 when empty
    db::Value viewValue(int index, const Field& field) const;
    Bookmark viewBookmark(int index) const; // invalid for the unposted new row and outside the view
    void setViewIndex(int index);

    // --- events (install with a guard, or set)
    Event<DataSet&> beforeOpen, afterOpen, beforeClose;
    Event<DataSet&> beforeInsert, afterInsert, beforeEdit, afterEdit;
    // A new row's values, set before it counts as untouched (unlike afterInsert's).
    Event<DataSet&> onNewRecord;
    Event<DataSet&> beforePost, afterPost, beforeCancel, afterCancel;
    Event<DataSet&> beforeDelete, afterDelete, afterScroll;
    Event<DataSet&> onCalcFields;
    Event<DataSet&, const std::exception&, DataAction&> onPostError;

protected:
    // Subclasses fill the rows (and, when there are no persistent fields, the fields) on open.
    virtual void doOpen() = 0;
    virtual void doClose() {}
    // Reads more rows on demand (a packet, or the next row); false when there are no more.
    virtual bool fetchMore() { return false; }
    // A field definition is wanted before the first open: load the columns the data will have.
    virtual void loadFieldDefs() {}
    // Nested details: put the master into edit, post or cancel details, follow the master's row.
    virtual void checkParentState() {}
    virtual void detailsCheckBrowseMode() {}
    virtual void detailsCancel() {}
    virtual void activeRowChanged();
    virtual db::Value aggregateValue(const Field&) const { return {}; }
    // Nested dataset fields of this dataset (in field order), for new rows.
    int nestedCount() const;
    int nestedIndex(const Field& field) const;

    void fetchAll();
    RowSet& rows() const { return *m_rows; }
    void setRows(RowSet* rows); // a nested detail shares its master row's set (nullptr: own set)
    Row* appendRow(std::vector<db::Value>&& values); // a row read from the data, calculated
    void rebuildView(bool keepPosition = true);
    void rowsAppended(int first);  // fetched rows added at the end of the rows
    void showFirstRows(int place); // after the rows are read: the view, fetching up to that row
    void notifyDataChanged();
    void notifyScrolled();
    void notifyStateChanged();
    void notifyFieldChanged(Field* field);
    void setState(State state);
    void calculate(std::vector<db::Value>& values, State as = State::CalcFields);
    void clearFields();
    Field& createField(const QString& name, FieldType type, int size, int scale, FieldKind kind);
    Row* currentRow() const;
    Row* rowAt(int index) const;                                // in the view, nullptr outside
    db::Value storedValue(int index, const Field& field) const; // as posted, whatever is being edited
    RowSet* activeDetails(int nested) const; // of the active row (or of the unposted new row)
    void setPersistent(bool persistent) { m_persistent = persistent; }
    void revertRow(RowSet& set, Row* row); // undoes a row's logged change
    // A posted change of the active row, taken back out of the rows to be edited again: a new row
    // leaves the rows, a changed row shows its values as read again. resumeEditing makes it the
    // row being inserted or edited with the values it was posted with, as if its post had failed
    // (no event runs).
    struct TakenBack
    {
        State state = State::Browse; // Insert or Edit; Browse when nothing was taken
        std::vector<db::Value> values;
        std::vector<std::unique_ptr<RowSet>> details;
    };
    TakenBack takeBackPost();
    void resumeEditing(TakenBack&& taken);
    bool positionOn(Row* row); // moves the cursor to that row, if in the view
    void ensureFields();
    void dropData(); // closed without events: the rows it showed are gone

private:
    friend class Field;
    friend class DataSource;

    db::Value fieldValue(const Field& f) const;
    void setFieldValue(Field& f, const db::Value& v);
    void setLookupKeys(Field& f, const db::Value& v);
    db::Value oldFieldValue(const Field& f) const;
    void requestFocus(Field* f);
    const std::vector<db::Value>* activeValues() const;
    db::Value rowValue(const std::vector<db::Value>& values, const Field& f) const;
    db::Value lookupFieldValue(const Field& f, const std::vector<db::Value>& values) const;
    void startInsert(bool atEnd);
    void applyDefaults();
    void checkRequired();
    void checkUnique(const Row* except, const std::vector<db::Value>& values) const;
    bool matchesView(const Row& row) const;
    int compareRows(const std::vector<db::Value>& a, const std::vector<db::Value>& b) const;
    int compareKey(const std::vector<db::Value>& values, const QList<Field*>& fields,
                   const QList<db::Value>& keys, bool caseInsensitive) const;
    bool indexKeys(const QList<db::Value>& values, QList<Field*>& fields, QList<db::Value>& keys);
    int findRow(const QList<Field*>& fields, const QList<db::Value>& keys) const;
    QList<db::Value> convertKeys(const QList<Field*>& fields, const QList<db::Value>& values, bool* ok) const;
    int storedIndex(int viewIndex) const; // in m_view; -1 for the unposted new row
    void moveTo(int index);
    void scrolled();
    void checkActive() const;
    void checkCanModify() const;
    void attach(DataSource* source);
    void detach(DataSource* source);
    void masterChanged();
    void updateSortOrder();
    void placeRow(Row* row, int preferred);
    void compileFilter();
    void notify(void (DataSource::*signal)(), int changedRow = -1);
    void notifyRowChanged(int row, bool data); // the state (and the values) of that row alone

    QString m_name;
    State m_state = State::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field*> m_fieldsByName; // by the name as created: most lookups give it so
    bool m_persistent = false;
    bool m_loadingDefs = false;

    std::unique_ptr<RowSet> m_ownRows;
    RowSet* m_rows;
    std::vector<Row*> m_view;
    int m_current = -1; // in m_view
    bool m_eof = true;
    bool m_bof = true;

    // editing
    std::vector<db::Value> m_buffer;
    std::vector<std::unique_ptr<RowSet>> m_bufferDetails; // nested rows of the unposted new row
    std::vector<db::Value>* m_calcValues = nullptr;
    State m_calcSavedState = State::Inactive;
    int m_insertAt = -1; // view place of the unposted new row
    bool m_modified = false;

    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<FilterExpression> m_filterExpr;

    struct IndexDef
    {
        QString name;
        QString fields;
        IndexOptions options;
    };
    QList<IndexDef> m_indexes;
    QString m_indexFieldNames;
    QString m_indexName;
    QList<Field*> m_sortFields;
    IndexOptions m_sortOptions;

    DataSource* m_masterSource = nullptr;
    DataSet* m_masterDataSet = nullptr;
    QString m_masterFields;
    QString m_detailFields;
    QList<DataSet*> m_linkedDetails;

    QList<DataSource*> m_sources;
    int m_disableCount = 0;
    bool m_fetchingAll = false; // rows read are placed in the view when the last is read
    bool m_pendingChange = false;
    int m_changedRow = -1;
};

// Controls frozen for a scope: disableControls now, enableControls however the scope ends.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(DataSet& ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlsDisabled() { m_ds.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& m_ds;
};

} // namespace data
