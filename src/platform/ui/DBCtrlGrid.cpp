/*
 * Lays out a page of record panels and keeps them in step with the dataset through the data link.
 * A change of dataset rebuilds the panels, while data, scroll and state changes only show the page
 * again. Each panel, and every child widget the maker created, gets this grid as its event filter,
 * so keys and clicks anywhere in a panel reach the grid's handling. The cursor's row picks which
 * page of the view the panels show.
 */
#include "DBCtrlGrid.h"

#include "DBEdit.h"

#include <QGridLayout>
#include <QKeyEvent>

namespace ui {

DBCtrlGrid::DBCtrlGrid(QWidget* parent) : QWidget(parent), m_link(this), m_grid(new QGridLayout(this))
{
    m_link.onDataSetChange = [this] { build(); };
    m_link.onDataChange = m_link.onScroll = m_link.onStateChange = [this] { showPage(); };
}

void DBCtrlGrid::setDataSource(data::DataSource* source)
{
    m_link.setDataSource(source);
}

void DBCtrlGrid::setLayout(int columns, int rows)
{
    m_columns = qMax(1, columns);
    m_rows = qMax(1, rows);
    build();
}

void DBCtrlGrid::setPanelMaker(PanelMaker maker)
{
    m_maker = std::move(maker);
    build();
}

void DBCtrlGrid::build()
{
    // Old panels are deleted along with their child widgets; with no maker or no source the grid
    // stays empty.
    qDeleteAll(m_panels);
    m_panels.clear();
    if (!m_maker || !dataSource())
        return;
    // Panels go along the rows, as the records are read.
    for (int i = 0; i < m_columns * m_rows; ++i) {
        auto* panel = new QFrame(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_maker(panel, dataSource());
        for (QWidget* w : panel->findChildren<QWidget*>())
            w->installEventFilter(this);
        panel->installEventFilter(this);
        m_grid->addWidget(panel, i / m_columns, i % m_columns);
        m_panels << panel;
    }
    showPage();
}

int DBCtrlGrid::firstRow() const
{
    const data::DataSet* ds = m_link.isActive() ? m_link.dataSet() : nullptr;
    const int current = ds ? ds->viewIndex() : -1;
    // Pages start at multiples of the panel count. With 12 panels and the cursor on row 27, the
    // page starts at 27 - 3 = 24. No cursor or no active dataset gives 0.
    return current < 0 ? 0 : current - current % qMax(1, panelCount());
}

int DBCtrlGrid::panelRow(int index) const
{
    const data::DataSet* ds = m_link.isActive() ? m_link.dataSet() : nullptr;
    const int row = firstRow() + index;
    // Gives -1 for a panel past the last row of the view, so the last page may show fewer panels.
    return ds && index >= 0 && index < panelCount() && row < ds->viewCount() ? row : -1;
}

int DBCtrlGrid::activePanel() const
{
    const data::DataSet* ds = m_link.isActive() ? m_link.dataSet() : nullptr;
    return ds && ds->viewIndex() >= 0 ? ds->viewIndex() - firstRow() : -1;
}

void DBCtrlGrid::showPage()
{
    const int active = activePanel();
    for (int i = 0; i < panelCount(); ++i) {
        const int row = panelRow(i);
        m_panels[i]->setVisible(row >= 0);
        m_panels[i]->setFrameShadow(i == active ? QFrame::Sunken : QFrame::Raised);
        for (DBEdit* edit : m_panels[i]->findChildren<DBEdit*>()) {
            // The active panel's edits follow the cursor and can edit; the other panels' edits
            // show their own rows read-only. Edits of hidden panels keep whatever they showed
            // before.
            if (row >= 0)
                edit->setShownRow(i == active ? -1 : row);
            // Tab stays in the current record's panel.
            edit->setFocusPolicy(i == active ? Qt::StrongFocus : Qt::NoFocus);
        }
    }
}

bool DBCtrlGrid::handleKey(QKeyEvent* event)
{
    data::DataSet* ds = m_link.isActive() ? m_link.dataSet() : nullptr;
    if (!ds)
        return false;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Delete:
        // Only Ctrl+Delete deletes; a plain Delete goes on to the focused widget.
        if (!control || !m_allowDelete || ds->isEmpty())
            return false;
        ds->remove();
        return true;
    case Qt::Key_Up:
        ds->prior();
        return true;
    case Qt::Key_Down:
        ds->next();
        return true;
    case Qt::Key_PageUp:
        ds->moveBy(-panelCount());
        return true;
    case Qt::Key_PageDown:
        ds->moveBy(panelCount());
        return true;
    default:
        return false;
    }
}

bool DBCtrlGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Keys the grid handles are consumed before the watched widget sees them, including Up and
    // Down typed in an edit.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Escape in an edit whose text was changed takes its text back (the edit's own); otherwise it
    // gives up the record being edited or inserted.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* edit = qobject_cast<DBEdit*>(watched);
        data::DataSet* ds = m_link.isActive() ? m_link.dataSet() : nullptr;
        // The dataset is cancelled only when the edit holds no changed text; otherwise the event
        // goes on to the edit, whose own Escape restores the field's text.
        if ((!edit || !edit->isModified()) && ds && ds->isEditing()) {
            ds->cancel();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A click in another panel first moves to that panel's record.
        for (int i = 0; i < panelCount(); ++i) {
            auto* w = qobject_cast<QWidget*>(watched);
            if ((w == m_panels[i] || m_panels[i]->isAncestorOf(w)) && i != activePanel() &&
                panelRow(i) >= 0) {
                // The record moves first; the click is not consumed, so the clicked widget still
                // receives it.
                m_link.dataSet()->setViewIndex(panelRow(i));
                if (w->focusPolicy() & Qt::ClickFocus)
                    w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DBCtrlGrid::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

} // namespace ui
