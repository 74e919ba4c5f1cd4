// The status bar's panels keep the widths given, and a text wider than its panel widens it rather
// than being cut.
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

TEST(StatusBar, APanelKeepsItsWidthAndWidensForATextThatNeedsMore)
{
    QMainWindow window;
    auto* bar = new ui::StatusBar(&window);
    window.setStatusBar(bar);
    bar->addPanel(175);
    bar->addPanel(120);
    bar->addPanel(0, Qt::AlignRight, false);
    window.resize(1000, 200);
    const QList<QLabel*> panels = bar->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    bar->setPanelText(0, QStringLiteral(" Usuário : ADMINISTRADOR   - Versão: 1,03"));
    bar->setPanelText(1, QStringLiteral("curto"));
    window.show();
    QApplication::processEvents();
    const QLabel* largo = panels[0];
    EXPECT_GE(largo->contentsRect().width(), largo->fontMetrics().horizontalAdvance(largo->text()));
    EXPECT_GT(largo->width(), 175);
    EXPECT_EQ(panels[1]->width(), 120) << "a short text keeps the width given";
}
