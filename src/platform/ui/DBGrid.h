#pragma once

// A grid of the rows of a dataset. The grid follows the dataset's cursor and moves it when the user
// goes to another row, staying in its column. Typing in a cell (an editable grid, column and field)
// puts the dataset into edit and the text is written when the cell is left, through the field's edit
// mask; Insert starts a new row, Ctrl+Del deletes the current row (after the confirmation, with
// ConfirmDelete). Down and PageDown on the last row move the dataset on, reading its next rows; at
// the end of an editable grid over a dataset that can be modified Down appends a new row, unless the
// current row is a new one still untouched. Leaving an untouched new row cancels it.
//
// While a row is being edited or inserted, a key or a click that goes to another row moves the
// dataset first: the row left is posted (or cancelled, untouched) through its checks, and the grid
// goes where the dataset went, to the row the user chose even when the rows left changed places. A
// refused post keeps the grid, its highlight and the keys on the row being edited, where the checks
// put them. Tab and Shift+Tab go through the shown columns; past the last one Tab goes to the next
// row's first column (a new row after the last row, where rows can be added), Shift+Tab before the
// first to the previous row's last. Escape in a cell
// being typed into takes its text back; otherwise Escape gives up the row being edited or inserted
// (the dataset's cancel).
//
// Each column is as wide as the width given to it, or else as its field's display width needs (the
// field's size, or its format applied to an ordinary value); it widens as far as its title and the
// values of the first rows shown (and of a row changed or added) need, and no further than the grid;
// the last column takes the room left. A width the user drags a column to stays. A title or cell its
// column still cuts shows whole as its tooltip.
//
//   grid->setDataSource(&dsCidade);
//   grid->addColumn("COD_CIDADE", "Código", 60);
//   grid->setOptions(grid->options() | ui::DBGrid::RowSelect);
//   connect(grid, &ui::DBGrid::titleClicked, this, [this](int column) { OrdenaGrade(...); });
//   grid->setCellStyle([](ui::CellStyle& s) { if (s.selected) s.text = Qt::white; });
//   grid->onKeyPress = [](QKeyEvent* e) { ... e->accept(); /* swallowed */ };

#include "CellStyle.h"
#include "DataSetModel.h"
#include "Typing.h"

#include <QHash>
#include <QTableView>
#include <functional>

class QHelpEvent;

namespace ui {

class DBGrid : public QTableView
{
    Q_OBJECT

public:
    enum Option
    {
        Titles = 0x1,
        Indicator = 0x2,
        ColumnResize = 0x4,
        ColLines = 0x8,
        RowLines = 0x10,
        Tabs = 0x20,      // Tab moves between cells
        RowSelect = 0x40, // the whole row is selected
        MultiSelect = 0x80,
        ConfirmDelete = 0x100,
        CancelOnExit = 0x200, // leaving the grid cancels an untouched new row
        Editing = 0x400,
    };
    Q_DECLARE_FLAGS(Options, Option)
    static constexpr Options DefaultOptions{Titles | Indicator | ColumnResize | ColLines | RowLines | Tabs |
                                            ConfirmDelete | CancelOnExit | Editing};

    // A cell of the grid: column -1 over the indicator, row -1 over the titles.
    struct Cell
    {
        int column = -1;
        int row = -1;
    };

    explicit DBGrid(QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_model.dataSource(); }
    void setDataSource(data::DataSource* source) { m_model.setDataSource(source); }
    data::DataSet* dataSet() const { return m_model.dataSet(); }
    Options options() const { return m_options; }
    void setOptions(Options options);

    // Columns: with none added the grid shows the dataset's visible fields.
    int addColumn(const QString& fieldName, const QString& title = {}, int width = -1);
    int gridColumnCount() const { return int(m_model.columns().size()); }
    GridColumn column(int index) const { return m_model.columns().value(index); }
    void setColumn(int index, const GridColumn& column);
    // Every column at once: the grid is reset and laid out once, not once for each column added.
    void setColumns(const QList<GridColumn>& columns) { m_model.setColumns(columns); }
    void moveColumn(int from, int to);
    // Hides or shows the column of a field; a hidden column keeps its place (and is not exported).
    void setColumnVisible(const QString& fieldName, bool visible);
    int columnOfField(const QString& fieldName) const;
    QString columnTitle(int index) const { return m_model.titleOf(index); }
    data::Field* columnField(int index) const { return m_model.fieldAt(index); }
    int currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
    // The cell of that column in the row the dataset stands on.
    void setCurrentColumn(int index);
    // Goes to a cell as a person does: another row through the dataset (see above); false when the
    // dataset could not leave its row (the grid stays where it was).
    bool moveToCell(const QModelIndex& cell);
    // Tab (forward) and Shift+Tab, as above.
    void tab(bool forward);

