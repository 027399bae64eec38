/*
 * Loads skeleton files written on the spot and checks both the data that results and the errors
 * that are logged. LoadSkeleton turns a path into shared, read-only data, or into a null pointer
 * and a single error line that names the file and, once the JSON parses, the field at fault. The
 * fixture captures the log, and the tests compare its error lines word for word, so rewording a
 * message means changing the table here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/resources/skeleton_data.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace {

class SkeletonReaderTest : public testing::Test {
 protected:
  // The picture written here is the one sprite the test files can name with success;
  // "Anim/pop/gone" fails because nothing writes it.
  SkeletonReaderTest() {
    globals.CaptureLog(log);
    assets.WriteSvg("Anim/pop/star.svg");
  }

  // Gives the texts of the error lines in the order they were logged. Lines of other levels are
  // left out, so they do not fail a test.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : log->lines)
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }

  TestAssetRoot assets;
  Resources resources{assets.path()};
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
};

TEST_F(SkeletonReaderTest, FileIsReadOncePerPath) {
  assets.Write("Anim/pop.json", R"({
    "parts": [{"name": "root"}, {"name": "star", "parent": "root", "sprite": "Anim/pop/star", "order": -1}],
    "animations": {"vanish": {"parts": {"root": {"alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}}}}
  })");
  std::shared_ptr<const SkeletonData> pop = resources.LoadSkeleton("Anim/pop");
  ASSERT_TRUE(pop) << testing::PrintToString(errors());
  // The draw order lists indices into parts, lowest order first. The star is part 1 with order -1,
  // so it comes before the root, which states none.
  EXPECT_EQ(pop->drawOrder(), (std::vector<int>{1, 0}));
  // A part without a size takes its picture's; an animation without a duration ends at its last key.
  EXPECT_EQ(pop->parts()[1].size, Vec2(8, 8));
  ASSERT_TRUE(pop->FindAnimation("vanish"));
  EXPECT_FLOAT_EQ(pop->FindAnimation("vanish")->duration, 0.5f);

  // The new text is not even JSON, so a second read would fail; getting the same pointer back
  // shows that the path alone decides.
  assets.Write("Anim/pop.json", "not read again");
  EXPECT_EQ(resources.LoadSkeleton("Anim/pop"), pop);
  EXPECT_TRUE(errors().empty());
}

TEST_F(SkeletonReaderTest, BadFileIsOneLineNamingTheFileAndTheJsonPath) {
  struct Case {
    std::string text, error;
  };
  // Columns count from 1: the first text is 11 characters long, so its end is reported at column
  // 12, while the number out of range is reported where it starts, at column 31. The 100000
  // brackets are never closed either, but the depth limit is what gets reported. A line break in a
  // sprite name is escaped, which keeps the error on one line. Key times must strictly increase,
  // so two keys at 0 are refused, and a key at 0.8 does not fit a duration of 0.5.
  const Case cases[] = {
      {R"({"parts": [)",
       "Anim/fx.json: not valid JSON at line 1, column 12: syntax error while parsing value - unexpected end "
       "of input; expected '[', '{', or a literal"},
      {R"({"parts": [{"name": "a", "x": -1e400}]})",
       "Anim/fx.json: not valid JSON at line 1, column 31: number out of range"},
      {R"({"parts": )" + std::string(100000, '['), "Anim/fx.json: nesting deeper than 128"},
      {R"({"animations": {}})", "Anim/fx.json: parts: missing: a skeleton needs at least one part"},
      {R"({"parts": []})", "Anim/fx.json: parts: expected at least one part, got none"},
      {R"({"parts": [{"name": "a"}], "speed": 2})", "Anim/fx.json: speed: unknown field"},
      {R"({"parts": [{"name": "a"}, {"name": "b", "parent": "ghost"}]})",
       "Anim/fx.json: parts[1].parent: no earlier part named \"ghost\""},
      {R"({"parts": [{"name": "a", "sprite": "Anim/pop/gone"}]})",
       "Anim/fx.json: parts[0].sprite: no sprite \"Anim/pop/gone\""},
      {R"({"parts": [{"name": "a", "sprite": "Anim/pop\ngone"}]})",
       "Anim/fx.json: parts[0].sprite: no sprite \"Anim/pop\\ngone\""},
      {R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"b": {}}}}})",
       "Anim/fx.json: animations.go.parts.b: no part named \"b\""},
      {R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"a": {"rotation": [{"time": "soon", "value": 1}]}}}}})",
       "Anim/fx.json: animations.go.parts.a.rotation[0].time: expected a number, got \"soon\""},
      {R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"a": {"alpha": [{"time": 0, "value": 1}, {"time": 0, "value": 0}]}}}}})",
       "Anim/fx.json: animations.go.parts.a.alpha[1].time: keys must be in increasing time order"},
      {R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"a": {"scale": [{"time": 0, "value": 1, "curve": "wobbly"}]}}}}})",
       "Anim/fx.json: animations.go.parts.a.scale[0].curve: expected \"linear\", \"step\", \"inQuad\", \"outQuad\", "
       "\"inOutQuad\", \"outCubic\" or \"outBack\", got \"wobbly\""},
      {R"({"parts": [{"name": "a"}], "animations": {"go": {"duration": 0.5, "parts": {"a": {"alpha": [{"time": 0, "value": 1}, {"time": 0.8, "value": 0}]}}}}})",
       "Anim/fx.json: animations.go.parts.a.alpha[1].time: a key after the animation's duration"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters, since one of the texts is over 100000 long.
    SCOPED_TRACE(c.text.substr(0, 60));
    log->lines.clear();
    // Every case reuses one path, which works because a failed load is not kept: the next call
    // reads the file again.
    assets.Write("Anim/fx.json", c.text);
    EXPECT_EQ(resources.LoadSkeleton("Anim/fx"), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
  }

  log->lines.clear();
  // With no file there is no extension to name, so the message gives the path as it was asked for.
  EXPECT_EQ(resources.LoadSkeleton("Anim/none"), nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{"Anim/none: no such animation file"});
}

}  // namespace
