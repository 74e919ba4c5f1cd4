#include "platform/ui/Events.h"
#include "FormTest.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using EventsTest = FormTest;

// A group's enter and exit run when the focus crosses its border, not when it moves inside it.
TEST_F(EventsTest, EnterAndExitOfAGroupRunWhenTheFocusCrossesItsBorder)
{
    ui::Form form;
    auto* outside = new QLineEdit(&form);
    auto* group = new QGroupBox("Cliente", &form);
    auto* first = new QLineEdit(group);
    auto* second = new QLineEdit(group);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(outside);
    layout->addWidget(group);
    (new QVBoxLayout(group))->addWidget(first);
    group->layout()->addWidget(second);
    QStringList log;
    ui::onEnter(group, [&] { log << "enter"; });
    ui::onExit(group, [&] { log << "exit"; });
    activate(form);
    outside->setFocus();
    for (QWidget* w :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(outside)})
        w->setFocus();
    EXPECT_EQ(log, QStringList({"enter", "exit"}));

    // Another window taking the focus and giving it back is neither.
    log.clear();
    first->setFocus();
    ui::Form other;
    auto* elsewhere = new QLineEdit(&other);
    activate(other);
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    other.close();
    activate(form);
    first->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"enter"}));
}

// A widget's own exit and key handlers are replaced by the next one set, and removed by an empty one;
// handlers added with on... run beside them.
TEST_F(EventsTest, AWidgetsOwnHandlersAreReplacedAndRemovedAddedOnesStay)
{
    ui::Form form;
    auto* edit = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(other);
    QStringList log;
    ui::onExit(edit, [&] { log << "added"; });
    ui::setOnExit(edit, [&] { log << "design"; });
    ui::setOnExit(edit, [&] { log << "set-up"; });
    ui::onKeyPress(edit, [&](QKeyEvent* e) { log << "added " + e->text(); });
    ui::setOnKeyPress(edit, [&](QKeyEvent* e) { log << "design " + e->text(); });
    ui::setOnKeyPress(edit, [&](QKeyEvent* e) { log << "set-up " + e->text(); });
    activate(form);
    edit->setFocus();
    type(edit, "a");
    other->setFocus();
    log.sort();
    EXPECT_EQ(log, QStringList({"added", "added a", "set-up", "set-up a"}));

    ui::setOnKeyPress(edit, [&](QKeyEvent* e) { e->accept(); }); // swallows every key
    edit->setFocus();
    type(edit, "b");
    EXPECT_EQ(edit->text(), "a");

    log.clear();
    ui::setOnExit(edit, nullptr);
    ui::setOnKeyPress(edit, nullptr);
    edit->setFocus();
    type(edit, "x");
    other->setFocus();
    log.sort();
    EXPECT_EQ(log, QStringList({"added", "added x"}));
    EXPECT_EQ(edit->text(), "ax");
}

// The focus leaves a form's widgets as the form is destroyed, when whatever its handlers use is gone.
TEST_F(EventsTest, NoExitHandlerRunsWhileItsFormIsDestroyed)
{
    auto* form = new ui::Form;
    auto* edit = new QLineEdit(form);
    int runs = 0, added = 0;
    ui::setOnExit(edit, [&] { ++runs; });
    ui::onExit(edit, [&] { ++added; });
    activate(form);
    edit->setFocus();
    delete form;
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(added, 0);
}

// A click on any widget is a left press and release on it; a release that began elsewhere, the right
// button and a press dragged off the widget are none. A double click runs its own handler.
TEST_F(EventsTest, AClickOnAWidgetIsALeftPressAndReleaseOnIt)
{
    ui::Form form;
    auto* edit = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(other);
    int clicks = 0, doubles = 0;
    ui::onClick(edit, [&] { ++clicks; });
    ui::onDoubleClick(edit, [&] { ++doubles; });
    activate(form);
    click(edit);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus()); // the edit still takes the mouse as it does

    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::mouseClick(edit, Qt::RightButton, Qt::NoModifier, edit->rect().center());
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    EXPECT_EQ(clicks, 1);

    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    EXPECT_EQ(doubles, 1);
}
