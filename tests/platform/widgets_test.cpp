/*
 * Draws Image, RawImage and Text widgets in a headless window and checks the pixels, then goes
 * below them to the glyph atlas, the font and text caches and the component registry. The drawing
 * tests share a path: Box places an object, a component is added and set up, Draw returns the
 * pixels, and InkOf reduces them to the bounds and count of the lit ones. Bounds are inclusive and
 * y runs upwards, so row 0 is the bottom. Tests that draw a table of cases destroy the object
 * after each one, since it would otherwise show in the next case's frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "headless_window.h"
#include "platform/render/font_cache.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_cache.h"
#include "platform/render/texture.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace {
// Channels run from 0 to 1.
constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};
}

using Widgets = HeadlessWindow;

TEST_F(Widgets, FilledImageColoursOnlyItsPart) {
  using M = Image::FillMethod;
  // Sample points are the middles of the quadrants of a 100 x 100 image at the origin.
  enum Quadrant { BottomLeft, BottomRight, TopLeft, TopRight };
  // Indexed by Quadrant, so the order here must stay that of the enum.
  const Vec2 middles[] = {{25, 25}, {75, 25}, {25, 75}, {75, 75}};
  struct Case {
    M method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Quadrant> lit;
  };
  // The origin picks the edge a fill starts from: 0 is left or bottom and 1 right or top for the
  // straight fills. A radial fill turns about the centre, from the bottom for 0, the top for 2 and
  // the left for 3. A quarter clockwise from the bottom therefore lights BottomLeft, and the same
  // quarter counter-clockwise BottomRight.
  const Case cases[] = {
      {M::Horizontal, 0, true, 0.5f, {BottomLeft, TopLeft}},
      {M::Horizontal, 1, true, 0.5f, {BottomRight, TopRight}},
      {M::Vertical, 0, true, 0.5f, {BottomLeft, BottomRight}},
      {M::Vertical, 1, true, 0.2f, {}},  // a fifth from the top stops short of the middles
      {M::Radial360, 0, true, 0.25f, {BottomLeft}},
      {M::Radial360, 0, false, 0.25f, {BottomRight}},
      {M::Radial360, 2, true, 0.5f, {TopRight, BottomRight}},
      {M::Radial360, 3, true, 0.75f, {TopLeft, TopRight, BottomRight}},
      {M::Radial360, 1, false, 1, {BottomLeft, BottomRight, TopLeft, TopRight}},
      {M::Horizontal, 0, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin << " cw " << c.clockwise << " "
                                    << c.amount);
    // No sprite is set, so the lit area is the fill's shape alone, in a plain colour.
    Image* image = Box(0, 0, 100, 100)->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    Renderer::Pixels p = Draw();
    for (int q = 0; q < 4; ++q) {
      bool expected = std::find(c.lit.begin(), c.lit.end(), Quadrant(q)) != c.lit.end();
      EXPECT_EQ(Lit(p.at(int(middles[q].x), int(middles[q].y))), expected) << "quadrant " << q;
    }
    // Nothing outside the image, and the lit area matches the amount.
    Ink ink = InkOf(p);
    EXPECT_LE(ink.x1, 99);
    EXPECT_LE(ink.y1, 99);
    // A quarter of the 100 x 100 image is 2500 pixels. An edge one pixel off adds or loses a line
    // of 100, which the slack of 150 lets pass.
    EXPECT_NEAR(ink.count, 10000 * c.amount, 150);
    image->sceneObject().Destroy();
  }
}

TEST_F(Widgets, FilledSpriteShowsTheMatchingPartOfThePicture) {
  // Red on the left half, blue on the right: half a fill from the right shows only blue.
  auto sprite =
      Svg("<rect width='8' height='16' fill='#ff0000'/><rect x='8' width='8' height='16' fill='#0000ff'/>", 16, 16);
  Image* image = Box(0, 0, 100, 100)->AddComponent<Image>();
  image->sprite = sprite;
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillOrigin = 1;
  image->fillAmount = 0.5f;
  Renderer::Pixels p = Draw();
  EXPECT_TRUE(Near(p.at(75, 50), kBlue));
  // The unfilled half keeps the black of the background.
  EXPECT_TRUE(Near(p.at(25, 50), kBlack));
  // The lit half covers columns 50 to 99.
  EXPECT_EQ(InkOf(p).x0, 50);
}

TEST_F(Widgets, PreserveAspectFitsTheSpriteAroundThePivot) {
  auto wide = Svg("<rect width='40' height='20' fill='#ffffff'/>", 40, 20);
  struct Case {
    Vec2 pivot;
    int y0, y1;
  };
  // The 40 x 20 picture grows by 2.5, the smaller of 100/40 and 100/20, to 100 x 50. The pivot's y
  // shares out the 50 spare rows: 0.5 leaves 25 below, giving rows 25 to 74; 0 leaves none below
  // and 1 leaves all 50.
  const Case cases[] = {{{0.5f, 0.5f}, 25, 74}, {{0.5f, 0}, 0, 49}, {{0.5f, 1}, 50, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pivot y " << c.pivot.y);
    SceneObject* box = Box(0, 0, 100, 100);
    box->transform.pivot = c.pivot;
    // The position is that of the pivot, so it moves along with it and the box covers pixels 0 to
    // 99 in each case. Otherwise the ink would shift with the box and not just within it.
    box->transform.anchoredPosition = {100 * c.pivot.x, 100 * c.pivot.y};
    Image* image = box->AddComponent<Image>();
    image->sprite = wide;
    image->preserveAspect = true;
    Ink ink = InkOf(Draw());
    EXPECT_EQ(ink.x0, 0);
    EXPECT_EQ(ink.x1, 99);
    EXPECT_EQ(ink.y0, c.y0);
    EXPECT_EQ(ink.y1, c.y1);
    box->Destroy();
  }
}

TEST_F(Widgets, SetNativeSizeTakesThePictureSize) {
  Image* image = Box(0, 0, 10, 10)->AddComponent<Image>();
  image->sprite = Svg("<rect width='30' height='20'/>", 30, 20);
  image->transform().anchorMax = {1, 1};  // stretched: native size undoes that
  image->SetNativeSize();
  EXPECT_EQ(image->transform().size(), Vec2(30, 20));

  RawImage* raw = Box(0, 0, 10, 10)->AddComponent<RawImage>();
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'/>";
  raw->texture = std::make_shared<Texture>();
  // Sprite::FromBytes makes a Sprite, so the assignment goes through the base and fills just that
  // part of the Texture.
  static_cast<Sprite&>(*raw->texture) = *Sprite::FromBytes({svg.begin(), svg.end()}, Sprite::Format::Svg, "t");
  // The rect is x, y, width and height as fractions of the picture: half of 64 across and all of
  // 32 down make the native size 32 x 32.
  raw->uvRect = {0, 0, 0.5f, 1};
  raw->SetNativeSize();
  EXPECT_EQ(raw->transform().size(), Vec2(32, 32));
}

TEST_F(Widgets, RawImageShowsItsUvRect) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='8' height='16' fill='#ff0000'/>"
      "<rect x='8' width='8' height='16' fill='#0000ff'/></svg>";
  auto texture = std::make_shared<Texture>();
  static_cast<Sprite&>(*texture) = *Sprite::FromBytes({svg.begin(), svg.end()}, Sprite::Format::Svg, "halves");
  RawImage* raw = Box(0, 0, 100, 100)->AddComponent<RawImage>();
  raw->texture = texture;
  // Starts halfway across and takes half the width, which is the blue part. It is stretched over
  // the whole box, so samples near both edges must be blue.
  raw->uvRect = {0.5f, 0, 0.5f, 1};
  Renderer::Pixels p = Draw();
  EXPECT_TRUE(Near(p.at(5, 50), kBlue));
  EXPECT_TRUE(Near(p.at(95, 50), kBlue));
  // Setting the field is enough: the next Draw picks it up with no further call.
  raw->uvRect = {0, 0, 0.5f, 1};
  p = Draw();
  EXPECT_TRUE(Near(p.at(5, 50), kRed));
  EXPECT_TRUE(Near(p.at(95, 50), kRed));
}

TEST_F(Widgets, TextDrawsInsideItsRectInItsColour) {
  Text* text = Box(40, 80, 120, 40)->AddComponent<Text>();
  text->text = "Level 12";
  text->fontSize = 20;
  text->color = kRed;
  text->alignment = Text::Alignment::MiddleCenter;
  Renderer::Pixels p = Draw();
  Ink ink = InkOf(p);
  EXPECT_GT(ink.count, 100);
  EXPECT_GE(ink.x0, 40);
  EXPECT_LE(ink.x1, 159);
  EXPECT_GE(ink.y0, 80);
  EXPECT_LE(ink.y1, 119);
  // Centred: the margins left and right differ by a pixel or two at most.
  EXPECT_NEAR(ink.x0 - 40, 159 - ink.x1, 3);
  // Smoothed glyph edges over black are darker reds, with green and blue still near zero. A lit
  // pixel with more of either means the colour was not applied to the whole glyph.
  int reddish = 0, other = 0;
  for (int y = ink.y0; y <= ink.y1; ++y)
    for (int x = ink.x0; x <= ink.x1; ++x) {
      Color c = p.at(x, y);
      if (Lit(c)) (c.g < 0.05f && c.b < 0.05f ? reddish : other)++;
    }
  EXPECT_EQ(other, 0);
  EXPECT_GT(reddish, 100);
}

TEST_F(Widgets, TextAlignmentPlacesTheBlockInTheRect) {
  using A = Text::Alignment;
  struct Case {
    A alignment;
    int column, row;
  };  // thirds of the rect that hold the ink
  // Row 0 is the bottom third, so the Upper alignments expect row 2.
  const Case cases[] = {{A::UpperLeft, 0, 2}, {A::MiddleCenter, 1, 1}, {A::LowerRight, 2, 0}, {A::UpperRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.alignment));
    Text* text = Box(0, 0, 180, 180)->AddComponent<Text>();
    text->text = "ab";
    text->fontSize = 30;
    text->alignment = c.alignment;
    Ink ink = InkOf(Draw());
    // Without ink the bounds would mean nothing.
    ASSERT_GT(ink.count, 0);
    // Each third is 60 pixels wide. Testing the first and the last lit column alike shows that the
    // whole block lies in one third, not merely that it begins there.
    EXPECT_EQ(ink.x0 / 60, c.column);
    EXPECT_EQ(ink.x1 / 60, c.column);
    EXPECT_EQ(ink.y0 / 60, c.row);
    EXPECT_EQ(ink.y1 / 60, c.row);
    text->sceneObject().Destroy();
  }
}

TEST_F(Widgets, TextWrapsWithinTheWidthOrRunsOver) {
  Text* text = Box(10, 10, 60, 180)->AddComponent<Text>();
  text->text = "tiles fall down";
  text->fontSize = 16;
  Ink wrapped = InkOf(Draw());
  EXPECT_GE(wrapped.x0, 10);
  EXPECT_LE(wrapped.x1, 69);
  // Taken while the text still wraps, so this is the height of the whole wrapped block at the
  // initial line spacing. It is the base for the last check of the test.
  float oneLine = text->preferredHeight();
  text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  Ink over = InkOf(Draw());
  // The rect ends at column 69, so ink beyond it shows that the text ran over.
  EXPECT_GT(over.x1, 69);
  EXPECT_LT(over.x1, 190);
  // At size 16 a single line stays under 20 rows, while two would not.
  EXPECT_LT(over.y1 - over.y0, 20);
  EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (over.y1 - over.y0));
  // Layout width counts the blank space at the sides of glyphs and ink does not, hence the slack.
  EXPECT_NEAR(text->preferredWidth(), over.x1 - over.x0, 4);

  text->horizontalOverflow = Text::HorizontalOverflow::Wrap;
  text->lineSpacing = 2;
  // Compares wrapped with wrapped, which is why wrapping is put back first. Part of the block's
  // height need not grow with the spacing, so the bar is 1.6 times and not 2.
  EXPECT_GT(text->preferredHeight(), 1.6f * oneLine);
}

TEST_F(Widgets, TextIsRenderedAgainOnceANewScaleHolds) {
  SceneObject* parent = Box(0, 0, 200, 200);
  Text* text = Box(0, 0, 60, 60, parent)->AddComponent<Text>();
  text->text = "Hi";
  text->fontSize = 20;
  text->alignment = Text::Alignment::LowerLeft;
  // Draws once at scale 1, so that the text has already been rendered when the scale changes.
  Draw();
  parent->transform.localScale = {3, 3, 1};
  // Several frames give the new scale time to hold; the text is rendered afresh only then.
  Renderer::Pixels scaled = Draw(6);
  // Once the scale has held, the text looks just as if it had been made at that size.
  parent->transform.localScale = {1, 1, 1};
  // Three times the rect and the font size match the parent's scale of 3: 60 becomes 180 and 20
  // becomes 60.
  text->transform().sizeDelta = {180, 180};
  text->fontSize = 60;
  Renderer::Pixels direct = Draw();
  // Two blank frames would compare equal as well.
  ASSERT_GT(InkOf(direct).count, 200);
  int differing = 0;
  for (std::size_t i = 0; i < direct.argb.size(); ++i) differing += direct.argb[i] != scaled.argb[i];
  EXPECT_EQ(differing, 0);
}

TEST_F(Widgets, ALabelIsRasterisedOnlyWhenItsTextChanges) {
  Text* text = Box(10, 10, 180, 60)->AddComponent<Text>();
  text->text = "Score 10";
  text->fontSize = 24;
  Renderer& renderer = engine().service<Renderer>();
  // With unchanged frames skipped, the count could stay low merely because nothing was drawn.
  // Every frame has to be drawn for this to test the cache.
  renderer.skipsUnchangedFrames = false;
  // The counter runs on from whatever was drawn earlier, so the checks look at the difference.
  // They are cumulative: 1 after the first text, 2 after the second, and still 2 after the change
  // of colour.
  int before = renderer.stats().textRasters;
  Draw(10);
  EXPECT_EQ(renderer.stats().textRasters - before, 1);
  text->text = "Score 20";
  Draw(10);
  EXPECT_EQ(renderer.stats().textRasters - before, 2);
  text->color = kRed;  // one white bitmap serves every colour
  Draw(10);
  EXPECT_EQ(renderer.stats().textRasters - before, 2);
}

// Glyphs copied from the atlas one by one land where the font library puts them when it draws
// the whole text in one piece.
TEST_F(Widgets, ALabelLooksAsTheFontLibraryDrawsItsTextInOnePiece) {
  struct Case {
    const char* text;
    int size;
  };
  // AVATAR and To hold letter pairs that fonts often draw closer together, which placing glyphs
  // one by one has to reproduce. The last case takes the same path with text of more than one byte
  // per character.
  const Case cases[] = {{"Score 12345", 24}, {"jog AVATAR, To!", 17}, {"Wolf: 0:59", 30}, {"Играть", 13}};
  FontCache fonts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text* text = Box(4, 4, 192, 192)->AddComponent<Text>();
    text->text = c.text;
    text->fontSize = c.size;
    text->alignment = Text::Alignment::LowerLeft;
    // The reference is a single line, so the label must not wrap.
    text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    Renderer::Pixels drawn = Draw();
    SDL_Surface* piece =
        TTF_RenderUTF8_Blended(fonts.Get(FontCache::kDefaultFont, c.size), c.text, {255, 255, 255, 255});
    ASSERT_TRUE(piece);
    // This format puts alpha, the glyph's coverage, in the top byte, where the shift by 24 below
    // finds it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0);
    int worst = 0;
    for (int row = 0; row < argb->h; ++row) {
      for (int col = 0; col < argb->w; ++col) {
        // The pitch is in bytes and the pointer steps in pixels of four bytes, hence the division.
        const Uint32 cover = static_cast<const Uint32*>(argb->pixels)[row * argb->pitch / 4 + col] >> 24;
        // Surface rows run down while window rows run up from the box's corner at 4. In a piece 30
        // rows high, row 0 is compared with y 33 and row 29 with y 4.
        const Color shown = drawn.at(4 + col, 4 + argb->h - 1 - row);
        // The text is white on black, so any one channel shows the coverage; green is used.
        worst = std::max(worst, std::abs(int(std::lround(shown.g * 255)) - int(cover)));
      }
    }
    // Two steps of 255 allow for rounding in blending, while a glyph a pixel out of place would
    // differ by far more.
    EXPECT_LE(worst, 2);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(piece);
    text->sceneObject().Destroy();
  }
}

// A score or a timer shows the same few glyphs over and over: each is rasterised once.
TEST_F(Widgets, ANumberThatChangesRasterisesEachGlyphOnce) {
  Text* text = Box(10, 10, 180, 60)->AddComponent<Text>();
  text->fontSize = 24;
  TextCache& cache = engine().service<TextCache>();
  // Puts all ten digits in the cache, so the numbers that follow need no new glyph, whatever their
  // length or repeats.
  text->text = "0123456789";
  Draw();
  const int glyphs = cache.glyphRasterCount();
  for (const char* shown : {"987", "1000", "5"}) {
    text->text = shown;
    Draw();
  }
  EXPECT_EQ(cache.glyphRasterCount(), glyphs);
  // A character not yet seen adds exactly one, which shows that the counter was still counting.
  text->text = "X";
  Draw();
  EXPECT_EQ(cache.glyphRasterCount(), glyphs + 1);
}

// One open face serves every size of its file: a glyph first asked for at one size after the
// face was set to another comes out as it does where only that size was ever drawn.
TEST_F(Widgets, SizesOfOneFontShareItsFaceAndKeepTheirOwnGlyphs) {
  TextCache& shared = engine().service<TextCache>();
  // A second cache that is asked for size 24 alone, and so gives the result to compare with.
  TextCache alone(engine());
  TextCache::Layout small, large, later, expected;
  TextCache::Request request{"Aj", FontCache::kDefaultFont, 24};
  ASSERT_TRUE(shared.Lay(request, small));
  // The order matters: this sets the shared face to 40 between two layouts at 24, and the q is
  // first asked for at 24 only afterwards.
  ASSERT_TRUE(shared.Lay({"Ajq", FontCache::kDefaultFont, 40}, large));
  // The request keeps its font and its size of 24. The new text adds a glyph, a second line and a
  // repeat of that glyph.
  request.text = "Ajq\nq";
  ASSERT_TRUE(shared.Lay(request, later));
  ASSERT_TRUE(alone.Lay(request, expected));
  EXPECT_EQ(shared.openFontCount(), 1);
  EXPECT_EQ(later.width, expected.width);
  EXPECT_EQ(later.height, expected.height);
  ASSERT_EQ(later.quads.size(), expected.quads.size());
  const SDL_Surface* got = later.atlas->surface();
  const SDL_Surface* want = expected.atlas->surface();
  for (std::size_t k = 0; k < later.quads.size(); ++k) {
    const TextCache::Layout::Quad &a = later.quads[k], &b = expected.quads[k];
    SCOPED_TRACE(k);
    // The source position is left out, since each atlas may have put the glyph in a different
    // place. Where it goes and how large it is must agree.
    ASSERT_EQ(std::tie(a.x, a.y, a.sw, a.sh), std::tie(b.x, b.y, b.sw, b.sh));
    // Compared row by row, because each atlas has its own pitch and other glyphs lie beside this
    // one.
    for (int row = 0; row < a.sh; ++row)
      EXPECT_EQ(std::memcmp(static_cast<const Uint8*>(got->pixels) + (a.sy + row) * got->pitch + a.sx * 4,
                            static_cast<const Uint8*>(want->pixels) + (b.sy + row) * want->pitch + b.sx * 4,
                            std::size_t(a.sw) * 4),
                0);
  }
}

// A texture is made of the whole atlas, so it holds the shelves its glyphs are on and little
// more: one for a label's few glyphs, and half again at most once it has grown; what was on it
// before it grew is still there.
TEST_F(Widgets, AGlyphAtlasIsAsTallAsItsShelvesAndKeepsItsGlyphsAsItGrows) {
  FontCache fonts;
  TTF_Font* font = fonts.Get(FontCache::kDefaultFont, 30);
  ASSERT_TRUE(font);
  GlyphAtlas atlas(font);
  // Copies the glyph's pixels out, so they can be compared after the atlas has grown. It asks for
  // the surface on each call and does not rely on one from before the growth.
  auto pixelsOf = [&](const GlyphAtlas::Glyph& g) {
    std::vector<Uint32> out;
    const SDL_Surface* s = atlas.surface();
    for (int row = 0; row < g.h; ++row) {
      const auto* line = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (g.y + row) * s->pitch);
      out.insert(out.end(), line + g.x, line + g.x + g.w);
    }
    return out;
  };
  const GlyphAtlas::Glyph first = atlas.Add(U'A', font);
  const std::vector<Uint32> firstPixels = pixelsOf(first);
  atlas.Add(U'7', font);
  // Two glyphs fit side by side on one shelf, so this is the height before any growth.
  const int oneShelf = atlas.surface()->h;
  EXPECT_LE(oneShelf, atlas.lineHeight() + 2);
  int bottom = 0;
  // The 57 characters from B to z are too many for one shelf at size 30 and force the atlas to
  // grow.
  for (char32_t c = U'B'; c <= U'z'; ++c) {
    const GlyphAtlas::Glyph& g = atlas.Add(c, font);
    bottom = std::max(bottom, g.y + g.h);
  }
  ASSERT_GT(atlas.surface()->h, oneShelf);
  // Half again over the used rows: were the lowest glyph to end at 99, the limit would be 100 * 3
  // / 2 + 1 = 151.
  EXPECT_LE(atlas.surface()->h, (bottom + 1) * 3 / 2 + 1);
  EXPECT_EQ(pixelsOf(*atlas.Find(U'A')), firstPixels);
}

// A panel's fonts are not held open after it is gone, and come back as they were.
TEST_F(Widgets, AFontNoLabelShowsIsClosedAndOpensAgainTheSame) {
  TextCache& cache = engine().service<TextCache>();
  // Nothing changes during the long wait below, and its frames must still be drawn for the cache
  // to notice that the font has gone unused.
  engine().service<Renderer>().skipsUnchangedFrames = false;
  // Builds the same label both times, so that the two frames can be compared pixel for pixel.
  auto show = [&] {
    Text* text = Box(10, 10, 180, 60)->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 30;
    return text;
  };
  Text* text = show();
  const Renderer::Pixels first = Draw();
  EXPECT_EQ(cache.openFontCount(), 1);
  text->sceneObject().Destroy();
  // Long enough for the unused font to be dropped.
  Draw(240);
  EXPECT_EQ(cache.openFontCount(), 0);
  show();
  const Renderer::Pixels again = Draw();
  EXPECT_EQ(cache.openFontCount(), 1);
  EXPECT_GT(InkOf(again).count, 0);
  EXPECT_TRUE(again.argb == first.argb);
}

TEST_F(Widgets, CharactersTheFontLacksComeFromTheFallback) {
  bool haveFallback = false;
  // One installed fallback file is enough. With none, the result would depend on the machine, so
  // the test is skipped.
  for (const auto& f : FontCache::fallbackFiles) haveFallback = haveFallback || std::filesystem::exists(f);
  if (!haveFallback) GTEST_SKIP() << "no CJK font installed";
  // 田 is a box with a cross through its middle; the missing-glyph box that DejaVu would draw
  // instead is hollow.
  Text* text = Box(0, 0, 200, 200)->AddComponent<Text>();
  text->text = "田";
  text->fontSize = 120;
  text->alignment = Text::Alignment::MiddleCenter;
  // The first frame finds where the character lies and the second is sampled around the middle of
  // those bounds.
  Ink ink = InkOf(Draw());
  ASSERT_GT(ink.count, 0);
  Renderer::Pixels p = Draw();
  int cx = (ink.x0 + ink.x1) / 2, cy = (ink.y0 + ink.y1) / 2;
  int litNearCentre = 0;
  // A 7 x 7 square finds the crossing strokes even when the centre is a few pixels off, yet stays
  // well clear of a hollow box's outline.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) litNearCentre += Lit(p.at(cx + dx, cy + dy));
  EXPECT_GT(litNearCentre, 0);
  EXPECT_GT(ink.x1 - ink.x0, 80);  // a full-width character
}

// Korean keeps its words whole, breaking at spaces; Japanese and Chinese break between any two
// characters.
TEST_F(Widgets, KoreanWrapsAtSpacesJapaneseBetweenCharacters) {
  bool haveFallback = false;
  for (const auto& f : FontCache::fallbackFiles) haveFallback = haveFallback || std::filesystem::exists(f);
  if (!haveFallback) GTEST_SKIP() << "no CJK font installed";
  TextCache& cache = engine().service<TextCache>();
  // A wrap width of 0 measures the text unwrapped.
  auto size = [&](const char* text, int wrap) {
    return cache.Measure({.text = text, .font = "fonts/DejaVuSans", .pixelSize = 20, .wrapWidth = wrap});
  };
  struct Case {
    const char* text;
    const char* fits;       // what the width is made for: the first line, and one character more
    const char* firstLine;  // what the first line holds
  };
  // The Korean width has room for one more character after the space, so breaking anywhere would
  // leave 마 on the first line. Breaking at spaces moves the whole second word down. The Japanese
  // text has no space and must still break after its fifth character.
  const Case cases[] = {
      {"가나다라 마바사아", "가나다라 마", "가나다라"},
      {"あいうえおかきくけこ", "あいうえお", "あいうえお"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Two spare pixels keep rounding from pushing the last fitting character down.
    const int wrap = static_cast<int>(size(c.fits, 0).x) + 2;
    const Vec2 wrapped = size(c.text, wrap);
    // The measured width is that of the widest line. Both lines hold the same number of
    // characters, four in Korean and five in Japanese, so the second is expected to be no wider
    // than the first.
    EXPECT_EQ(wrapped.x, size(c.firstLine, 0).x);
    EXPECT_GT(wrapped.y, 1.5f * size(c.firstLine, 0).y);
  }
}

// What a check of the shipped words asks: which characters would come out as the missing-glyph
// box, in the chosen face and every fallback.
TEST_F(Widgets, MissingGlyphsAreTheCharactersNoFaceHas) {
  bool haveFallback = false;
  for (const auto& f : FontCache::fallbackFiles) haveFallback = haveFallback || std::filesystem::exists(f);
  struct Case {
    const char* text;
    const char* font;
    std::vector<char32_t> missing;
    bool needsFallback;
  };
  // Missing characters are listed in order of first appearance. A line break is not reported, and
  // a byte that is not UTF-8 is reported as U+FFFD.
  const Case cases[] = {
      {"Play, Jouer, Ça, Übung", "fonts/DejaVuSans", {}, false},
      {"Играть\nдальше", "fonts/DejaVuSans-Bold", {}, false},
      {"田アタ한", "fonts/DejaVuSans-Bold", {}, true},  // from the fallback
      {"A\U00013000B\U00013000\U0010FFFD", "fonts/DejaVuSans", {U'\U00013000', U'\U0010FFFD'}, false},  // each once
      {"ok\xff", "fonts/DejaVuSans", {U'\uFFFD'}, false},                                               // not UTF-8
      {"Play", "fonts/NoSuchFace", {}, false},  // the default face stands in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Leaves out just this case, as the others do not need an installed fallback.
    if (c.needsFallback && !haveFallback) continue;
    EXPECT_EQ(engine().service<TextCache>().MissingGlyphs(c.text, c.font), c.missing);
  }
}

TEST_F(Widgets, TemplatesCanSetEveryField) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  // These are the names the registry knows, which can differ from the C++ members. Canvas lists
  // none, so it only has to be registered.
  const Case cases[] = {
      {"Image",
       {"color", "raycastTarget", "sprite", "preserveAspect", "imageType", "fillMethod", "fillAmount", "fillOrigin",
        "fillClockwise"}},
      {"RawImage", {"color", "raycastTarget", "texture", "uvRect"}},
      {"Text",
       {"color", "raycastTarget", "text", "font", "fontSize", "alignment", "horizontalOverflow", "lineSpacing"}},
      {"CanvasScaler", {"mode", "referenceResolution", "matchWidthOrHeight"}},
      {"Canvas", {}},
  };
  for (const Case& c : cases) {
    const ComponentType* type = ComponentRegistry::instance().Find(c.type);
    // Stops here when the type is unknown, since the next line uses the pointer.
    ASSERT_TRUE(type) << c.type;
    for (const char* field : c.fields) EXPECT_TRUE(type->FindField(field)) << c.type << "." << field;
  }
}
