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
    // Several list fields: a table drops down, one column per field.
    // Known without asking view(), which would build the combo's own drop-down at once for every
    // list built (most never drop down).
    const bool table = m_list.columnCount() > 1;
    if (table == m_tableView)
        return;
    m_tableView = table;
    if (!table) {
        setView(new QListView(this));
        return;
    }
    auto* grid = new QTableView(this);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowGrid(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setView(grid);
}

void DBLookupComboBox::setDropDownWidth(int pixels)
{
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
