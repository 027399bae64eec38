/*
 * Checks that the guard undoes changes to the clock, preference store, asset root, log and random
 * stream. The test records each of them, changes them through a guard in an inner scope, and
 * compares again once that scope has ended.
 */
#include "support/engine_globals_guard.h"

#include <gtest/gtest.h>

#include "platform/base/random.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/memory_preference_store.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/test_asset_root.h"

namespace {

// Whatever a test changes through the guard is as it was once the guard goes, the random
// stream included: the next draw is the one the test's draws would have taken.
TEST(EngineGlobalsGuard, PutsEveryGlobalBackExactly) {
  // The draw moves the stream off its seed, so merely seeding with 7 again would not pass.
  Random::Seed(7);
  Random::NextBits();
  const Random::State before = Random::state();
  // Drawn in advance to learn the value, then rewound, so the last check can expect the same draw.
  const std::uint64_t nextDraw = Random::NextBits();
  Random::Restore(before);
  Clock& clock = Clock::current();
  PreferenceStore& store = PreferenceStore::current();
  const auto root = Resources::instance().root();
  const auto sinks = Log::currentSinks();
  const bool logOn = Log::enabled;

  {
    FixedClock fixed{{2026, 1, 2, 3, 4, 5}};
    MemoryPreferenceStore memory;
    TestAssetRoot assets;
    auto capture = std::make_shared<CaptureLogSink>();
    // Declared last and so destroyed first: the globals are put back while the clock, store and
    // assets they refer to still exist.
    EngineGlobalsGuard globals;
    globals.SetClock(fixed);
    globals.SetPreferenceStore(memory);
    globals.SetAssetRoot(assets.path());
    globals.CaptureLogOnly(capture);
    // The opposite of the present value, so this is a real change whichever way the log was set.
    globals.SetLogEnabled(!logOn);
    globals.Seed(99);
    Random::NextBits();
    EXPECT_EQ(&Clock::current(), &fixed);
    EXPECT_EQ(&PreferenceStore::current(), &memory);
    EXPECT_EQ(Resources::instance().root(), assets.path());
    EXPECT_EQ(Log::currentSinks(), std::vector<std::shared_ptr<LogSink>>{capture});
  }

  EXPECT_EQ(&Clock::current(), &clock);
  EXPECT_EQ(&PreferenceStore::current(), &store);
  EXPECT_EQ(Resources::instance().root(), root);
  EXPECT_EQ(Log::currentSinks(), sinks);
  EXPECT_EQ(Log::enabled, logOn);
  EXPECT_EQ(Random::NextBits(), nextDraw);
}

}  // namespace
