/*
 * Writes JSON files into a temporary asset root, loads them through Resources and checks the
 * templates, clones and error texts that come out. A load gives a shared Template or null;
 * Instantiate turns the template into live objects in the engine, under a parent or at the top
 * level. The tests then read the clone's transforms, components and references, or compare the
 * captured log with lastError(). Files must be written before their first load, because both
 * results and failures are kept per path until the root is set again.
 */
#include "platform/resources/template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine.h"
#include "platform/template_probe.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace {
// Gives each test its own log sink, asset folder, resources and engine. The order of the members
// matters, since they are built from top to bottom and destroyed from bottom to top.
class TemplateTest : public testing::Test {
 protected:
  // The constructor body runs after all members are built, so the sink collects what is logged
  // from the test's own work onwards.
  TemplateTest() { globals.CaptureLog(log); }

  // Filters by level, so that lines of other levels do not disturb a check for exactly one error.
  // The texts are copied out, and stay valid when log->lines is cleared.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& line : log->lines)
      if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
  }

  // Declared above the guard, so this pointer still holds the sink while the guard is being
  // destroyed.
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  TestAssetRoot assets;
  // Takes its root from assets, which therefore has to be declared above it.
  Resources resources{assets.path()};
  // Declared last and so destroyed first: the scene's objects go while the resources and the asset
  // folder still exist.
  Engine engine;
};

// One row of the table below: the files to write and the one error that loading the first of them
// must give.
struct BadTemplate {
  const char* what;
  // Written before the load; the first one is loaded.
  std::vector<std::pair<std::string, std::string>> files;
  // The complete text, compared for equality with both the log line and lastError(), so a changed
  // wording in the loader has to be changed here too.
  std::string error;
};

// A chain of `depth` objects, each the only child of the one before; `innermost` ends it.
std::string Chain(int depth, const std::string& innermost = R"({"name": "leaf"})") {
  // Writes depth - 1 opening wrappers, then the innermost object, then as many closings. Chain(3)
  // is two objects named "n" around the leaf; a depth of 1 gives the innermost text alone.
  std::string text;
  for (int i = 1; i < depth; ++i) text += R"({"name": "n", "children": [)";
  text += innermost;
  for (int i = 1; i < depth; ++i) text += "]}";
  return text;
}

// The JSON path of the object `depth` levels down a chain.
std::string ChainPath(int depth) {
  // The root counts as level 1 and has no path of its own, so ChainPath(1) is empty and
  // ChainPath(3) is "children[0].children[0]". Only the first step goes without a leading dot.
  std::string path;
  for (int i = 1; i < depth; ++i) path += i == 1 ? "children[0]" : ".children[0]";
  return path;
}

// The root comes on top of the children, so Siblings(10000) holds 10001 objects. Its last child,
// children[9999], is the first one past the bound of 10000.
std::string Siblings(int count) {
  std::string text = R"({"children": [)";
  for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + R"({"name": "c"})";
  return text + "]}";
}

