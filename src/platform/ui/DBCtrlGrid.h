#pragma once

// Panels of records: columns × rows panels, one per record of a page of the dataset, each holding
// the same controls, made by the panel maker with data edits bound to the grid's source. The
// current record's panel edits it; the others show their records read-only. A click in a panel
// moves to its record; Up and Down move between records, Page Up and Page Down between pages;
// Ctrl+Delete deletes the current record when deleting is allowed; Escape gives up the record being
// edited or inserted (in an edit whose text was changed it first takes that text back).
//
//   grid->setLayout(4, 5);
//   grid->setPanelMaker([](QWidget* panel, data::DataSource* ds) {
//       auto* row = new QHBoxLayout(panel);
//       row->addWidget(new QLabel("Quantidade dias:"));
//       row->addWidget(new ui::DBEdit(ds, "QTD_DIAS_PRZ"));
//   });
//   grid->setDataSource(&dsCondPgtoPrz);

#include "DataLink.h"

#include <QFrame>
#include <functional>

class QGridLayout;

namespace ui {

class DBEdit;

class DBCtrlGrid : public QWidget
{
    Q_OBJECT

public:
    using PanelMaker = std::function<void(QWidget* panel, data::DataSource* source)>;

    explicit DBCtrlGrid(QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource* source);
    void setLayout(int columns, int rows);
    void setPanelMaker(PanelMaker maker);
    bool allowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool on) { m_allowDelete = on; }

    int panelCount() const { return int(m_panels.size()); }
    QFrame* panel(int index) const { return m_panels.value(index); }
    // The record a panel shows (-1: none); the current record's panel is the active one.
    int panelRow(int index) const;
    int activePanel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void showPage();
    int firstRow() const;
    bool handleKey(QKeyEvent* event);

    DataLink m_link;
    PanelMaker m_maker;
    int m_columns = 1;
    int m_rows = 3;
    bool m_allowDelete = true;
    QGridLayout* m_grid;
    QList<QFrame*> m_panels;
};

} // namespace ui
