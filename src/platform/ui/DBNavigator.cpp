/*
 * Builds a row of ten tool buttons, one per Button value, that move through and edit the linked
 * dataset. Each notice from the link recomputes which buttons are enabled. A press runs click
 * inside Application::guard; click calls the dataset only when one is active, then emits clicked
 * regardless.
 */
#include "DBNavigator.h"

#include "Application.h"
#include "Dialogs.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), m_link(this)
{
    // Any dataset, state, data or scroll notice recomputes the enabled buttons.
    m_link.onDataSetChange = m_link.onStateChange = m_link.onDataChange =
        m_link.onScroll = [this] { updateButtons(); };
    // Indexed by Button value, so the order must follow the enum.
    static const char* const glyphs[ButtonCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(glyphs[i]));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(28);
        layout->addWidget(b);
        // The button's index is captured by value and cast back to its Button.
        connect(b, &QToolButton::clicked, this, [this, i] { Application::guard([&] { click(Button(i)); }); });
        m_buttons[i] = b;
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button>& buttons)
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setVisible(buttons.contains(Button(i)));
}

void DBNavigator::setHints(const QStringList& hints)
{
    for (int i = 0; i < ButtonCount && i < hints.size(); ++i)
        m_buttons[i]->setToolTip(hints[i]);
}

void DBNavigator::updateButtons()
{
    data::DataSet* ds = m_link.dataSet();
    // A disabled navigator or a missing or inactive dataset disables every button.
    const bool active = ds && ds->isActive() && isEnabled();
    const bool editing = active && ds->isEditing();
    const bool up = active && !ds->bof();
    const bool down = active && !ds->eof();
    // Example: an open dataset on its first row, not editing: First and Prior off, Next and Last
    // on, Edit on, Post and Cancel off.
    const bool enabled[ButtonCount] = {
        up, up, down, down, active, active && !ds->isEmpty(), active && !editing, editing, editing, active};
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

void DBNavigator::click(Button b)
{
    data::DataSet* ds = m_link.dataSet();
    if (ds && ds->isActive()) {
        switch (b) {
        case First:
            ds->first();
            break;
        case Prior:
            ds->prior();
            break;
        case Next:
            ds->next();
            break;
        case Last:
            ds->last();
            break;
        case Insert:
            ds->insert();
            break;
        case Delete:
            // With confirmation on, a declined dialog leaves the row.
            if (!m_confirmDelete || confirmDeletion())
                ds->remove();
            break;
        case Edit:
            ds->edit();
            break;
        case Post:
            // Post and Cancel check the state themselves, since click may be called while their
            // buttons are disabled or hidden.
            if (ds->isEditing())
                ds->post();
            break;
        case Cancel:
            if (ds->isEditing())
                ds->cancel();
            break;
        case Refresh:
            ds->refresh();
            break;
        }
    }
    // Emitted even when no active dataset took the action.
    emit clicked(b);
}

} // namespace ui
