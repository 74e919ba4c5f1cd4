/*
 * Builds a titled group of radio buttons from a string list. Each button's id in the QButtonGroup
 * is its item's index, so the checked id is also the chosen index and -1 means none. setItems
 * rebuilds the buttons, and both it and setColumns lay them out again through arrange. A user's
 * check reaches itemIndexChanged through idToggled, while setItemIndex emits -1 itself when it
 * clears the choice.
 */
#include "RadioGroup.h"

#include "Application.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Application::guard([&] { emit itemIndexChanged(id); });
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    const QList<QAbstractButton*> old = m_buttons->buttons();
    for (QAbstractButton* b : old) {
        m_buttons->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i)
        m_buttons->addButton(new QRadioButton(items[i], this), i);
    arrange();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    arrange();
}

void RadioGroup::arrange()
{
    const int count = int(m_items.size());
    // The rows per column are the item count divided by the columns, rounded up. For 5 items in 2
    // columns that is 3, so item 4 goes to row 1, column 1.
    const int perColumn = qMax(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(m_buttons->button(i), i % perColumn, i / perColumn);
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (QAbstractButton* b = m_buttons->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button itself.
    m_buttons->setExclusive(false);
    if (QAbstractButton* checked = m_buttons->checkedButton())
        checked->setChecked(false);
    m_buttons->setExclusive(true);
    // Emitted here because the constructor's handler forwards only checks, not the uncheck above.
    emit itemIndexChanged(-1);
}

QString RadioGroup::itemText() const
{
    const int i = itemIndex();
    return i >= 0 ? m_items.value(i) : QString();
}

} // namespace ui
