/*
 * Checks where scene objects end up and how they are found, ordered, switched off and moved
 * between parents. A RectTransform's size and world position come from its own values and those of
 * every object above it, so the tests set fields along a chain and read the result at its lower
 * end. The last test covers what a transform keeps between reads: one object tree is read, changed
 * and read again, then compared with a tree that had the same change before its first read. Each
 * test builds its own Engine, which creates the objects.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/scene/engine.h"

namespace {

// One parent and one child, with the child's expected result. The child's pivot lands at its
// anchor point in the parent's rectangle, measured from the parent's pivot, plus anchoredPosition;
// the parent's scale, rotation and position are then applied. For the top-left row, a 200 x 100
// parent with a centred pivot has that corner at (-100, 50), and adding its position (100, 50)
// gives (0, 100).
struct Placement {
  const char* label;
  Vec2 parentSize, parentPivot;
  Vec3 parentPosition, parentScale;
  // In degrees, counterclockwise: a quarter turn takes the child's offset (10, 0) to (0, 10).
  float parentRotation;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Vec3 expectedWorld;
  // The span between the anchors plus sizeDelta, before any scale. Stretched over a 200 x 100
  // parent with a sizeDelta of (-20, -10) this is 180 x 90, while under the scaled parent a 10 x
  // 10 child stays 10 x 10.
  Vec2 expectedSize;
};

// A table reads best as laid out by hand.
// clang-format off
const Placement kPlacements[] = {
    {"centred child of a plain parent", {200, 100}, {0.5f, 0.5f}, {100, 50}, Vec3::one(), 0,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {5, 0}, {105, 50}, {10, 10}},
    {"anchored at the parent's top-left", {200, 100}, {0.5f, 0.5f}, {100, 50}, Vec3::one(), 0,
     {0, 1}, {0, 1}, {0, 1}, {20, 20}, {0, 0}, {0, 100}, {20, 20}},
    {"parent pivot at its corner", {200, 100}, {0, 0}, {100, 50}, Vec3::one(), 0,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0}, {200, 100}, {10, 10}},
    {"stretched over the parent", {200, 100}, {0.5f, 0.5f}, {0, 0}, Vec3::one(), 0,
     {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {0, 0}, {180, 90}},
    {"scaled parent", {200, 100}, {0.5f, 0.5f}, {100, 100}, {2, 3, 1}, 0,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {10, 10}, {120, 130}, {10, 10}},
    {"rotated parent", {200, 100}, {0.5f, 0.5f}, {0, 0}, Vec3::one(), 90,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {10, 0}, {0, 10}, {10, 10}},
};
// clang-format on

void ExpectNear(Vec3 actual, Vec3 expected) {
  // Turning by an angle leaves small rounding remainders in floats, so positions are compared with
  // a tolerance.
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

}  // namespace

TEST(RectTransform, WorldPositionFollowsAnchorsPivotsAndParent) {
  for (const Placement& c : kPlacements) {
    SCOPED_TRACE(c.label);
    Engine engine;
    SceneObject* parent = engine.CreateObject("parent");
    parent->transform.sizeDelta = c.parentSize;
    parent->transform.pivot = c.parentPivot;
    parent->transform.SetLocalPosition(c.parentPosition);
    parent->transform.localScale = c.parentScale;
    parent->transform.localRotation = c.parentRotation;
    SceneObject* child = engine.CreateObject("child", parent);
    child->transform.anchorMin = c.anchorMin;
    child->transform.anchorMax = c.anchorMax;
    child->transform.pivot = c.pivot;
    child->transform.sizeDelta = c.sizeDelta;
    child->transform.anchoredPosition = c.anchoredPosition;
    ExpectNear(child->transform.position(), c.expectedWorld);
    EXPECT_EQ(child->transform.size(), c.expectedSize);
  }
}

TEST(RectTransform, SetPositionIsTheInverseOfPosition) {
  Engine engine;
  SceneObject* parent = engine.CreateObject("parent");
  parent->transform.SetLocalPosition({30, 40, 0});
  parent->transform.localScale = {2, 0.5f, 1};
  parent->transform.localRotation = 30;
  SceneObject* child = engine.CreateObject("child", parent);
  // Anchors that lie apart make the anchor point depend on the parent's width and the child's
  // pivot. SetPosition has to undo that offset as well as the parent's move, uneven scale and
  // turn.
  child->transform.anchorMin = {0, 0};
  child->transform.anchorMax = {1, 0};
  child->transform.SetPosition({-12, 77, 0});
  ExpectNear(child->transform.position(), {-12, 77, 0});
}

TEST(RectTransform, ReparentingKeepsWorldOrLocalPlacement) {
  Engine engine;
  SceneObject* a = engine.CreateObject("a");
  a->transform.SetLocalPosition({100, 0, 0});
  SceneObject* b = engine.CreateObject("b");
  b->transform.SetLocalPosition({0, 200, 0});
  b->transform.localScale = {2, 2, 1};
  SceneObject* child = engine.CreateObject("child", a);
  child->transform.anchoredPosition = {10, 10};

  // The child stands at (100 + 10, 0 + 10) in the world. To stay there under b, which lies at (0,
  // 200) with scale 2, it needs the local position (55, -95) and the local scale 0.5, since 55 * 2
  // = 110 and -95 * 2 + 200 = 10.
  child->SetParent(b, true);
  ExpectNear(child->transform.position(), {110, 10, 0});
  ExpectNear(child->transform.lossyScale(), {1, 1, 1});

  child->SetParent(a, false);
  EXPECT_EQ(child->parent(), a);
  // Local values stay as they were under b, so the world position changes.
  ExpectNear(child->transform.position(), a->transform.TransformPoint(child->transform.localPosition().xy()));
}

TEST(SceneObject, FindsByPathAndByName) {
  Engine engine;
  SceneObject* root = engine.CreateObject("root");
  SceneObject* a = engine.CreateObject("a", root);
  SceneObject* b = engine.CreateObject("b", a);
  SceneObject* hidden = engine.CreateObject("hidden", root);
  hidden->SetActive(false);
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->Find("a/missing"), nullptr);
  EXPECT_EQ(root->Find("hidden"), hidden);  // paths reach inactive objects
  EXPECT_EQ(engine.FindInScene("b"), b);
  EXPECT_EQ(engine.FindInScene("hidden"), nullptr);  // names only active ones
}

TEST(SceneObject, SiblingOrderAndActivity) {
  Engine engine;
  SceneObject* root = engine.CreateObject("root");
  SceneObject* first = engine.CreateObject("first", root);
  SceneObject* second = engine.CreateObject("second", root);
  second->SetAsFirstSibling();
  EXPECT_EQ(root->child(0), second);
  EXPECT_EQ(first->siblingIndex(), 1);

  SceneObject* grandchild = engine.CreateObject("grandchild", first);
  root->SetActive(false);
  // Switching off an ancestor leaves the object's own flag alone; only the answer for the whole
  // chain changes, so switching the root on again restores it.
  EXPECT_TRUE(grandchild->activeSelf());
  EXPECT_FALSE(grandchild->activeInHierarchy());
  root->SetActive(true);
  EXPECT_TRUE(grandchild->activeInHierarchy());
}

TEST(SceneObject, SetParentRefusesCycles) {
  Engine engine;
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b", a);
  // b is already below a, so this would close a ring with no top. The call has no effect, and both
  // links stay as they were.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST(RectTransformChain, TheLeafOfATenThousandDeepChainIsSizedAndPlaced) {
  Engine engine;
  SceneObject* root = engine.CreateObject("root");
  root->transform.sizeDelta = {300, 200};
  SceneObject* leaf = root;
  // Starting at 1 gives 9999 links below the root, each moving its object by (1, -1), hence the
  // leaf at (9999, -9999). No transform is read until the chain is complete, so the first read at
  // the leaf has all the levels above it to deal with.
  for (int i = 1; i < 10000; ++i) {
    leaf = engine.CreateObject("n", leaf);
    leaf->transform.anchorMin = {0, 0};
    leaf->transform.anchorMax = {1, 1};
    leaf->transform.sizeDelta = {0, 0};
    leaf->transform.anchoredPosition = {1, -1};
  }
  EXPECT_EQ(leaf->transform.size(), (Vec2{300, 200}));
  EXPECT_EQ(leaf->transform.parentSize(), (Vec2{300, 200}));
  EXPECT_EQ(leaf->transform.position(), (Vec3{9999, -9999, 0}));
  // Corner 0 is the lower left one: half of 300 x 200 away from the centred pivot. These are whole
  // numbers that a float holds exactly, so exact comparison works.
  EXPECT_EQ(leaf->transform.GetWorldCorners()[0], (Vec2{9999 - 150, -9999 - 100}));
}

namespace {
// A grandparent, a parent stretched inside it and a child stretched inside that, plus another
// object to move things under. Built afresh, nothing is worked out yet.
struct Family {
  // Has to stay the first member, because the initialisers below call it; likewise each parent
  // comes before its child.
  Engine engine;
  SceneObject* grandparent = engine.CreateObject("grandparent");
  SceneObject* parent = engine.CreateObject("parent", grandparent);
  SceneObject* child = engine.CreateObject("child", parent);
  SceneObject* other = engine.CreateObject("other");

  // The values are uneven so that a stale one shows in the result. The parent is 400 - 20 = 380
  // wide and 300 * 0.5 + 10 = 160 high; the child is then 380 * 0.75 - 8 = 277 wide and 160 - 6 =
  // 154 high.
  Family() {
    grandparent->transform.sizeDelta = {400, 300};
    grandparent->transform.anchoredPosition = {50, 60};
    parent->transform.anchorMin = {0, 0};
    parent->transform.anchorMax = {1, 0.5f};
    parent->transform.sizeDelta = {-20, 10};
    parent->transform.anchoredPosition = {3, 4};
    child->transform.anchorMin = {0.25f, 0};
    child->transform.anchorMax = {1, 1};
    child->transform.pivot = {0, 1};
    child->transform.sizeDelta = {-8, -6};
    other->transform.sizeDelta = {90, 70};
    other->transform.anchoredPosition = {-30, 15};
    other->transform.localScale = {1.5f, 0.75f, 1};
  }
};

struct Placed {
  std::array<Vec2, 4> corners;
  Vec2 size, parentSize;
  Vec3 position;
};

// Reading is also what makes the transforms work out and keep their values, so the test calls this
// for that effect too and drops the result.
Placed PlacedChild(const Family& f) {
  const RectTransform& t = f.child->transform;
  return {t.GetWorldCorners(), t.size(), t.parentSize(), t.position()};
}

// The change is a plain function taking the Family, so the same one can be applied to two separate
// trees.
struct Change {
  const char* label;
  void (*apply)(Family&);
};

// The first seven entries write the fields directly, without calling a setter, so a transform
// cannot count on being told of a change above it. The others go through SetParent or
// SetSizeWithCurrentAnchors.
const Change kChanges[] = {
    {"the parent moves", [](Family& f) { f.parent->transform.anchoredPosition.x += 7; }},
    {"the parent grows", [](Family& f) { f.parent->transform.sizeDelta.y += 12; }},
    {"the parent's pivot moves",
     [](Family& f) {
       f.parent->transform.pivot = {0, 0};
     }},
    {"the grandparent grows", [](Family& f) { f.grandparent->transform.sizeDelta.x -= 40; }},
    {"the grandparent scales",
     [](Family& f) {
       f.grandparent->transform.localScale = {2, 0.5f, 1};
     }},
    {"the grandparent turns", [](Family& f) { f.grandparent->transform.localRotation = 30; }},
    {"the parent takes another's values whole",
     [](Family& f) {
       // Assigning through the base type copies just the RectValues part; whatever else the
       // parent's RectTransform holds stays its own.
       static_cast<RectValues&>(f.parent->transform) = static_cast<const RectValues&>(f.other->transform);
     }},
    {"the child moves under another object", [](Family& f) { f.child->SetParent(f.other, false); }},
    {"the child moves under another object, keeping its place", [](Family& f) { f.child->SetParent(f.other); }},
    {"the parent moves under another object", [](Family& f) { f.parent->SetParent(f.other, false); }},
    {"the child moves to the top", [](Family& f) { f.child->SetParent(nullptr, false); }},
    {"the parent is sized from its anchors", [](Family& f) { f.parent->transform.SetSizeWithCurrentAnchors(0, 123); }},
};
}  // namespace

// Each transform keeps what it worked out last: after any change above it, it must read as one
// that never worked anything out, to the last bit.
TEST(RectTransform, AChildFollowsEveryChangeAboveIt) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.label);
    Family kept;
    PlacedChild(kept);
    {
      // The tree is read in both modes before the change, so that values kept by either could turn
      // up stale later. The inner block ends the hold before anything is changed.
      RectTransform::HoldStill still;
      PlacedChild(kept);
    }
    c.apply(kept);
    // Gets the same change before its first read, so nothing worked out earlier can colour its
    // answer.
    Family fresh;
    c.apply(fresh);
    Placed got = PlacedChild(kept), want = PlacedChild(fresh);
    EXPECT_EQ(got.corners, want.corners);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.parentSize, want.parentSize);
    EXPECT_EQ(got.position, want.position);
    // And once more while the scene holds still, where what was checked is taken as it stands.
    RectTransform::HoldStill still;
    // The read into got has already brought the kept values up to date after the change, so those
    // are what a read under the hold must give.
    EXPECT_EQ(PlacedChild(kept).corners, want.corners);
  }
}
