/*
 * Exercises EEvent, which keeps a list of handlers for an event name and runs them from the newest
 * to the oldest with the same std::any. The tests follow what becomes of the list when a handler
 * is added twice, removed during a run, or dropped together with its name. Handlers write to a
 * local log, whose order shows who ran.
 */
#include "core/e_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  // The value must hold a bool, as any_cast throws on another type. to_string turns true into 1,
  // hence "second=1".
  void On(const std::any& value) { log->push_back(name + "=" + std::to_string(std::any_cast<bool>(value))); }
};
}  // namespace

TEST(EEvent, RunsNewestFirstWithTheParameter) {
  EEvent bus;
  std::vector<std::string> log;
  Listener first{&log, "first"}, second{&log, "second"};
  bus.Register(EEventName::BT_EXIT, EEvent::Handler::Bind(&first, &Listener::On));
  bus.Register(EEventName::BT_EXIT, EEvent::Handler::Bind(&second, &Listener::On));
  bus.Register(EEventName::BT_EXIT, EEvent::Handler::Bind(&second, &Listener::On));  // absorbed
  bus.Execute(EEventName::BT_EXIT, true);
  EXPECT_EQ(log, (std::vector<std::string>{"second=1", "first=1"}));
}

TEST(EEvent, AHandlerMayRemoveItselfAndOthersNotYetReached) {
  EEvent bus;
  std::vector<std::string> log;
  Listener oldest{&log, "oldest"};
  // Declared before it is assigned, so that the closure can capture it by reference and remove the
  // very handler that was registered.
  EEvent::Handler self;
  self = EEvent::Handler([&](const std::any&) {
    log.push_back("panel");
    bus.Remove(EEventName::BT_EXIT, self);
    bus.Remove(EEventName::BT_EXIT, EEvent::Handler::Bind(&oldest, &Listener::On));
  });
  bus.Register(EEventName::BT_EXIT, EEvent::Handler::Bind(&oldest, &Listener::On));
  bus.Register(EEventName::BT_EXIT, self);
  bus.Execute(EEventName::BT_EXIT, false);
  EXPECT_EQ(log, (std::vector<std::string>{"panel"}));
  EXPECT_EQ(bus.handlerCount(EEventName::BT_EXIT), 0);
  // Removing handlers one by one leaves an empty list behind, whereas removing by name alone drops
  // the list too.
  EXPECT_TRUE(bus.hasList(EEventName::BT_EXIT));
}

TEST(EEvent, RemoveWithNoHandlerForgetsTheName) {
  EEvent bus;
  std::vector<std::string> log;
  Listener l{&log, "l"};
  bus.Execute(EEventName::DAY_PASSED, true);  // no list: nothing
  bus.Remove(EEventName::DAY_PASSED);         // no list: nothing
  bus.Register(EEventName::BT_EXIT, EEvent::Handler::Bind(&l, &Listener::On));
  bus.Remove(EEventName::BT_EXIT);
  EXPECT_FALSE(bus.hasList(EEventName::BT_EXIT));
  bus.Execute(EEventName::BT_EXIT, true);
  EXPECT_TRUE(log.empty());
}

TEST(EEvent, RemoveAllWhileRunningStopsTheRest) {
  EEvent bus;
  std::vector<std::string> log;
  Listener l{&log, "l"};
  bus.Register(EEventName::BT_EXIT, EEvent::Handler::Bind(&l, &Listener::On));
  // Registered last, so it runs first and wipes the list before l gets its turn.
  bus.Register(EEventName::BT_EXIT, EEvent::Handler([&](const std::any&) { bus.Remove(EEventName::BT_EXIT); }));
  bus.Execute(EEventName::BT_EXIT, true);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(bus.hasList(EEventName::BT_EXIT));
}