// Errors inside a nested template carry the outer path first, then the inner file and path. Chain
// nests two JSON levels for each wrapper: Chain(65) is 64 * 2 + 1 = 129 levels, below the limit of
// 144, so it reaches the object check, while Chain(100000) is stopped by the nesting limit. In the
// nested case neither file is too deep alone, but Inner's root sits at level 40 and its leaf at 40
// + 30 - 1 = 69. A line break in a field name is printed escaped, which keeps the error on one
// line.
const BadTemplate kBadTemplates[] = {
    {"objects nested one level too deep",
     {{"Prefabs/Bad.json", Chain(65)}},
     "Prefabs/Bad.json: " + ChainPath(65) + ": objects nested deeper than 64"},
    {"a number beyond double range",
     {{"Prefabs/Bad.json", R"({"rect": {"sizeDelta": [1e400, 0]}})"}},
     "Prefabs/Bad.json: not valid JSON at line 1, column 25: number out of range"},
    {"objects nested a hundred thousand deep",
     {{"Prefabs/Bad.json", Chain(100000)}},
     "Prefabs/Bad.json: nesting deeper than 144"},
    {"a nested template that takes the tree too deep",
     {{"Prefabs/Bad.json", Chain(40, R"({"template": "Prefabs/Inner"})")}, {"Prefabs/Inner.json", Chain(30)}},
     "Prefabs/Bad.json: " + ChainPath(40) + ".template: Prefabs/Inner.json here puts objects deeper than 64"},
    {"more objects than a template may hold",
     {{"Prefabs/Bad.json", Siblings(10000)}},
     "Prefabs/Bad.json: children[9999]: more than 10000 objects"},
    {"unknown component type",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "Nope"}]})"}},
     R"(Prefabs/Bad.json: components[0].type: unknown component type "Nope")"},
    {"component without a type",
     {{"Prefabs/Bad.json", R"({"components": [{"color": "#ffffff"}]})"}},
     R"(Prefabs/Bad.json: components[0]: expected a "type")"},
    {"unknown field",
     {{"Prefabs/Bad.json",
       R"({"children": [{"name": "a"}, {"name": "b", "components": [{"type": "Graphic", "colour": "#ffffff"}]}]})"}},
     R"(Prefabs/Bad.json: children[1].components[0].colour: Graphic has no field "colour")"},
    {"a field named across two lines",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "Graphic", "col\nour": "#ffffff"}]})"}},
     R"(Prefabs/Bad.json: components[0].col\nour: Graphic has no field "col\nour")"},
    {"number field given a text",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "FadeGroup", "alpha": "half"}]})"}},
     R"(Prefabs/Bad.json: components[0].alpha: expected a number, got "half")"},
    {"integer field given a fraction",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "TemplateProbe", "count": 1.5}]})"}},
     R"(Prefabs/Bad.json: components[0].count: expected an integer, got 1.5)"},
    {"flag given a number",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "Graphic", "raycastTarget": 1}]})"}},
     R"(Prefabs/Bad.json: components[0].raycastTarget: expected true or false, got 1)"},
    {"colour in the wrong form",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "Graphic", "color": "#12"}]})"}},
     R"(Prefabs/Bad.json: components[0].color: expected a colour "#rrggbb" or "#rrggbbaa", got "#12")"},
    {"unknown rect key",
     {{"Prefabs/Bad.json", R"({"children": [{"name": "a", "rect": {"size": [1, 2]}}]})"}},
     R"(Prefabs/Bad.json: children[0].rect.size: unknown rect key "size" (known: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, z, scale, rotation))"},
    {"rect value of the wrong length",
     {{"Prefabs/Bad.json", R"({"rect": {"pivot": [0.5]}})"}},
     R"(Prefabs/Bad.json: rect.pivot: expected a list of 2 numbers, got a list)"},
    {"unknown node key",
     {{"Prefabs/Bad.json", R"({"children": [{"name": "a", "chidren": []}]})"}},
     R"(Prefabs/Bad.json: children[0].chidren: unknown key "chidren")"},
    {"child without a name",
     {{"Prefabs/Bad.json", R"({"children": [{"name": "a"}, {"active": false}]})"}},
     R"(Prefabs/Bad.json: children[1]: expected a "name")"},
    {"reference that names nothing",
     {{"Prefabs/Bad.json",
       R"({"components": [{"type": "TemplateProbe", "target": "Frame/Nope"}], "children": [{"name": "Frame"}]})"}},
     R"(Prefabs/Bad.json: components[0].target: no object "Frame/Nope")"},
    {"reference to an object without the component",
     {{"Prefabs/Bad.json",
       R"({"components": [{"type": "TemplateProbe", "graphic": "Frame"}], "children": [{"name": "Frame"}]})"}},
     R"(Prefabs/Bad.json: components[0].graphic: "Frame" has no Graphic)"},
    {"reference in a list",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "TemplateProbe", "targets": ["", "Gone"]}]})"}},
     R"(Prefabs/Bad.json: components[0].targets[1]: no object "Gone")"},
    {"missing sprite",
     {{"Prefabs/Bad.json",
       R"({"children": [{"name": "a"}, {"name": "b"},
                        {"name": "c", "components": [{"type": "TemplateProbe", "sprite": "UI/pane"}]}]})"}},
     R"(Prefabs/Bad.json: children[2].components[0].sprite: no sprite "UI/pane")"},
    {"sprite path that leaves the root",
     {{"Prefabs/Bad.json", R"({"components": [{"type": "TemplateProbe", "sprite": "../UI/pane"}]})"}},
     R"(Prefabs/Bad.json: components[0].sprite: refused resource path "../UI/pane": it leaves the asset root)"},
    {"nested template path that leaves the root",
     {{"Prefabs/Bad.json", R"({"children": [{"template": "/Prefabs/Button"}]})"}},
     R"(Prefabs/Bad.json: children[0].template: refused resource path "/Prefabs/Button": it is absolute, and resources are found below the asset root)"},
    {"missing nested template",
     {{"Prefabs/Bad.json", R"({"children": [{"template": "Prefabs/Nope"}]})"}},
     R"(Prefabs/Bad.json: children[0].template: Prefabs/Nope: no such template)"},
    {"nested template that is broken itself",
     {{"Prefabs/Bad.json", R"({"children": [{"template": "Prefabs/Inner"}]})"},
      {"Prefabs/Inner.json", R"({"components": [{"type": "Nope"}]})"}},
     R"(Prefabs/Bad.json: children[0].template: Prefabs/Inner.json: components[0].type: unknown component type "Nope")"},
    {"template that includes itself",
     {{"Prefabs/Loop.json", R"({"children": [{"template": "Prefabs/Loop"}]})"}},
     R"(Prefabs/Loop.json: children[0].template: Prefabs/Loop: includes itself)"},
    {"templates that include each other",
     {{"Prefabs/A.json", R"({"children": [{"name": "x", "children": [{"template": "Prefabs/B"}]}]})"},
      {"Prefabs/B.json", R"({"children": [{"template": "Prefabs/A"}]})"}},
     R"(Prefabs/A.json: children[0].children[0].template: Prefabs/B.json: children[0].template: Prefabs/A: includes itself)"},
    {"scene used as a nested template",
     {{"Prefabs/Bad.json", R"({"children": [{"template": "Scenes/S"}]})"}, {"Scenes/S.json", R"({"roots": []})"}},
     R"(Prefabs/Bad.json: children[0].template: Scenes/S.json is a scene, not a template)"},
    {"top level that is not an object",
     {{"Prefabs/Bad.json", "[1, 2]"}},
     R"(Prefabs/Bad.json: expected an object, got a list)"},
    {"JSON that does not parse",
     {{"Prefabs/Bad.json", "{\"name\": \"x\",\n  }"}},
     "Prefabs/Bad.json: not valid JSON at line 2, column 3: syntax error while parsing object key - unexpected '}'; "
     "expected string literal"},
    {"bad reference in a scene",
     {{"Scenes/Bad.json",
       R"({"roots": [{"name": "A"}, {"name": "B", "components": [{"type": "TemplateProbe", "target": "B/Nope"}]}]})"}},
     R"(Scenes/Bad.json: roots[1].components[0].target: no object "B/Nope")"},
};