    Cell cellAt(QPoint viewportPos) const;
    // The whole text of a cell (row -1: the column's title) that its column's width cuts; empty
    // when it shows whole.
    QString cutText(const Cell& cell) const;
    // A value of the row shown at a grid row, without moving the dataset's cursor.
    db::Value rowValue(int row, const QString& fieldName) const;
    // Bookmarks of the selected rows (MultiSelect), in row order, read without moving the cursor;
    // an unposted new row has none.
    QList<data::Bookmark> selectedRows() const;

    void setCellStyle(std::function<void(CellStyle&)> style) { m_cellStyle = std::move(style); }
    const std::function<void(CellStyle&)>& cellStyle() const { return m_cellStyle; }
    void setUpperCase(bool on) { m_typing.upperCase = on; }
    void setKeyFilter(KeyFilter filter) { m_typing.filter = std::move(filter); }
    const Typing& typing() const { return m_typing; }

    // Keys pressed or released in the grid or in its cell editor, before either acts on them;
    // accepting the event keeps it from them.
    std::function<void(QKeyEvent*)> onKeyPress;
    std::function<void(QKeyEvent*)> onKeyRelease;

    // For the cell editor: puts the dataset into edit on the cell's row.
    bool beginEdit(const QModelIndex& index) { return m_model.beginEdit(index.row(), index.column()); }
    bool runKeyHandler(QKeyEvent* event);

signals:
    void titleClicked(int column);
    void cellClicked(int column);
    void columnEntered(int column);
    void columnExited(int column);
    void editButtonClicked(int column);
    void mouseMoved(ui::DBGrid::Cell cell);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followCursor();
    void paintIndicator(int first, int last); // the row indicator's marks of these rows changed
    void layoutColumns();                     // after the rows or columns were set anew
    void fitColumns();                  // each column's width from its title, its field and its first rows
    void fillWidth();                   // each column within the grid, the last one taking the room left
    int displayWidth(int column) const; // what the column's field's display width needs
    void fitRows(int first, int last);  // wider columns for the values of these rows
    void fitLater(int first, int last); // the same once the event at hand is done
    void fitChangedRows();
    QFont cellFont(int row, int column, int* indent) const;
    int cellMargins(int indent) const;          // beside a cell's text
    int titleRoom(int column, int width) const; // for a title's text in a column that wide
    bool showTip(const QHelpEvent* event, const Cell& cell, QWidget* over);
    void cancelUntouchedInsert();
    void downFromLastRow();
    // The cell being typed into takes its text (false when its field refused it) and is closed.
    bool closeOpenCell();
    bool isTabStop(int column) const;
    int nextTabStop(int from, bool forward) const; // -1 past the last (first) one
    // A row key pressed while a row is being edited, as the cursor move it asks for.
    bool rowMove(QKeyEvent* event);
    // A field changed under the open cell (a check corrected it): the cell shows its new value.
    void refreshOpenCell();

    DataSetModel m_model;
    Options m_options = DefaultOptions;
    std::function<void(CellStyle&)> m_cellStyle;
    Typing m_typing;
    bool m_following = false;
    bool m_moving = false;         // the dataset is being moved to a row the user chose
    QString m_columnField;         // of the current column, kept across a reset of the rows
    int m_column = -1;             // the column the cell stands in, across resets
    QList<int> m_widths;           // a column's width before the grid's own room is reckoned
    QHash<QString, int> m_dragged; // by field: the width the user dragged a column to
    QList<int> m_rowsToFit;        // changed since their columns were fitted to them
    bool m_fitQueued = false;
    bool m_fitOnShow = false; // the columns were set while the grid was not in sight
    bool m_sizing = false;    // the grid sets its columns' widths
    bool m_dragging = false;  // the mouse button is down on the titles
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::DBGrid::Options)
