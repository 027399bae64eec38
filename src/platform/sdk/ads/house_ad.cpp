/*
 * Builds the full-screen advertisement and the banner bar out of plain widgets, and recolours the
 * banner. The helpers build on each other: Box creates a placed object, Fill and Label put an
 * image or a text on it, and MakeButton makes an image pressable. BuildPanel wires the result to
 * an AdPanel, whose Begin() must be called before a press has any effect. The widgets belong to
 * the canvas they are built under; the artwork is the one thing kept between calls.
 */
#include "platform/sdk/ads/house_ad.h"

#include <memory>
#include <string>

#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/sdk/ads/ad_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
// Where a widget goes in its parent, in canvas units.
struct Place {
  // Anchors are fractions of the parent, from (0, 0) at the bottom left to (1, 1) at the top
  // right. Fields left out of a braced list keep these defaults, so a bare position and size are
  // measured from the parent's centre.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Offset from the anchors, with y upwards: the close button's (-28, -28) from the top right
  // corner moves it into the panel.
  Vec2 position{};
  // Added to the span between the anchors. Where the anchors meet in one point it is the size
  // itself; the banner's (0, 100) gives the full width and a height of 100.
  Vec2 size{};
};
// With a size of zero the widget covers its parent exactly.
constexpr Place kStretch{.anchorMin = {0, 0}, .anchorMax = {1, 1}};

// Callers name only the fields that differ, and must do so in this order, as designated
// initializers require.
struct LabelStyle {
  int fontSize = 30;
  Color color = Color::white();
  Text::Alignment alignment = Text::Alignment::MiddleCenter;
  const char* font = "fonts/DejaVuSans";
};

constexpr Color kBackdrop = Color::FromBytes(12, 16, 40);
constexpr Color kCard = Color::FromBytes(28, 52, 92);
constexpr Color kGlow = Color::FromBytes(255, 176, 64);
constexpr Color kInk = Color::FromBytes(20, 20, 28);
constexpr Color kMist = Color::FromBytes(178, 206, 240);
constexpr Color kCloseBack = Color::FromBytes(70, 78, 104);

// A night orchard under a passing comet.
constexpr const char* kArtSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="560" height="420" viewBox="0 0 560 420">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#0b1030"/><stop offset="1" stop-color="#2b4f8a"/></linearGradient></defs>
<rect width="560" height="420" rx="28" fill="url(#sky)"/>
<circle cx="458" cy="78" r="42" fill="#fff4c8"/><circle cx="476" cy="66" r="38" fill="#131a42"/>
<polygon points="96,52 101,66 116,66 104,75 108,90 96,81 84,90 88,75 76,66 91,66" fill="#ffe27a"/>
<polygon points="212,30 215,39 224,39 217,44 219,53 212,48 205,53 207,44 200,39 209,39" fill="#ffe27a"/>
<polygon points="330,108 333,117 342,117 335,122 337,131 330,126 323,131 325,122 318,117 327,117" fill="#ffe27a"/>
<polygon points="150,150 330,96 338,112" fill="#ffb040" opacity="0.7"/><circle cx="336" cy="104" r="14" fill="#fff1c0"/>
<rect x="0" y="330" width="560" height="90" rx="28" fill="#1d3b2a"/>
<rect x="100" y="270" width="18" height="80" fill="#5a3a22"/><circle cx="109" cy="250" r="58" fill="#2f7d4a"/>
<rect x="270" y="250" width="20" height="100" fill="#5a3a22"/><circle cx="280" cy="222" r="70" fill="#34935a"/>
<rect x="442" y="280" width="16" height="70" fill="#5a3a22"/><circle cx="450" cy="262" r="50" fill="#2f7d4a"/>
<circle cx="86" cy="240" r="10" fill="#ffd04a"/><circle cx="128" cy="262" r="10" fill="#ffd04a"/>
<circle cx="252" cy="206" r="11" fill="#ffd04a"/><circle cx="306" cy="236" r="11" fill="#ffd04a"/>
<circle cx="282" cy="176" r="10" fill="#ffd04a"/><circle cx="436" cy="250" r="9" fill="#ffd04a"/>
<circle cx="468" cy="270" r="9" fill="#ffd04a"/>
</svg>)svg";

// The sprite is made on the first call and shared by each later panel.
const std::shared_ptr<Sprite>& Art() {
  static const std::shared_ptr<Sprite> art = [] {
    // The copy gives both iterators below one string to point into.
    std::string svg = kArtSvg;
    return Sprite::FromBytes({svg.begin(), svg.end()}, Sprite::Format::Svg, "HouseAd/CometOrchard");
  }();
  return art;
}

// The new object is owned by `parent`, so the returned pointer is good only while that parent
// keeps it.
SceneObject* Box(SceneObject& parent, std::string name, const Place& place) {
  SceneObject* o = parent.engine().CreateObject(std::move(name), &parent);
  RectTransform& t = o->transform;
  t.anchorMin = place.anchorMin;
  t.anchorMax = place.anchorMax;
  t.pivot = place.pivot;
  t.anchoredPosition = place.position;
  t.sizeDelta = place.size;
  return o;
}