// The counterpart of the rows that go too deep: exactly 64 levels must load, and layout must still
// be right at the bottom.
TEST_F(TemplateTest, ATemplateAtTheDepthBoundClonesWithItsDeepestObjectPlaced) {
  // Each level fills its parent less one unit on every side.
  const std::string level =
      R"({"name": "n", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2, -2]}, "children": [)";
  // The root is level 1 and has a fixed size, from which the sizes of all levels below follow.
  std::string text = R"({"rect": {"sizeDelta": [200, 160]}, "children": [)";
  // Runs for levels 2 to 63, which is 62 objects; with the root and the leaf that makes 64.
  for (int i = 2; i < 64; ++i) text += level;
  text += R"({"name": "leaf", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2, -2]}})";
  // Closes the root and the 62 middle levels, 63 in all. The leaf has closed itself.
  for (int i = 1; i < 64; ++i) text += "]}";
  assets.Write("Prefabs/Deep.json", text);

  std::shared_ptr<const Template> deep = resources.LoadTemplate("Prefabs/Deep");
  ASSERT_NE(deep, nullptr) << resources.lastError();
  // nodes() holds one entry for each object in the whole tree, not just the root's children.
  ASSERT_EQ(deep->nodes().size(), 64u);
  SceneObject* leaf = deep->Instantiate(engine);
  while (!leaf->children().empty()) leaf = leaf->child(0);
  EXPECT_EQ(leaf->name, "leaf");
  // Each of the 63 levels below the root takes 2 off both sides, so 200 x 160 ends as 74 x 34.
  EXPECT_EQ(leaf->transform.size(), (Vec2{200 - 2 * 63, 160 - 2 * 63}));
  // The root is centred on the origin, with its lowest corner at (-100, -80). Every level moves
  // that corner in by 1 on both axes, to (-37, -17) at the leaf.
  EXPECT_EQ(leaf->transform.GetWorldCorners()[0], (Vec2{-100 + 63, -80 + 63}));
}

