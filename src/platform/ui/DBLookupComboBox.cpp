#include "DBLookupComboBox.h"

#include "Application.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScopeGuard>
#include <QTableView>

namespace ui {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), FieldBinding(this), m_list(this)
{
    setModel(m_list.model());
    m_link.onDataChange = [this] { showKey(); };
    connect(&m_list, &LookupList::rebuilt, this, [this] {
        setupView();
        showKey();
    });
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (!m_loading)
            Application::guard([&] { choose(row); });
    });
}

void DBLookupComboBox::setupView()
{
    // Several list fields: a table drops down, one column per field. Built as the list drops down:
    // most lists never do, and a list closed and read again would build one at each change.
    m_tableView = m_list.columnCount() > 1;
}

void DBLookupComboBox::buildView()
{
    m_droppedDown = true;
    if (m_tableView != m_viewIsTable) {
        m_viewIsTable = m_tableView;
        if (!m_tableView) {
            setView(new QListView(this));
        } else {
            auto* grid = new QTableView(this);
            grid->horizontalHeader()->hide();
            grid->verticalHeader()->hide();
            grid->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid->setShowGrid(false);
            grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
            setView(grid);
        }
    }
    if (m_dropDownWidth > 0)
        view()->setMinimumWidth(m_dropDownWidth);
}

void DBLookupComboBox::setDropDownWidth(int pixels)
{
    m_dropDownWidth = pixels;
    // Asking for the view would build the combo's drop-down: set as it drops down, unless it did.
    if (m_droppedDown && m_viewIsTable == m_tableView)
        view()->setMinimumWidth(pixels);
}

db::Value DBLookupComboBox::keyValue() const
{
    if (dataSource())
        return field() ? field()->value() : db::Value();
    return m_keyValue;
}

void DBLookupComboBox::setKeyValue(const db::Value& key)
{
    m_keyValue = key;
    showKey();
    emit keyValueChanged();
}

void DBLookupComboBox::showKey()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    const db::Value key = keyValue();
    int row = m_list.rowOfKey(key);
    // A key beyond the rows a list read so far: the list reads the rest.
    if (row < 0 && !key.isNull() && m_list.readAll())
        row = m_list.rowOfKey(key);
    setCurrentIndex(row);
    m_list.locate(key);
}

void DBLookupComboBox::choose(int row)
{
    const db::Value key = row >= 0 ? m_list.keyAt(row) : db::Value();
    if (!dataSource()) {
        setKeyValue(key);
        return;
    }
    if (m_readOnly || !m_link.edit()) {
        showKey();
        return;
    }
    field()->setValue(key);
    showKey();
    emit keyValueChanged();
}

void DBLookupComboBox::showPopup()
{
    if (m_readOnly)
        return;
    emit dropDown();
    m_list.readAll(); // the whole list drops down
    buildView();
    QComboBox::showPopup();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        choose(-1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ui
