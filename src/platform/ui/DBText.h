#pragma once

// A label showing one field's display text.

#include "FieldLink.h"

#include <QLabel>

namespace ui {

class DBText : public QLabel
{
    Q_OBJECT

public:
    explicit DBText(QWidget* parent = nullptr);
    DBText(data::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }

private:
    FieldLink m_link;
};

} // namespace ui
