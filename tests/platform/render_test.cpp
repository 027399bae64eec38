#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <SDL2/SDL.h>

#include "headless_window.h"
#include "platform/render/image_library.h"
#include "platform/render/sprite_raster.h"
#include "platform/render/texture.h"
#include "platform/scene/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_clip.h"
#include "platform/ui/text.h"

namespace {
constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};
}

using Render = HeadlessWindow;

TEST_F(Render, FlatQuadCoversExactlyItsPixels) {
  struct Case {
    float x, y, w, h;
  };
  // The last one sits against the top edge: a missing y flip would put it at the bottom.
  const Case cases[] = {{0, 0, 10, 10}, {50, 20, 30, 7}, {150, 185, 50, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    SceneObject* box = Box(c.x, c.y, c.w, c.h);
    box->AddComponent<Image>()->color = kRed;
    Renderer::Pixels p = Draw();
    // x1 and y1 are the last pixels inside, not the edges: a box at x 50 with width 30 covers
    // columns 50 to 79.
    int x0 = int(c.x), y0 = int(c.y), x1 = int(c.x + c.w) - 1, y1 = int(c.y + c.h) - 1;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
      EXPECT_TRUE(Near(p.at(x, y), kRed)) << x << "," << y;
    // The direct neighbours of the box must stay black; those beyond the window are left out, as
    // there is no pixel to read.
    for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y0}, {x0, y0 - 1}, {x0, y1 + 1}})
      if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
        EXPECT_TRUE(Near(p.at(x, y), kBlack)) << x << "," << y;
      }
    // The corners alone would miss a hole or a stray pixel elsewhere, so the total must match too:
    // 30 * 7 = 210 for the second case.
    EXPECT_EQ(InkOf(p).count, int(c.w * c.h));
    box->Destroy();
  }
}

