/*
 * Runs the physics world through whole engine frames and checks what scene objects see of it:
 * positions, velocities and collision reports, in pixels with y pointing up. A motion test makes
 * its own PhysicsScene, places bodies with Box, advances them with Frames and reads the outcome
 * through LogOf, BodyOf and WorldOf. The last tests need no scene: they parse settings from text
 * or a file, where a bad input must give the defaults and exactly one logged error line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "field_setter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/collision_listener.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"

namespace {
// As long as one physics step, so a frame of this length takes one step and a frame of half the
// length takes a step every other time.
constexpr float kFrame = 1.f / 60.f;

// Hears its object's collisions and may act on them, as a tile's behaviour would.
class CollisionLog : public Component, public CollisionListener {
 public:
  std::vector<Collision> hits;
  // Where the object stood at each hit, index for index with hits, so a test can tell whether it
  // moved afterwards.
  std::vector<Vec2> positionsWhenHit;
  // Runs inside the report, while the step's other reports may still be due. Left empty, the hit
  // is just recorded.
  std::function<void(CollisionLog&)> onHit;

  void OnCollisionBegin(const Collision& collision) override {
    hits.push_back(collision);
    positionsWhenHit.push_back(transform().position().xy());
    // Comes last because the action may disable the body or deactivate the object; the hit and
    // position are stored by then.
    if (onHit) onHit(*this);
  }
};

// A headless engine with a fixed frame step and two materials, one dead and one bouncy.
struct PhysicsScene {
  Engine engine;
  // Must stay declared after engine: members are initialised in that order, and this one asks the
  // engine for its service.
  PhysicsWorld& world = engine.service<PhysicsWorld>();

  PhysicsScene() {
    engine.ForceFixedDeltaTime(kFrame);
    PhysicsSettings settings;
    settings.materials = {{.name = "Dead", .friction = 0.4f, .bounciness = 0},
                          {.name = "Bouncy", .friction = 0.4f, .bounciness = 0.5f}};
    world.Configure(settings);
  }

  // `at` is the centre in world coordinates, even under a parent: a floor at y = 100 that is 40
  // high has its top at 120. The collider gets no size of its own here and follows sizeDelta. Each
  // box carries a CollisionLog, so both sides of a contact can be checked.
  SceneObject* Box(std::string name, Vec2 at, Vec2 size, BodyType type, std::string material = "Dead",
                   SceneObject* parent = nullptr) {
    SceneObject* object = engine.CreateObject(std::move(name), parent);
    object->transform.sizeDelta = size;
    object->transform.SetPosition({at, 0});
    object->AddComponent<RigidBody>()->bodyType = type;
    object->AddComponent<BoxCollider>()->material = std::move(material);
    object->AddComponent<CollisionLog>();
    return object;
  }

  // The step forced on the engine decides how far a frame goes, not the kFrame passed here; a test
  // that forces half a step can therefore still use this.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
};

// Neither this nor BodyOf checks for null, so both are meant for objects made by Box, which adds
// the two components.
CollisionLog& LogOf(SceneObject* object) { return *object->GetComponent<CollisionLog>(); }
RigidBody& BodyOf(SceneObject* object) { return *object->GetComponent<RigidBody>(); }
Vec2 WorldOf(SceneObject* object) { return object->transform.position().xy(); }
}  // namespace

TEST(Physics, DroppedBoxReportsOneBeginAndRestsOnTheFloor) {
  PhysicsScene scene;
  SceneObject* floor = scene.Box("floor", {360, 100}, {400, 40}, BodyType::Static);  // top at 120
  SceneObject* box = scene.Box("box", {360, 320}, {80, 80}, BodyType::Dynamic);      // falls 160
  // Three seconds: the fall takes about 0.57 s, and the rest gives the box time to settle and go
  // to sleep.
  scene.Frames(180);

  ASSERT_EQ(LogOf(box).hits.size(), 1u);
  const Collision& hit = LogOf(box).hits[0];
  EXPECT_EQ(hit.other.get(), floor);
  EXPECT_EQ(hit.otherBody.get(), &BodyOf(floor));
  // Falling 160 px at 981 px/s² meets the floor at about 560 px/s.
  EXPECT_NEAR(hit.relativeVelocity.y, -560, 30);
  EXPECT_NEAR(hit.relativeVelocity.x, 0, 1e-3);
  // The normal points from the other object towards the one that hears the report: up for the box,
  // down for the floor.
  EXPECT_NEAR(hit.normal.y, 1, 1e-4);
  EXPECT_NEAR(hit.point.y, 120, 2);
  EXPECT_NEAR(hit.point.x, 360, 1);

  ASSERT_EQ(LogOf(floor).hits.size(), 1u);
  EXPECT_EQ(LogOf(floor).hits[0].other.get(), box);
  // Relative velocity is one's own minus the other's, so the resting floor sees the same speed
  // with the opposite sign.
  EXPECT_NEAR(LogOf(floor).hits[0].relativeVelocity.y, 560, 30);
  EXPECT_NEAR(LogOf(floor).hits[0].normal.y, -1, 1e-4);

  EXPECT_NEAR(WorldOf(box).y, 160, 1);  // resting on the floor where it is drawn
  EXPECT_NEAR(WorldOf(box).x, 360, 1e-3);
  EXPECT_FALSE(BodyOf(box).isAwake());
  EXPECT_NEAR(BodyOf(box).velocity().length(), 0, 1e-3);
}

TEST(Physics, VelocityThresholdDecidesWhetherAContactBounces) {
  struct Case {
    float threshold;  // px/s; the box meets the floor at about 560 px/s
    bool bounces;
  };
  // The values 400 and 800 lie on either side of the impact speed: a contact slower than the
  // threshold does not bounce.
  const Case cases[] = {{50, true}, {400, true}, {800, false}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold);
    PhysicsScene scene;
    scene.Box("floor", {360, 100}, {400, 40}, BodyType::Static, "Bouncy");
    SceneObject* box = scene.Box("box", {360, 320}, {80, 80}, BodyType::Dynamic, "Bouncy");
    scene.Frames(1);
    // Changed at run time, once every collider exists.
    scene.world.SetVelocityThreshold(c.threshold);

    float highestAfterHit = -1e9f;
    for (int i = 0; i < 180; ++i) {
      scene.Frames(1);
      // The box starts at y = 320, higher than it can bounce, so heights count only from the first
      // hit on.
      if (!LogOf(box).hits.empty()) highestAfterHit = std::max(highestAfterHit, WorldOf(box).y);
    }
    ASSERT_FALSE(LogOf(box).hits.empty());
    if (c.bounces) {
      // With a bounciness of 0.5 it leaves the floor at about 280 px/s, which carries it some 40
      // px up; 20 leaves room for step errors.
      EXPECT_GT(highestAfterHit, 160 + 20);
      EXPECT_GT(LogOf(box).hits.size(), 1u);
    } else {
      EXPECT_LT(highestAfterHit, 160 + 1);
      EXPECT_EQ(LogOf(box).hits.size(), 1u);
    }
    EXPECT_NEAR(WorldOf(box).y, 160, 1);
  }
}

TEST(Physics, DynamicBodyIsNotDraggedByAMovingParent) {
  PhysicsScene scene;
  SceneObject* board = scene.engine.CreateObject("board");
  board->transform.SetPosition({200, 300, 0});
  SceneObject* tile = scene.Box("tile", {260, 900}, {60, 60}, BodyType::Dynamic, "Dead", board);
  // Falls freely from the same height, so the tile's y can be compared with it and no fall has to
  // be computed.
  SceneObject* twin = scene.Box("twin", {560, 900}, {60, 60}, BodyType::Dynamic);  // no parent

  // Frames of half a step: every other one takes no physics step, and must not drag it either.
  scene.engine.ForceFixedDeltaTime(kFrame / 2);
  // 80 half frames make 40 physics steps, or two thirds of a second, in which a free fall covers
  // about 218 px.
  for (int i = 0; i < 80; ++i) {
    // Over the loop the board travels 320 px across and 240 px up and turns by 80 degrees; a tile
    // that followed even one frame of it would break the tolerances below.
    board->transform.anchoredPosition += {4, 3};
    board->transform.localRotation += 1;
    scene.Frames(1);
    SCOPED_TRACE(testing::Message() << "frame " << i);
    ASSERT_NEAR(WorldOf(tile).x, 260, 1e-2);
    ASSERT_NEAR(WorldOf(tile).y, WorldOf(twin).y, 1e-2);
    ASSERT_NEAR(tile->transform.rotation(), 0, 1e-3);
  }
  EXPECT_LT(WorldOf(tile).y, 900 - 100);  // it did fall meanwhile

  // Placing the object by hand is the one way to move a dynamic body.
  tile->transform.SetPosition({100, 1000, 0});
  scene.engine.ForceFixedDeltaTime(kFrame);
  scene.Frames(1);
  EXPECT_NEAR(WorldOf(tile).x, 100, 1e-2);
  // At the speed gained in 40 steps, about 654 px/s, one frame covers some 11 px. The tile may
  // thus be a little under 1000, and the next check wants it under, so that it is falling and not
  // parked.
  EXPECT_NEAR(WorldOf(tile).y, 1000, 30);
  EXPECT_LT(WorldOf(tile).y, 1000);
}

TEST(Physics, FreezingKeepsXExactAndRotationFixedOnASlope) {
  struct Case {
    bool freeze;
  };
  // The unfrozen run is the control: it shows that this slope does push and turn the box, so the
  // frozen run proves something.
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(testing::Message() << "frozen " << c.freeze);
    PhysicsScene scene;
    SceneObject* slope = scene.Box("slope", {360, 100}, {600, 40}, BodyType::Static);
    slope->transform.localRotation = 30;
    SceneObject* box = scene.Box("box", {333.3f, 400}, {60, 60}, BodyType::Dynamic);
    BodyOf(box).freezeX = c.freeze;
    BodyOf(box).freezeRotation = c.freeze;

    bool xStayed = true, rotationStayed = true;
    for (int i = 0; i < 120; ++i) {
      scene.Frames(1);
      // Compared exactly on purpose. 333.3 has no exact binary form, so converting it to physics
      // units and back could alter its last bits, which a tolerance would hide.
      xStayed = xStayed && WorldOf(box).x == 333.3f && BodyOf(box).velocity().x == 0;
      rotationStayed = rotationStayed && box->transform.rotation() == 0;
    }
    ASSERT_FALSE(LogOf(box).hits.empty());
    EXPECT_EQ(xStayed, c.freeze);
    EXPECT_EQ(rotationStayed, c.freeze);
    if (!c.freeze) {
      EXPECT_GT(std::abs(WorldOf(box).x - 333.3f), 5);
    }
  }
}

TEST(Physics, ChangesMadeInAReportTakeEffectAfterTheStep) {
  struct Case {
    const char* name;
    std::function<void(CollisionLog&)> act;
    // Counts the floor too. A change of type keeps the box's body in the world, while disabling
    // the body or deactivating the object takes it out.
    std::size_t bodiesAfter;
  };
  const Case cases[] = {
      {"made static", [](CollisionLog& l) { l.GetComponent<RigidBody>()->bodyType = BodyType::Static; }, 2},
      {"made kinematic", [](CollisionLog& l) { l.GetComponent<RigidBody>()->bodyType = BodyType::Kinematic; }, 2},
      {"body disabled", [](CollisionLog& l) { l.GetComponent<RigidBody>()->SetEnabled(false); }, 1},
      {"object deactivated", [](CollisionLog& l) { l.sceneObject().SetActive(false); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    SceneObject* floor = scene.Box("floor", {360, 100}, {400, 40}, BodyType::Static);
    SceneObject* box = scene.Box("box", {360, 320}, {80, 80}, BodyType::Dynamic);
    LogOf(box).onHit = c.act;
    // The hit comes after about 0.57 s, which leaves over a second for any motion that wrongly
    // went on to show.
    scene.Frames(120);

    ASSERT_EQ(LogOf(box).hits.size(), 1u);
    EXPECT_EQ(LogOf(floor).hits.size(), 1u);  // the rest of the step's reports still arrive
    EXPECT_EQ(scene.world.bodyCount(), c.bodiesAfter);
    // The box stopped where the report found it: nothing moved it after that step.
    EXPECT_EQ(WorldOf(box), LogOf(box).positionsWhenHit[0]);
    // The speed at impact, about 560 px/s, must be gone as well, in whichever way the box was
    // stopped.
    EXPECT_EQ(BodyOf(box).velocity(), Vec2{});
  }
}

TEST(Physics, DestroyingAnObjectRemovesItsBodyAtOnce) {
  PhysicsScene scene;
  SceneObject* floor = scene.Box("floor", {360, 100}, {400, 40}, BodyType::Static);
  SceneObject* box = scene.Box("box", {360, 320}, {80, 80}, BodyType::Dynamic);
  scene.Frames(120);
  ASSERT_EQ(scene.world.bodyCount(), 2u);
  ASSERT_NEAR(WorldOf(box).y, 160, 1);

  // The count is read before another frame runs, so removal may not wait for the frame's end.
  floor->Destroy();
  EXPECT_EQ(scene.world.bodyCount(), 1u);  // before the frame ends
  // Half a second of free fall is about 122 px, from 160 down to about 38. The box was resting, so
  // losing its support must also set it moving again.
  scene.Frames(30);
  EXPECT_LT(WorldOf(box).y, 100);  // it fell through where the floor was
  EXPECT_EQ(LogOf(box).hits.size(), 1u);
}

TEST(Physics, MassDragAndGravityScaleShapeTheMotion) {
  struct Case {
    float mass, gravityScale, drag;
    float impulse;   // upward, applied just before the frame
    float velocity;  // upward, after one step of 1/60 s
  };
  // An impulse is divided by the mass, 300 / 3 = 100, whereas gravity ignores it: mass 2 at
  // gravity scale 2 gains just twice 981 / 60. Drag 6 over one step gives 600 / (1 + 6 / 60),
  // about 545.
  const Case cases[] = {
      {1, 0, 0, 300, 300},           {3, 0, 0, 300, 100},        {1, 1, 0, 0, -981.f / 60},
      {2, 2, 0, 0, -2 * 981.f / 60}, {1, 0, 6, 600, 600 / 1.1f},  // drag divides by 1 + step * drag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << " gravity " << c.gravityScale << " drag " << c.drag);
    PhysicsScene scene;
    SceneObject* box = scene.Box("box", {300, 500}, {50, 50}, BodyType::Dynamic);
    RigidBody& body = BodyOf(box);
    body.mass = c.mass;
    body.gravityScale = c.gravityScale;
    body.drag = c.drag;
    // Given before any frame has run, so it has to last until the body's first step.
    body.AddImpulse({0, c.impulse});
    scene.Frames(1);
    EXPECT_NEAR(body.velocity().y, c.velocity, 0.01f);
  }
}

TEST(Physics, ReconfiguringKeepsBodiesInMotion) {
  PhysicsScene scene;
  SceneObject* floor = scene.Box("floor", {360, 100}, {400, 40}, BodyType::Static);
  // No material called Ice is configured yet; the collider has to pick it up when the settings
  // below bring it in.
  SceneObject* box = scene.Box("box", {360, 320}, {80, 80}, BodyType::Dynamic, "Ice");
  // A sixth of a second, in which the box falls about 14 of its 160 px, so the change happens in
  // mid-air.
  scene.Frames(10);
  Vec2 before = BodyOf(box).velocity();
  // Starts from the current settings, so the scene's own two materials stay in the list.
  PhysicsSettings settings = scene.world.settings();
  settings.pixelsPerMeter = 40;
  settings.materials.push_back({.name = "Ice", .friction = 0, .bounciness = 0});
  scene.world.Configure(settings);
  // Velocities are in pixels per second, so a new pixelsPerMeter must leave the number as it was,
  // although the scale beneath it differs.
  EXPECT_NEAR(BodyOf(box).velocity().y, before.y, 1e-3);
  EXPECT_EQ(box->GetComponent<BoxCollider>()->sharedMaterial()->name, "Ice");
  scene.Frames(120);
  // One report over the whole run: configuring again neither loses the contact nor reports it
  // twice.
  EXPECT_EQ(LogOf(box).hits.size(), 1u);
  EXPECT_EQ(LogOf(floor).hits.size(), 1u);
  EXPECT_NEAR(WorldOf(box).y, 160, 1);
}

TEST(Physics, CollidersNamingAMaterialShareIt) {
  PhysicsScene scene;
  SceneObject* a = scene.Box("a", {100, 100}, {40, 40}, BodyType::Static, "Bouncy");
  SceneObject* b = scene.Box("b", {300, 100}, {40, 40}, BodyType::Static, "Bouncy");
  SceneObject* c = scene.Box("c", {500, 100}, {40, 40}, BodyType::Static, "");
  scene.Frames(1);
  auto material = [](SceneObject* o) { return o->GetComponent<BoxCollider>()->sharedMaterial(); };
  ASSERT_TRUE(material(a));
  // Compares the pointers, not the contents: two equal copies of the material would not pass.
  EXPECT_EQ(material(a), material(b));
  EXPECT_EQ(material(a)->bounciness, 0.5f);
  EXPECT_EQ(material(c)->name, "Default");
}

TEST(Physics, TemplatesSetBodyAndColliderFields) {
  PhysicsScene scene;
  SceneObject* tile = scene.Box("tile", {300, 500}, {60, 60}, BodyType::Dynamic);
  RigidBody& body = BodyOf(tile);
  BoxCollider& collider = *tile->GetComponent<BoxCollider>();
  using nlohmann::json;
  // Types are given as numbers in a template, and 2 is Static. The tile starts out Dynamic, so the
  // change can be seen.
  SetField(body, "bodyType", 2);
  SetField(body, "mass", 3.5);
  SetField(body, "drag", 0.25);
  SetField(body, "gravityScale", 2);
  SetField(body, "freezeX", true);
  SetField(body, "freezeRotation", true);
  SetField(collider, "size", json::array({30, 40}));
  SetField(collider, "offset", json::array({1, 2}));
  SetField(collider, "material", "Bouncy");
  EXPECT_EQ(body.bodyType, BodyType::Static);
  EXPECT_EQ(body.mass, 3.5f);
  EXPECT_EQ(body.drag, 0.25f);
  EXPECT_EQ(body.gravityScale, 2.f);
  EXPECT_TRUE(body.freezeX && body.freezeRotation);
  EXPECT_EQ(collider.size, (Vec2{30, 40}));
  EXPECT_EQ(collider.offset, (Vec2{1, 2}));
  // In half a second a dynamic body would drop by over 100 px, so staying put shows that the new
  // type reached the simulation.
  scene.Frames(30);
  EXPECT_EQ(WorldOf(tile), (Vec2{300, 500}));  // static: it stays
  EXPECT_EQ(collider.sharedMaterial()->name, "Bouncy");

  // The name of a type is refused with an exception, not read as a number.
  EXPECT_THROW(SetField(body, "bodyType", "static"), TemplateError);
}

TEST(Physics, ShippedSettingsLoad) {
  std::string error;
  PhysicsSettings s =
      PhysicsSettings::Load(std::filesystem::path(TILERISE_SOURCE_ASSETS) / "Settings/physics.json", &error);
  EXPECT_EQ(error, "");
  // Only the bounds are checked, so the shipped values can be tuned freely without touching this
  // test.
  EXPECT_GT(s.fixedTimeStep, 0);
  EXPECT_GT(s.pixelsPerMeter, 0);
  EXPECT_FALSE(s.materials.empty());
}

TEST(Physics, SettingsAreReadAndBadOnesNamedInOneLine) {
  std::string error;
  PhysicsSettings read = PhysicsSettings::FromText(
      R"({"fixedTimeStep": 0.02, "maxSubSteps": 3, "pixelsPerMeter": 50, "gravity": [1, -500],
          "velocityThreshold": 7, "materials": {"Ice": {"friction": 0, "bounciness": 0.25}}})",
      "physics.json", &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(read.fixedTimeStep, 0.02f);
  EXPECT_EQ(read.maxSubSteps, 3);
  EXPECT_EQ(read.pixelsPerMeter, 50.f);
  EXPECT_EQ(read.gravity, (Vec2{1, -500}));
  EXPECT_EQ(read.velocityThreshold, 7.f);
  ASSERT_EQ(read.materials.size(), 1u);
  EXPECT_EQ(read.materials[0], (PhysicsMaterial{.name = "Ice", .friction = 0, .bounciness = 0.25f}));
  // A setting the text does not give keeps its default.
  EXPECT_EQ(read.velocityIterations, PhysicsSettings{}.velocityIterations);  // left out: default

  struct Case {
    std::string text;
    std::string line;
  };
  // Each text has one fault, and the line names the file, the dotted path, the allowed range and
  // the value. 1e39 fits a double but not a float, so the range must be checked before narrowing.
  // A line break inside a key comes out escaped, which keeps the message on one line. The 100000
  // open brackets have to be stopped by the depth limit and not by running out of stack.
  const Case cases[] = {
      {R"({"fixedTimeStep": "fast"})", R"(physics.json: fixedTimeStep: expected a number from 0.001 to 1, got "fast")"},
      {R"({"fixedTimeStep": 0})", "physics.json: fixedTimeStep: expected a number from 0.001 to 1, got 0"},
      {R"({"maxSubSteps": 2.5})", "physics.json: maxSubSteps: expected an integer from 1 to 1000, got 2.5"},
      {R"({"gravity": [0]})", "physics.json: gravity: expected a list of 2 numbers from -100000 to 100000, got a list"},
      {R"({"gravity": [0, 1e300]})",
       "physics.json: gravity: expected a list of 2 numbers from -100000 to 100000, got a list"},
      {R"({"gravity": [0, -1e39]})",
       "physics.json: gravity: expected a list of 2 numbers from -100000 to 100000, got a list"},
      {R"({"velocityThreshold": 1e30})",
       "physics.json: velocityThreshold: expected a number from 0 to 100000, got 1e+30"},
      {R"({"materials": {"Tile": {"friction": -1}}})",
       "physics.json: materials.Tile.friction: expected a number from 0 to 10, got -1"},
      {R"({"materials": {"Tile": 3}})", "physics.json: materials.Tile: expected an object"},
      {R"({"fixedTimestep": 0.02})", "physics.json: fixedTimestep: not a known setting"},
      {R"({"fixed\nTimeStep": 0.02})", "physics.json: fixed\\nTimeStep: not a known setting"},
      {R"({"materials": {"Tile": {"bounciness": 2}}})",
       "physics.json: materials.Tile.bounciness: expected a number from 0 to 1, got 2"},
      {R"({"materials": {"Tile": {"grip": 1}}})", "physics.json: materials.Tile.grip: not a known setting"},
      {R"({"fixedTimeStep": 1e400})", "physics.json: not valid JSON at line 1, column 19: number out of range"},
      {R"({"materials": )" + std::string(100000, '['), "physics.json: nesting deeper than 128"},
      {"{\n  \"gravity\": [0, -9.8],,\n}",
       "physics.json: not valid JSON at line 2, column 24: syntax error while parsing object key - unexpected ','; "
       "expected string literal"},
  };
  auto capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(capture);
  for (const Case& c : cases) {
    // Cut short because one of the texts is 100000 brackets long.
    SCOPED_TRACE(c.text.substr(0, 40));
    // Cleared for each case, so the count below covers this one alone.
    capture->lines.clear();
    PhysicsSettings s = PhysicsSettings::FromText(c.text, "physics.json", &error);
    EXPECT_EQ(error, c.line);
    ASSERT_EQ(capture->lines.size(), 1u);
    EXPECT_EQ(capture->lines[0].level, LogLevel::Error);
    EXPECT_EQ(capture->lines[0].text, c.line);
    // One bad value discards the whole text: the result is the plain defaults, not a mixture of
    // good and default values.
    EXPECT_EQ(s, PhysicsSettings{});
  }
  capture->lines.clear();
  // A path that cannot be opened follows the same rule: no exception, the reason in error, and a
  // single logged line.
  PhysicsSettings::Load("/nonexistent/Settings/physics.json", &error);
  EXPECT_EQ(error, "/nonexistent/Settings/physics.json: cannot be read");
  EXPECT_EQ(capture->lines.size(), 1u);
}