Image* Fill(SceneObject& parent, std::string name, const Place& place, Color color) {
  Image* image = Box(parent, std::move(name), place)->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* Label(SceneObject& parent, std::string name, const Place& place, std::string text, const LabelStyle& style) {
  Text* label = Box(parent, std::move(name), place)->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = style.fontSize;
  label->color = style.color;
  label->alignment = style.alignment;
  label->font = style.font;
  // Labels never take a tap, so a tap on one reaches the button it lies on.
  label->raycastTarget = false;
  return label;
}

// The button goes on the image's own object, so the area that takes the tap is the image itself.
Button* MakeButton(Image& face) {
  auto* button = face.sceneObject().AddComponent<Button>();
  button->targetGraphic = &face;
  return button;
}

// The card that advertises the game; the whole card is the "learn more" area.
Button* BuildAdvertisement(SceneObject& panel) {
  // The card is 940 high, so its children, placed from its centre, have to stay between -470 and
  // 470. From the top they span 5 to 425 (art), -100 to -10 (title), -215 to -115 (tagline), -355
  // to -255 (pill) and -440 to -400 (maker).
  Image* card = Fill(panel, "Advertisement", {.position = {0, -10}, .size = {620, 940}}, kCard);
  SceneObject& c = card->sceneObject();
  // Same size as the drawing's view box, 560 by 420, so the art keeps its proportions.
  Image* art = Fill(c, "Art", {.position = {0, 215}, .size = {560, 420}}, Color::white());
  art->sprite = Art();
  Label(c, "Title", {.position = {0, -55}, .size = {580, 90}}, "Comet Orchard",
        {.fontSize = 60, .font = "fonts/DejaVuSans-Bold"});
  Label(c, "Tagline", {.position = {0, -165}, .size = {540, 100}},
        "Catch falling stars and grow a garden in the night sky.", {.fontSize = 30, .color = kMist});
  // Looks like a button but has none of its own; the card's button covers it.
  Image* pill = Fill(c, "LearnMore", {.position = {0, -305}, .size = {420, 100}}, kGlow);
  Label(pill->sceneObject(), "Label", kStretch, "Tap to learn more", {.fontSize = 34, .color = kInk});
  Label(c, "Maker", {.position = {0, -420}, .size = {580, 40}}, "From the makers of Tilerise",
        {.fontSize = 24, .color = kMist});
  return MakeButton(*card);
}
}  // namespace

AdPanel* HouseAd::BuildPanel(SceneObject& canvas) {
  Image* backdrop = Fill(canvas, "AdPanel", kStretch, kBackdrop);
  SceneObject& panel = backdrop->sceneObject();
  auto* ad = panel.AddComponent<AdPanel>();
  // The listeners hold a Ref, not the raw pointer: Destroy() empties it at once, so a second tap
  // in the same frame finds nothing to press.
  Ref<AdPanel> ref = ad;

  BuildAdvertisement(panel)->AddListener([ref] {
    if (ref) ref->PressAdvertisement();
  });
  // Starts out empty; AdPanel writes the line when Begin() refreshes it.
  ad->countdownText =
      Label(panel, "Countdown",
            {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {32, -36}, .size = {460, 60}}, "",
            {.fontSize = 34, .alignment = Text::Alignment::MiddleLeft});
  Image* close =
      Fill(panel, "Close",
           {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-28, -28}, .size = {88, 88}},
           kCloseBack);
  Label(close->sceneObject(), "Label", kStretch, "\u00d7", {.fontSize = 64});
  MakeButton(*close)->AddListener([ref] {
    if (ref) ref->PressClose();
  });
  // From Begin() on, AdPanel switches this object off until the close delay has passed.
  ad->closeButton = &close->sceneObject();
  return ad;
}

SceneObject* HouseAd::BuildBanner(SceneObject& canvas) {
  Image* bar =
      Fill(canvas, "AdBanner", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 100}},
           Color::FromBytes(0, 0, 0));
  Label(bar->sceneObject(), "Text", kStretch, "Ad \u00b7 Comet Orchard: catch falling stars!", {.fontSize = 30});
  return &bar->sceneObject();
}

void HouseAd::PaintBanner(SceneObject& banner, Color background) {
  if (auto* bar = banner.GetComponent<Image>()) bar->color = background;
  // Green weighs most and blue least, as the eye sees them: pure green gives 0.7152 and gets dark
  // text, pure red gives 0.2126 and gets white.
  float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
  // Inactive objects are included because the presenter paints the banner before it switches it
  // on.
  if (auto* text = banner.GetComponentInChildren<Text>(true)) text->color = luminance > 0.5f ? kInk : Color::white();
}
