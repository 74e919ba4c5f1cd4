/*
 * Keeps a list view's current row in step with a key field. Data and list rebuild notices select
 * the row holding the field's key, and a row the user makes current writes its key back to the
 * field. m_loading keeps the selection showKey makes from being taken as a user's choice.
 */
#include "DBLookupListBox.h"

#include "Application.h"

#include <QScopeGuard>

namespace ui {

DBLookupListBox::DBLookupListBox(QWidget* parent) : QListView(parent), FieldBinding(this), m_list(this)
{
    setModel(m_list.model());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_link.onDataChange = [this] { showKey(); };
    connect(&m_list, &LookupList::rebuilt, this, &DBLookupListBox::showKey);
}

void DBLookupListBox::showKey()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    const int row = m_list.rowOfKey(field() ? field()->value() : db::Value());
    setCurrentIndex(row >= 0 ? m_list.model()->index(row, 0) : QModelIndex());
    // A key no row holds, or no field at all, leaves no row selected.
    if (row < 0)
        clearSelection();
}

void DBLookupListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    if (m_loading || !current.isValid())
        return;
    Application::guard([&] {
        // When the record cannot go into edit, the row of the stored key is selected again.
        if (m_link.edit())
            field()->setValue(m_list.keyAt(current.row()));
        else
            showKey();
    });
}

} // namespace ui
