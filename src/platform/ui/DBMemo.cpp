/*
 * Edits one text field in a plain-text box. Data notices reload the box, and text changes the user
 * makes mark it modified. updateRecord writes the text into the field while the dataset is
 * editing, on focus loss or when the source asks for the record. Keys, pastes and drops pass
 * through Typing and are measured against room(), so a sized text field gets no more than its
 * size.
 */
#include "DBMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), FieldBinding(this)
{
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateRecord = [this] { updateRecord(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_modified = true;
    });
}

DBMemo::DBMemo(data::DataSource* source, const QString& fieldName, QWidget* parent) : DBMemo(parent)
{
    bind(source, fieldName);
}

void DBMemo::showField()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    // A reload drops unsaved typing; m_loading keeps setPlainText's textChanged from marking the
    // text modified again.
    m_modified = false;
    const QString shown = field() ? field()->asString() : QString();
    // Only a differing text is set, so a notice that changes nothing leaves the cursor where it
    // was.
    if (shown != toPlainText())
        setPlainText(shown);
}

void DBMemo::updateRecord()
{
    // Unmodified text, no field, or a dataset not in edit writes nothing.
    if (!m_modified || !field() || !m_link.isEditing())
        return;
    field()->setText(toPlainText());
    m_modified = false;
}

bool DBMemo::acceptKey(QKeyEvent* event)
{
    // Ctrl+A, Ctrl+C and the like type nothing, even in a memo that is full.
    const bool types = Typing::typesCharacter(event) || event->text() == QLatin1String("\r");
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    // Keys that neither type nor erase, and any key on a read-only memo, pass straight to the
    // editor.
    if ((!types && !erases) || isReadOnly())
        return true;
    // Only typing is refused when the field is full; erasing keys still go through.
    if (types && room() <= 0)
        return false;
    return m_link.edit();
}

int DBMemo::room() const
{
    const data::Field* f = field();
    if (!f || !f->isText() || f->size() <= 0)
        return std::numeric_limits<int>::max();
    // Example: size 10, text of 8 characters with 3 selected: 10 - (8 - 3) = 5 more characters
    // fit.
    return f->size() - (toPlainText().size() - textCursor().selectedText().size());
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    m_typing.press(event, toPlainText(), [this](QKeyEvent* e) {
        if (acceptKey(e))
            QPlainTextEdit::keyPressEvent(e);
        else
            e->accept();
    });
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    // A drop edits the record as typing does (a paste has already put it in edit).
    if (field() && !m_link.edit())
        return;
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString all = toPlainText();
    const QTextCursor cursor = textCursor();
    const QString piece =
        m_typing.typeIn(source->text(), all.left(cursor.selectionStart()), all.mid(cursor.selectionEnd()));
    // A negative room inserts nothing rather than a negative cut.
    textCursor().insertText(piece.left(std::max(room(), 0)));
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    updateRecord();
}

} // namespace ui
