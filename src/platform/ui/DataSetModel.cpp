/*
 * Keeps a Qt table model in step with a dataset through its DataLink. The constructor wires the
 * link's callbacks so that a new dataset resets the model, a row changed in place repaints only
 * that row, a cursor move re-marks only the old and new indicator rows, and a read that grew the
 * view appends rows. m_rows is the row count the view was last told of. It is compared with the
 * dataset's viewCount to choose between a reset (fewer rows), an append (more rows) and a plain
 * repaint. Cells and headers find each grid column's field by name through fieldAt, and edits go
 * through beginEdit, which only allows the dataset's current row.
 */
#include "DataSetModel.h"

#include "Application.h"

#include "platform/data/ClientDataSet.h"
#include "platform/text/Format.h"

#include <QFont>
#include <QScopedValueRollback>
#include <algorithm>

namespace ui {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent), m_link(this)
{
    // A new dataset or new set of fields: the columns and row count are taken anew, and the view
    // forgets every row and column it held.
    m_link.onDataSetChange = [this] { reset(); };
    m_link.onDataChange = m_link.onStateChange = [this] {
        // Set only while fetchMore reads a packet; fetchMore counts and repaints the rows itself
        // afterwards, so doing it here as well would repeat the work.
        if (m_fetching)
            return;
        // Only one row changed in place: the grid paints that row again, not every row in sight (an
        // aggregate column shows every row's change on each row).
        const data::DataSet* ds = dataSet();
        const int row = ds ? ds->changedRow() : -1;
        // Any doubt falls back to repainting every row: no single changed row, a row past the
        // model's end, a view whose count differs from m_rows, or a column whose value depends on
        // all rows. E.g. changedRow 3 with m_rows 10 and viewCount 10 repaints row 3 alone; with
        // viewCount 11 refreshRows appends the new row.
        if (row < 0 || row >= m_rows || ds->viewCount() != m_rows || showsAggregate()) {
            refreshRows();
            return;
        }
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        // The row's state may have changed (browse to edit), so its indicator mark is told again.
        indicate(row, row);
        emit cursorMoved();
    };
    m_link.onScroll = [this] {
        const bool read = dataSet() && dataSet()->viewCount() != m_rows; // moving on read more rows
        if (read)
            countRows();
        // The mark leaves the row it was shown on for the current one: only those two change.
        const int before = m_indicated;
        const int now = dataSet() ? dataSet()->viewIndex() : -1;
        // When rows were read or the previous mark is unknown, every row's indicator is told; e.g.
        // before 2 and now 5 with 10 rows tells rows 2 and 5 alone.
        if (read || before < 0 || before >= m_rows) {
            indicate(0, qMax(0, m_rows - 1));
        } else {
            // indicate overwrites m_indicated with the new current row, which is why the old one
            // was saved in before.
            indicate(before, before);
            if (now != before && now >= 0 && now < m_rows)
                indicate(now, now);
        }
        emit cursorMoved();
    };
    // Requests are passed on as signals; whoever connects answers through the pointer
    // out-parameter, and the model keeps no result.
    m_link.onFocusRequest = [this](data::Field* f, bool* taken) { emit focusRequested(f, taken); };
    m_link.onCaptionRequest = [this](const data::Field* f, QString* caption) {
        emit captionRequested(f, caption);
    };
    m_link.onUpdateRecord = [this] { emit updateRecord(); };
    // A field edited on the current row repaints that row only; with no dataset or a row out of
    // range nothing is emitted.
    m_link.onFieldChange = [this](data::Field*) {
        const int row = dataSet() ? dataSet()->viewIndex() : -1;
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    };
}

void DataSetModel::setColumns(const QList<GridColumn>& columns)
{
    // An empty list means no columns of its own: the dataset's visible fields are used, and they
    // are taken again on each reset.
    m_ownColumns = !columns.isEmpty();
    beginResetModel();
    m_columns = columns;
    if (!m_ownColumns)
        defaultColumns();
    endResetModel();
}

