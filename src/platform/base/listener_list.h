#pragma once
#include <concepts>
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

template <class Signature, class Listener = std::function<Signature>>
class ListenerList;

// The listeners of one event: `ListenerList<void(bool)>`. They run in the order they were added,
// or newest first for a bus where the latest subscriber speaks first. Listeners may add or remove
// listeners, themselves included, while the list runs: a listener removed during a run is not
// called again, one added during a run waits for the next. A listener's closure is kept alive
// until the run that calls it is over, so removing itself never frees the code that is running.
// A run allocates nothing.
//
// `Listener` may be any callable with an explicit bool test; when it also compares with ==
// (a callback with an identity), listeners can be found and removed by value as well as by
// handle.
template <class Listener, class... Args>
class ListenerList<void(Args...), Listener> {
 public:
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
      if (added_[i].id == handle.id) return RemoveAt(added_, i);
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == handle.id) return RemoveAt(entries_, i);
    return false;
  }

  // Removes the first listener equal to `listener`; false when there is none.
  bool Remove(const Listener& listener) requires std::equality_comparable<Listener> {
    for (std::size_t i = 0; i < added_.size(); ++i)
      if (added_[i].call == listener) return RemoveAt(added_, i);
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id != 0 && entries_[i].call == listener) return RemoveAt(entries_, i);
    return false;
  }

  bool Contains(const Listener& listener) const requires std::equality_comparable<Listener> {
    for (const Entry& e : added_)
      if (e.call == listener) return true;
    for (const Entry& e : entries_)
      if (e.id != 0 && e.call == listener) return true;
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

  // Calls every listener, oldest first.
  void Invoke(Args... args) {
    ++running_;
    // entries_ does not change shape during a run, so indices and closures stay put.
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id != 0) entries_[i].call(args...);
    if (--running_ == 0) Settle();
  }

  // Calls every listener, newest first.
  void InvokeNewestFirst(Args... args) {
    ++running_;
    for (std::size_t i = entries_.size(); i-- > 0;)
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

  bool RemoveAt(std::vector<Entry>& list, std::size_t i) {
    if (&list == &entries_ && running_ > 0) {
      entries_[i].id = 0;  // erased once the run is over
      hasRemoved_ = true;
    } else {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
  }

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
