#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

// A callable with an identity. One made from a receiver and a member function is identified by
// that pair, so two made separately for the same member of the same object compare equal (the
// timers and the event bus find and remove entries that way). Every closure gets an identity of
// its own, which its copies share.
template <class... Args>
class Callback {
 public:
  Callback() = default;

  template <class T>
  static Callback Bind(T* receiver, void (T::*operation)(Args...)) {
    Callback c;
    c.receiver_ = receiver;
    static_assert(sizeof(operation) <= sizeof(c.operation_));
    std::memcpy(c.operation_, &operation, sizeof(operation));
    c.invoke_ = [](const Callback& self, Args... args) {
      void (T::*op)(Args...);
      std::memcpy(&op, self.operation_, sizeof(op));
      (static_cast<T*>(const_cast<void*>(self.receiver_))->*op)(args...);
    };
    return c;
  }

  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Callback>) Callback(F closure) {
    // The closure lives in the shared block itself: one allocation for the closure, however much
    // it holds, where a std::function inside would often add a second.
    using Closure = std::decay_t<F>;
    auto shared = std::make_shared<Closure>(std::move(closure));
    receiver_ = shared.get();  // unique while the closure lives, and copies share it
    closure_ = std::move(shared);
    invoke_ = [](const Callback& self, Args... args) { (*static_cast<Closure*>(self.closure_.get()))(args...); };
  }

  void operator()(Args... args) const {
    if (invoke_) invoke_(*this, args...);
  }
  explicit operator bool() const { return invoke_ != nullptr; }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.receiver_ == b.receiver_ && std::memcmp(a.operation_, b.operation_, sizeof(a.operation_)) == 0;
  }

 private:
  const void* receiver_ = nullptr;
  alignas(void*) unsigned char operation_[2 * sizeof(void*)] = {};
  std::shared_ptr<void> closure_;
  void (*invoke_)(const Callback&, Args...) = nullptr;
};
