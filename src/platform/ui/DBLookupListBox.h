#pragma once

// A list of the rows of a list dataset, showing the first list field, that sets a key field: the
// row whose key the field holds is selected, and selecting a row writes its key (putting a
// browsing dataset into edit).

#include "FieldLink.h"
#include "LookupList.h"

#include <QListView>

namespace ui {

class DBLookupListBox : public QListView, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBLookupListBox(QWidget* parent = nullptr);

    void setListSource(data::DataSource* source) { m_list.setListSource(source); }
    void setKeyField(const QString& names) { m_list.setKeyField(names); }
    void setListField(const QString& names) { m_list.setListField(names); }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void showKey();

    LookupList m_list;
    bool m_loading = false;
};

} // namespace ui
