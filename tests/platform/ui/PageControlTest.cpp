// A page control repaints itself whole only when its layout really changes: a label's new text that
// leaves every size as it was repaints the label alone, while a page that needs more room still gets
// it.
#include "platform/ui/PageControl.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The posted layout requests go up one widget a round.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// What a widget painted, in its own coordinates.
struct Painted : QObject
{
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

struct Pages
{
    QWidget window;
    ui::PageControl* pages = new ui::PageControl(&window);
    QWidget* page = new QWidget;
    QLabel* growing = new QLabel("x");

    Pages()
    {
        (new QVBoxLayout(&window))->addWidget(pages);
        pages->addTab(page, "Cadastro");
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(growing);
        layout->addStretch();
        window.resize(300, 200);
        window.show();
        settle();
    }
};

} // namespace

TEST(PageControl, ATextThatMovesNothingRepaintsThatLabelAloneAndAPageThatGrowsIsLaidOutAgain)
{
    Pages w;
    Painted painted;
    w.pages->installEventFilter(&painted);

    w.growing->setText("y"); // asks for a layout; every size hint stays
    settle();
    const QRect label(w.growing->mapTo(w.pages, QPoint(0, 0)), w.growing->size());
    EXPECT_TRUE(label.contains(painted.region.boundingRect()))
        << "the page control painted beyond the label for a layout that did not change";

    w.growing->setMinimumWidth(600); // the page needs more room than the window has
    settle();
    EXPECT_GE(w.window.minimumSize().width(), 600) << "the window was not told of the page's new minimum";
}