// Loads each row on its own and expects null, one logged error and the same text in lastError().
TEST_F(TemplateTest, EachBadTemplateGivesOneErrorNamingFileAndPath) {
  for (const BadTemplate& c : kBadTemplates) {
    SCOPED_TRACE(c.what);
    TestAssetRoot root;
    // A fresh root for each row matters because most rows reuse the path Prefabs/Bad: setting it
    // drops the failure remembered from the row before, and that row's files are not found here.
    resources.SetRoot(root.path());
    for (const auto& [file, text] : c.files) root.Write(file, text);
    log->lines.clear();
    // LoadTemplate takes the path without its extension, so the five characters of ".json" are cut
    // off: "Prefabs/Bad.json" becomes "Prefabs/Bad".
    std::string path = c.files.front().first.substr(0, c.files.front().first.size() - 5);

    EXPECT_EQ(resources.LoadTemplate(path), nullptr);
    // ElementsAre wants exactly this one element, so a second error that follows from the first
    // would fail the row too.
    EXPECT_THAT(ErrorLines(), testing::ElementsAre(c.error));
    EXPECT_EQ(resources.lastError(), c.error);
  }
}

// A clone takes its rect values as they are written, relative to whatever parent it gets, and is
// not adjusted to keep a place in the world.
TEST_F(TemplateTest, CloneKeepsItsStoredLocalValuesUnderAParentAsItsLastChild) {
  assets.Write("Prefabs/Panel.json", R"({
    "name": "Panel",
    "rect": {"anchorMin": [0, 0.2], "anchorMax": [1, 0.8], "pivot": [0, 1], "sizeDelta": [-20, 40],
             "anchoredPosition": [5, -7], "z": 3, "scale": [2, 3], "rotation": 90},
    "components": [{"type": "Graphic", "color": "#ff000080", "raycastTarget": false},
                   {"type": "FadeGroup", "enabled": false}],
    "children": [{"name": "Inner", "active": false, "rect": {"scale": [1, 1, 4]}}]
  })");
  SceneObject* canvas = engine.CreateObject("Canvas");
  // The canvas is scaled and moved so that a clone which made up for its parent would show other
  // local values than the file's.
  canvas->transform.localScale = {0.5f, 0.5f, 1};
  canvas->transform.anchoredPosition = {300, 400};
  // Takes index 0, so that the clone has to be appended at index 1 to count as the last child.
  engine.CreateObject("First", canvas);
  auto panel = resources.LoadTemplate("Prefabs/Panel");
  ASSERT_NE(panel, nullptr);

  SceneObject* clone = panel->Instantiate(engine, canvas);

  ASSERT_EQ(canvas->childCount(), 2);
  EXPECT_EQ(canvas->child(1), clone);
  const RectTransform& t = clone->transform;
  EXPECT_EQ(clone->name, "Panel");
  EXPECT_EQ(t.anchorMin, Vec2(0, 0.2f));
  EXPECT_EQ(t.anchorMax, Vec2(1, 0.8f));
  EXPECT_EQ(t.pivot, Vec2(0, 1));
  EXPECT_EQ(t.sizeDelta, Vec2(-20, 40));
  EXPECT_EQ(t.anchoredPosition, Vec2(5, -7));
  EXPECT_EQ(t.localZ, 3);
  // The file gives two numbers for the scale, which leaves z at 1. Inner gives three and so sets z
  // to 4 below.
  EXPECT_EQ(t.localScale, Vec3(2, 3, 1));
  EXPECT_EQ(t.localRotation, 90);
  auto* graphic = clone->GetComponent<Graphic>();
  ASSERT_NE(graphic, nullptr);
  // The last two hex digits are alpha: 80 in hex is 128.
  EXPECT_EQ(graphic->color, Color::FromBytes(255, 0, 0, 128));
  EXPECT_FALSE(graphic->raycastTarget);
  ASSERT_NE(clone->GetComponent<FadeGroup>(), nullptr);
  EXPECT_FALSE(clone->GetComponent<FadeGroup>()->enabled());

  SceneObject* inner = clone->Find("Inner");
  ASSERT_NE(inner, nullptr);
  // An inactive object is still part of the clone and can still be found by path.
  EXPECT_FALSE(inner->activeSelf());
  EXPECT_EQ(inner->transform.localScale, Vec3(1, 1, 4));
  // Inner's rect names the scale only, so its size and anchors show the defaults: 100 x 100,
  // anchored at the middle.
  EXPECT_EQ(inner->transform.sizeDelta, Vec2(100, 100));
  EXPECT_EQ(inner->transform.anchorMin, Vec2(0.5f, 0.5f));

  // The same template is used a second time, now without a parent: the clone becomes the last root
  // object and keeps the same stored position.
  SceneObject* topLevel = panel->Instantiate(engine);
  EXPECT_EQ(topLevel->parent(), nullptr);
  EXPECT_EQ(topLevel->transform.anchoredPosition, Vec2(5, -7));
  EXPECT_EQ(engine.rootObjects().back(), topLevel);
}

