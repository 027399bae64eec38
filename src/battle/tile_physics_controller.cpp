#include "battle/tile_physics_controller.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/battle_utils.h"
#include "battle/map_controller.h"
#include "battle/tile_collision.h"
#include "data/data_cfg.h"
#include "platform/base/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"

namespace {
const char* const kTemplate = "Prefabs/Battle/Tile";
// A falling tile that has moved less than this in a frame, after falling at least this long,
// has come to rest in its cell.
constexpr float kAtRestMove = 0.01f;
constexpr float kAtRestAfterSeconds = 1.0f;
// A touch stops a falling tile once it is less than this far above its cell's centre.
constexpr float kArrivalAboveCell = 1.0f;
}  // namespace

TilePhysicsController::TilePhysicsController(SceneObject* tile) : trans(tile) {
  const cfbt_tile_const& cfg = DataCfg::instance.const_tile;
  rb = &BattleUtils::RequireComponent<RigidBody>(*tile, kTemplate);
  rb->bodyType = BodyType::Static;
  rb->mass = cfg.Mass;
  rb->drag = cfg.LinearDrag;
  rb->gravityScale = cfg.GravityScale;

  auto& collider = BattleUtils::RequireComponent<BoxCollider>(*tile, kTemplate);
  collider.size = Battle::mapController->CELL_SIZE + collOffset;
  shareMaterialSettings();

  tileCollision = &BattleUtils::RequireComponent<TileCollision>(*tile, kTemplate);
  tileCollision->collEnter2D = [this](const Collision& collision) { onCollision(collision); };
}

// Every tile of the template shares one material, so each one writes the same friction and
// bounce; only the first write of a run changes anything.
void TilePhysicsController::shareMaterialSettings() {
  const cfbt_tile_const& cfg = DataCfg::instance.const_tile;
  PhysicsWorld& world = trans->engine().service<PhysicsWorld>();
  const std::string& name = trans->GetComponent<BoxCollider>()->material;
  std::string materialName = name.empty() ? "Default" : name;
  mat = world.FindMaterial(materialName);
  if (mat && mat->friction == cfg.MatFriction && mat->bounciness == cfg.MatBounciness) return;

  PhysicsSettings settings = world.settings();
  bool found = false;
  for (PhysicsMaterial& m : settings.materials)
    if (m.name == materialName) {
      m.friction = cfg.MatFriction;
      m.bounciness = cfg.MatBounciness;
      found = true;
    }
  if (!found) settings.materials.push_back({materialName, cfg.MatFriction, cfg.MatBounciness});
  world.Configure(settings);
  mat = world.FindMaterial(materialName);
}

bool TilePhysicsController::isFalling() const { return rb && rb->bodyType == BodyType::Dynamic; }

void TilePhysicsController::startFall() {
  if (!trans) return;
  oldPosY = NoWatchedFrame;
  timer = 0;
  Battle::gTimer->removeUpdate(watch());
  Battle::gTimer->addUpdate(watch());
  rb->bodyType = BodyType::Dynamic;
  const cfbt_tile_const& cfg = DataCfg::instance.const_tile;
  float push = Random::Range(cfg.DownForceRangeMin, cfg.DownForceRangeMax);
  rb->AddImpulse({0, -push});
}

void TilePhysicsController::setStatic() {
  if (trans) trans->transform.SetLocalPosition({0, 0, 0});
  if (rb) rb->bodyType = BodyType::Static;
  Battle::gTimer->removeUpdate(watch());
}

void TilePhysicsController::Update() {
  if (!isFalling()) return;
  const float maxUp = DataCfg::instance.const_tile.MaxPlusSpeed;
  if (rb->velocity().y > maxUp) rb->SetVelocity({0, maxUp});
  timer += Time::deltaTime;
  float y = trans->transform.localPosition().y;
  float moved = oldPosY - y;
  // Nearly still, but not stuck exactly: it has come to rest in its cell.
  if (std::abs(moved) < kAtRestMove && moved != 0 && timer > kAtRestAfterSeconds) {
    setStatic();
    return;
  }
  oldPosY = y;
}

void TilePhysicsController::onCollision(const Collision&) { arriveIfWithinCell(); }

bool TilePhysicsController::arriveIfWithinCell() {
  if (!trans || !isFalling() || trans->transform.localPosition().y >= kArrivalAboveCell) return false;
  setStatic();
  if (onArrived) onArrived();
  return true;
}
