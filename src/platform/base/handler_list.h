#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What Add() hands back, to take the handler off its list again. Never 0.
using HandlerHandle = std::uint64_t;

// A multicast event: any number of handlers, called in the order they were added.
// A handler may add or remove handlers (itself included) while the event runs: one added then
// waits for the next event, one removed is not called again, not even later in this one.
template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerHandle Add(Handler handler) {
    entries_.push_back(std::make_shared<Entry>(Entry{++lastHandle_, std::move(handler)}));
    return lastHandle_;
  }

  // False when the handle is not (or no longer) on this list.
  bool Remove(HandlerHandle handle) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handle == handle; });
    if (it == entries_.end()) return false;
    (*it)->removed = true;
    entries_.erase(it);
    return true;
  }

  void Clear() {
    for (const auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  std::size_t size() const { return entries_.size(); }

  void operator()(Args... args) const {
    // A snapshot, so that the handlers may change the list under us.
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot)
      if (!e->removed) e->handler(args...);
  }

 private:
  struct Entry {
    HandlerHandle handle;
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  HandlerHandle lastHandle_ = 0;
};