// Reference paths are counted from the root of the template, whichever object holds the component,
// and an empty path means that root.
TEST_F(TemplateTest, ReferencesResolveToEachClonesOwnObjectsBeforeAwake) {
  assets.WriteSvg("UI/dot.svg");
  assets.Write("Prefabs/Linked.json", R"({
    "components": [{"type": "TemplateProbe", "target": "Frame/Icon", "graphic": "Frame/Icon",
                    "targets": ["", "Frame"], "sprite": "UI/dot", "sprites": ["UI/dot", null]}],
    "children": [
      {"name": "Frame", "children": [
        {"name": "Icon", "components": [{"type": "Graphic"}, {"type": "TemplateProbe", "target": ""}]}]},
      {"name": "Asleep", "active": false, "components": [{"type": "TemplateProbe", "target": "Frame"}]}]
  })");
  auto linked = resources.LoadTemplate("Prefabs/Linked");
  ASSERT_NE(linked, nullptr);

  // Two clones of one template, so that a reference shared between them, or one pointing into the
  // other clone, would be noticed.
  SceneObject* a = linked->Instantiate(engine);
  SceneObject* b = linked->Instantiate(engine);

  for (SceneObject* clone : {a, b}) {
    SCOPED_TRACE(clone == a ? "first clone" : "second clone");
    SceneObject* icon = clone->Find("Frame/Icon");
    ASSERT_NE(icon, nullptr);
    auto* probe = clone->GetComponent<TemplateProbe>();
    EXPECT_EQ(probe->target.get(), icon);
    EXPECT_EQ(probe->graphic.get(), icon->GetComponent<Graphic>());
    ASSERT_EQ(probe->targets.size(), 2u);
    // The empty path in the list gives the clone's root and not an empty reference.
    EXPECT_EQ(probe->targets[0].get(), clone);
    EXPECT_EQ(probe->targets[1].get(), clone->Find("Frame"));
    ASSERT_NE(probe->sprite, nullptr);
    EXPECT_EQ(probe->sprite->name(), "UI/dot");
    EXPECT_EQ(probe->sprites.size(), 2u);
    // A null in a sprite list keeps its place as an empty pointer, so the indexes of later entries
    // do not shift.
    EXPECT_EQ(probe->sprites[1], nullptr);
    EXPECT_EQ(probe->awakeCount, 1);
    // References have to be filled in before Awake runs, since a component may use them there.
    EXPECT_TRUE(probe->targetSetAtAwake);
    // Icon's own probe has an empty path too, and gets the clone's root rather than Icon itself.
    EXPECT_EQ(icon->GetComponent<TemplateProbe>()->target.get(), clone);

    // Under an inactive object the references are resolved all the same, but Awake has not run.
    auto* asleep = clone->Find("Asleep")->GetComponent<TemplateProbe>();
    EXPECT_EQ(asleep->target.get(), clone->Find("Frame"));
    EXPECT_EQ(asleep->awakeCount, 0);
  }

  // No frame runs between Destroy and the checks: b's reference to its own icon reads as empty at
  // once, while a's still holds.
  TemplateProbe* probeOfB = b->GetComponent<TemplateProbe>();
  b->Destroy();
  EXPECT_EQ(a->GetComponent<TemplateProbe>()->target.get(), a->Find("Frame/Icon"));
  EXPECT_FALSE(probeOfB->target);
}

