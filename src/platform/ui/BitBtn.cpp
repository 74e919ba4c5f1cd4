/*
 * Return or Enter clicks the button, skipping the base button's own key handling.
 */
#include "BitBtn.h"

#include <QKeyEvent>

namespace ui {

void BitBtn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    Button::keyPressEvent(event);
}

} // namespace ui
