/*
 * Checks the path from EventTracker's static TrackEvent and its scene component to the attribution
 * layer, with a capturing sdk installed through a static pointer. The component takes the
 * developer key from Settings/attribution.json and starts the layer with it when the engine steps.
 * Events tracked before that still reach the sdk, marked as early.
 */
#include "core/event_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core_scene.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/testing/capture_attribution.h"

namespace {
using Values = AttributionSdk::Values;

constexpr const char* kKey = "Qx7Lm2Rt9Vb4Nc8Hd3Kp5W";

class EventTrackerTest : public CoreScene {
 protected:
  void SetUp() override {
    CoreScene::SetUp();
    // This goes to the root shared by the CoreScene tests, so the settings file outlives the test
    // that wrote it.
    Assets().Write("Settings/attribution.json", std::string(R"({ "developerKey": ")") + kKey + "\" }");
    EventTracker::sdk = &sdk;
  }
  // The pointer is static while sdk dies with the fixture, so it must be cleared first or it would
  // dangle.
  void TearDown() override { EventTracker::sdk = nullptr; }
  // The tracker as the first scene carries it.
  void PlaceTracker() {
    Assets().Write("Prefabs/Tracker.json", R"({ "components": [ { "type": "EventTracker" } ] })");
    std::shared_ptr<const Template> tracker = Resources::instance().LoadTemplate("Prefabs/Tracker");
    ASSERT_TRUE(tracker);
    tracker->Instantiate(engine);
  }

  CaptureAttribution sdk;
};
}  // namespace

TEST_F(EventTrackerTest, EachEventCarriesOneValueUnderItsOwnName) {
  struct Case {
    const char* name;
    const char* param;
  };
  const Case cases[] = {{"LevelStart", "12"}, {"PropsCleanUse_Times", ""}, {"Ad_Click_AdRevive", ""}};
  for (const Case& c : cases) EventTracker::TrackEvent(c.name, c.param);
  // Fatal on a mismatch, since the loop below indexes cases by the number of events received.
  ASSERT_EQ(sdk.events.size(), std::size(cases));
  for (std::size_t i = 0; i < sdk.events.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(sdk.events[i].name, cases[i].name);
    EXPECT_EQ(sdk.events[i].values, (Values{{cases[i].name, cases[i].param}}));
  }
}

TEST_F(EventTrackerTest, TheComponentStartsTheLayerWithTheKeyFromTheSettingsAndNeverLogsIt) {
  PlaceTracker();
  EventTracker::TrackEvent("LoginDaily_Times", "");
  // Placing the component starts nothing by itself; the layer is started during the next step.
  EXPECT_FALSE(sdk.initialized);
  Step();
  EXPECT_TRUE(sdk.initialized);
  EXPECT_EQ(sdk.key, kKey);
  EventTracker::TrackEvent("LevelStart", "1");
  ASSERT_EQ(sdk.events.size(), 2u);
  // The layer keeps the early event and sends it once it is started.
  EXPECT_TRUE(sdk.events[0].beforeInitialize);
  EXPECT_FALSE(sdk.events[1].beforeInitialize);
  for (const auto& line : capture->lines) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

// Told even with the engine log off, as it is once start-up is over.
TEST_F(EventTrackerTest, WithoutItsSettingsTheLayerIsNotStartedAndTheFileIsNamed) {
  PlaceTracker();
  TestAssetRoot bare;
  // The root is swapped after the tracker's template has loaded from the shared one, so the
  // settings file is what is missing when the step runs.
  globals.SetAssetRoot(bare.path());
  globals.SetLogEnabled(false);
  Step();
  globals.SetLogEnabled(true);
  EXPECT_FALSE(sdk.initialized);
  EXPECT_TRUE(sdk.key.empty());
  ASSERT_FALSE(capture->lines.empty());
  EXPECT_EQ(capture->lines.back().level, LogLevel::Error);
  // rfind from position 0 can match at the very start alone, which makes this a prefix test and
  // leaves the rest of the message open.
  EXPECT_EQ(capture->lines.back().text.rfind("Settings/attribution.json: missing", 0), 0u);
}