// A copy of a live object is made as a clone is, from the values the object has now: references
// into the copied tree go to the copy's own objects, the others stay, and components of no
// registered type stay behind.
TEST_F(TemplateTest, ACopyOfALiveObjectTakesItsPresentValuesAndPointsIntoItself) {
  // Stands for a component type that is not registered for templates, and so cannot be carried
  // into a copy.
  class CodeOnly : public Component {};
  assets.WriteSvg("UI/dot.svg");
  assets.Write("Prefabs/Linked.json", R"({
    "components": [{"type": "TemplateProbe", "target": "Frame/Icon", "graphic": "Frame/Icon",
                    "targets": ["", "Frame"], "sprite": "UI/dot"}],
    "children": [
      {"name": "Frame", "children": [
        {"name": "Icon", "components": [{"type": "Graphic"}, {"type": "TemplateProbe", "target": ""}]}]},
      {"name": "Asleep", "active": false, "components": [{"type": "TemplateProbe", "target": "Frame"}]}]
  })");
  auto linked = resources.LoadTemplate("Prefabs/Linked");
  ASSERT_NE(linked, nullptr);
  SceneObject* a = linked->Instantiate(engine);
  // These changes are made after cloning, so a copy built from the template file instead of the
  // live object would fail the checks below.
  a->GetComponent<TemplateProbe>()->count = 7;
  a->Find("Frame")->transform.anchoredPosition = {3, 4};
  Graphic& icon = *a->Find("Frame/Icon")->GetComponent<Graphic>();
  icon.color = Color(1, 0, 0, 1);
  icon.SetEnabled(false);
  a->AddComponent<CodeOnly>();
  SceneObject* parent = engine.CreateObject("parent");
  // Fills index 0 of the parent, which shows that the copy is appended after existing children.
  engine.CreateObject("earlier", parent);

  SceneObject* b = engine.CopyObject(*a, parent);

  ASSERT_NE(b, a);
  EXPECT_EQ(b->parent(), parent);
  EXPECT_EQ(parent->child(1), b);
  EXPECT_EQ(b->name, a->name);
  SceneObject* bIcon = b->Find("Frame/Icon");
  ASSERT_NE(bIcon, nullptr);
  EXPECT_EQ(b->Find("Frame")->transform.anchoredPosition, Vec2(3, 4));
  EXPECT_EQ(b->GetComponent<CodeOnly>(), nullptr);
  auto* probe = b->GetComponent<TemplateProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->target.get(), bIcon);
  EXPECT_EQ(probe->graphic.get(), bIcon->GetComponent<Graphic>());
  ASSERT_EQ(probe->targets.size(), 2u);
  EXPECT_EQ(probe->targets[0].get(), b);
  EXPECT_EQ(probe->targets[1].get(), b->Find("Frame"));
  // The sprite is shared: the copy holds the very same pointer, unlike the scene references, which
  // are redirected.
  EXPECT_EQ(probe->sprite, a->GetComponent<TemplateProbe>()->sprite);
  // The original's counter already stands at 1. The copy also reads 1 and not 2, so the count was
  // not carried over and Awake ran once for the copy.
  EXPECT_EQ(probe->awakeCount, 1);
  EXPECT_TRUE(probe->targetSetAtAwake);
  EXPECT_EQ(bIcon->GetComponent<Graphic>()->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(bIcon->GetComponent<Graphic>()->enabled());
  EXPECT_EQ(bIcon->GetComponent<TemplateProbe>()->target.get(), b);
  SceneObject* asleep = b->Find("Asleep");
  EXPECT_FALSE(asleep->activeSelf());
  EXPECT_EQ(asleep->GetComponent<TemplateProbe>()->target.get(), b->Find("Frame"));
  EXPECT_EQ(asleep->GetComponent<TemplateProbe>()->awakeCount, 0);
  // Copying must not redirect the references of the original.
  EXPECT_EQ(a->GetComponent<TemplateProbe>()->target.get(), a->Find("Frame/Icon"));

  // A part of the tree: what it refers to outside itself stays where it was.
  SceneObject* frame = engine.CopyObject(*a->Find("Frame"));
  // Without a parent argument the copy becomes a root object, even though the original Frame has a
  // parent.
  EXPECT_EQ(frame->parent(), nullptr);
  EXPECT_EQ(frame->Find("Icon")->GetComponent<TemplateProbe>()->target.get(), a);
}

