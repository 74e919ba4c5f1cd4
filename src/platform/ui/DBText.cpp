/*
 * Sets the label to the bound field's display text on each data notice, or clears it when no field
 * is bound.
 */
#include "DBText.h"

namespace ui {

DBText::DBText(QWidget* parent) : QLabel(parent), FieldBinding(this)
{
    m_link.onDataChange = [this] { setText(m_link.field() ? m_link.field()->displayText() : QString()); };
}

DBText::DBText(data::DataSource* source, const QString& fieldName, QWidget* parent) : DBText(parent)
{
    bind(source, fieldName);
}

} // namespace ui
