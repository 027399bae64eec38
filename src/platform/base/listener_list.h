#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Names one listener of a ListenerList, for removing it later. An empty handle names nothing.
struct ListenerHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerHandle&) const = default;
};

// Callbacks that run in the order they were added. Listeners may add or remove listeners,
// themselves included, while the list runs: a listener removed during a run is not called again,
// one added during a run waits for the next. A listener's closure is kept alive until the run
// that calls it is over, so removing itself never frees the code that is running.
template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerHandle Add(Listener listener) {
    if (!listener) return {};
    ListenerHandle handle{nextId_++};
    (running_ > 0 ? added_ : entries_).push_back({handle.id, std::move(listener)});
    return handle;
  }

  // False when the handle names no listener of this list (already removed, or empty).
  bool Remove(ListenerHandle handle) {
    if (!handle) return false;
    for (std::size_t i = 0; i < added_.size(); ++i)
      if (added_[i].id == handle.id) {
        added_.erase(added_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == handle.id) {
        if (running_ > 0) {
          entries_[i].id = 0;  // erased once the run is over
          hasRemoved_ = true;
        } else {
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
      }
    return false;
  }

  void Clear() {
    added_.clear();
    if (running_ == 0) {
      entries_.clear();
      return;
    }
    for (Entry& e : entries_) e.id = 0;
    hasRemoved_ = true;
  }

  void Invoke(Args... args) {
    ++running_;
    // entries_ does not change shape during a run, so indices and closures stay put.
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id != 0) entries_[i].call(args...);
    if (--running_ == 0) Settle();
  }

  std::size_t size() const {
    std::size_t n = added_.size();
    for (const Entry& e : entries_) n += e.id != 0 ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    std::uint64_t id;
    Listener call;
  };

  void Settle() {
    if (hasRemoved_) {
      std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
      hasRemoved_ = false;
    }
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;
  bool hasRemoved_ = false;
};