// A child that names a template may change its name, active flag and single rect values, and may
// add components and children to what the template brings.
TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndKeepTheirReferencesInsideEachCopy) {
  // The root has no name here, and its references stay inside the button, so each use of it must
  // resolve them separately.
  assets.Write("Prefabs/UI/Button.json", R"({
    "rect": {"sizeDelta": [200, 80], "pivot": [0.5, 0], "anchoredPosition": [1, 2]},
    "components": [{"type": "Graphic"}, {"type": "TemplateProbe", "target": "Label", "graphic": ""}],
    "children": [{"name": "Label", "components": [{"type": "Graphic", "color": "#000000"}]}]
  })");
  // The dialog's own references use the names given here, so "Ok/Label" goes through the first
  // button into an object that only Button.json defines.
  assets.Write("Prefabs/UI/Dialog.json", R"({
    "components": [{"type": "TemplateProbe", "target": "Ok/Label", "graphic": "Cancel", "spawn": "Prefabs/UI/Button"}],
    "children": [
      {"template": "Prefabs/UI/Button", "name": "Ok", "rect": {"anchoredPosition": [0, -100]}},
      {"template": "Prefabs/UI/Button", "name": "Cancel", "active": false,
       "components": [{"type": "FadeGroup", "alpha": 0.5}], "children": [{"name": "Icon"}]},
      {"template": "Prefabs/UI/Button"}]
  })");
  auto dialog = resources.LoadTemplate("Prefabs/UI/Dialog");
  ASSERT_NE(dialog, nullptr);

  SceneObject* d = dialog->Instantiate(engine);

  ASSERT_EQ(d->childCount(), 3);
  SceneObject* ok = d->child(0);
  SceneObject* cancel = d->child(1);
  EXPECT_EQ(ok->name, "Ok");
  EXPECT_EQ(cancel->name, "Cancel");
  // Neither the dialog nor the button file gives a name, so the last part of the template path is
  // used.
  EXPECT_EQ(d->child(2)->name, "Button");
  EXPECT_EQ(ok->transform.sizeDelta, Vec2(200, 80));
  EXPECT_EQ(ok->transform.pivot, Vec2(0.5f, 0));
  // Only anchoredPosition is replaced; the size and pivot just above still come from the button's
  // own rect.
  EXPECT_EQ(ok->transform.anchoredPosition, Vec2(0, -100));
  EXPECT_EQ(cancel->transform.anchoredPosition, Vec2(1, 2));
  EXPECT_TRUE(ok->activeSelf());
  EXPECT_FALSE(cancel->activeSelf());
  // Added components follow the template's own: Graphic, TemplateProbe, then FadeGroup at index 2.
  // Added children follow in the same way, with Icon after Label.
  ASSERT_EQ(cancel->components().size(), 3u);
  EXPECT_EQ(dynamic_cast<FadeGroup&>(*cancel->components()[2]).alpha, 0.5f);
  ASSERT_EQ(cancel->childCount(), 2);
  EXPECT_EQ(cancel->child(0)->name, "Label");
  EXPECT_EQ(cancel->child(1)->name, "Icon");

  // The outer names and overrides do not disturb the inner references: each button's probe points
  // to its own Label and its own Graphic.
  for (SceneObject* button : {ok, cancel, d->child(2)}) {
    SCOPED_TRACE(button->name);
    auto* probe = button->GetComponent<TemplateProbe>();
    EXPECT_EQ(probe->target.get(), button->Find("Label"));
    EXPECT_EQ(probe->graphic.get(), button->GetComponent<Graphic>());
    EXPECT_EQ(button->Find("Label")->GetComponent<Graphic>()->color, Color(0, 0, 0, 1));
  }
  auto* probe = d->GetComponent<TemplateProbe>();
  EXPECT_EQ(probe->target.get(), ok->Find("Label"));
  EXPECT_EQ(probe->graphic.get(), cancel->GetComponent<Graphic>());
  // A template field holds the loaded template and makes no objects. Loading the same path again
  // gives the same pointer.
  EXPECT_EQ(probe->spawn, resources.LoadTemplate("Prefabs/UI/Button"));
}

