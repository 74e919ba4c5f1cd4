#pragma once

// A multi-line edit of one text field. Typing puts a browsing dataset into edit; the text is
// written into the field when the focus leaves or the record is posted. A text field's size
// limits what can be typed.

#include "FieldLink.h"
#include "Typing.h"

#include <QPlainTextEdit>

namespace ui {

class DBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(data::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource* source) { m_link.setDataSource(source); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    data::Field* field() const { return m_link.field(); }
    void setUpperCase(bool on) { m_typing.upperCase = on; }
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    bool acceptKey(QKeyEvent* event);

    FieldLink m_link;
    Typing m_typing;
    bool m_modified = false;
    bool m_loading = false;
};

} // namespace ui
