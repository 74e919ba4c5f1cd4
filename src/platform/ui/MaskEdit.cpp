/*
 * Stores the system's mask, gives Qt its translated input mask, and reads value() back through
 * that same mask.
 */
#include "MaskEdit.h"

#include "platform/data/EditMask.h"

namespace ui {

MaskEdit::MaskEdit(QWidget* parent) : Edit(parent) {}

void MaskEdit::setEditMask(const QString& mask)
{
    m_mask = mask;
    setInputMask(data::EditMask(mask).qtInputMask());
}

QString MaskEdit::value() const
{
    return data::EditMask(m_mask).stored(displayText());
}

} // namespace ui