bool DataSetModel::setColumn(int index, const GridColumn& column)
{
    if (index < 0 || index >= m_columns.size())
        return false;
    const GridColumn& was = m_columns[index];
    // Every compared member must match for an in-place update, so only members left out of this
    // test, such as the title's colour, boldness and alignment, may differ; columns taken from the
    // fields always go through a reset.
    const bool titleLookOnly = m_ownColumns && was.fieldName == column.fieldName &&
                               was.title == column.title && was.width == column.width &&
                               was.visible == column.visible && was.readOnly == column.readOnly &&
                               was.ellipsis == column.ellipsis;
    if (!titleLookOnly) {
        // A non-empty copy goes through setColumns, which makes the columns the model's own from
        // then on and resets the view; false tells the caller a reset happened.
        QList<GridColumn> columns = m_columns;
        columns[index] = column;
        setColumns(columns);
        return false;
    }
    m_columns[index] = column;
    emit headerDataChanged(Qt::Horizontal, index, index);
    return true;
}

void DataSetModel::setReadOnly(bool on)
{
    // No signal is emitted here; flags reads the value each time it is asked.
    m_readOnly = on;
}

void DataSetModel::defaultColumns()
{
    m_columns.clear();
    // Without a dataset the model has no columns; hidden fields are left out and each column keeps
    // its default members apart from the field name.
    if (data::DataSet* ds = dataSet())
        for (const data::Field* f : ds->fields())
            if (f->isVisible()) {
                GridColumn c;
                c.fieldName = f->name();
                m_columns << c;
            }
}

void DataSetModel::reset()
{
    beginResetModel();
    if (!m_ownColumns)
        defaultColumns();
    // Rows come straight from the view count with no inserts, since the reset already tells the
    // view everything is new.
    m_rows = dataSet() ? dataSet()->viewCount() : 0;
    m_indicated = -1; // the header shows every row afresh
    endResetModel();
    // Emitted after endResetModel so listeners read the new row count.
    emit cursorMoved();
}

void DataSetModel::refreshRows()
{
    countRows();
    // dataChanged needs a valid range, so an empty model skips it; the indicator is still told,
    // for row 0.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    indicate(0, qMax(0, m_rows - 1));
    emit cursorMoved();
}

void DataSetModel::indicate(int first, int last)
{
    const data::DataSet* ds = dataSet();
    // The row the mark now stands on; the scroll callback compares it with the next current row to
    // repaint only those two.
    m_indicated = ds ? ds->viewIndex() : -1;
    emit indicatorChanged(first, last);
}

