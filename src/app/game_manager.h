#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

// The application object: one per run, kept across scene loads. It loads the player record and
// the tuning tables before the loading scene starts, reports the daily logins, and pumps the
// global frame timer every frame.
class GameManager : public Component {
 protected:
  void Start() override;
  void Update() override;

 private:
  static inline Ref<GameManager> instance;
};
