/*
 * Mirrors the rows of the list dataset into a standard item model plus a parallel list of key
 * values. Both are rebuilt whenever the dataset, its data or the field names change, or when an
 * edit ends.
 */
#include "LookupList.h"

#include "platform/data/ClientDataSet.h"

namespace ui {

LookupList::LookupList(QObject* parent) : QObject(parent), m_link(this)
{
    m_link.onDataSetChange = m_link.onDataChange = [this] { rebuild(); };
    // A posted or cancelled row changes the list too.
    m_link.onStateChange = [this] {
        if (!m_link.isEditing())
            rebuild();
    };
}

void LookupList::setKeyField(const QString& names)
{
    m_keyField = names;
    rebuild();
}

void LookupList::setListField(const QString& names)
{
    m_listField = names;
    rebuild();
}

void LookupList::rebuild()
{
    m_model.clear();
    m_keys.clear();
    data::DataSet* ds = dataSet();
    // With an inactive dataset or an unknown key field the model stays empty, and rebuilt is still
    // emitted.
    data::Field* key = ds && ds->isActive() ? ds->findField(m_keyField) : nullptr;
    QList<data::Field*> shown;
    if (key)
        for (const QString& name : m_listField.split(';', Qt::SkipEmptyParts))
            if (data::Field* f = ds->findField(name.trimmed()))
                shown << f;
    // When none of the listed fields is found, the key field itself becomes the one column shown.
    if (key && shown.isEmpty())
        shown << key;
    if (key) {
        m_model.setColumnCount(int(shown.size()));
        for (int row = 0; row < ds->viewCount(); ++row) {
            QList<QStandardItem*> items;
            for (data::Field* f : shown)
                items << new QStandardItem(f->formatValue(ds->viewValue(row, *f)));
            m_model.appendRow(items);
            m_keys << ds->viewValue(row, *key);
        }
    }
    emit rebuilt();
}

int LookupList::rowOfKey(const db::Value& key) const
{
    if (key.isNull())
        return -1;
    for (int row = 0; row < m_keys.size(); ++row)
        if (m_keys[row] == key || m_keys[row].toString() == key.toString())
            return row;
    return -1;
}

db::Value LookupList::keyAt(int row) const
{
    return m_keys.value(row);
}

bool LookupList::readAll()
{
    auto* cds = dynamic_cast<data::ClientDataSet*>(dataSet());
    if (!cds || !cds->isActive() || cds->isComplete() || cds->isEditing())
        return false;
    bool read = false;
    // It fetches until a packet brings no rows; the result tells whether any packet did.
    while (cds->getNextPacket() > 0)
        read = true;
    return read;
}

void LookupList::locate(const db::Value& key)
{
    data::DataSet* ds = dataSet();
    if (ds && ds->isActive() && !ds->isEditing() && !key.isNull())
        ds->locate(m_keyField, {key});
}

} // namespace ui
