/*
 * Keeps one handler list per event name and runs it on request. Handlers may execute further
 * events, so a depth count tells when the outermost one has returned. Only then are lists of names
 * removed meanwhile erased from the map.
 */
#include "core/e_event.h"

#include <algorithm>

EEvent EEvent::instance;

void EEvent::Register(EEventName eventName, const Handler& func) {
  Pool& list = _eventPools[eventName];
  if (!list.Contains(func)) list.Add(func);
  // Cancels a pending whole-name removal; otherwise the sweep would erase the new handler along
  // with the list.
  std::erase(dropped_, eventName);
}

void EEvent::Remove(EEventName eventName, const std::optional<Handler>& func) {
  auto it = _eventPools.find(eventName);
  if (it == _eventPools.end()) return;
  if (func) {
    it->second.Remove(*func);
    return;
  }
  // A list that may be running stays until no event runs.
  if (executing_ == 0) {
    _eventPools.erase(it);
    return;
  }
  it->second.Clear();
  dropped_.push_back(eventName);
}

void EEvent::Execute(EEventName eventName, const std::any& param) {
  auto it = _eventPools.find(eventName);
  if (it == _eventPools.end()) return;
  ++executing_;
  it->second.InvokeNewestFirst(param);
  --executing_;
  sweep();
}

void EEvent::sweep() {
  if (executing_ > 0) return;
  for (EEventName name : dropped_) _eventPools.erase(name);
  dropped_.clear();
}

int EEvent::handlerCount(EEventName eventName) const {
  auto it = _eventPools.find(eventName);
  return it == _eventPools.end() ? 0 : static_cast<int>(it->second.size());
}
