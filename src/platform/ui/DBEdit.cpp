#include "DBEdit.h"

#include "platform/data/EditMask.h"
#include "platform/text/Format.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

namespace ui {

DBEdit::DBEdit(QWidget* parent) : Edit(parent), FieldBinding(this)
{
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateRecord = [this] { updateRecord(); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            m_modified = true;
    });
}

DBEdit::DBEdit(data::DataSource* source, const QString& fieldName, QWidget* parent) : DBEdit(parent)
{
    bind(source, fieldName);
}

void DBEdit::showField()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    m_modified = false;
    const data::Field* f = field();
    const QString mask = f ? data::EditMask(f->editMask()).qtInputMask() : QString();
    if (inputMask() != mask)
        setInputMask(mask);
    const int length = f && f->isText() && f->size() > 0 ? f->size() : 32767;
    if (mask.isEmpty() && maxLength() != length)
        setMaxLength(length); // resets the selection: only when it changes
    const bool editing = hasFocus() && m_link.canModify() && m_shownRow < 0;
    QString shown = !f ? QString() : (editing || !mask.isEmpty() ? f->editText() : f->displayText());
    if (f && m_shownRow >= 0)
        shown = f->formatValue(m_link.dataSet()->viewValue(m_shownRow, *f));
    setAlignment(f && f->isNumeric() && !editing ? Qt::AlignRight : Qt::AlignLeft);
    if (shown != (mask.isEmpty() ? text() : displayText())) {
        // Where the user is typing stays: a dataset put into edit by the first key shows its
        // record again, and a masked text would otherwise take the key after its last position.
        const int cursor = cursorPosition();
        const int start = selectionStart();
        const int length = selectionLength();
        setText(shown);
        if (hasFocus() && start >= 0)
            setSelection(start, length);
        else if (hasFocus())
            setCursorPosition(cursor);
        else
            setCursorPosition(0); // a text wider than the edit shows its beginning, not its end
    }
}

void DBEdit::setShownRow(int row)
{
    m_shownRow = row;
    m_link.takesFocusRequests = row < 0;
    showField();
}

void DBEdit::updateRecord()
{
    data::Field* f = field();
    if (!m_modified || !f || !m_link.isEditing() || m_shownRow >= 0)
        return;
    f->setText(inputMask().isEmpty() ? text() : displayText());
    m_modified = false;
}

bool isValidChar(const data::Field& field, QChar c)
{
    const bool sign = c == '+' || c == '-';
    // Fields read a decimal comma; before the pt-BR settings the machine's separator is typed too.
    const bool separator = c == ',' || c == text::formatSettings().decimalSeparator;
    switch (field.type()) {
    case data::FieldType::Integer:
        return c.isDigit() || sign;
    case data::FieldType::Float:
        return c.isDigit() || sign || separator || c == 'E' || c == 'e';
    case data::FieldType::Decimal:
    case data::FieldType::Currency:
        return c.isDigit() || sign || separator;
    default:
        return true;
    }
}

bool DBEdit::acceptKey(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool types = !typed.isEmpty() && typed.at(0).isPrint();
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
                        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    if ((!types && !erases) || isReadOnly())
        return true;
    if (m_shownRow >= 0)
        return false;
    if (types && field() && !isValidChar(*field(), typed.at(0)))
        return false;
    return m_link.edit();
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_modified) {
        showField();
        selectAll();
        event->accept();
        return;
    }
    Edit::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    Edit::focusInEvent(event);
    showField();
    // Reached by the keyboard or by code, a masked text is typed over from its first position (its
    // cursor may stand after the last one, where keys go nowhere).
    if (!inputMask().isEmpty() && event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void DBEdit::mousePressEvent(QMouseEvent* event)
{
    Edit::mousePressEvent(event);
    // A click anywhere in a masked text with nothing typed yet: typing starts at its first position.
    const QString typed = text();
    if (!inputMask().isEmpty() && !hasSelectedText() &&
        std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        setCursorPosition(0);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    Edit::focusOutEvent(event);
    try {
        updateRecord();
    } catch (...) {
        // The value was refused: the focus comes back to the edit, and the error goes on up.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        throw;
    }
    showField();
}

} // namespace ui
