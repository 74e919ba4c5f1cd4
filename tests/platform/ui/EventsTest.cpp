#include "platform/ui/Events.h"
#include "FormTest.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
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
}
