#pragma once
#include <any>
#include <memory>

#include "core/e_event.h"
#include "core/g_timer.h"
#include "platform/scene/ref.h"

class BattleHud;
class EffectController;
class LevelController;
class LevelGenerate;
class MapController;
class SceneObject;
class StarFlyController;
class TargetController;

// One level in play. It builds the level's scene objects and controllers, owns the level's own
// event bus and frame timer, pauses and resumes the level, ends it with a win or a loss,
// restarts it and tears it down. There is at most one battle at a time; its parts reach each
// other through the static holders below, which are empty while no battle runs.
class Battle {
 public:
  static inline Battle* Instance = nullptr;
  static inline MapController* mapController = nullptr;
  static inline LevelGenerate* levelGenerate = nullptr;
  static inline LevelController* levelController = nullptr;
  static inline TargetController* targetController = nullptr;
  static inline StarFlyController* starFlyController = nullptr;
  static inline EffectController* effectController = nullptr;
  // The panel over the board, from the battle's start to its exit.
  static inline Ref<BattleHud> battlePanel;
  static inline EEvent* eevent = nullptr;
  static inline GTimer* gTimer = nullptr;
  // The battle root; not emptied at exit, it reads empty once the root is destroyed.
  static inline Ref<SceneObject> rootTrans;

  ~Battle();

  // True while the battle is paused or has ended; the battle's timer stands still meanwhile.
  bool isPause = false;

  // Starts a battle of `level` played at the difficulty record `difficulty`. A difficulty with
  // no record, or no canvas found yet, starts nothing and logs why.
  static void Start(int level, int difficulty);
  // Starts the level of the player record, at the record's difficulty. A stored difficulty with
  // no record is replaced in the record by the nearest one, with an error line, and saved.
  static void StartNext();
  void pause(bool ispause) { isPause = ispause; }
  // Ends the level as won or lost; dropped while the battle is paused or already ended.
  void levelEnd(bool isSucc);
  // Opens the end-of-level panel showing a win or a loss. When it cannot be opened (its template
  // is missing or broken, which the loader has told), the running battle goes on to the next
  // level on the next frame, as the panel's Next button would, rather than stay ended for good.
  static void OpenEndPanel(bool isSucc);
  // Ends this battle and starts the next one at the player's current level and difficulty. The
  // end-of-level and pause panels call this.
  void reStart();

 private:
  Battle() = default;
  void init();
  void preparePictures();
  void exit(const std::any& a);
  void Update();

  std::unique_ptr<EEvent> eevent_;
  std::unique_ptr<GTimer> gTimer_;
  std::unique_ptr<MapController> mapController_;
  std::unique_ptr<LevelGenerate> levelGenerate_;
  std::unique_ptr<LevelController> levelController_;
  std::unique_ptr<TargetController> targetController_;
  std::unique_ptr<StarFlyController> starFlyController_;
  std::unique_ptr<EffectController> effectController_;

  static inline std::unique_ptr<Battle> running_;
  // A battle that has exited is kept until the next one exits: its exit may have been raised
  // from inside its own bus or timer, which must outlive the call.
  static inline std::unique_ptr<Battle> retired_;
};
