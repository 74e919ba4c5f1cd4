#include "StatusWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace report {

StatusWindow::StatusWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint), m_label(new QLabel(this))
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    m_label->setMinimumWidth(240);
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

QString StatusWindow::text() const
{
    return m_label->text();
}

void StatusWindow::setText(const QString& text)
{
    m_label->setText(text);
    // The report is produced without returning to the event loop: paint the new text now.
    if (isVisible())
        m_label->repaint();
}

} // namespace report
