#pragma once
#include "platform/base/listener_list.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class SceneObject;

// Gives the back key (Escape, a phone's back button) to the panels on the canvas, topmost
// first: an open advertisement takes it by pressing its close button (which does nothing before
// the button is out); otherwise the first panel whose BackKeyTarget answers true takes it, and
// one that answers false lets it through to the panel beneath. Inactive panels are passed over.
// When the player leaves the game in the middle of a running battle (the window loses focus or
// the game goes to the background) the panels are asked the same way, so that the battle's own
// panel pauses it, but an advertisement on top is left as it is: leaving must not close it.
// One per run, kept across scene loads.
class BackKeyRouter : public Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBackKey() { Route(true); }
  void OnLeaving();
  static void Route(bool closesAdvertisement);
  // True when one of the panel's targets took the key.
  static bool Offer(const SceneObject& panel);

  static inline Ref<BackKeyRouter> instance;
  ListenerHandle backKey_, focusLost_, background_;
};
