/*
 * Builds status bar panels as labels kept in order, so a panel's number is its position in
 * m_panels and the index addPanel returns. panelText and setPanelText do nothing with a number
 * outside that list.
 */
#include "StatusBar.h"

#include <QLabel>

namespace ui {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int StatusBar::addPanel(int width, Qt::Alignment alignment, bool bevel)
{
    auto* label = new QLabel(this);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFrameStyle(bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    // A panel keeps its width unless its text needs more: the text is never cut.
    if (width > 0) {
        label->setMinimumWidth(width);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    }
    // Stretch 1 lets a width-0 panel take the space left, while sized panels get 0.
    addWidget(label, width > 0 ? 0 : 1);
    m_panels << label;
    return int(m_panels.size()) - 1;
}

QString StatusBar::panelText(int index) const
{
    return m_panels.value(index) ? m_panels[index]->text() : QString();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    if (QLabel* label = m_panels.value(index))
        label->setText(text);
}

} // namespace ui
