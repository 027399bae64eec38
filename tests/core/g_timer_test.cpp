/*
 * Drives GTimer by hand, one Update per simulated frame, to pin down when updates, delays and
 * counted ticks fire. The timer recognises a callback by equality, so refreshing and removing an
 * entry depend on two separately bound callbacks comparing equal. The remaining tests cover
 * changes made by callbacks while a pass is running.
 */
#include "core/g_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/time.h"

namespace {

struct Counter {
  int calls = 0;
  void Hit() { ++calls; }
  void Other() {}
};

class GTimerTest : public testing::Test {
 protected:
  // The timer reads this global step, so a pass counts as 0.1 s unless a test changes it.
  void SetUp() override { Time::deltaTime = 0.1f; }
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) timer.Update();
  }
  GTimer timer;
  Counter counter;
  GTimer::tickAction hit() { return GTimer::tickAction::Bind(&counter, &Counter::Hit); }
};

}  // namespace

TEST_F(GTimerTest, SeparatelyMadeCallbacksForOneMemberAreEqual) {
  Counter other;
  EXPECT_TRUE(hit() == hit());
  EXPECT_FALSE(hit() == GTimer::tickAction::Bind(&counter, &Counter::Other));
  EXPECT_FALSE(hit() == GTimer::tickAction::Bind(&other, &Counter::Hit));
  // A closure offers no object and member to compare, so a copy equals its source but a second
  // closure with the same body does not.
  GTimer::tickAction closure([] {});
  GTimer::tickAction copy = closure;
  EXPECT_TRUE(closure == copy);
  EXPECT_FALSE(closure == GTimer::tickAction([] {}));
}

TEST_F(GTimerTest, DuplicateUpdateIsAbsorbedAndOneRemovalRemovesIt) {
  timer.addUpdate(hit());
  timer.addUpdate(hit());
  Pass();
  EXPECT_EQ(counter.calls, 1);
  timer.removeUpdate(hit());
  Pass();
  EXPECT_EQ(counter.calls, 1);
}

TEST_F(GTimerTest, PendingDelayRestartsAndFiresOnce) {
  timer.addDelay(hit(), 0.25f);
  Pass(2);  // 0.05 left
  // The old delay would have fired on the next pass. Starting over at 0.25 leaves 0.05 after two
  // more passes, and the third one fires.
  timer.addDelay(hit(), 0.25f);
  Pass(2);
  EXPECT_EQ(counter.calls, 0);
  Pass(1);
  EXPECT_EQ(counter.calls, 1);
  Pass(5);
  EXPECT_EQ(counter.calls, 1);
}

TEST_F(GTimerTest, TickCounts) {
  struct Case {
    int count;
    int passes;
    int expected;
    bool pending;
  };
  // Twenty passes make 2 s, room for ten firings at 0.2 s. A count of 3 stops after three, 0 and
  // -5 fire once, and -1 keeps going. The last case gets a single pass and still has 0.1 s to
  // wait.
  for (const Case& c : {Case{3, 20, 3, false}, Case{0, 20, 1, false}, Case{-5, 20, 1, false}, Case{-1, 20, 10, true},
                        Case{1, 1, 0, true}}) {
    SCOPED_TRACE(c.count);
    GTimer t;
    Counter n;
    t.addTick(GTimer::tickAction::Bind(&n, &Counter::Hit), 0.2f, c.count);
    for (int i = 0; i < c.passes; ++i) t.Update();
    EXPECT_EQ(n.calls, c.expected);
    EXPECT_EQ(t.hasTick(GTimer::tickAction::Bind(&n, &Counter::Hit)), c.pending);
  }
}

TEST_F(GTimerTest, ZeroDelayFromOutsideFiresNextPassAndFromAnUpdateInTheSamePass) {
  timer.addDelay(hit(), 0);
  EXPECT_EQ(counter.calls, 0);
  Pass();
  EXPECT_EQ(counter.calls, 1);

  Counter fromUpdate;
  // Delays are handled after updates within a pass, so a zero delay added by an update is already
  // due in that same pass.
  GTimer::tickAction scheduler([&] { timer.addDelay(GTimer::tickAction::Bind(&fromUpdate, &Counter::Hit), 0); });
  timer.addUpdate(scheduler);
  Pass();
  EXPECT_EQ(fromUpdate.calls, 1);
}

TEST_F(GTimerTest, ADelayMayAddItselfAgain) {
  int runs = 0;
  GTimer::tickAction again;
  again = GTimer::tickAction([&] {
    // Runs 1 and 2 add the delay again and run 3 does not; ten passes leave time for a fourth run
    // that must not come.
    if (++runs < 3) timer.addDelay(again, 0.1f);
  });
  timer.addDelay(again, 0.1f);
  Pass(10);
  EXPECT_EQ(runs, 3);
}

TEST_F(GTimerTest, NewestRunsFirstAndRemovalDuringAPassIsRespected) {
  std::vector<std::string> order;
  GTimer::tickAction a([&] { order.push_back("a"); });
  GTimer::tickAction c([&] { order.push_back("c"); });
  // b removes a (not reached yet) and itself, and adds d (not visited this pass).
  GTimer::tickAction d([&] { order.push_back("d"); });
  GTimer::tickAction b;
  b = GTimer::tickAction([&] {
    order.push_back("b");
    timer.removeUpdate(a);
    timer.removeUpdate(b);
    timer.addUpdate(d);
  });
  timer.addUpdate(a);
  timer.addUpdate(b);
  timer.addUpdate(c);
  Pass();
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b"}));
  // d joined at the newest end, which the first pass had already left behind, so it waits for this
  // second pass and then runs ahead of c.
  order.clear();
  Pass();
  EXPECT_EQ(order, (std::vector<std::string>{"d", "c"}));
}

TEST_F(GTimerTest, OvershootIsDroppedNotCarried) {
  Time::deltaTime = 0.15f;
  timer.addTick(hit(), 0.2f, -1);
  Pass(2);  // 0.3 s: fires once, restarts at 0.2
  EXPECT_EQ(counter.calls, 1);
  // Carrying over the 0.1 s of overshoot would have left 0.1 s to wait, and this 0.15 s pass would
  // have fired too early.
  Pass(1);  // 0.05 left
  EXPECT_EQ(counter.calls, 1);
  Pass(1);
  EXPECT_EQ(counter.calls, 2);
}
