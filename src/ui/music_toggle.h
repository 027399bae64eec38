#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Toggle;

// Binds the toggle of its own object to the player's music switch: the toggle shows the record
// when the widget starts, and a change of the toggle changes the record in memory only, to be
// stored with the record's next save. The music follows the switch from the next loop it starts; the pause panel's own
// switch is the one that also stops the music at once and saves.
class MusicToggle : public Component {
 protected:
  void Start() override;

 private:
  Ref<Toggle> toggle;
};
