#pragma once

// The list side of a lookup control: the rows of a list dataset as a model with one column per
// list field ("DES_GRUPO" or "COD_GRUPO;DES_GRUPO"), and the key of each row. The model follows
// the list dataset's data; locating a key moves the list dataset's cursor to its row.

#include "DataLink.h"

#include <QStandardItemModel>

namespace ui {

class LookupList : public QObject
{
    Q_OBJECT

public:
    explicit LookupList(QObject* parent = nullptr);

    data::DataSource* listSource() const { return m_link.dataSource(); }
    void setListSource(data::DataSource* source) { m_link.setDataSource(source); }
    const QString& keyField() const { return m_keyField; }
    void setKeyField(const QString& names);
    const QString& listField() const { return m_listField; }
    void setListField(const QString& names);
    data::DataSet* dataSet() const { return m_link.dataSet(); }

    QStandardItemModel* model() { return &m_model; }
    int columnCount() const { return m_model.columnCount(); }
    int rowOfKey(const db::Value& key) const; // -1 when no row has it
    db::Value keyAt(int row) const;
    // Moves the list dataset to the row of the key (nothing while it is being edited).
    void locate(const db::Value& key);
    // A client dataset read a packet at a time: the rows it has not read yet, so that the list holds
    // them all. True when rows came.
    bool readAll();

signals:
    void rebuilt();

private:
    void rebuild();

    DataLink m_link;
    QString m_keyField;
    QString m_listField;
    QStandardItemModel m_model;
    QList<db::Value> m_keys;
};

} // namespace ui