// An opaque flat colour under everything, as behind the sky, paints as the clear colour: the
// same picture with one draw fewer. A see-through one, or one that leaves part of the window
// bare, is drawn as it is.
TEST_F(Render, AnOpaqueColourUnderTheWholeWindowIsItsClearColour) {
  struct Case {
    const char* name;
    float x, w, alpha;
    int draws;
  };
  const Case cases[] = {
      {"over the window and beyond", -50, kWidth + 100.f, 1, 1},
      {"see-through", -50, kWidth + 100.f, 0.5f, 2},
      {"short of the left edge", 1, kWidth + 100.f, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* back = Box(c.x, -50, c.w, kHeight + 100.f);
    back->AddComponent<Image>()->color = Color{0, 1, 0, c.alpha};
    SceneObject* box = Box(50, 50, 20, 20);
    box->AddComponent<Image>()->color = kRed;
    Renderer::Pixels p = Draw();
    EXPECT_EQ(engine().service<Renderer>().stats().meshesDrawn, c.draws);
    EXPECT_TRUE(Near(p.at(60, 60), kRed));
    EXPECT_TRUE(Near(p.at(kWidth - 1, kHeight - 1), Color{0, c.alpha, 0}));
    EXPECT_TRUE(Near(p.at(0, 10), c.x > 0 ? kBlack : Color{0, c.alpha, 0}));
    back->Destroy();
    box->Destroy();
  }
}

TEST_F(Render, SpriteIsPlacedUprightAndTinted) {
  // Red above blue on the left, transparent on the right.
  auto sprite =
      Svg("<rect x='0' y='0' width='32' height='32' fill='#ff0000'/>"
          "<rect x='0' y='32' width='32' height='32' fill='#0000ff'/>",
          64, 64);
  // The 64 pixel sprite is drawn at 128, twice its size. Its red quarter is the upper left one in
  // SVG terms, so it must cover x 20 to 84 and y 84 to 148 in the window.
  Image* image = Box(20, 20, 128, 128)->AddComponent<Image>();
  image->sprite = sprite;
  Renderer::Pixels p = Draw();
  EXPECT_TRUE(Near(p.at(50, 120), kRed));
  EXPECT_TRUE(Near(p.at(50, 50), kBlue));
  EXPECT_TRUE(Near(p.at(120, 120), kBlack));
  EXPECT_TRUE(Near(p.at(120, 50), kBlack));

  // The tint multiplies channel by channel: red (1, 0, 0) becomes black and blue (0, 0, 1) stays
  // as it is.
  image->color = {0, 1, 1};  // takes the red out
  p = Draw();
  EXPECT_TRUE(Near(p.at(50, 120), kBlack));
  EXPECT_TRUE(Near(p.at(50, 50), kBlue));
}

TEST_F(Render, FadeGroupsMultiplyDownTheTree) {
  struct Case {
    float outer, inner;
    bool innerIgnoresParents;
    float grey;
  };
  // A white image on black shows its alpha directly as a shade of grey. 0.5 inside 0.5 gives 0.25,
  // whereas a group that ignores its parents keeps its own alpha, even under an outer alpha of 0.
  const Case cases[] = {
      {1, 1, false, 1}, {0.5f, 1, false, 0.5f}, {0.5f, 0.5f, false, 0.25f}, {0.25f, 1, true, 1}, {0, 0.5f, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outer << " " << c.inner << " " << c.innerIgnoresParents);
    SceneObject* outer = Box(0, 0, 100, 100);
    outer->AddComponent<FadeGroup>()->alpha = c.outer;
    SceneObject* inner = Box(10, 10, 50, 50, outer);
    FadeGroup* group = inner->AddComponent<FadeGroup>();
    group->alpha = c.inner;
    group->ignoreParentGroups = c.innerIgnoresParents;
    inner->AddComponent<Image>();
    Color seen = Draw().at(30, 30);
    EXPECT_TRUE(Near(seen, {c.grey, c.grey, c.grey})) << seen.r;
    // Ties the drawn result to EffectiveAlpha, so the value computed for an object and the one
    // used in drawing cannot drift apart.
    EXPECT_NEAR(seen.r, FadeGroup::EffectiveAlpha(*inner), 0.03f);
    outer->Destroy();
  }
}

TEST_F(Render, RectClipCutsOffWhatLiesOutside) {
  // The window covers 50 to 110 on both axes, and its red child would reach from 0 to 200 without
  // the clip.
  SceneObject* window = Box(50, 50, 60, 60);
  window->AddComponent<RectClip>();
  Box(-50, -50, 200, 200, window)->AddComponent<Image>()->color = kRed;
  // A nested clip only narrows: this one reaches beyond its parent's on the right.
  SceneObject* inner = Box(40, 10, 100, 20, window);
  inner->AddComponent<RectClip>();
  Box(-100, -100, 300, 300, inner)->AddComponent<Image>()->color = kGreen;
  // A sibling drawn after the clipped subtree is not clipped.
  Box(0, 0, 10, 10)->AddComponent<Image>()->color = kBlue;

  Renderer::Pixels p = Draw();
  EXPECT_TRUE(Near(p.at(50, 50), kRed));
  EXPECT_TRUE(Near(p.at(109, 109), kRed));
  EXPECT_TRUE(Near(p.at(49, 80), kBlack));
  EXPECT_TRUE(Near(p.at(110, 80), kBlack));
  EXPECT_TRUE(Near(p.at(95, 65), kGreen));
  EXPECT_TRUE(Near(p.at(109, 65), kGreen));
  EXPECT_TRUE(Near(p.at(120, 65), kBlack));
  EXPECT_TRUE(Near(p.at(95, 85), kRed));
  EXPECT_TRUE(Near(p.at(5, 5), kBlue));
  // The green strip lies on top of red and adds no pixels, so the total is the clipped square plus
  // the blue box: 3600 + 100.
  EXPECT_EQ(InkOf(p).count, 60 * 60 + 10 * 10);
}

// The draw walk passes objects that hold no graphic, fade group or clip by a note each object
// keeps of what it holds: components put on or taken off after a frame show at the next one.
TEST_F(Render, ComponentsPutOnOrTakenOffShowAtTheNextFrame) {
  struct Case {
    const char* name;
    void (*before)(SceneObject& box);
    void (*after)(SceneObject& box);
    Color seen;  // at a point inside the box's child but outside the box
  };
  const Case cases[] = {
      {"a clip put on", [](SceneObject&) {}, [](SceneObject& b) { b.AddComponent<RectClip>(); }, kBlack},
      {"a clip taken off", [](SceneObject& b) { b.AddComponent<RectClip>(); },
       [](SceneObject& b) { b.GetComponent<RectClip>()->Destroy(); }, kRed},
      {"a fade group put on", [](SceneObject&) {}, [](SceneObject& b) { b.AddComponent<FadeGroup>()->alpha = 0; },
       kBlack},
      {"one of two fade groups taken off",
       [](SceneObject& b) {
         b.AddComponent<FadeGroup>()->alpha = 0;
         b.AddComponent<FadeGroup>();
       },
       [](SceneObject& b) { b.components().back()->Destroy(); }, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* box = Box(50, 50, 60, 60);
    Box(-40, -40, 140, 140, box)->AddComponent<Image>()->color = kRed;
    c.before(*box);
    Draw();
    c.after(*box);
    EXPECT_TRUE(Near(Draw().at(20, 20), c.seen));
    box->Destroy();
  }
}

TEST_F(Render, SiblingOrderActivityAndEnabledDecideWhatShows) {
  SceneObject* first = Box(0, 0, 50, 50);
  first->AddComponent<Image>()->color = kRed;
  SceneObject* second = Box(25, 25, 50, 50);
  Image* secondImage = second->AddComponent<Image>();
  secondImage->color = kBlue;
  // The boxes overlap from 25 to 50, so (40, 40) shows whichever is drawn last. Later siblings are
  // drawn over earlier ones.
  EXPECT_TRUE(Near(Draw().at(40, 40), kBlue));

  second->SetAsFirstSibling();
  EXPECT_TRUE(Near(Draw().at(40, 40), kRed));

  first->SetActive(false);
  EXPECT_TRUE(Near(Draw().at(40, 40), kBlue));

  // Disabling the image hides it although its object stays active. The other object is already
  // inactive, so nothing is left to draw.
  secondImage->SetEnabled(false);
  EXPECT_EQ(InkOf(Draw()).count, 0);
}

TEST_F(Render, ChildrenFollowScaleAndRotation) {
  SceneObject* parent = Box(100, 100, 0, 0);
  parent->transform.localScale = {2, 2, 1};
  parent->transform.localRotation = 90;  // counter-clockwise: +x of the child points up
  Box(0, 0, 20, 5, parent)->AddComponent<Image>();
  // The child of 20 by 5 doubles to 40 by 10. After the quarter turn its length runs up from y 100
  // to 139, and its height runs left from x 100, covering columns 90 to 99.
  Ink ink = InkOf(Draw());
  EXPECT_EQ(ink.x0, 90);
  EXPECT_EQ(ink.x1, 99);
  EXPECT_EQ(ink.y0, 100);
  EXPECT_EQ(ink.y1, 139);
}

// Quarter turns are where a renderer is most tempted to take a short cut for upright rectangles.
TEST_F(Render, ASpriteTurnedAQuarterShowsItsPictureTurned) {
  // Red on the left half, blue on the right: turned a quarter counter-clockwise, red is below.
  auto sprite =
      Svg("<rect x='0' y='0' width='32' height='64' fill='#ff0000'/>"
          "<rect x='32' y='0' width='32' height='64' fill='#0000ff'/>",
          64, 64);
  struct Case {
    float degrees;
    int redY, blueY;
  };
  // The picture is centred on its parent's origin, so each turn keeps it on the same square from
  // 50 to 149 and only the halves change places. 270 and -90 degrees are the same turn and must
  // look the same.
  for (const Case& c : {Case{90, 70, 130}, Case{270, 130, 70}, Case{-90, 130, 70}}) {
    SCOPED_TRACE(c.degrees);
    SceneObject* box = Box(100, 100, 0, 0);
    box->transform.localRotation = c.degrees;
    SceneObject* pic = Box(-50, -50, 100, 100, box);
    pic->AddComponent<Image>()->sprite = sprite;
    Renderer::Pixels p = Draw();
    EXPECT_TRUE(Near(p.at(100, c.redY), kRed));
    EXPECT_TRUE(Near(p.at(100, c.blueY), kBlue));
    Ink ink = InkOf(p);  // the turned square, give or take a pixel row at an edge
    EXPECT_NEAR(ink.x0, 50, 1);
    EXPECT_NEAR(ink.x1, 149, 1);
    EXPECT_NEAR(ink.y0, 50, 1);
    EXPECT_NEAR(ink.y1, 149, 1);
    box->Destroy();
  }
}

// A backdrop of another shape than the window covers all of it, keeping its proportions, and
// the focus says which part stays in view: here the portrait picture's bottom or top half.
TEST_F(Render, ACoveringSpriteFillsTheWindowAndShowsItsFocus) {
  auto sprite =
      Svg("<rect x='0' y='0' width='50' height='34' fill='#ff0000'/>"
          "<rect x='0' y='34' width='50' height='33' fill='#00ff00'/>"
          "<rect x='0' y='67' width='50' height='33' fill='#0000ff'/>",
          50, 100);
  struct Case {
    Vec2 focus;
    Color top, bottom;
  };
  for (const Case& c : {Case{{0.5f, 0}, kGreen, kBlue}, Case{{0.5f, 1}, kRed, kGreen}}) {
    SCOPED_TRACE(testing::Message() << "focus " << c.focus.y);
    Image* image = Box(0, 0, kWidth, kHeight)->AddComponent<Image>();
    image->sprite = sprite;
    image->cover = true;
    image->coverFocus = c.focus;
    Renderer::Pixels p = Draw();
    EXPECT_EQ(InkOf(p).count, kWidth * kHeight);
    for (int x : {0, kWidth - 1}) {
      EXPECT_TRUE(Near(p.at(x, kHeight - 1), c.top)) << x;
      EXPECT_TRUE(Near(p.at(x, 0), c.bottom)) << x;
    }
    image->sceneObject().Destroy();
  }
}

TEST_F(Render, AMirroredSpriteShowsItsPictureMirrored) {
  // Red on the left half, blue on the right, a white bar along the top.
  auto sprite =
      Svg("<rect x='0' y='0' width='32' height='64' fill='#ff0000'/>"
          "<rect x='32' y='0' width='32' height='64' fill='#0000ff'/>"
          "<rect x='0' y='0' width='64' height='8' fill='#ffffff'/>",
          64, 64);
  const Color kWhite{1, 1, 1};
  struct Sample {
    int x, y;
    Color color;
  };
  struct Case {
    Vec2 scale;
    float degrees;
    Sample a, b;
  };
  const Case cases[] = {
      {{-1, 1}, 0, {75, 100, kBlue}, {120, 147, kWhite}},
      {{1, -1}, 0, {75, 100, kRed}, {120, 147, kBlue}},
      {{-1, -1}, 0, {75, 100, kBlue}, {120, 147, kRed}},
      // Mirrored, then turned a quarter counter-clockwise: the right half is below, the bar left.
      {{-1, 1}, 90, {100, 75, kBlue}, {55, 80, kWhite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << " " << c.degrees);
    SceneObject* box = Box(100, 100, 0, 0);
    box->transform.localScale = {c.scale.x, c.scale.y, 1};
    box->transform.localRotation = c.degrees;
    Box(-50, -50, 100, 100, box)->AddComponent<Image>()->sprite = sprite;
    Renderer::Pixels p = Draw();
    EXPECT_TRUE(Near(p.at(c.a.x, c.a.y), c.a.color));
    EXPECT_TRUE(Near(p.at(c.b.x, c.b.y), c.b.color));
    EXPECT_EQ(engine().service<Renderer>().stats().geometryDraws, 0);
    box->Destroy();
  }
}

// Rectangles are copied or filled as rectangles; only what is not one goes to the triangles.
TEST_F(Render, OnlyTrueMeshesAreDrawnAsTriangles) {
  auto sprite = Svg("<rect x='0' y='0' width='64' height='64' fill='#ff0000'/>", 64, 64);
  struct Case {
    const char* name;
    float degrees;
    bool radialFill;
    int triangles;
  };
  const Case cases[] = {
      {"upright", 0, false, 0},
      {"half a turn", 180, false, 0},
      {"turned a little", 14, false, 1},
      {"a radial fill", 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* box = Box(100, 100, 0, 0);
    box->transform.localRotation = c.degrees;
    Image* image = Box(-40, -40, 80, 80, box)->AddComponent<Image>();
    image->sprite = sprite;
    if (c.radialFill) {
      image->type = Image::Type::Filled;
      image->fillMethod = Image::FillMethod::Radial360;
      image->fillAmount = 0.6f;
    }
    SceneObject* flat = Box(10, 10, 20, 20);
    flat->AddComponent<Image>()->color = kBlue;
    Renderer::Pixels p = Draw();
    EXPECT_EQ(engine().service<Renderer>().stats().meshesDrawn, 2);
    EXPECT_EQ(engine().service<Renderer>().stats().geometryDraws, c.triangles);
    int red = 0;
    for (int y = 50; y < 150; ++y)
      for (int x = 50; x < 150; ++x) red += Near(p.at(x, y), kRed);
    EXPECT_NEAR(red, c.radialFill ? 0.6 * 80 * 80 : 80 * 80, 200);
    EXPECT_TRUE(Near(p.at(20, 20), kBlue));
    box->Destroy();
    flat->Destroy();
  }
}

// A picture drawn at another shape than its own, or turned by quarter turns or mirrored, is
// stretched or turned as it is drawn until that has held, then copied from a texture made once
// that holds it so: the frame looks the same either way.
TEST_F(Render, AStretchedOrTurnedPictureLooksTheSameOnceItIsKept) {
  auto sprite =
      Svg("<circle cx='32' cy='32' r='28' fill='#ff8000' fill-opacity='0.7'/>"
          "<rect x='8' y='28' width='40' height='8' fill='#0000ff'/>",
          64, 64);
  // The same picture as a bitmap: stretched, a bitmap is copied stretched, where an SVG is
  // rasterised at the shape it is drawn at.
  std::string file = (std::filesystem::path(testing::TempDir()) / "tilerise_stretched.png").string();
  SDL_Surface* pixels = SpriteRaster::Make(*sprite, 64);
  std::string missing;
  const ImageLibrary* image = ImageLibrary::Load(missing);
  ASSERT_TRUE(image) << missing;
  ASSERT_EQ(image->SavePNG(pixels, file.c_str()), 0);
  SDL_FreeSurface(pixels);
  auto bitmap = Sprite::Load(file, "bitmap");
  ASSERT_TRUE(bitmap);
  struct Case {
    const char* name;
    Vec2 size, scale;
    float degrees;
    bool asBitmap = false;
  };
  const Case cases[] = {
      {"stretched", {150, 70}, {1, 1}, 0, true},
      {"turned a quarter", {64, 64}, {1, 1}, 90},
      {"mirrored", {64, 64}, {-1, 1}, 0},
      {"mirrored and turned back a quarter", {64, 64}, {-1, 1}, -90},
  };
  Renderer& renderer = engine().service<Renderer>();
  renderer.skipsUnchangedFrames = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* box = Box(100, 100, 0, 0);
    box->transform.localScale = {c.scale.x, c.scale.y, 1};
    box->transform.localRotation = c.degrees;
    Box(-c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y, box)->AddComponent<Image>()->sprite =
        c.asBitmap ? bitmap : sprite;
    int kept = renderer.stats().keptCopies;
    Renderer::Pixels first = Draw();
    Renderer::Pixels later = Draw(8);
    EXPECT_EQ(renderer.stats().keptCopies, kept + 1);
    ASSERT_GT(InkOf(first).count, 2000);
    int differing = 0;
    for (std::size_t i = 0; i < first.argb.size(); ++i) differing += first.argb[i] != later.argb[i];
    EXPECT_EQ(differing, 0);
    box->Destroy();
  }
}

// The start of a frame that holds still while something moves over it is painted once into a
// texture and copied from there; the frame looks the same, and a change to it shows at once.
TEST_F(Render, AStillBackdropIsComposedOnceAndLooksTheSame) {
  auto sky =
      Svg("<rect width='200' height='200' fill='#3080ff' fill-opacity='0.6'/>"
          "<circle cx='100' cy='100' r='60' fill='#ffffff' fill-opacity='0.5'/>",
          200, 200);
  Image* ground = Box(0, 0, 200, 200)->AddComponent<Image>();
  ground->color = {0.2f, 0.6f, 0.2f};
  Box(0, 0, 200, 200)->AddComponent<Image>()->sprite = sky;
  SceneObject* mover = Box(0, 0, 20, 20);
  mover->AddComponent<Image>()->color = kRed;
  Renderer& renderer = engine().service<Renderer>();
  auto frameAt = [&](float x) {
    mover->transform.anchoredPosition.x = x;
    return Draw();
  };
  Renderer::Pixels left = frameAt(0), right = frameAt(50);
  for (int i = 0; i < 40; ++i) frameAt(float(i % 2 * 50));
  ASSERT_EQ(renderer.stats().backdropsComposed, 1);
  EXPECT_TRUE(frameAt(0).argb == left.argb);
  EXPECT_TRUE(frameAt(50).argb == right.argb);

  ground->color = {0.8f, 0.2f, 0.2f};
  Renderer::Pixels changed = frameAt(0);
  EXPECT_FALSE(changed.argb == left.argb);
  for (int i = 0; i < 40; ++i) frameAt(float(i % 2 * 50));
  EXPECT_EQ(renderer.stats().backdropsComposed, 2);
  EXPECT_TRUE(frameAt(0).argb == changed.argb);
}

// On a target that keeps its pixels, a frame is painted only where it differs from the one
// before: over a composed backdrop, with pictures, triangles, a clip and a text, it looks the
// same frame for frame as when every frame is painted whole, and so after something else was
// drawn over the window.
TEST_F(Render, AFramePaintedWhereItChangedLooksTheSameAsOnePaintedWhole) {
  auto sky = Svg("<rect width='200' height='200' fill='#3080ff' fill-opacity='0.6'/>", 200, 200);
  auto ball = Svg("<circle cx='16' cy='16' r='14' fill='#ff8000' fill-opacity='0.8'/>", 32, 32);
  Box(0, 0, 200, 200)->AddComponent<Image>()->color = {0.2f, 0.6f, 0.2f};
  Box(0, 0, 200, 200)->AddComponent<Image>()->sprite = sky;
  SceneObject* rolling = Box(20, 20, 32, 32);
  rolling->AddComponent<Image>()->sprite = ball;
  SceneObject* still = Box(120, 120, 32, 32);
  still->AddComponent<Image>()->sprite = ball;
  SceneObject* turning = Box(100, 60, 0, 0);
  Box(-15, -10, 30, 20, turning)->AddComponent<Image>()->color = {0.9f, 0.9f, 0.1f, 0.7f};
  // Turned a quarter as it moves: a turned copy, then a kept one.
  SceneObject* quarter = Box(60, 100, 0, 0);
  quarter->transform.localRotation = 90;
  Box(-16, -16, 32, 32, quarter)->AddComponent<Image>()->sprite = ball;
  SceneObject* window = Box(10, 150, 80, 40);
  window->AddComponent<RectClip>();
  SceneObject* sliding = Box(0, 0, 32, 32, window);
  sliding->AddComponent<Image>()->sprite = ball;
  Text* label = Box(110, 10, 80, 30)->AddComponent<Text>();
  label->fontSize = 20;
  Renderer& renderer = engine().service<Renderer>();
  constexpr int kFrames = 70, kDrawnOver = 55;
  auto pose = [&](int frame) {
    // Most frames, one thing moves a little; now and then nothing does.
    rolling->transform.anchoredPosition = {20.f + float(frame / 2 % 7) * 13, 20.f + float(frame / 3 % 4) * 5};
    turning->transform.localRotation = float(frame / 4 % 5) * 17;
    sliding->transform.anchoredPosition.x = float(frame % 9) * 9 - 20;
    label->text = std::to_string(frame / 5);
    quarter->transform.anchoredPosition.y = 100.f + float(frame % 5) * 3;
  };
  auto run = [&](bool inPart) {
    renderer.repaintsOnlyChanges = inPart;
    std::vector<Renderer::Pixels> frames;
    for (int i = 0; i < kFrames; ++i) {
      pose(i);
      if (i == kDrawnOver) {
        renderer.PaintSkippedFrame();
        SDL_SetRenderDrawColor(app->renderer(), 255, 0, 255, 255);
        SDL_RenderClear(app->renderer());
      }
      frames.push_back(Draw());
    }
    return frames;
  };
  int before = renderer.stats().framesPaintedInPart;
  std::vector<Renderer::Pixels> inPart = run(true);
  int paintedInPart = renderer.stats().framesPaintedInPart - before;
  std::vector<Renderer::Pixels> whole = run(false);
  EXPECT_EQ(renderer.stats().framesPaintedInPart - before, paintedInPart);
  EXPECT_GT(paintedInPart, kFrames / 2);
  EXPECT_GE(renderer.stats().backdropsComposed, 1);
  for (int i = 0; i < kFrames; ++i) {
    int differing = 0;
    for (std::size_t k = 0; k < whole[std::size_t(i)].argb.size(); ++k)
      differing += inPart[std::size_t(i)].argb[k] != whole[std::size_t(i)].argb[k];
    EXPECT_EQ(differing, 0) << "frame " << i;
  }
}

// A window resized and back between two frames has new pixels, though of the same size.
TEST_F(Render, AWindowResizedAndBackIsPaintedWhole) {
  Box(0, 0, 200, 200)->AddComponent<Image>()->color = kGreen;
  SceneObject* mover = Box(10, 10, 20, 20);
  mover->AddComponent<Image>()->color = kRed;
  Draw(3);
  SDL_SetWindowSize(app->window(), 150, 150);
  SDL_SetWindowSize(app->window(), kWidth, kHeight);
  mover->transform.anchoredPosition.x = 12;
  Renderer::Pixels p = Draw();
  EXPECT_TRUE(Near(p.at(150, 150), kGreen));
  EXPECT_TRUE(Near(p.at(15, 15), kRed));
}

TEST_F(Render, AFrameThatShowsNothingNewIsNotPaintedAgain) {
  auto circle = Svg("<circle cx='16' cy='16' r='14' fill='#ff0000'/>", 32, 32);
  auto square = Svg("<rect x='2' y='2' width='28' height='28' fill='#00ff00'/>", 32, 32);
  SceneObject* moving = Box(10, 10, 40, 40);
  Image* flat = moving->AddComponent<Image>();
  SceneObject* faded = Box(100, 20, 60, 60);
  FadeGroup* fade = faded->AddComponent<FadeGroup>();
  Image* picture = Box(0, 0, 60, 60, faded)->AddComponent<Image>();
  picture->sprite = circle;
  Text* label = Box(10, 120, 180, 60)->AddComponent<Text>();
  label->text = "12";
  label->fontSize = 30;
  Renderer& renderer = engine().service<Renderer>();

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a box moves", [&] { moving->transform.anchoredPosition.x += 5; }},
      {"a colour changes", [&] { flat->color = kRed; }},
      {"a text changes", [&] { label->text = "13"; }},
      {"a picture changes", [&] { picture->sprite = square; }},
      {"a fade changes", [&] { fade->alpha = 0.5f; }},
      {"an object is hidden", [&] { moving->SetActive(false); }},
      {"the background changes",
       [&] {
         renderer.clearColor = {0, 0, 0.5f};
       }},
  };
  // Steps without reading the frame back, which would paint it again.
  auto stepIsUnchanged = [&](int frames) {
    for (int i = 0; i < frames; ++i) app->Step(1.f / 60);
    return renderer.frameUnchanged();
  };
  Draw(4);
  ASSERT_TRUE(stepIsUnchanged(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer::Pixels before = renderer.ReadPixels();
    int painted = renderer.stats().framesDrawn;
    c.change();
    EXPECT_FALSE(stepIsUnchanged(1));
    EXPECT_FALSE(renderer.ReadPixels().argb == before.argb);
    // The sprite cache and the text settle over a few frames; then nothing more is painted.
    EXPECT_TRUE(stepIsUnchanged(6));
    int paintedSince = renderer.stats().framesDrawn - painted;
    EXPECT_GE(paintedSince, 1);
    EXPECT_LE(paintedSince, 4);
    EXPECT_TRUE(stepIsUnchanged(3));
    EXPECT_EQ(renderer.stats().framesDrawn - painted, paintedSince);
  }
}

TEST_F(Render, AScreenshotAfterUnchangedFramesShowsTheFrame) {
  auto sprite = Svg("<circle cx='16' cy='16' r='14' fill='#ff0000'/>", 32, 32);
  Box(20, 20, 64, 64)->AddComponent<Image>()->sprite = sprite;
  Box(120, 40, 30, 90)->AddComponent<Image>()->color = kBlue;
  Renderer& renderer = engine().service<Renderer>();
  renderer.skipsUnchangedFrames = false;
  Renderer::Pixels forced = Draw(4);
  renderer.skipsUnchangedFrames = true;
  for (int i = 0; i < 3; ++i) app->Step(1.f / 60);
  ASSERT_TRUE(renderer.frameUnchanged());
  // A window need not keep a frame once it is presented: what it might hold instead.
  SDL_SetRenderDrawColor(app->renderer(), 0, 255, 0, 255);
  SDL_RenderClear(app->renderer());
  Renderer::Pixels shot = renderer.ReadPixels();
  EXPECT_TRUE(shot.argb == forced.argb);
  EXPECT_GT(InkOf(shot).count, 2000);
  // Painted again for the picture, the frame is presented too.
  EXPECT_FALSE(renderer.frameUnchanged());
}

TEST_F(Render, CanvasPutsReferenceCornersOnWindowCorners) {
  // A 100 x 200 window is the reference shape at a scale of 100 / 720.
  app.reset();
  AppOptions options;
  options.headless = true;
  options.windowWidth = 100;
  options.windowHeight = 200;
  app = std::make_unique<Application>(options);
  ASSERT_TRUE(app->Open());
  SceneObject* canvas = engine().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  SceneObject* corner = engine().CreateObject("corner", canvas);
  // Anchors and pivot all sit at the upper right, so the object's own corner touches that corner
  // of the canvas.
  corner->transform.anchorMin = corner->transform.anchorMax = {1, 1};
  corner->transform.pivot = {1, 1};
  // 72 reference units at a scale of 100 / 720 are 10 pixels, hence columns 90 to 99 and rows 190
  // to 199.
  corner->transform.sizeDelta = {72, 72};
  corner->AddComponent<Image>();
  Ink ink = InkOf(Draw());
  EXPECT_EQ(ink.x0, 90);
  EXPECT_EQ(ink.x1, 99);
  EXPECT_EQ(ink.y0, 190);
  EXPECT_EQ(ink.y1, 199);
}

TEST_F(Render, ScreenshotIsAPngOfTheLastFrame) {
  std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "tilerise_shot" / "last.png";
  // Removes the result of an earlier run, which could otherwise pass for a new screenshot.
  std::filesystem::remove(file);
  app.reset();
  AppOptions options;
  options.headless = true;
  options.windowWidth = 64;
  options.windowHeight = 48;
  // Run returns by itself after this many frames, so the test does not wait for a window to close.
  options.frames = 3;
  options.fixedDeltaTime = 1.f / 60;
  options.screenshotFile = file.string();
  app = std::make_unique<Application>(options);
  ASSERT_TRUE(app->Open());
  SceneObject* half = engine().CreateObject("half");
  half->transform.pivot = {0, 0};
  half->transform.sizeDelta = {32, 48};
  half->AddComponent<Image>()->color = kGreen;
  ASSERT_EQ(app->Run(), 0);

  std::shared_ptr<Texture> shot = Texture::Load(file, "shot");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->format(), Sprite::Format::Png);
  EXPECT_EQ(shot->naturalSize(), Vec2(64, 48));

  // Drawn back at its own size, the picture shows what was on screen.
  app.reset();
  // The second application must not write a screenshot of its own over the first.
  options.screenshotFile.clear();
  app = std::make_unique<Application>(options);
  ASSERT_TRUE(app->Open());
  SceneObject* back = engine().CreateObject("back");
  back->transform.pivot = {0, 0};
  back->transform.sizeDelta = {64, 48};
  // The texture was loaded while the first application was open and is now drawn by another, so it
  // has to work with a new renderer.
  back->AddComponent<RawImage>()->texture = shot;
  Renderer::Pixels p = Draw();
  EXPECT_TRUE(Near(p.at(5, 5), kGreen));
  // The green half covers columns 0 to 31. This is its last column, and the next check reads just
  // beyond the boundary.
  EXPECT_TRUE(Near(p.at(31, 40), kGreen));
  EXPECT_TRUE(Near(p.at(33, 40), kBlack));
}

// Small pictures and texts share the pages of a picture atlas on a GPU target; drawn from a page
// or from a texture of their own, upright, tinted, stretched, turned or as triangles, they
// look the same to the pixel.
TEST_F(Render, APictureLooksTheSameFromAnAtlasPage) {
  auto sprite =
      Svg("<circle cx='24' cy='24' r='20' fill='#ff8000' fill-opacity='0.7'/>"
          "<rect x='4' y='20' width='40' height='8' fill='#0000ff'/>",
          48, 48);
  struct Case {
    const char* name;
    Vec2 size;
    float degrees;
    Color color;
    bool radialFill;
  };
  const Case cases[] = {
      {"upright", {48, 48}, 0, {1, 1, 1, 1}, false},
      {"tinted and faded", {48, 48}, 0, {0.5f, 1, 0.2f, 0.6f}, false},
      {"stretched", {110, 70}, 0, {1, 1, 1, 1}, false},
      {"turned a quarter", {48, 48}, 90, {1, 1, 1, 1}, false},
      {"turned a little", {60, 60}, 20, {1, 1, 1, 1}, false},
      {"a radial fill", {60, 60}, 0, {1, 1, 1, 1}, true},
  };
  Renderer& renderer = engine().service<Renderer>();
  renderer.skipsUnchangedFrames = false;
  auto frameWith = [&](Renderer::Atlas atlas, const Case& c) {
    renderer.atlas = atlas;
    renderer.SetTarget(nullptr);
    renderer.SetTarget(app->renderer());
    SceneObject* box = Box(100, 100, 0, 0);
    box->transform.localRotation = c.degrees;
    Image* image = Box(-c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y, box)->AddComponent<Image>();
    image->sprite = sprite;
    image->color = c.color;
    if (c.radialFill) {
      image->type = Image::Type::Filled;
      image->fillMethod = Image::FillMethod::Radial360;
      image->fillAmount = 0.6f;
    }
    SceneObject* labelBox = Box(10, 150, 180, 40);
    Text* label = labelBox->AddComponent<Text>();
    label->text = "42";
    label->fontSize = 28;
    // Long enough for a stretch or a turn to be kept as a copy of its own.
    Renderer::Pixels p = Draw(8);
    box->Destroy();
    labelBox->Destroy();
    return p;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer::Pixels own = frameWith(Renderer::Atlas::Never, c);
    Renderer::Pixels shared = frameWith(Renderer::Atlas::Always, c);
    ASSERT_GT(InkOf(own).count, 1000);
    ASSERT_EQ(own.argb.size(), shared.argb.size());
    int differing = 0;
    for (std::size_t i = 0; i < own.argb.size(); ++i) differing += own.argb[i] != shared.argb[i];
    EXPECT_EQ(differing, 0);
  }
  renderer.atlas = Renderer::Atlas::OnGpu;
}
