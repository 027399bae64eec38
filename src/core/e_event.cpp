#include "core/e_event.h"

#include <algorithm>

EEvent EEvent::instance;

void EEvent::Register(EEventName eventName, const Handler& func) {
  auto& list = _eventPools[eventName];
  if (std::find(list.begin(), list.end(), func) == list.end()) list.push_back(func);
  std::erase(dropped_, eventName);
}

void EEvent::Remove(EEventName eventName, const std::optional<Handler>& func) {
  auto it = _eventPools.find(eventName);
  if (it == _eventPools.end()) return;
  auto& list = it->second;
  if (!func) {
    if (executing_ == 0) {
      _eventPools.erase(it);
      return;
    }
    for (Handler& h : list) h = Handler();
    dropped_.push_back(eventName);
    blanked_ = true;
    return;
  }
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    if (!list[i] || !(list[i] == *func)) continue;
    if (executing_ > 0) {
      list[i] = Handler();
      blanked_ = true;
    } else {
      list.erase(list.begin() + i);
    }
    return;
  }
}

void EEvent::Execute(EEventName eventName, const std::any& param) {
  auto it = _eventPools.find(eventName);
  if (it == _eventPools.end()) return;
  ++executing_;
  // Handlers registered while this runs are appended past the starting index and wait.
  std::vector<Handler>& list = it->second;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    if (!list[i]) continue;
    Handler call = list[i];
    call(param);
  }
  --executing_;
  sweep();
}

void EEvent::sweep() {
  if (executing_ > 0 || !blanked_) return;
  blanked_ = false;
  for (EEventName name : dropped_) _eventPools.erase(name);
  dropped_.clear();
  for (auto& [name, list] : _eventPools) std::erase_if(list, [](const Handler& h) { return !h; });
}

int EEvent::handlerCount(EEventName eventName) const {
  auto it = _eventPools.find(eventName);
  if (it == _eventPools.end()) return 0;
  return static_cast<int>(
      std::count_if(it->second.begin(), it->second.end(), [](const Handler& h) { return bool(h); }));
}
