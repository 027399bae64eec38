/*
 * Drives the audio manager through its static calls and judges it by what the audio device wrote
 * in its journal and what went to the captured log. A manager is built from a small template with
 * two music channels and plays clips copied from the shipped assets. The journal belongs to a
 * device shared by the whole program, so it is cleared before each test and again where a test
 * counts only part of its sounds. Sound and music each have their own switch, and the tests cover
 * both, along with a missing clip, a missing manager and a missing player record.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"
#include "support/player_switches.h"
#include "support/test_asset_root.h"

namespace {
using Event = AudioJournal::Event;
using Kind = AudioJournal::Kind;

// Two music channels: the second has no clip of its own.
const char* kManager = R"({
  "name": "AudioManager",
  "components": [ { "type": "AudioManager", "loopAS": ["Music0", "Music1"] } ],
  "children": [
    { "name": "Music0", "components": [ { "type": "AudioSource" } ] },
    { "name": "Music1", "components": [ { "type": "AudioSource" } ] }
  ]
})";

// The shipped clips beside the manager's template, one root for the whole program.
const TestAssetRoot& Assets() {
  // Function statics are initialised once, on the first call, so the template and clips are
  // written a single time and later tests reuse the same directory.
  static const TestAssetRoot root;
  static const bool written = [] {
    root.Write("Prefabs/AudioManager.json", kManager);
    std::filesystem::create_directories(root.path() / "Audio");
    for (const auto& clip : std::filesystem::directory_iterator(std::string(TILERISE_SOURCE_ASSETS) + "/Audio"))
      std::filesystem::copy_file(clip.path(), root.path() / "Audio" / clip.path().filename());
    return true;
  }();
  (void)written;
  return root;
}

// A journal entry reduced to the fields the tests compare. Volume is left out and checked
// separately where it matters.
struct Heard {
  Event event;
  Kind kind;
  std::string clip;
  bool operator==(const Heard&) const = default;
};

// Lets gtest print readable entries when two journals differ.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << (h.event == Event::Started ? "start " : "stop ") << int(h.kind) << " " << h.clip;
}

class AudioManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    globals.SetAssetRoot(Assets().path());
    globals.SetClock(clock);
    globals.CaptureLog(capture);
    engine.ForceFixedDeltaTime(1 / 60.f);
    // The first argument is the music switch, the second the sound switch.
    switches.Set(true, true);
    AudioDevice::instance().journal().Clear();
  }

  // Needs the asset root from SetUp, since the template is loaded through Resources.
  AudioManager* PlaceManager() {
    std::shared_ptr<const Template> manager = Resources::instance().LoadTemplate("Prefabs/AudioManager");
    EXPECT_TRUE(manager);
    // A duplicate has removed itself by now, and its object is freed with the frame.
    Ref<AudioManager> placed = manager->Instantiate(engine)->GetComponent<AudioManager>();
    // The Ref turns null once its component is gone, so reading it after this frame yields nullptr
    // for a duplicate and the live manager otherwise.
    engine.Frame(1 / 60.f);
    return placed.get();
  }
  // Needs a placed manager; at() throws for an index beyond the two channels of the template.
  AudioSource& Channel(int index) { return *AudioManager::instance->loopAS.at(index); }

  static std::vector<Heard> Journal() {
    std::vector<Heard> out;
    for (const AudioJournal::Entry& e : AudioDevice::instance().journal().entries())
      out.push_back({e.event, e.kind, e.clip});
    return out;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& l : capture->lines) out.push_back(l.text);
    return out;
  }

  // Nine o'clock here is what gives the "[09:00:00]" prefix in the expected log line. Members are
  // destroyed in reverse order, so the engine goes first, and the guard goes before the log sink
  // and clock that were handed to it.
  FixedClock clock{{2026, 3, 1, 9, 0, 0}};
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  PlayerSwitches switches;
  Engine engine;
};
}  // namespace

TEST_F(AudioManagerTest, EffectsSoundOnlyWhileTheSoundSwitchIsOn) {
  PlaceManager();
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    // Without this the silent pass would still see the two entries of the pass before it.
    AudioDevice::instance().journal().Clear();
    switches.Set(true, soundOn);
    AudioManager::PlayOnce("tileChoose");
    AudioManager::Click();
    std::vector<Heard> expected;
    if (soundOn)
      expected = {{Event::Started, Kind::OneShot, "Audio/tileChoose"},
                  {Event::Started, Kind::OneShot, "Audio/buttonClick"}};
    EXPECT_EQ(Journal(), expected);
    for (const AudioJournal::Entry& e : AudioDevice::instance().journal().entries()) EXPECT_EQ(e.volume, 1.0f);
  }
}

TEST_F(AudioManagerTest, AClipIsLoadedOnceAndKeptForTheRun) {
  PlaceManager();
  AudioManager::PlayOnce("tileRemove");
  TestAssetRoot empty;
  // The new root holds no clips, so the second request can only sound from the clip kept after the
  // first.
  globals.SetAssetRoot(empty.path());
  AudioManager::PlayOnce("tileRemove");
  EXPECT_EQ(Journal().size(), 2u);
  EXPECT_FALSE(capture->Contains("no this audio"));
}

TEST_F(AudioManagerTest, AMissingClipIsReportedOnEveryRequestAndOnlyWhileSoundIsOn) {
  PlaceManager();
  AudioManager::PlayOnce("tileChoose");  // the sound output is open before the lines are read
  capture->lines.clear();
  AudioDevice::instance().journal().Clear();
  AudioManager::PlayOnce("applause");
  AudioManager::PlayOnce("applause");
  const std::string line = "[09:00:00] :no this audio: applause";
  // Two requests give two equal lines, so a failed load is reported again and not just the first
  // time.
  EXPECT_EQ(Lines(), (std::vector<std::string>{line, line}));
  EXPECT_EQ(capture->lines.front().level, LogLevel::Error);

  switches.Set(true, false);
  AudioManager::PlayOnce("applause");
  // Still the two lines from before: with sound off the request ends without a report.
  EXPECT_EQ(capture->lines.size(), 2u);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(AudioManagerTest, WithMusicOffTheHomeMusicWaitsOnItsChannelForTheSwitch) {
  PlaceManager();
  switches.Set(false, true);
  AudioManager::PlayHomeBg();
  // The clip and loop flag are set even though music is off, which leaves SetMusic something to
  // start later.
  ASSERT_TRUE(Channel(0).clip);
  EXPECT_EQ(Channel(0).clip->name(), "Audio/bg");
  EXPECT_TRUE(Channel(0).loop);
  EXPECT_FALSE(Channel(0).isPlaying());
  EXPECT_TRUE(Journal().empty());

  switches.Set(true, true);
  AudioManager::SetMusic(true);
  EXPECT_TRUE(Channel(0).isPlaying());
  // The channel without a clip stays silent.
  EXPECT_EQ(Journal(), (std::vector<Heard>{{Event::Started, Kind::Loop, "Audio/bg"}}));
}

TEST_F(AudioManagerTest, TurningMusicOnRestartsItAndOffStopsEveryChannel) {
  PlaceManager();
  AudioManager::PlayHomeBg();
  ASSERT_TRUE(Channel(0).isPlaying());
  AudioManager::SetMusic(true);
  // The music was already playing, so a stop between two starts shows a restart and not a call
  // that left it alone.
  EXPECT_EQ(Journal(), (std::vector<Heard>{{Event::Started, Kind::Loop, "Audio/bg"},
                                           {Event::Stopped, Kind::Loop, "Audio/bg"},
                                           {Event::Started, Kind::Loop, "Audio/bg"}}));
  AudioManager::SetMusic(false);
  EXPECT_FALSE(Channel(0).isPlaying());
  EXPECT_EQ(Journal().back(), (Heard{Event::Stopped, Kind::Loop, "Audio/bg"}));
}

TEST_F(AudioManagerTest, TheFirstManagerOutlivesScenesAndALaterOneRemovesItself) {
  AudioManager* first = PlaceManager();
  AudioManager::PlayHomeBg();
  // The manager has to live through this for the static instance to still be the first one.
  engine.ClearScene();
  engine.Frame(1 / 60.f);
  ASSERT_EQ(AudioManager::instance.get(), first);

  Ref<AudioManager> second = PlaceManager();
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::instance.get(), first);
  // One root object means the duplicate took its whole object away, not just its component.
  EXPECT_EQ(engine.rootObjects().size(), 1u);
  EXPECT_TRUE(Channel(0).isPlaying());
  // A single start over the whole test: neither the cleared scene nor the second manager
  // interrupted the music.
  EXPECT_EQ(Journal(), (std::vector<Heard>{{Event::Started, Kind::Loop, "Audio/bg"}}));
}

TEST_F(AudioManagerTest, BeforeAManagerExistsNothingSounds) {
  AudioManager::PlayOnce("tileRemove");
  AudioManager::PlayHomeBg();
  AudioManager::SetMusic(true);
  EXPECT_TRUE(Journal().empty());
  // The request ends before a clip is looked up, so not even an error is logged.
  EXPECT_FALSE(capture->Contains("no this audio"));
}

TEST_F(AudioManagerTest, WithoutAPlayerRecordNothingSounds) {
  PlaceManager();
  // The manager stays in place here, so the silence comes from the missing record alone.
  UserDataManager::instance.data.reset();
  AudioManager::PlayOnce("tileRemove");
  AudioManager::PlayHomeBg();
  EXPECT_TRUE(Journal().empty());
}
