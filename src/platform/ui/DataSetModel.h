#pragma once

// The rows of a dataset as a table model: one row per row of the dataset's view (the unposted new
// row included), one column per grid column. Cells read the rows without moving the dataset's
// cursor; only the dataset's current row can be written. The vertical header marks the current
// row: ▶ browsing, I editing, * inserting. Rows the dataset reads are added at the end of the model
// (whether a cursor move read them or the view asked for them), so the view keeps its place; a client
// dataset that reads in packets reads its next packet when the view needs more rows (fetchMore).

#include "DataLink.h"
#include "GridColumn.h"

#include <QAbstractTableModel>

namespace ui {

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(QObject* parent = nullptr);

    data::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource* source) { m_link.setDataSource(source); }
    data::DataSet* dataSet() const { return m_link.isActive() ? m_link.dataSet() : nullptr; }

    // Columns set here stay; with none, the columns are the dataset's fields.
    const QList<GridColumn>& columns() const { return m_columns; }
    void setColumns(const QList<GridColumn>& columns);
    // One column changed: only its title's look (colour, weight, alignment) is shown again in place;
    // any other change sets the columns anew. True when the title alone changed.
    bool setColumn(int index, const GridColumn& column);
    bool hasOwnColumns() const { return m_ownColumns; }
    data::Field* fieldAt(int column) const;
    QString titleOf(int column) const;
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // The text a cell shows for a value of the field: its display format; a fixed-point column
    // without one shows every decimal of its scale (",0.00"), so each row of the column reads alike.
    static QString cellText(const data::Field& field, const db::Value& value);

    // Whether a cell of the field picks a row of its lookup (a lookup field over editable keys).
    bool choosesKeys(const data::Field& field) const;
    // Puts the dataset into edit on that row, which must be the current row; false when it cannot.
    bool beginEdit(int row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The dataset's cursor moved or its rows were read again.
    void cursorMoved();
    // Field::focusControl() asked for a field's control (see DataSource::focusRequested).
    void focusRequested(data::Field* field, bool* taken);
    // DataSet::caption() asked what a field is called (see DataSource::captionRequested).
    void captionRequested(const data::Field* field, QString* caption);
    // The row is about to be posted: what a cell holds goes into its field first.
    void updateRecord();
    // The row indicator of these rows may show another mark (the cursor moved or the state changed).
    // Told to the grid's row header alone: the model's headerDataChanged makes a view lay out and
    // paint every row in sight again.
    void indicatorChanged(int first, int last);

private:
    void reset();
    void refreshRows();
    void countRows();                   // after rows were read: more rows at the end, or a reset
    bool showsAggregate() const;        // a column shows a value over all the rows
    void indicate(int first, int last); // indicatorChanged, noting the row the mark is shown on
    void defaultColumns();

    DataLink m_link;
    QList<GridColumn> m_columns;
    bool m_ownColumns = false;
    bool m_readOnly = false;
    int m_rows = 0;
    int m_indicated = -1; // the current row when the indicator was last told, -1 when unknown
    bool m_fetching = false;
};

} // namespace ui
