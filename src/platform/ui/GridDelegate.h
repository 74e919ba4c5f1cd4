#pragma once

// The cells of a DBGrid: drawn with the grid's cell style, edited in an Edit with the grid's
// upper-casing and key filter and the field's edit mask (and a button for ellipsis columns). Keys typed in a
// cell editor go to the grid's key handlers first; Tab and Shift+Tab take the cell's text and go on as
// the grid's own Tab does, Escape takes back what was typed in the cell, or else gives up the row.

#include <QStyledItemDelegate>

namespace ui {

class DBGrid;

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(DBGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Writes the editor's text into the field; false when the field refused it. The text written is
    // no longer counted as typed: a later commit writes nothing unless it is typed again.
    bool commit(QWidget* editor);
    // Closes the cell editor, the keys staying with the grid when the editor had them.
    void closeCell(QWidget* editor);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    bool cellKey(QWidget* editor, QKeyEvent* key);

    DBGrid* m_grid;
    mutable bool m_refused = false; // set by setModelData (const)
    mutable int m_textIndent = -1;  // of the cell whose style was set up last (initStyleOption is const)
};

} // namespace ui
