#pragma once

// A status bar of panels, addressed by number, each as wide as given or as its text needs (its text
// is never cut). A panel of width 0 takes the room left.
//
//   auto* bar = new ui::StatusBar(this);
//   bar->addPanel(175);  bar->addPanel(650);  bar->addPanel(0, Qt::AlignRight, false);
//   bar->setPanelText(2, QTime::currentTime().toString("hh:mm:ss"));

#include <QStatusBar>

class QLabel;

namespace ui {

class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    int addPanel(int width, Qt::Alignment alignment = Qt::AlignLeft, bool bevel = true);
    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

private:
    QList<QLabel*> m_panels;
};

} // namespace ui
