/*
 * Checks what a listener list does when its listeners change it while it runs. Listeners record
 * their calls in a list of strings, so both the order and the absence of a call show. Removal
 * takes effect within the current run, while an added listener waits for the next one.
 */
#include "platform/base/listener_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

TEST(ListenerList, ListenersComeOffByHandleEvenWhileTheListRuns) {
  ListenerList<void(const std::string&)> loaded;
  Calls calls;
  // Captured by reference, since the listeners are written before the handles have their values.
  ListenerHandle second, once;
  loaded.Add([&](const std::string& id) {
    calls.push_back("first " + id);
    loaded.Remove(second);  // later in this same run: not called
    loaded.Add([&](const std::string& later) { calls.push_back("added " + later); });
  });
  second = loaded.Add([&](const std::string& id) { calls.push_back("second " + id); });
  once = loaded.Add([&](const std::string& id) {
    calls.push_back("once " + id);
    loaded.Remove(once);
  });
  loaded.Invoke("a");
  EXPECT_EQ(calls, (Calls{"first a", "once a"}));
  // The first listener already took it off, so the handle no longer finds anything.
  EXPECT_FALSE(loaded.Remove(second));
  calls.clear();
  loaded.Invoke("b");
  EXPECT_EQ(calls, (Calls{"first b", "added b"}));
}

// A listener with an identity, as the game's callbacks have: equal when made for the same name.
struct Named {
  std::string name;
  Calls* calls = nullptr;
  void operator()() const { calls->push_back(name); }
  explicit operator bool() const { return calls != nullptr; }
  // Compares names only, so a key without a call list can find or remove a listener.
  bool operator==(const Named& other) const { return name == other.name; }
};

TEST(ListenerList, NewestFirstRunsTheLatestListenerFirstAndFindsListenersByIdentity) {
  ListenerList<void(), Named> bus;
  Calls calls;
  bus.Add({"old", &calls});
  bus.Add({"middle", &calls});
  bus.Add({"new", &calls});
  EXPECT_TRUE(bus.Contains({"middle", nullptr}));

  bus.InvokeNewestFirst();
  EXPECT_EQ(calls, (Calls{"new", "middle", "old"}));

  calls.clear();
  EXPECT_TRUE(bus.Remove(Named{"middle", nullptr}));
  EXPECT_FALSE(bus.Remove(Named{"middle", nullptr}));
  EXPECT_FALSE(bus.Contains({"middle", nullptr}));
  // A plain Invoke runs oldest first.
  bus.Invoke();
  EXPECT_EQ(calls, (Calls{"old", "new"}));
}

TEST(ListenerList, ClearingWhileRunningStopsTheRunAndKeepsWhatIsAddedAfter) {
  ListenerList<void()> list;
  Calls calls;
  list.Add([&] {
    calls.push_back("clears");
    list.Clear();
    list.Add([&] { calls.push_back("after"); });
  });
  list.Add([&] { calls.push_back("cleared away"); });
  list.Invoke();
  EXPECT_EQ(calls, Calls{"clears"});
  // Clear drops even the listener that is running; only the one added after it remains.
  EXPECT_EQ(list.size(), 1u);
  calls.clear();
  list.Invoke();
  EXPECT_EQ(calls, Calls{"after"});
}

}  // namespace
