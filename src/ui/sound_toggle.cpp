/*
 * Shows the stored sound switch on the object's own toggle, then writes each change back to the
 * record.
 */
#include "ui/sound_toggle.h"

#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/toggle.h"

void SoundToggle::Start() {
  toggle = GetComponent<Toggle>();
  const UserData* data = UserDataHelper::data();
  if (!toggle || !data) return;
  // Shown before listening, so that starting changes nothing.
  toggle->SetIsOn(data->audioOn, false);
  // Captures nothing and fetches the record at each change, so no pointer from Start is kept.
  toggle->AddListener([](bool on) {
    if (UserData* record = UserDataHelper::data()) record->audioOn = on;
  });
}

static const auto registered = ComponentRegistry::Define<SoundToggle>("SoundToggle");