TEST_F(TemplateTest, TemplatesAndTheirFailuresAreLoadedOncePerPathUntilTheRootChanges) {
  assets.Write("Prefabs/One.json", R"({"name": "One"})");
  auto first = resources.LoadTemplate("Prefabs/One");
  ASSERT_NE(first, nullptr);
  // Changes the file behind a template that is already loaded; the later load must not see it.
  assets.Write("Prefabs/One.json", R"({"name": "Changed"})");
  assets.Write("Prefabs/Broken.json", R"({"name": )");
  EXPECT_EQ(resources.LoadTemplate("Prefabs/Broken"), nullptr);
  const std::string brokenLine = resources.lastError();
  // The file is valid from here on, yet its path keeps failing until the root is set again.
  assets.Write("Prefabs/Broken.json", R"({"name": "Mended"})");
  log->lines.clear();

  // Compares pointers: the second load hands out the same template, not an equal one read anew.
  EXPECT_EQ(resources.LoadTemplate("Prefabs/One"), first);
  EXPECT_EQ(first->Instantiate(engine)->name, "One");
  // Reported once: the second load says the same in lastError() but logs nothing new.
  EXPECT_EQ(resources.LoadTemplate("Prefabs/Broken"), nullptr);
  EXPECT_EQ(resources.lastError(), brokenLine);
  EXPECT_TRUE(log->lines.empty());

  // Setting the root drops what was loaded even when the path is the same, and this is how changed
  // files are picked up.
  resources.SetRoot(assets.path());
  EXPECT_EQ(resources.LoadTemplate("Prefabs/One")->Instantiate(engine)->name, "Changed");
  ASSERT_NE(resources.LoadTemplate("Prefabs/Broken"), nullptr);
  // An error text from an earlier failure does not outlast a load that succeeds.
  EXPECT_EQ(resources.lastError(), "");
}
}  // namespace
