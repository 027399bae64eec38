/*
 * Turns summed-up results into boxes, labels and lines under one canvas. Build works out the ids,
 * the skills and the time scale first, because the widgets are placed by them, then adds the
 * paper, the title and legend, the two frames, and last the bars and lines. Both plots share one
 * left edge, width and slot count, so a difficulty id stands at the same x in both. A skill's
 * index in the ascending list from summary.skills() picks its colour and bar position, which ties
 * the legend to the data.
 */
#include "app/autoplay/balance_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/autoplay/balance_summary.h"
#include "app/autoplay/line_graphic.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

constexpr Color kPaper = Color::FromBytes(250, 248, 242);
constexpr Color kInk = Color::FromBytes(40, 44, 52);
constexpr Color kGrid = Color::FromBytes(214, 210, 200);
constexpr Color kFixedRun = Color::FromBytes(236, 232, 220);
constexpr Color kSkillColours[] = {Color::FromBytes(226, 110, 54), Color::FromBytes(52, 120, 222),
                                   Color::FromBytes(40, 160, 100), Color::FromBytes(150, 80, 190)};

// A plot's area on the canvas, in canvas units from its bottom-left corner.
struct Plot {
  float left, bottom, width, height;
  // The middle of a slot counted from 0: with 10 slots across kRates, slot 0 lies at 100 + 1060 *
  // 0.5 / 10 = 153.
  float x(float slot, float slots) const { return left + width * (slot + 0.5f) / slots; }
  float y(float fraction) const { return bottom + height * fraction; }
};
constexpr Plot kRates{100, 450, 1060, 260};
constexpr Plot kTimes{100, 90, 1060, 260};

// Wraps round after the fourth colour, so a fifth skill shares the first one's.
Color SkillColour(std::size_t i) { return kSkillColours[i % std::size(kSkillColours)]; }

SceneObject* Place(SceneObject& canvas, const std::string& name, Vec2 centre, Vec2 size) {
  SceneObject* o = canvas.engine().CreateObject(name, &canvas);
  // With both anchors on the canvas's bottom-left corner, the position is in plain canvas units
  // and sizeDelta is the full size.
  o->transform.anchorMin = o->transform.anchorMax = {0, 0};
  o->transform.anchoredPosition = centre;
  o->transform.sizeDelta = size;
  return o;
}

void Box(SceneObject& canvas, const std::string& name, float left, float bottom, float width, float height,
         Color color) {
  Image* image = Place(canvas, name, {left + width / 2, bottom + height / 2}, {width, height})->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = false;
}

// A line of text whose aligned edge (left, middle or right) stands at `at`.
void Label(SceneObject& canvas, const std::string& text, Vec2 at, Vec2 size, int fontSize,
           Alignment alignment = Alignment::MiddleCenter, Color color = kInk) {
  SceneObject* box = Place(canvas, "Label", at, size);
  // The pivot moves to the aligned edge, so a MiddleRight tick label ends at `at` and grows
  // leftwards.
  box->transform.pivot = {static_cast<float>(AlignmentColumn(alignment)) / 2, 0.5f};
  Text* label = box->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  label->raycastTarget = false;
}

// Horizontal grid lines with their values at the left, and the fixed run shaded behind.
void Frame(SceneObject& canvas, const Plot& plot, const std::vector<std::string>& ticks, float fixedRunSlots,
           float slots, const std::string& caption) {
  // Shades that many slots from the left edge, which matches the fixed run only while its ids sort
  // before the others.
  if (fixedRunSlots > 0)
    Box(canvas, "FixedRun", plot.left, plot.bottom, plot.width * fixedRunSlots / slots, plot.height, kFixedRun);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    // Spreads the ticks evenly from bottom to top: five stand at 0, 0.25, 0.5, 0.75 and 1. A
    // single tick sits at 0 instead of dividing by zero.
    float f = ticks.size() > 1 ? static_cast<float>(i) / static_cast<float>(ticks.size() - 1) : 0.f;
    Box(canvas, "Grid", plot.left, plot.y(f) - 0.5f, plot.width, i == 0 ? 2.f : 1.f, i == 0 ? kInk : kGrid);
    Label(canvas, ticks[i], {plot.left - 8, plot.y(f)}, {80, 24}, 16, Alignment::MiddleRight);
  }
  Label(canvas, caption, {plot.left, plot.bottom + plot.height + 18}, {600, 26}, 18, Alignment::MiddleLeft);
}

void IdLabels(SceneObject& canvas, const Plot& plot, const std::vector<int>& ids) {
  const float slots = static_cast<float>(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i)
    Label(canvas, std::to_string(ids[i]), {plot.x(static_cast<float>(i), slots), plot.bottom - 14}, {40, 20}, 13);
}

