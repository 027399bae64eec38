#pragma once
#include <functional>

#include "platform/base/listener_list.h"
#include "platform/scene/ref.h"
#include "platform/ui/selectable.h"

class Graphic;

// A selectable that flips between on and off when clicked. Its checkmark graphic is enabled
// while it is on. Value-changed listeners hear the new value whenever it changes with notify.
class Toggle : public Selectable {
 public:
  Ref<Graphic> checkmark;

  bool isOn() const { return isOn_; }
  // Does nothing when the value is already `value`.
  void SetIsOn(bool value, bool notify = true);

  ListenerHandle AddListener(std::function<void(bool)> listener) { return onValueChanged_.Add(std::move(listener)); }
  // Safe from inside a listener, also for the listener itself.
  bool RemoveListener(ListenerHandle handle) { return onValueChanged_.Remove(handle); }
  void RemoveAllListeners() { onValueChanged_.Clear(); }
  std::size_t listenerCount() const { return onValueChanged_.size(); }

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowCheckmark();

  // Private so that no code changes it past the listeners; templates set it by name.
  bool isOn_ = false;
  Ref<Graphic> shown_;  // the checkmark last shown, to catch one wired up after enabling
  ListenerList<void(bool)> onValueChanged_;
  static const bool registered_;
};
