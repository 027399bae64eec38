#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/level_end_panel.h"
#include "platform/scene/ref.h"
#include "ui/back_key_target.h"

class Button;
class SceneObject;
class TargetController;
class Text;
class Toggle;

// The panel that ends a level, over the paused battle. A win shows the stars and score, the
// gold earned by the stars, an offer to double it for a rewarded advertisement, and the home and
// next buttons; a loss shows the targets that were still open, an offer to revive for an
// advertisement and the restart button. The gold reaches the player record when the panel
// closes, whichever way it is left, and only then.
class EndPanel : public LevelEndPanel, public BackKeyTarget {
 public:
  // Set on the template; the panel never assigns them.
  Ref<Text> levelText;
  Ref<SceneObject> endStarLight;  // behind the stars, on a win only
  Ref<SceneObject> bgImage;       // the card, sized per layout
  std::vector<Ref<Toggle>> stars;
  Ref<SceneObject> vectoryObj;  // the win layout
  Ref<Text> goldText;
  Ref<Text> goldDoubleText;
  Ref<Text> scoreText;
  Ref<Button> doubleAdBtn;
  Ref<Button> homeBtn;
  Ref<Button> nextBtn;
  Ref<SceneObject> fallObj;    // the loss layout
  Ref<SceneObject> trans;      // where the open targets show
  Ref<SceneObject> container;  // their rows, with the hidden row "cell"
  Ref<Button> homeBtn2;        // revives for an advertisement
  Ref<Button> RestartBtn;

  EndPanel();
  ~EndPanel() override;

  // Fills the panel for a win or a loss and binds its buttons; called once, right after the
  // panel is opened.
  void SetSucess(bool isSucess) override;
  // A win leaves as the home button does; a loss, which has no home button, leaves to the start
  // panel the same way.
  bool OnBackKey() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowWin();
  void ShowLoss();
  void setStar(std::int32_t star);
  void OnDoubleAd(const std::string& name);
  void OnHome(const std::string& name);
  void OnNext(const std::string& name);
  void OnRevive(const std::string& name);
  void OnRestart(const std::string& name);
  void close();
  void exit(const std::any& a);
  void GoToHome();
  void StopListening();

  std::unique_ptr<TargetController> openTargets;
  std::int32_t goldGot = 0;
  bool isSucess_ = false;
};