// Right-aligned at the top: a swatch and its skill for each colour.
void Legend(SceneObject& canvas, const std::vector<float>& skills) {
  // Entries are 120 wide and end at 1160, the plots' right edge: two skills start at 920 and 1040.
  float x = 1160 - 120 * static_cast<float>(skills.size());
  for (std::size_t i = 0; i < skills.size(); ++i, x += 120) {
    Box(canvas, "Swatch", x, 757, 16, 16, SkillColour(i));
    Label(canvas, fmt::format("skill {:g}", skills[i]), {x + 24, 765}, {90, 24}, 16, Alignment::MiddleLeft);
  }
}

}  // namespace

SceneObject* BalanceChart::Build(Engine& engine, const BalanceSummary& summary,
                                 const std::map<int, cfbt_levelDifficulty>& records) {
  SceneObject* canvas = engine.CreateObject("Chart");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->referenceResolution = kSize;
  Box(*canvas, "Paper", 0, 0, kSize.x, kSize.y, kPaper);

  std::vector<int> ids;
  for (const auto& [id, bySkill] : summary.cells) ids.push_back(id);
  const std::vector<float> skills = summary.skills();
  // At least one slot, since the widths below are divided by it even when the summary is empty.
  const float slots = static_cast<float>(std::max<std::size_t>(ids.size(), 1));
  float fixedRun = 0;
  for (int id : ids) {
    auto r = records.find(id);
    if (r != records.end() && r->second.group == 0) ++fixedRun;
  }
  // Starting at 60 keeps timeTop above zero for the division below. Rounding up to whole minutes
  // keeps the longest median inside the plot: 130 s gives a top of 180 and ticks 45 s apart.
  float longest = 60;
  for (const auto& [id, bySkill] : summary.cells)
    for (const auto& [skill, c] : bySkill) longest = std::max(longest, c.medianSeconds);
  const float timeTop = std::ceil(longest / 60) * 60;

  Label(*canvas, "Difficulty records: win rate and median time to the end of a level", {30, 765}, {760, 30}, 22,
        Alignment::MiddleLeft);
  Legend(*canvas, skills);
  Frame(*canvas, kRates, {"0%", "25%", "50%", "75%", "100%"}, fixedRun, slots, "win rate");
  std::vector<std::string> timeTicks;
  for (int i = 0; i <= 4; ++i) timeTicks.push_back(fmt::format("{:.0f} s", timeTop * static_cast<float>(i) / 4));
  Frame(*canvas, kTimes, timeTicks, fixedRun, slots, "median seconds to the win or the loss");
  IdLabels(*canvas, kRates, ids);
  IdLabels(*canvas, kTimes, ids);
  Label(*canvas, "difficulty id (shaded: the fixed run)", {kTimes.left + kTimes.width / 2, 40}, {600, 24}, 16);

  const float slotWidth = kRates.width / slots;
  // The skills share 80% of a slot, leaving a gap between ids. With 10 slots and two skills a slot
  // is 106 wide and a bar 42.4, so the bars of slot 0 are centred at 131.8 and 174.2, either side
  // of 153.
  const float barWidth = slotWidth * 0.8f / static_cast<float>(std::max<std::size_t>(skills.size(), 1));
  for (std::size_t k = 0; k < skills.size(); ++k) {
    // The points are given in canvas units, so the holder's origin must stay on the canvas's
    // corner.
    SceneObject* holder = Place(*canvas, "TimeLine", {0, 0}, {0, 0});
    holder->transform.pivot = {0, 0};
    auto* line = holder->AddComponent<LineGraphic>();
    line->color = SkillColour(k);
    line->dotSize = 7;
    line->raycastTarget = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const auto& bySkill = summary.cells.at(ids[i]);
      auto c = bySkill.find(skills[k]);
      // A skill not played on this record gets neither a bar nor a point.
      if (c == bySkill.end()) continue;
      float centre =
          kRates.x(static_cast<float>(i), slots) - slotWidth * 0.4f + barWidth * (static_cast<float>(k) + 0.5f);
      float rate = c->second.winRate();
      // A win rate of 0 still leaves a bar one unit high, which tells it from a skill that was not
      // played.
      Box(*canvas, "Bar", centre - barWidth / 2, kRates.bottom, barWidth, std::max(kRates.height * rate, 1.f),
          SkillColour(k));
      line->points.push_back({kTimes.x(static_cast<float>(i), slots), kTimes.y(c->second.medianSeconds / timeTop)});
    }
  }
  return canvas;
}
