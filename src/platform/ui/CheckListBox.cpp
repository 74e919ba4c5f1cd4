/*
 * Wraps a list widget whose items each carry a tick box. An index outside the list reads as
 * unchecked and is ignored when set.
 */
#include "CheckListBox.h"

namespace ui {

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {}

void CheckListBox::setItems(const QStringList& items)
{
    // Replaces any earlier items, and every new item starts unchecked.
    clear();
    for (const QString& text : items) {
        auto* it = new QListWidgetItem(text, this);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

bool CheckListBox::isChecked(int index) const
{
    // item() gives null for an index outside the list, so such an index reads as unchecked.
    return item(index) && item(index)->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::setAllChecked(bool checked)
{
    for (int i = 0; i < count(); ++i)
        setChecked(i, checked);
}

QStringList CheckListBox::checkedItems() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            texts << item(i)->text();
    return texts;
}

} // namespace ui
