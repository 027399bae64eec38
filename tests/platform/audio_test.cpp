/*
 * Plays generated sounds and checks what the audio device does with them, mostly by comparing its
 * journal of starts and stops with an expected list. Clips are written as small files into a
 * scratch folder, loaded, and then played either through an AudioSource on a scene object or as a
 * one-shot on the device. The device is one shared instance, as are the clip resolver and the
 * SDL_AUDIODRIVER variable, so the fixture clears them around each test and tests that change the
 * variable put it back. Journal entries carry the frame in which they were made, so the number of
 * engine frames run before each call matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/app/application.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_journal.h"
#include "platform/audio/audio_source.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"

namespace fs = std::filesystem;
using Event = AudioJournal::Event;
using Kind = AudioJournal::Kind;

namespace {
// Writes the low byte first, as WAV and Ogg headers want it. For example 8000 (0x1F40) in four
// bytes becomes 40 1F 00 00.
void PutLE(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Leaves out the terminating zero, since the chunk and page tags are plain runs of characters.
void PutText(std::vector<unsigned char>& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
}

// A 16-bit mono WAV of a 440 Hz sine.
std::vector<unsigned char> SineWav(int sampleRate, int samples) {
  std::vector<unsigned char> w;
  PutText(w, "RIFF");
  // The RIFF size counts everything after its own field: 36 bytes of header and two bytes for each
  // sample. 4000 samples give 8000 data bytes, a size of 8036 and a file of 8044 bytes.
  PutLE(w, 36 + samples * 2, 4);
  PutText(w, "WAVEfmt ");
  PutLE(w, 16, 4);
  PutLE(w, 1, 2);  // PCM
  PutLE(w, 1, 2);  // mono
  PutLE(w, sampleRate, 4);
  // Bytes per second: one channel of two bytes, so 8000 samples a second give 16000. The 2 after
  // it is the size of one sample frame.
  PutLE(w, sampleRate * 2, 4);
  PutLE(w, 2, 2);
  PutLE(w, 16, 2);
  PutText(w, "data");
  PutLE(w, samples * 2, 4);
  // The peak of 8000 is well inside the 16-bit range. Negative samples wrap to their two's
  // complement form in the cast, which is how WAV stores them.
  for (int i = 0; i < samples; ++i)
    PutLE(w, static_cast<std::uint16_t>(std::lround(8000 * std::sin(2 * M_PI * 440 * i / sampleRate))), 2);
  return w;
}

// An Ogg stream as far as a header reader looks: a first page holding the Vorbis identification
// packet, and a last page whose granule position says how many samples there are.
std::vector<unsigned char> OggVorbisHeaders(int sampleRate, std::uint64_t samples) {
  // The packet has to stay under 255 bytes: its length goes into a single segment entry, and in
  // Ogg an entry of 255 would mean that the packet goes on. The 64-bit granule is written as two
  // halves, low one first, because PutLE takes 32 bits.
  auto page = [](std::vector<unsigned char>& w, std::uint64_t granule, const std::vector<unsigned char>& packet) {
    PutText(w, "OggS");
    w.push_back(0);  // version
    w.push_back(0);  // flags
    PutLE(w, std::uint32_t(granule), 4);
    PutLE(w, std::uint32_t(granule >> 32), 4);
    PutLE(w, 1, 4);  // serial
    PutLE(w, 0, 4);  // sequence
    PutLE(w, 0, 4);  // checksum
    w.push_back(1);  // one segment
    w.push_back(static_cast<unsigned char>(packet.size()));
    w.insert(w.end(), packet.begin(), packet.end());
  };
  std::vector<unsigned char> id = {1};
  PutText(id, "vorbis");
  PutLE(id, 0, 4);  // version
  id.push_back(2);  // channels
  PutLE(id, std::uint32_t(sampleRate), 4);
  // The three bitrates, of which only the nominal one is given; zero leaves the maximum and
  // minimum unset.
  PutLE(id, 0, 4), PutLE(id, 128000, 4), PutLE(id, 0, 4);
  // The two block sizes share one byte, then the framing bit, which Vorbis requires to be set,
  // closes the packet.
  id.push_back(0xb8), id.push_back(1);
  std::vector<unsigned char> w;
  page(w, 0, id);
  // The packet's content doesn't matter, only the granule: 132300 samples at 44100 a second make
  // three seconds.
  page(w, samples, {0, 0, 0});
  return w;
}

struct Expected {
  Event event;
  Kind kind;
  std::string clip;
  float volume;
  int frame;
};

// Compares the whole journal in order, so an entry too many fails just as a missing one does. The
// sizes are asserted first because the loop indexes both lists with the same number.
void ExpectJournal(const std::vector<Expected>& expected) {
  std::vector<AudioJournal::Entry> got = AudioDevice::instance().journal().entries();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    EXPECT_EQ(got[i].event, expected[i].event);
    EXPECT_EQ(got[i].kind, expected[i].kind);
    EXPECT_EQ(got[i].clip, expected[i].clip);
    EXPECT_FLOAT_EQ(got[i].volume, expected[i].volume);
    EXPECT_EQ(got[i].frame, expected[i].frame);
  }
}

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    // The last argument keeps a driver that is already set. Either way the variable exists from
    // here on, which the tests that build a string straight from getenv depend on.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id keeps test processes that run side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("tilerise_audio_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Stopping comes before clearing, so that stops recorded for leftover sounds don't end up in
    // the next test's journal.
    AudioDevice::instance().StopAll();
    AudioDevice::instance().journal().Clear();
    globals.CaptureLog(log_);
  }
  void TearDown() override {
    // A test's resolver may refer to that test's local variables, which are gone by now, so it
    // mustn't stay set for the next load.
    AudioClip::resolver = nullptr;
    // The device outlives the test, so both modes are switched off here, whether or not the test
    // got as far as doing it.
    AudioDevice::instance().SetFollowsFrameTime(false);
    AudioDevice::instance().SetSilent(false);
    AudioDevice::instance().StopAll();
    fs::remove_all(dir_);
  }

  fs::path Write(const std::string& file, const std::vector<unsigned char>& bytes) {
    fs::path path = dir_ / file;
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  // A clip of the given length; several seconds keeps one-shots sounding while a test looks.
  std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 4) {
    // The low sample rate keeps the files small: the default four seconds take 32000 samples. The
    // name serves both as the file's name and as the clip's name in the journal.
    auto clip = AudioClip::Load(Write(name + ".wav", SineWav(8000, int(8000 * seconds))), name);
    EXPECT_TRUE(clip) << name;
    return clip;
  }

  fs::path dir_;
  std::shared_ptr<CaptureLogSink> log_ = std::make_shared<CaptureLogSink>();
  // Declared after the sink, so it is destroyed first, while the fixture still holds the sink it
  // was given.
  EngineGlobalsGuard globals;
};

using AudioClipTest = AudioTest;
using AudioSourceTest = AudioTest;
using AudioDeviceTest = AudioTest;
}  // namespace

TEST_F(AudioClipTest, LoadsWavBeforeTheDeviceIsOpenWithNameAndLength) {
  // An earlier test may have left the device open, and then the last check would prove nothing.
  // Loading the clip has to open it.
  AudioDevice::instance().Close();
  auto clip = AudioClip::Load(Write("tick.wav", SineWav(8000, 4000)), "Audio/Tick");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Audio/Tick");
  EXPECT_NEAR(clip->length(), 0.5f, 0.001f);
  EXPECT_TRUE(AudioDevice::instance().isOpen());
}

TEST_F(AudioClipTest, MissingOrUndecodableFileGivesNull) {
  std::vector<unsigned char> wrongFormat = SineWav(8000, 400);
  // Byte 20 is the low byte of the format code: "RIFF", its size, "WAVEfmt " and the chunk size
  // take up 4 + 4 + 8 + 4 bytes before it.
  wrongFormat[20] = 99;  // an encoding no decoder knows
  std::vector<unsigned char> truncated = SineWav(8000, 400);
  // Cuts the file inside the format chunk, which runs from byte 20 to 35, so the data chunk is
  // missing altogether.
  truncated.resize(30);
  struct Case {
    std::string file;
    std::vector<unsigned char> bytes;
  };
  const std::vector<Case> cases = {
      {"empty.wav", {}},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 's', 'o', 'u', 'n', 'd'}},
      {"truncated.wav", truncated},
      {"format.wav", wrongFormat},
      {"garbage.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_FALSE(AudioClip::Load(Write(c.file, c.bytes), c.file));
    // A file that can't be read as sound must be named in the log, not just give null.
    EXPECT_TRUE(log_->Contains(c.file));
  }
  EXPECT_FALSE(AudioClip::Load(dir_ / "missing.wav", "missing"));
}

TEST_F(AudioClipTest, LengthComesFromTheFileHeader) {
  struct Case {
    const char* file;
    std::vector<unsigned char> bytes;
    float seconds;
  };
  // The Ogg files hold no real audio packets, so a clip loads and knows its length from the
  // headers alone. A granule with all bits set is Ogg's mark for "no position"; it has to give a
  // length of 0, not a huge one.
  const std::vector<Case> cases = {
      {"half.wav", SineWav(8000, 4000), 0.5f},
      {"three.ogg", OggVorbisHeaders(44100, 3 * 44100), 3.f},
      {"unknown.ogg", OggVorbisHeaders(48000, ~std::uint64_t(0)), 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto clip = AudioClip::Load(Write(c.file, c.bytes), c.file);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), c.seconds, 0.001f);
  }
}

TEST_F(AudioClipTest, AClipNameFindsItsOggBeforeItsWav) {
  fs::create_directories(dir_ / "Audio");
  Write("Audio/bg.wav", SineWav(8000, 4000));
  Resources resources(dir_);
  auto wav = resources.LoadAudioClip("Audio/bg");
  ASSERT_TRUE(wav);
  EXPECT_NEAR(wav->length(), 0.5f, 0.001f);
  // The WAV clip is still held at this point, so the second load shows that the name is looked up
  // again and that the Ogg wins over a WAV already loaded.
  Write("Audio/bg.ogg", OggVorbisHeaders(22050, 3 * 22050));
  auto ogg = resources.LoadAudioClip("Audio/bg");
  ASSERT_TRUE(ogg);
  EXPECT_NEAR(ogg->length(), 3.f, 0.001f);
  EXPECT_EQ(ogg->name(), "Audio/bg");
}

// Covers three ways to sound: a short one-shot is decoded at its first play, a loop longer than
// kStreamedSeconds is streamed without decoding, and a second such loop is decoded because there
// is only one stream.
TEST_F(AudioClipTest, ASoundIsDecodedWhenFirstPlayedAndALongLoopNever) {
  auto tick = Clip("Tick", 0.2f);
  auto theme = Clip("Theme", AudioClip::kStreamedSeconds + 1);
  auto other = Clip("Other", AudioClip::kStreamedSeconds + 1);
  EXPECT_FALSE(tick->decoded());
  AudioDevice::PlayOneShot(tick, {}, 1);
  EXPECT_TRUE(tick->decoded());

  Engine engine;
  auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
  auto* second = engine.CreateObject("Second")->AddComponent<AudioSource>();
  for (auto [source, clip] : {std::pair{music, theme}, {second, other}}) {
    source->clip = clip;
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
  }
  // The first long loop streams; the stream is taken, so the second is decoded onto a channel.
  EXPECT_FALSE(theme->decoded());
  EXPECT_TRUE(other->decoded());
  music->volume = 0.25f;
  // A changed volume reaches the sound only when a frame runs. The same frame moves the count to
  // 1, so the stop below is journalled with volume 0.25 in frame 1.
  engine.Frame(1 / 60.f);
  EXPECT_NEAR(AudioDevice::instance().volume(music->voice()), 0.25f, 0.01f);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  ExpectJournal({{Event::Started, Kind::OneShot, "Tick", 1, 0},
                 {Event::Started, Kind::Loop, "Theme", 1, 0},
                 {Event::Started, Kind::Loop, "Other", 1, 0},
                 {Event::Stopped, Kind::Loop, "Theme", 0.25f, 1}});
}

TEST_F(AudioSourceTest, LoopingSourceIsJournalledWhenStartedAndWhenStoppedAnyWay) {
  struct Case {
    const char* how;
    std::function<void(Engine&, SceneObject& parent, AudioSource&)> stop;
    bool sourceSurvives;
  };
  // Each way ends the sound by a different route: directly, through the object, its parent or the
  // component. The flag says whether the source still exists afterwards and may be touched.
  const std::vector<Case> cases = {
      {"Stop()", [](Engine&, SceneObject&, AudioSource& s) { s.Stop(); }, true},
      {"object destroyed", [](Engine&, SceneObject&, AudioSource& s) { s.sceneObject().Destroy(); }, false},
      {"parent destroyed", [](Engine&, SceneObject& p, AudioSource&) { p.Destroy(); }, false},
      {"component destroyed", [](Engine&, SceneObject&, AudioSource& s) { s.Destroy(); }, false},
      {"parent deactivated", [](Engine&, SceneObject& p, AudioSource&) { p.SetActive(false); }, true},
      {"source disabled", [](Engine&, SceneObject&, AudioSource& s) { s.SetEnabled(false); }, true},
  };
  auto music = Clip("Music");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AudioDevice::instance().journal().Clear();
    Engine engine;
    SceneObject* parent = engine.CreateObject("Screen");
    AudioSource* source = engine.CreateObject("Bgm", parent)->AddComponent<AudioSource>();
    // Tells later whether the source is still alive, which the plain pointer can't do once it has
    // been destroyed.
    Ref<AudioSource> ref(source);
    source->clip = music;
    source->loop = true;
    source->volume = 0.5f;
    engine.Frame(1 / 60.f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.Frame(1 / 60.f);
    c.stop(engine, *parent, *source);
    // A destroyed source mustn't be used again, so only those that survive are asked.
    if (c.sourceSurvives) {
      EXPECT_FALSE(source->isPlaying());
    }
    // One more frame, so that any destruction is done before the reference is read. The journal
    // must still say frame 2 for the stop: played after one frame, stopped after two, and not put
    // off to this third one.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(bool(ref), c.sourceSurvives);
    EXPECT_EQ(AudioDevice::instance().playingCount(), 0);
    ExpectJournal({{Event::Started, Kind::Loop, "Music", 0.5f, 1}, {Event::Stopped, Kind::Loop, "Music", 0.5f, 2}});
  }
}

// The window's first frame does not wait for the sound device: a source played meanwhile starts
// its sound on the first frame after the device is let go, and one stopped meanwhile never does.
TEST_F(AudioSourceTest, ASoundPlayedWhileTheDeviceIsHeldStartsWhenItIsLetGo) {
  auto music = Clip("Music");
  AudioDevice& device = AudioDevice::instance();
  // Loading the clip opened the device, so it is closed again to give the hold something to
  // prevent.
  device.Close();
  device.journal().Clear();
  Engine engine;
  AudioSource* kept = engine.CreateObject("Bgm")->AddComponent<AudioSource>();
  AudioSource* dropped = engine.CreateObject("Alarm")->AddComponent<AudioSource>();
  for (AudioSource* source : {kept, dropped}) {
    source->clip = music;
    source->loop = true;
  }
  engine.Frame(1 / 60.f);
  device.HoldOpening(true);
  kept->Play();
  dropped->Play();
  dropped->Stop();
  engine.Frame(1 / 60.f);
  // A source counts as playing as soon as it is asked to, even though the device is closed and the
  // journal is empty.
  EXPECT_TRUE(kept->isPlaying());
  EXPECT_FALSE(dropped->isPlaying());
  EXPECT_FALSE(device.isOpen());
  EXPECT_TRUE(device.journal().entries().empty());
  device.HoldOpening(false);
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(device.isOpen());
  EXPECT_TRUE(kept->isPlaying());
  // Frame 1 ran before the hold, frame 2 during it, and frame 3 after it, so the start is
  // journalled in frame 3. The dropped source leaves no entry at all.
  ExpectJournal({{Event::Started, Kind::Loop, "Music", 1, 3}});
}

TEST_F(AudioSourceTest, PlayOnAwakeFindsTheClipByPathThroughTheResolver) {
  auto theme = Clip("Theme");
  struct Case {
    const char* path;
    bool resolverSet;
    bool plays;
    bool warns;
  };
  // With a resolver, a path that finds nothing is reported; with no resolver set, the source stays
  // silent and logs nothing.
  const Case cases[] = {
      {"Audio/Theme", true, true, false},
      {"Audio/Nothing", true, false, true},
      {"Audio/Theme", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << (c.resolverSet ? " with" : " without") << " resolver");
    AudioDevice::instance().journal().Clear();
    log_->lines.clear();
    AudioClip::resolver = nullptr;
    if (c.resolverSet) AudioClip::resolver = [&](const std::string& p) { return p == "Audio/Theme" ? theme : nullptr; };
    Engine engine;
    SceneObject* object = engine.CreateObject("Menu");
    // As a template builds it: fields first, then Awake.
    engine.SuspendAwake();
    auto* source = object->AddComponent<AudioSource>();
    source->clipPath = c.path;
    source->loop = true;
    source->playOnAwake = true;
    engine.ResumeAwake(object);
    source->Play();  // a second try must not report the missing clip again
    EXPECT_EQ(source->isPlaying(), c.plays);
    EXPECT_EQ(AudioDevice::instance().journal().size(), c.plays ? 3u : 0u);  // start, restart's stop, start
    // Awake and the Play above both look for the clip, yet a missing one is logged a single time.
    EXPECT_EQ(log_->lines.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_TRUE(log_->Contains("Menu") && log_->Contains("Audio/Nothing"));
    }
  }
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingSound) {
  auto music = Clip("Music");
  Engine engine;
  auto* source = engine.CreateObject("Bgm")->AddComponent<AudioSource>();
  source->clip = music;
  source->loop = true;
  source->volume = 0.25f;
  source->mute = true;
  source->Play();
  // Muted from the start, the sound still plays, at volume 0, and the journal records that 0 as
  // the volume it started with.
  EXPECT_FLOAT_EQ(AudioDevice::instance().volume(source->voice()), 0);
  struct Step {
    float volume;
    bool mute;
    float heard;
  };
  for (const Step& s : {Step{0.25f, false, 0.25f}, Step{1, false, 1}, Step{1, true, 0}, Step{0.5f, false, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << s.volume << (s.mute ? " muted" : ""));
    source->volume = s.volume;
    source->mute = s.mute;
    engine.Frame(1 / 60.f);
    // The mixer keeps volume in whole steps from 0 to 128, so the value read back may be off by up
    // to one step.
    EXPECT_NEAR(AudioDevice::instance().volume(source->voice()), s.heard, 1.f / 128);
    EXPECT_TRUE(source->isPlaying());
  }
  // One entry for the whole test shows that changing volume or mute adjusts the running sound and
  // never restarts it.
  ExpectJournal({{Event::Started, Kind::Loop, "Music", 0, 0}});
}

TEST_F(AudioDeviceTest, OverlappingOneShotsAllSound) {
  auto pop = Clip("Pop");
  auto chime = Clip("Chime");
  Engine engine;
  engine.Frame(1 / 60.f);
  AudioDevice::PlayOneShot(pop, {100, 200}, 1);
  AudioDevice::PlayOneShot(pop, {300, 200}, 0.5f);
  AudioDevice::PlayOneShot(chime, {360, 640}, 0.8f);
  engine.Frame(1 / 60.f);
  // Asked for at 2, it is journalled at 1. The four-second clips of the frame before are still
  // sounding, which makes four at once.
  AudioDevice::PlayOneShot(pop, {0, 0}, 2);  // louder than full is full
  EXPECT_EQ(AudioDevice::instance().playingCount(), 4);
  ExpectJournal({{Event::Started, Kind::OneShot, "Pop", 1, 1},
                 {Event::Started, Kind::OneShot, "Pop", 0.5f, 1},
                 {Event::Started, Kind::OneShot, "Chime", 0.8f, 1},
                 {Event::Started, Kind::OneShot, "Pop", 1, 2}});
}

TEST_F(AudioDeviceTest, ChannelsGrowForLoopsThenANewSourceTakesTheOldest) {
  auto hum = Clip("Hum", 0.1f);
  auto pop = Clip("Pop");
  Engine engine;
  std::vector<AudioSource*> sources;
  // One source more than there are channels; the last is held back until all the others are
  // playing. The clip may be short here, since a loop doesn't end by itself.
  for (int i = 0; i <= AudioDevice::maximumChannels; ++i) {
    auto* s = engine.CreateObject("Loop" + std::to_string(i))->AddComponent<AudioSource>();
    s->clip = hum;
    s->loop = true;
    sources.push_back(s);
  }
  for (int i = 0; i < AudioDevice::maximumChannels; ++i) sources[i]->Play();
  EXPECT_EQ(AudioDevice::instance().channelCount(), AudioDevice::maximumChannels);
  EXPECT_EQ(AudioDevice::instance().playingCount(), AudioDevice::maximumChannels);

  AudioDevice::instance().journal().Clear();
  sources.back()->Play();
  // The first source started earliest, so it loses its channel, and the second keeps its own.
  EXPECT_FALSE(sources.front()->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  EXPECT_TRUE(sources.back()->isPlaying());
  // A one-shot never cuts a loop: with every channel looping it goes unheard.
  AudioDevice::PlayOneShot(pop, {}, 1);
  EXPECT_EQ(AudioDevice::instance().playingCount(), AudioDevice::maximumChannels);
  EXPECT_TRUE(sources[1]->isPlaying());
  // The one-shot is journalled as started although it got no channel, so the journal alone doesn't
  // prove that a sound was heard. The playing count above does.
  ExpectJournal({{Event::Stopped, Kind::Loop, "Hum", 1, 0},
                 {Event::Started, Kind::Loop, "Hum", 1, 0},
                 {Event::Started, Kind::OneShot, "Pop", 1, 0}});
}

TEST_F(AudioDeviceTest, OneShotTakesTheOldestOneShotWhenChannelsRunOut) {
  auto first = Clip("First");
  auto pop = Clip("Pop");
  Engine engine;
  auto* music = engine.CreateObject("Bgm")->AddComponent<AudioSource>();
  music->clip = pop;
  music->loop = true;
  music->Play();
  AudioDevice::PlayOneShot(first, {}, 1);
  // Counting from 2 leaves room for the loop and the first one-shot, so that exactly every channel
  // is taken.
  for (int i = 2; i < AudioDevice::maximumChannels; ++i) AudioDevice::PlayOneShot(pop, {}, 1);
  ASSERT_EQ(AudioDevice::instance().playingCount(), AudioDevice::maximumChannels);

  AudioDevice::instance().journal().Clear();
  AudioDevice::PlayOneShot(pop, {}, 0.5f);
  EXPECT_EQ(AudioDevice::instance().playingCount(), AudioDevice::maximumChannels);
  // The loop is older than the one-shots but is passed over; the oldest one-shot gives way.
  EXPECT_TRUE(music->isPlaying());
  ExpectJournal({{Event::Stopped, Kind::OneShot, "First", 1, 0}, {Event::Started, Kind::OneShot, "Pop", 0.5f, 0}});
}

TEST_F(AudioDeviceTest, FollowingFrameTimeASoundLastsItsLengthInFramesHoweverFastTheyRun) {
  auto half = Clip("Half", 0.5f);
  auto pop = Clip("Pop");
  Engine engine;
  AudioDevice& device = AudioDevice::instance();
  device.SetFollowsFrameTime(true);
  AudioDevice::PlayOneShot(half, {}, 1);
  // 29 frames of 1/60 make about 0.483 seconds, short of the clip's half second, and two more make
  // about 0.517. The test steps over frame 30, where rounding could tip the result either way.
  for (int i = 0; i < 29; ++i) engine.Frame(1 / 60.f);
  EXPECT_EQ(device.playingCount(), 1);
  // The frames ran in far less than half a second, so the mixer may still be playing it.
  for (int i = 0; i < 2; ++i) engine.Frame(1 / 60.f);
  EXPECT_EQ(device.playingCount(), 0);
  // Starts at 1 to leave one channel, the one of the sound that ended, for the next play.
  for (int i = 1; i < AudioDevice::initialChannels; ++i) AudioDevice::PlayOneShot(pop, {}, 1);
  // Every channel but the ended one is taken; the next sound goes there and cuts nothing.
  device.journal().Clear();
  AudioDevice::PlayOneShot(pop, {}, 0.5f);
  // No growth and no stop in the journal: the ended sound's channel was reused, even if the mixer
  // hadn't finished with it.
  EXPECT_EQ(device.channelCount(), AudioDevice::initialChannels);
  ExpectJournal({{Event::Started, Kind::OneShot, "Pop", 0.5f, 31}});
}

TEST_F(AudioDeviceTest, SilentOutputOpensNoMixerDecodesNothingAndCountsSoundsInGameTime) {
  AudioDevice& device = AudioDevice::instance();
  // Set before the clips are loaded, so that they are taken in without reading their sound, which
  // the last part of the test relies on.
  device.SetSilent(true);
  auto half = Clip("Half", 0.5f);
  auto music = Clip("Music", AudioClip::kStreamedSeconds + 1);
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.driverName(), "silent");
  Engine engine;
  auto* source = engine.CreateObject("Bgm")->AddComponent<AudioSource>();
  source->clip = music;
  source->loop = true;
  source->Play();
  AudioDevice::PlayOneShot(half, {}, 0.5f);
  for (int i = 0; i < 29; ++i) engine.Frame(1 / 60.f);
  EXPECT_EQ(device.playingCount(), 2);
  for (int i = 0; i < 2; ++i) engine.Frame(1 / 60.f);
  // The half-second one-shot has run out by frame 31 while the loop goes on. A sound that ends by
  // itself leaves no entry, so the journal below has only the loop's stop.
  EXPECT_EQ(device.playingCount(), 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(half->decoded());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  ExpectJournal({{Event::Started, Kind::Loop, "Music", 1, 0},
                 {Event::Started, Kind::OneShot, "Half", 0.5f, 0},
                 {Event::Stopped, Kind::Loop, "Music", 1, 31}});

  // Let go of, it gives the mixer's output back at the next use, where a clip loaded while it
  // was silent (and so holding none of its file) is read and decoded when played.
  device.SetSilent(false);
  EXPECT_FALSE(device.isOpen());
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.driverName(), "dummy");
  AudioDevice::PlayOneShot(half, {}, 1);
  EXPECT_TRUE(half->decoded());
  EXPECT_EQ(device.playingCount(), 1);
}

TEST_F(AudioDeviceTest, AHeadlessRunPlaysOnTheSilentOutputUnlessADriverIsNamed) {
  struct Case {
    const char* driver;  // SDL_AUDIODRIVER, null when not set
    std::string output;
  };
  const std::vector<Case> cases = {{nullptr, "silent"}, {"dummy", "dummy"}};
  // Copied into a string because the pointer from getenv may not survive the changes to the
  // variable below.
  const std::string saved = std::getenv("SDL_AUDIODRIVER");
  AudioDevice& device = AudioDevice::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver ? c.driver : "none named");
    if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
    else unsetenv("SDL_AUDIODRIVER");
    // The driver is chosen when the device opens, so a device left open would keep the output of
    // the case before.
    device.Close();
    {
      AppOptions options;
      options.headless = true;
      Application app(options);
      ASSERT_TRUE(app.Open());
      EXPECT_TRUE(device.Open());
      EXPECT_EQ(device.driverName(), c.output);
    }
    // Checked once the application is gone: a headless run must not leave the shared device silent
    // for whoever uses it next.
    EXPECT_FALSE(device.silent());
  }
  // Later tests in this process read the variable too, and the unset case must not leak to them.
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(AudioDeviceTest, PlaysSilentlyOnTheDummyDriverWhenNoDeviceOpens) {
  AudioDevice& device = AudioDevice::instance();
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.driverName(), "dummy");

  std::string saved = std::getenv("SDL_AUDIODRIVER");
  device.Close();
  // No driver has this name, so opening fails however the machine is equipped. Loading the clip on
  // the next line is what opens the device.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto clip = Clip("Alarm");
  // The results are kept in locals so that the variable can be put back before anything is
  // checked.
  bool opened = device.isOpen();
  std::string driver = device.driverName();
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(driver, "dummy");
  EXPECT_TRUE(log_->Contains("no sound device"));

  Engine engine;
  auto* source = engine.CreateObject("Siren")->AddComponent<AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // On the fallback driver, playing is journalled like on any other: one start.
  ASSERT_EQ(device.journal().size(), 1u);
}

// Uses a journal of its own rather than the device's, so it needs no fixture.
TEST(AudioJournal, KeepsTheLatestEntriesUpToItsCapacity) {
  AudioJournal journal;
  const std::size_t extra = 3;
  // Three records more than fit push out the three oldest, Pop0 to Pop2, so the list starts at
  // Pop3 and still ends with the latest.
  for (std::size_t i = 0; i < AudioJournal::capacity + extra; ++i)
    journal.Record(Event::Started, Kind::OneShot, "Pop" + std::to_string(i), 1);
  std::vector<AudioJournal::Entry> entries = journal.entries();
  ASSERT_EQ(entries.size(), AudioJournal::capacity);
  EXPECT_EQ(entries.front().clip, "Pop" + std::to_string(extra));
  EXPECT_EQ(entries.back().clip, "Pop" + std::to_string(AudioJournal::capacity + extra - 1));
  journal.Clear();
  EXPECT_TRUE(journal.entries().empty());
  // After having been full and then cleared, the journal has to start again from nothing, with the
  // new entry as its first.
  journal.Record(Event::Stopped, Kind::Loop, "Music", 0.5f);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal.entries()[0].clip, "Music");
}
