/*
 * Runs the resource lookup against a temporary asset root, with the log captured. A resource is
 * named by a path without extension; the lookup adds the extensions of the wanted kind in turn,
 * and the first file found is loaded. The tests tell two failures apart: a resource that is
 * absent, which is silent except for templates, and a path that is refused, which is logged
 * whichever call was given it. How large an SVG counts as is checked on bytes in memory, without a
 * root.
 */
#include "platform/resources/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/resources/template.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace fs = std::filesystem;

namespace {
// The order of the members matters: resources is built from the path of assets, and log has to
// exist before the constructor body hands it to globals. Members go in reverse, so globals is
// destroyed while the fixture still holds the sink.
class ResourcesTest : public testing::Test {
 protected:
  ResourcesTest() { globals.CaptureLog(log); }

  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  TestAssetRoot assets;
  Resources resources{assets.path()};
};

TEST_F(ResourcesTest, EachKindTriesItsExtensionsInOrder) {
  assets.Write("Json/both.json", "from json");
  assets.Write("Json/both.txt", "from txt");
  assets.Write("Json/plain.txt", "only txt");
  assets.Write("Audio/bg.wav", "RIFF");
  assets.WriteSvg("Tiles/3/5.svg");
  // The text is no image, so the sprite loaded below has to come from the .svg beside it.
  assets.Write("Tiles/3/5.png", "not a picture");

  EXPECT_EQ(resources.LoadText("Json/both"), "from json");
  EXPECT_EQ(resources.LoadText("Json/plain"), "only txt");
  EXPECT_EQ(resources.Resolve("Audio/bg", {".ogg", ".wav"}), assets.path() / "Audio/bg.wav");
  auto sprite = resources.LoadSprite("Tiles/3/5");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->format(), Sprite::Format::Svg);
  EXPECT_EQ(sprite->name(), "Tiles/3/5");
  EXPECT_EQ(sprite->naturalSize(), Vec2(8, 8));
  // The same pointer comes back: a sprite is loaded once and shared by later calls.
  EXPECT_EQ(resources.LoadSprite("Tiles/3/5"), sprite);
  EXPECT_NE(resources.LoadTexture("Tiles/3/5"), nullptr);
}

TEST(SpriteSize, AnSvgIsAsLargeAsItsSvgTagSaysElseItsViewBoxElseAHundred) {
  struct Case {
    std::string svg;
    Vec2 size;
  };
  // The size comes from the svg tag alone and needs both width and height. In the fifth case the
  // tag has only a width of 8 and no viewBox, so the result is 100 x 100, neither 8 nor the inner
  // rect's 50 x 60. Attributes that merely end in the words, such as stroke-width and data-height,
  // do not count, and of a viewBox the third and fourth numbers are the size.
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="24"><rect/></svg>)", {36, 24}},
      {R"(<svg height='24.5px'  width = '36' viewBox="0 0 9 9"/>)", {36, 24.5f}},
      {R"(<svg viewBox="-4 -4, 72 48"><path stroke-width="3"/></svg>)", {72, 48}},
      {R"(<svg stroke-width="3" data-height="7" viewBox="0 0 10 20"/>)", {10, 20}},
      {R"(<?xml version="1.0"?><svg width="8"><rect width="50" height="60"/></svg>)", {100, 100}},
      {R"(<svg width="auto" height="auto"/>)", {100, 100}},
      {R"(<svg/>)", {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    auto sprite = Sprite::FromBytes({c.svg.begin(), c.svg.end()}, Sprite::Format::Svg, "s");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->naturalSize(), c.size);
  }
}

TEST_F(ResourcesTest, MissingResourcesGiveNothingAndOnlyAMissingTemplateIsAnError) {
  assets.Write("Json/notes.md", "wrong extension");

  EXPECT_EQ(resources.LoadText("Json/notes"), std::nullopt);
  EXPECT_EQ(resources.LoadText("Json/none"), std::nullopt);
  EXPECT_EQ(resources.Resolve("Audio/none", {".ogg", ".wav"}), std::nullopt);
  EXPECT_EQ(resources.LoadSprite("Tiles/none"), nullptr);
  EXPECT_EQ(resources.LoadTexture("Tiles/none"), nullptr);
  // This has to come before the template is asked for, as that call does log.
  EXPECT_TRUE(log->lines.empty());

  EXPECT_EQ(resources.LoadTemplate("Prefabs/none"), nullptr);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].text, "Prefabs/none: no such template");
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  TestAssetRoot outside;
  outside.Write("secret.json", R"({"name": "secret"})");
  outside.WriteSvg("secret.svg");
  assets.Write("Json/inside.json", "{}");
  fs::create_directory_symlink(outside.path(), assets.path() / "Link");
  // One link for each extension the loaders try, so that text and sprite lookups both meet a file
  // that exists but really lies outside.
  fs::create_symlink(outside.path() / "secret.json", assets.path() / "Json/alias.json");
  fs::create_symlink(outside.path() / "secret.svg", assets.path() / "Json/alias.svg");
  std::string escapeUp = "../" + outside.path().filename().string() + "/secret";

  struct Case {
    std::string path;
    std::string why;
  };
  // Climbing out is judged over the whole path: "Json/../../x" goes down one level and up two, so
  // it ends above the root.
  const Case cases[] = {
      {escapeUp, "it leaves the asset root"},
      {"Json/../../x", "it leaves the asset root"},
      {(outside.path() / "secret").string(), "it is absolute, and resources are found below the asset root"},
      {"Link/secret", "it leads out of the asset root"},
      {"Json/alias", "it leads out of the asset root"},
      {"", "it is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string line = "refused resource path \"" + c.path + "\": " + c.why;
    log->lines.clear();
    EXPECT_EQ(resources.LoadText(c.path), std::nullopt);
    EXPECT_EQ(resources.LoadTemplate(c.path), nullptr);
    EXPECT_EQ(resources.LoadSprite(c.path), nullptr);
    EXPECT_EQ(resources.Resolve(c.path, {".json"}), std::nullopt);
    // Four calls, four lines: each refusal is logged anew even for the same path, and the template
    // call adds no "no such template" line of its own.
    ASSERT_EQ(log->lines.size(), 4u);
    for (const auto& l : log->lines) EXPECT_EQ(l.text, line);
  }
  // A link is judged by where it leads, so one that stays below the root works like a plain file.
  fs::create_symlink(assets.path() / "Json/inside.json", assets.path() / "Json/near.json");
  EXPECT_EQ(resources.LoadText("Json/./inside"), "{}");
  EXPECT_EQ(resources.LoadText("Json/near"), "{}");
}

TEST_F(ResourcesTest, DefaultRootIsTheSourceTreesWithoutAssetsBesideTheProgram) {
  EXPECT_EQ(Resources::DefaultRoot(), fs::path(TILERISE_SOURCE_ASSETS));
}
}  // namespace