void DataSetModel::countRows()
{
    const int rows = dataSet() ? dataSet()->viewCount() : 0;
    // Fewer rows cannot be a plain append, so the model resets; an equal count does nothing. E.g.
    // m_rows 20 and viewCount 50 inserts rows 20 to 49.
    if (rows < m_rows) {
        reset();
    } else if (rows > m_rows) {
        // Added at the end; rows of a sorted view may land anywhere, so all of them are shown again.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    }
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    const auto* cds = dynamic_cast<const data::ClientDataSet*>(dataSet());
    // Only a top-level request on a browsing client dataset with a positive packet size, a
    // provider, packets still to read and no dataSetField qualifies; no dataset gives false.
    return !parent.isValid() && cds && cds->state() == data::State::Browse && cds->packetRecords() > 0 &&
           !cds->isComplete() && cds->provider() && !cds->dataSetField();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // canFetchMore has just found it to be a ClientDataSet.
    auto* cds = static_cast<data::ClientDataSet*>(dataSet());
    {
        // Its data change is this model's own: rows added at the end, not a reset.
        QScopedValueRollback fetching(m_fetching, true);
        Application::guard([cds] { cds->getNextPacket(); });
    }
    // Runs after the flag is back: countRows appends the new rows, then every row is repainted and
    // re-marked.
    refreshRows();
}

bool DataSetModel::showsAggregate() const
{
    // Linear in the column count and called on every in-place row change.
    for (int i = 0; i < m_columns.size(); ++i)
        if (const data::Field* f = fieldAt(i); f && f->kind() == data::FieldKind::Aggregate)
            return true;
    return false;
}

data::Field* DataSetModel::fieldAt(int column) const
{
    data::DataSet* ds = dataSet();
    // Fields are found by name on each call, so a column naming a field the dataset lacks gives
    // nullptr and its cells show nothing.
    return ds && column >= 0 && column < m_columns.size() ? ds->findField(m_columns[column].fieldName)
                                                          : nullptr;
}

QString DataSetModel::titleOf(int column) const
{
    // Precondition: column lies within columns(); unlike fieldAt, it is not checked here.
    const GridColumn& c = m_columns[column];
    if (!c.title.isEmpty())
        return c.title;
    const data::Field* f = fieldAt(column);
    // The column's title, else the field's display label, else the stored field name when no such
    // field exists.
    return f ? f->displayLabel() : c.fieldName;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    data::Field* f = fieldAt(index.column());
    // fieldAt gives nullptr without a dataset, so past this check dataSet() is not null.
    if (!f || index.row() >= m_rows)
        return {};
    data::DataSet& ds = *dataSet();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(*f, ds.viewValue(index.row(), *f));
    case Qt::EditRole:
        // The current row shows the field's edit text, which may hold an unposted change; other
        // rows show their stored view value.
        return index.row() == ds.viewIndex() ? f->editText() : cellText(*f, ds.viewValue(index.row(), *f));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QString DataSetModel::cellText(const data::Field& field, const db::Value& value)
{
    // Only a decimal field with a positive scale, no display format and a non-null value gets the
    // fixed pattern; e.g. scale 2 builds ",0.00".
    if (field.type() != data::FieldType::Decimal || field.scale() <= 0 || !field.displayFormat().isEmpty() ||
        value.isNull())
        return field.formatValue(value);
    return text::formatFloat(QStringLiteral(",0.") + QString(field.scale(), u'0'), value.toDecimal());
}

bool DataSetModel::beginEdit(int row, int column)
{
    data::DataSet* ds = dataSet();
    data::Field* f = fieldAt(column);
    // Only the current row can be written, since the dataset edits through its cursor; flags
    // decides whether the column is editable.
    if (!ds || !f || row != ds->viewIndex() || !(flags(index(row, column)) & Qt::ItemIsEditable))
        return false;
    if (!ds->isEditing())
        ds->edit();
    // edit may leave the dataset out of edit state, so the state is checked again rather than
    // assumed.
    return ds->isEditing();
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !beginEdit(index.row(), index.column()))
        return false;
    data::Field* f = fieldAt(index.column());
    // A text equal to the field's current edit text is not written, so setText is not called
    // needlessly.
    if (value.toString() == f->editText())
        return true;
    f->setText(value.toString());
    return true;
}

bool DataSetModel::choosesKeys(const data::Field& f) const
{
    // A lookup column whose keys are editable fields of the rows: its cell picks a lookup row.
    if (f.kind() != data::FieldKind::Lookup || !f.lookupDataSet())
        return false;
    // Every key field named by the lookup must be a plain data field of this dataset that is not
    // read-only; no keys gives false.
    const QList<data::Field*> keys = dataSet()->fieldList(f.keyFields());
    return !keys.isEmpty() && std::all_of(keys.begin(), keys.end(), [](const data::Field* k) {
        return k->kind() == data::FieldKind::Data && !k->isReadOnly();
    });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const data::Field* f = fieldAt(index.column());
    // Editable needs the model, the grid column and the field all writable, and either a data
    // field or a lookup that picks its keys.
    if (!m_readOnly && f && !m_columns[index.column()].readOnly && !f->isReadOnly() &&
        (f->kind() == data::FieldKind::Data || choosesKeys(*f)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        data::DataSet* ds = dataSet();
        // Only the current row gets a mark; other rows show an empty text for the display role.
        if (role != Qt::DisplayRole || !ds || section != ds->viewIndex())
            return role == Qt::DisplayRole ? QString() : QVariant();
        // Insert shows *, Edit shows I, and any other state ▶.
        return ds->state() == data::State::Insert ? "*" : ds->state() == data::State::Edit ? "I" : "▶";
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    const GridColumn& c = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return titleOf(section);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.titleAlignment | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return c.titleColor.isValid() ? QVariant(c.titleColor) : QVariant();
    case Qt::FontRole:
        if (c.titleBold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

} // namespace ui
