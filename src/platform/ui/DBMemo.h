#pragma once

// A multi-line edit of one text field. Typing puts a browsing dataset into edit; the text is
// written into the field when the focus leaves or the record is posted. A text field's size
// limits what can be typed. Text pasted or dropped goes through the typing rules as if typed.

#include "FieldLink.h"
#include "Typing.h"

#include <QPlainTextEdit>

namespace ui {

class DBMemo : public QPlainTextEdit, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(data::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setUpperCase(bool on) { m_typing.upperCase = on; }
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Pasted or dropped text, in upper case when the memo types so, cut to the field's size.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    bool acceptKey(QKeyEvent* event);
    // How many characters more the field takes in place of the selection.
    int room() const;

    Typing m_typing;
    bool m_modified = false;
    bool m_loading = false;
};

} // namespace ui
