#pragma once

// What ties a data-aware widget to one field of the dataset behind a data source: the widget
// learns when to show the field again, when the dataset's state changes, when to write what was
// typed (before a post), and the widget takes the focus when the field asks for it.
//
//   m_link.setDataSource(ds);  m_link.setFieldName("DES_BAIRRO");
//   m_link.onDataChange = [this] { showField(); };
//   if (m_link.edit()) m_link.field()->setText(text());

#include "DataLink.h"

class QWidget;

namespace ui {

class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QWidget* control);

    data::DataSource* dataSource() const { return m_data.dataSource(); }
    void setDataSource(data::DataSource* source) { m_data.setDataSource(source); }
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    data::DataSet* dataSet() const { return m_data.dataSet(); }
    // The bound field: nullptr while unbound, closed or without a field of that name.
    data::Field* field() const;
    bool isEditing() const { return m_data.isEditing(); }
    // Whether the field can take a value: bound, active, a field that holds data.
    bool canModify() const;
    // Puts a browsing dataset into edit; true when the field can then take a value.
    bool edit();

    std::function<void()> onDataChange;   // show the field again
    std::function<void()> onStateChange;  // browse, edit, insert, inactive
    std::function<void()> onUpdateRecord; // write what is typed and not yet written
    bool takesFocusRequests = true;

    // Gives a widget the focus, bringing forward the tab pages it lies on.
    static void focus(QWidget* widget);
    // Whether it can take the focus: enabled, taking focus, and shown once its tab pages are brought
    // forward (its window shown too).
    static bool canFocus(const QWidget* widget);
    // The text of the label that names a widget (its buddy), without its mnemonic and colon.
    static QString captionOf(const QWidget* widget);

private:
    void changed(bool state);

    QWidget* m_control;
    DataLink m_data;
    QString m_fieldName;
};

// The data source and field of a data-aware widget.
class FieldBinding
{
public:
    data::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    data::Field* field() const { return m_link.field(); }
    // The order data-aware widgets were made in (1, 2, ...): unlike the widget tree's order, which
    // changes as a tab page brought forward moves to the end of its parent's children.
    quint64 creationOrder() const { return m_creationOrder; }

protected:
    explicit FieldBinding(QWidget* control) : m_link(control), m_creationOrder(++s_made) {}
    // Binds after the widget has set its handlers.
    void bind(data::DataSource* source, const QString& fieldName)
    {
        setDataField(fieldName);
        setDataSource(source);
    }

    FieldLink m_link;

private:
    quint64 m_creationOrder;
    static inline quint64 s_made = 0; // widgets live on the GUI thread only
};

} // namespace ui
