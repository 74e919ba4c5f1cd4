/*
 * Checks the handler stack of data::Event. Install makes a handler the only one that runs, and
 * each Guard takes out just its own handler, in whatever order guards end. Set and clear replace
 * the whole stack. A Guard does nothing when its event is gone, when it has been moved from, or
 * when the handler it guards releases it.
 */
#include "platform/data/Event.h"

#include <QStringList>
#include <gtest/gtest.h>

using data::Event;
using data::Guard;

TEST(EventTest, AGuardPutsThePreviousHandlerBackWhateverOrderTheyDieIn)
{
    Event<int> ev;
    QStringList calls;
    ev.set([&](int v) { calls << QString("base %1").arg(v); });
    {
        Guard formA = ev.install([&](int v) { calls << QString("A %1").arg(v); });
        Guard formB = ev.install([&] { calls << "B"; }); // a handler may ignore the arguments
        ev(1);
        formA.reset(); // A closes first: B stays current
        ev(2);
    }
    ev(3);
    // B was current at call 1 and stayed current after A left, so call 2 ran B again; by call 3
    // both guards are gone and the base handler gets the argument.
    EXPECT_EQ(calls, QStringList({"B", "B", "base 3"}));
}

TEST(EventTest, SetReplacesEveryHandlerAndLeavesOldGuardsHarmless)
{
    Event<> ev;
    int which = 0;
    Guard g = ev.install([&] { which = 1; });
    ev.set([&] { which = 2; });
    g.reset();
    ev();
    EXPECT_EQ(which, 2);
    ev.clear();
    EXPECT_FALSE(ev.isAssigned());
}

TEST(EventTest, AGuardOutlivingItsEventAndAHandlerReleasingItselfAreSafe)
{
    Guard late;
    {
        Event<> ev;
        late = ev.install([] {});
    }
    late.reset(); // the event is gone: nothing to do

    Event<> ev;
    int runs = 0;
    Guard self;
    self = ev.install([&] {
        ++runs;
        self.reset(); // releasing the running handler must not cut it short
    });
    ev();
    ev();
    EXPECT_EQ(runs, 1);
}

TEST(EventTest, MovedGuardsReleaseOnce)
{
    Event<> ev;
    int which = 0;
    ev.set([&] { which = 1; });
    Guard a = ev.install([&] { which = 2; });
    Guard b = std::move(a);
    a.reset();
    ev();
    EXPECT_EQ(which, 2);
    b = Guard();
    ev();
    EXPECT_EQ(which, 1);
}
