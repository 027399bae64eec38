#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Toggle;

// Binds the toggle of its own object to the player's sound switch: the toggle shows the record
// when the widget starts, and a change of the toggle changes the record in memory only, to be
// stored with the record's next save. The next sound played reads the switch.
class SoundToggle : public Component {
 protected:
  void Start() override;

 private:
  Ref<Toggle> toggle;
};
