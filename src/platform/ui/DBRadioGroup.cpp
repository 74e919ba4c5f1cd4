/*
 * Binds a radio group to a field. Data notices pick the item whose value matches the field's text,
 * and a chosen item writes its value, putting the record into edit first. m_loading keeps the
 * choice showField makes from being written back.
 */
#include "DBRadioGroup.h"

#include <QScopeGuard>

namespace ui {

DBRadioGroup::DBRadioGroup(const QString& title, QWidget* parent)
    : RadioGroup(title, parent), FieldBinding(this)
{
    m_link.onDataChange = [this] { showField(); };
    connect(this, &RadioGroup::itemIndexChanged, this, &DBRadioGroup::chosen);
}

DBRadioGroup::DBRadioGroup(const QString& title, data::DataSource* source, const QString& fieldName,
                           QWidget* parent)
    : DBRadioGroup(title, parent)
{
    bind(source, fieldName);
}

void DBRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

QString DBRadioGroup::valueOf(int index) const
{
    // Items past the end of the values list stand for their own text.
    return index < m_values.size() ? m_values.value(index) : items().value(index);
}

void DBRadioGroup::showField()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    const data::Field* f = field();
    int index = -1;
    // A null field, or a value no item matches, leaves index -1 so no item is chosen; the first
    // matching item wins.
    if (f && !f->isNull())
        for (int i = 0; i < items().size() && index < 0; ++i)
            if (valueOf(i) == f->asString())
                index = i;
    setItemIndex(index);
}

void DBRadioGroup::chosen(int index)
{
    if (m_loading || index < 0)
        return;
    if (!m_link.edit()) {
        showField();
        return;
    }
    // Written as text, so the field converts it to its own type.
    field()->setText(valueOf(index));
}

} // namespace ui
