#pragma once

// An edit of one field. It shows the field's display text, and its edit text (or edit mask) while
// it has the focus; typing into it puts a browsing dataset into edit, and what was typed is written
// into the field when the focus leaves it or the record is posted. Escape takes back what was typed.
// Keys a numeric field cannot hold are swallowed. A text the field cannot read (no date, no number)
// is told and stays as typed, with the focus back on it.
//
//   auto* edtBairro = new ui::DBEdit(&dsBairro, "DES_BAIRRO", panel);
//   edtBairro->setUpperCase(true);

#include "Edit.h"
#include "FieldLink.h"

namespace ui {

class DBEdit : public Edit, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);
    DBEdit(data::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    bool isModified() const { return m_modified; }
    // Shows the field in another row of the view, read-only (a control grid's other panels);
    // -1 follows the cursor again.
    int shownRow() const { return m_shownRow; }
    void setShownRow(int row);
    // Writes what was typed into the field, when the dataset is being edited.
    void updateRecord();

protected:
    bool acceptKey(QKeyEvent* event) override;
    bool acceptsCharacter(QChar c) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Dropped text edits the record as typed text does.
    void dropEvent(QDropEvent* event) override;

private:
    void showField();
    void takeFocusBack(); // after a refused text, once its message is gone

    bool m_modified = false;
    bool m_loading = false;
    bool m_keepTyped = false; // the next focus keeps the text the field refused
    bool m_refusing = false;  // a refusal of the text is being told
    int m_shownRow = -1;
};

// Whether a field can hold a typed character (numeric fields take digits, signs and the decimal
// separator only).
bool isValidChar(const data::Field& field, QChar c);

} // namespace ui
