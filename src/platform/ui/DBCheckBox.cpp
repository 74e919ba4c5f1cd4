/*
 * Ties a check box to one field. The field's text picks the box's state, and a click writes the
 * checked or unchecked text back through the field link.
 */
#include "DBCheckBox.h"

namespace ui {

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), FieldBinding(this)
{
    m_link.onDataChange = [this] { showField(); };
}

DBCheckBox::DBCheckBox(const QString& caption, data::DataSource* source, const QString& fieldName,
                       QWidget* parent)
    : DBCheckBox(caption, parent)
{
    bind(source, fieldName);
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    showField();
}

void DBCheckBox::showField()
{
    const data::Field* f = field();
    const QString value = f ? f->asString() : QString();
    // Tristate is turned off first so that clicking never cycles into the partial state; it is
    // allowed only while showing a value that matches neither text.
    setTristate(false);
    if (f && value.compare(m_checked, Qt::CaseInsensitive) == 0) {
        setCheckState(Qt::Checked);
    } else if (f && value.compare(m_unchecked, Qt::CaseInsensitive) == 0) {
        setCheckState(Qt::Unchecked);
    } else {
        setTristate(f != nullptr);
        setCheckState(f ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

void DBCheckBox::nextCheckState()
{
    // The box changes only when the field can take the new value; the field's change shows it.
    if (!m_link.edit())
        return;
    // The new value comes from the state before the write, so a partly ticked box becomes ticked.
    const bool tick = checkState() != Qt::Checked;
    field()->setText(tick ? m_checked : m_unchecked);
    showField();
}

} // namespace ui
