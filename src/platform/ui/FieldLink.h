#pragma once

// What ties a data-aware widget to one field of the dataset behind a data source: the widget
// learns when to show the field again, when the dataset's state changes, when to write what was
// typed (before a post) and when the field asks for the focus.
//
//   m_link.setDataSource(ds);  m_link.setFieldName("DES_BAIRRO");
//   m_link.onDataChange = [this] { showField(); };
//   if (m_link.edit()) m_link.field()->setText(text());

#include "platform/data/DataSource.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QWidget* control);

    data::DataSource* dataSource() const { return m_source; }
    void setDataSource(data::DataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    data::DataSet* dataSet() const;
    // The bound field: nullptr while unbound, closed or without a field of that name.
    data::Field* field() const;
    bool isEditing() const;
    // Whether the field can take a value: bound, active, the field not read-only.
    bool canModify() const;
    // Puts a browsing dataset into edit; true when the field can then take a value.
    bool edit();

    std::function<void()> onDataChange;   // show the field again
    std::function<void()> onStateChange;  // browse, edit, insert, inactive
    std::function<void()> onUpdateRecord; // write what is typed and not yet written

    // Gives a widget the focus, bringing forward the tab pages it lies on.
    static void focus(QWidget* widget);

private:
    void dataChange();

    QWidget* m_control;
    QPointer<data::DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace ui
