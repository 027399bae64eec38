#pragma once
#include <functional>

#include "platform/base/listener_list.h"
#include "platform/ui/selectable.h"

// A selectable that runs its click listeners when a press is released over it. A button that is
// not interactable, or under a fade group that is not, takes the press but does not click.
class Button : public Selectable {
 public:
  ListenerHandle AddListener(std::function<void()> listener) { return onClick_.Add(std::move(listener)); }
  // Safe from inside a listener, also for the listener itself.
  bool RemoveListener(ListenerHandle handle) { return onClick_.Remove(handle); }
  void RemoveAllListeners() { onClick_.Clear(); }
  std::size_t listenerCount() const { return onClick_.size(); }

  void OnPointerClick(const PointerEvent& event) override;

 private:
  ListenerList<void()> onClick_;
};
