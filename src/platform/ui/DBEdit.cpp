#include "DBEdit.h"

#include "platform/data/EditMask.h"
#include "platform/data/Error.h"
#include "platform/text/Format.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <utility>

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
    const QString before = mask.isEmpty() ? text() : displayText();
    if (shown != before) {
        // Where the user is typing stays: a dataset put into edit by the first key shows its
        // record again, and a masked text would otherwise take the key after its last position.
        const int cursor = cursorPosition();
        const int start = selectionStart();
        const int length = selectionLength();
        const bool whole = start == 0 && length > 0 && length == before.size();
        setText(shown);
        if (hasFocus() && whole)
            selectAll();
        else if (hasFocus() && start >= 0)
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
    // Ctrl and Alt keys type nothing, whatever text they carry.
    const bool types = !typed.isEmpty() && typed.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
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

bool DBEdit::acceptsCharacter(QChar c) const
{
    return !field() || isValidChar(*field(), c);
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    Edit::focusInEvent(event);
    // A text the field could not read comes back as it was typed, to be mended.
    if (std::exchange(m_keepTyped, false)) {
        selectAll();
        return;
    }
    showField();
    // Reached by the keyboard or by code, a masked text is typed over from its first position (its
    // cursor may stand after the last one, where keys go nowhere).
    if (selectsAllOn(event) || (!inputMask().isEmpty() && event->reason() != Qt::MouseFocusReason))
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

void DBEdit::dropEvent(QDropEvent* event)
{
    // A record that cannot be edited (or a row shown in place of the field) takes nothing.
    if (!isReadOnly() && field() && (m_shownRow >= 0 || !m_link.edit())) {
        event->ignore();
        return;
    }
    Edit::dropEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    Edit::focusOutEvent(event);
    // The focus leaves again while the refusal of the text is told (its message box takes it): the
    // text is not offered to the field a second time.
    if (m_refusing)
        return;
    try {
        const QScopedValueRollback refusing(m_refusing, true);
        updateRecord();
    } catch (...) {
        // The value was refused: the focus comes back to the edit once the user has read why (the
        // error goes on up to be told). A text that is no value of the field stays as typed; any
        // other refusal shows what the field holds.
        m_keepTyped = data::isConversionError(std::current_exception());
        m_refusing = true;
        QTimer::singleShot(0, this, [this] { takeFocusBack(); });
        throw;
    }
    showField();
}

void DBEdit::takeFocusBack()
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window()) { // the message is still up
        QTimer::singleShot(10, this, [this] { takeFocusBack(); });
        return;
    }
    m_refusing = false;
    if (!window()->isActiveWindow()) // the message box gave the activation to no window
        window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace ui
